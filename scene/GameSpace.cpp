/*
 * Carries the part of a space that owns and searches its object trees, builds its names and
 * forwards reports. Searches ask the top-level objects in load order and stop at the first answer.
 * What the objects report goes on to the space listener and is dropped when none is attached.
 * Objects, effectors and effects are held by raw pointers, so code that frees them also clears the
 * list or pointer that held them.
 */
#include "scene/GameSpace.h"

#include <cstdlib>

#include <tinyxml.h>

#include "constants/GameConstants.h"
#include "core/BaseUserInfo.h"
#include "core/Xml.h"
#include "core/sound/SoundManager.h"
#include "scene/Effector.h"
#include "scene/Object.h"
#include "scene/SceneEvents.h"

namespace {
// Deep enough for any real nesting of pockets; guards against a parent chain that loops.
constexpr int kMaxSpaceDepth = 64;
}  // namespace

TGameSpace::TGameSpace() = default;

TGameSpace::~TGameSpace() {
    DeleteTransientEffects();
    for (TEffector* effector : mEffectors) delete effector;
    mEffectors.clear();
    delete mPocketEffect;
    mPocketEffect = nullptr;
    // Although the call is virtual, the derived part is already destroyed here, so this class's
    // version runs whatever a derived space overrides.
    UnloadSoundGroup();
    // The room clears its objects before it goes; whatever is left would otherwise leak.
    ClearObjects(true);
}

void TGameSpace::DeleteTransientEffects() {
    // Each slot is nulled as it goes, so a repeated call deletes nothing twice.
    for (DrawObject*& effect : mTransientEffects) {
        delete effect;
        effect = nullptr;
    }
}

void TGameSpace::Reset(bool deep) {
    mAccumulated = 0.0f;
    mMinigameClosed = 0;
    mMarked = 0;
    // The references point at strings inside the objects, so they must go before a deep reset
    // deletes those objects. A shallow reset ends after this and keeps objects and effectors.
    mEffectorRefs.clear();
    if (!deep) return;
    for (TEffector* effector : mEffectors) delete effector;
    mEffectors.clear();
    std::vector<TObject*> objects;
    // Emptying the member first means that code run by an object's destructor finds no
    // half-deleted list.
    objects.swap(mObjects);
    for (TObject* object : objects) delete object;
    mMouseDownTaker = nullptr;
}

void TGameSpace::ClearObjects(bool deep) {
    for (TObject*& object : mObjects) {
        if (!object) continue;
        object->Clear();
        if (deep && object->mOwnedBySpace) {
            // A press taker that is about to be freed is forgotten first, or the pointer would
            // dangle.
            if (mMouseDownTaker == object) mMouseDownTaker = nullptr;
            delete object;
            object = nullptr;
        }
    }
    // Objects the space does not own were cleared above but not deleted; a deep call merely drops
    // them from the list.
    if (deep) mObjects.clear();
}

TObject* TGameSpace::FindParentOf(const TObject* object) {
    // Entries are used without a null test here and in the walks below, so mObjects must not keep
    // null entries.
    for (TObject* top : mObjects) {
        if (TObject* parent = top->FindParentOf(object)) return parent;
    }
    return nullptr;
}

TObject* TGameSpace::FindObjectByName(const std::string& id) {
    for (TObject* top : mObjects) {
        // Each tree is searched whole before the next, so a child in an earlier tree wins over a
        // later top-level object of the same name.
        if (top->GetName() == id) return top;
        if (TObject* found = top->FindChildById(id)) return found;
    }
    return nullptr;
}

TObject* TGameSpace::FindObjectNeedingTool(const std::string& toolId) {
    for (TObject* top : mObjects) {
        if (TObject* found = top->FindObjectNeedingTool(toolId)) return found;
    }
    return nullptr;
}

TEffector* TGameSpace::GetEffector(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= mEffectors.size()) return nullptr;
    return mEffectors[static_cast<size_t>(index)];
}

void TGameSpace::SetObjectsListener(TObjectListener* listener) {
    for (TObject* top : mObjects) top->SetListenerTree(listener);
}

void TGameSpace::PassToObjectsA(int32_t value) {
    for (TObject* top : mObjects) top->PassDownA(value);
}

void TGameSpace::PassToObjectsB(int32_t value) {
    for (TObject* top : mObjects) top->PassDownB(value);
}

const std::string& TGameSpace::GetDottedName() {
    // A pocket "box" in a room "hall" gives "hall.box". Once the key is filled, a later change of
    // name or parent no longer shows in it.
    if (mStateKey.empty()) {
        std::string name = GetName();
        int depth = 0;
        // Names more than kMaxSpaceDepth parents up are left out, which also ends a looping chain.
        for (const TGameSpace* s = mParentSpace; s && depth < kMaxSpaceDepth; s = s->mParentSpace, ++depth)
            name = s->GetName() + "." + name;
        mStateKey = name;
    }
    return mStateKey;
}

std::string TGameSpace::GetTopName() const {
    std::string top = GetName();
    int depth = 0;
    for (const TGameSpace* s = mParentSpace; s && depth < kMaxSpaceDepth; s = s->mParentSpace, ++depth) {
        // Later turns of the loop overwrite earlier ones, so the outermost name wins and unnamed
        // spaces are passed over.
        if (!s->GetName().empty()) top = s->GetName();
    }
    return top;
}

void TGameSpace::SendFirstShowLists() {
    if (!mSpaceListener) return;
    if (!mRObjShow.empty()) mSpaceListener->OnRObjList(mRObjShow);
    if (!mCObjShow.empty()) mSpaceListener->OnCObjList(mCObjShow);
    if (!mAObjShow.empty()) mSpaceListener->OnAObjList(mAObjShow);
}

void TGameSpace::OnFirstShow() {
    // The objects handle their first showing before the listener hears of the space's.
    for (TObject* top : mObjects) top->OnFirstShow();
    if (mSpaceListener) mSpaceListener->OnSpaceFirstShown(this);
}

void TGameSpace::CloseMinigame() {
    // Set before the event and the reports go out, so whoever they reach already finds the
    // minigame closed.
    mMinigameClosed = 1;
    PostEvent(EventRecord("closeminigame", 150, ""));
    GetProfile()->AddValue(FLAG_GSD, mSpaceName);
    if (mSpaceListener) mSpaceListener->OnMinigameClosed(this);
    // The first-show lists go out here only while no showing has been counted.
    if (mShowCount == 0) SendFirstShowLists();
}

void TGameSpace::LoadDescription(const std::string& fileName) {
    // The file name is kept even when loading fails; folder and names then stay as they were.
    mDescriptionFile = fileName;
    const TiXmlElement* root = LoadXml(fileName);
    if (!root) return;
    const TiXmlElement* common = root->FirstChildElement("Common");
    mFolder = GetXmlString(common, "folder");
    mSpaceName = GetXmlString(common, "name");
    // A nameless space gets a random number as its drawable name, while mSpaceName stays empty.
    SetName(mSpaceName.empty() ? std::to_string(std::rand()) : mSpaceName);
    // This has to follow the last read, because root and common point into the loaded document.
    ReleaseSharedXml();
}

// --- Reports of the objects --------------------------------------------------------------

bool TGameSpace::IsZoomPlaced() const { return mPocketEffect && mPocketEffect->GetTarget(); }

bool TGameSpace::OnToolsGiven(const std::vector<ToolUseRecord>& tools, TObject* object, float delay) {
    if (mSpaceListener) mSpaceListener->OnToolsGiven(tools, object, delay);
    return false;
}

void TGameSpace::UnlockObjects(const std::vector<ObjectRef>& refs) {
    if (mSpaceListener) mSpaceListener->UnlockObjects(refs);
}

void TGameSpace::LockObjects(const std::vector<ObjectRef>& refs) {
    if (mSpaceListener) mSpaceListener->LockObjects(refs);
}

void TGameSpace::ActivateObjects(const std::vector<ObjectRef>& refs) {
    if (mSpaceListener) mSpaceListener->ActivateObjects(refs);
}

void TGameSpace::DeactivateObjects(const std::vector<ObjectRef>& refs) {
    if (mSpaceListener) mSpaceListener->DeactivateObjects(refs);
}

void TGameSpace::ShowObjects(const std::vector<ObjectRef>& refs) {
    if (mSpaceListener) mSpaceListener->ShowObjects(refs);
}

void TGameSpace::HideObjects(const std::vector<ObjectRef>& refs) {
    if (mSpaceListener) mSpaceListener->HideObjects(refs);
}

void TGameSpace::RunEffects(const std::vector<ObjectRef>& refs, TObject* object) {
    if (mSpaceListener) mSpaceListener->RunEffects(refs, object);
}

void TGameSpace::RunEffectSets(const std::vector<ObjectRef>& refs, TObject* object) {
    if (mSpaceListener) mSpaceListener->RunEffectSets(refs, object);
}

// The listener gets just the task names; which object reported them is dropped here, as in the
// name-list reports below.
void TGameSpace::AddTasks(const std::vector<std::string>& tasks, TObject*) {
    if (mSpaceListener) mSpaceListener->AddTasks(tasks);
}

void TGameSpace::RemoveTasks(const std::vector<std::string>& tasks, TObject*) {
    if (mSpaceListener) mSpaceListener->RemoveTasks(tasks);
}

void TGameSpace::OnAObjList(const std::vector<std::string>& names, TObject*) {
    if (mSpaceListener) mSpaceListener->OnAObjList(names);
}

void TGameSpace::OnRObjList(const std::vector<std::string>& names, TObject*) {
    if (mSpaceListener) mSpaceListener->OnRObjList(names);
}

void TGameSpace::OnCObjList(const std::vector<std::string>& names, TObject*) {
    if (mSpaceListener) mSpaceListener->OnCObjList(names);
}
