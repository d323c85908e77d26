// The space's description keys, its show and hide scripts and the loading of its object
// trees.
#include <tinyxml.h>

#include "core/BaseUserInfo.h"
#include "core/Xml.h"
#include "graphics/StaticImageXml.h"
#include "scene/Factories.h"
#include "scene/GameSpace.h"
#include "scene/Object.h"
#include "scene/SceneEvents.h"

namespace {
// Object trees nested deeper than this are not real descriptions; their deeper levels are
// skipped so that a damaged file cannot exhaust the stack.
constexpr int kMaxObjectDepth = 200;

int DepthOf(const TObject* object) {
    int depth = 0;
    for (; object && depth <= kMaxObjectDepth; object = object->mParent) ++depth;
    return depth;
}

void ReadRefSteps(const TiXmlElement* e, const char* key, ObjectRefSteps& out) {
    ParseObjectRefSteps(out, GetXmlString(e, key), std::string());
}

template <typename T>
bool HasIndex(const StepList<T>& steps, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < steps.size();
}
}  // namespace

void ItemToFind::Load(const TiXmlElement* element, const std::string& folder) {
    mId = GetXmlString(element, "id");
    LoadStaticImageFromXml(mImage, element, folder);
}

void TGameSpace::LoadSettings(const TiXmlElement* e) {
    if (!e) return;
    mSpaceName = GetXmlString(e, "name");
    SetName(mSpaceName);
    mFolder = GetXmlString(e, "folder");
    mRules = GetXmlString(e, "rules");
    mHelpFontName = GetXmlString(e, "helpfontname", mHelpFontName);
    mResetButtonAvailable = GetXmlBool(e, "resetbtnavalible", mResetButtonAvailable != 0) ? 1 : 0;
    int clip[4] = {mClipRect.x, mClipRect.y, mClipRect.w, mClipRect.h};
    GetXmlRect(e, "cliprect", clip, ".");
    mClipRect = RectI{clip[0], clip[1], clip[2], clip[3]};
    mVirtualWidth = GetXmlInt(e, "virtualwidth", 0);
    mVirtualHeight = GetXmlInt(e, "virtualheight", 0);
    mShowSound = GetXmlString(e, "showsound");
    mHideSound = GetXmlString(e, "hidesound");
    mRectX = GetXmlInt(e, "x", 0);
    mRectY = GetXmlInt(e, "y", 0);
    mRectW = GetXmlInt(e, "w", 0);
    mRectH = GetXmlInt(e, "h", 0);
    mCanBeOpened = GetXmlBool(e, "canbeopened", mCanBeOpened != 0) ? 1 : 0;
    mCanShowBackHint = GetXmlBool(e, "canshowbackhint", mCanShowBackHint != 0) ? 1 : 0;
    LoadScripts(e);
    LoadMusic(e);
}

void TGameSpace::LoadScripts(const TiXmlElement* e) {
    if (!e) return;
    ReadRefSteps(e, "unlock", mUnlock);
    ReadRefSteps(e, "activate", mActivate);
    ReadRefSteps(e, "deactivate", mDeactivate);
    ReadRefSteps(e, "visible", mVisible);
    ReadRefSteps(e, "hide", mHide);
    ReadRefSteps(e, "lock", mLock);
    ReadRefSteps(e, "unlockshow", mUnlockShow);
    ReadRefSteps(e, "activateshow", mActivateShow);
    ReadRefSteps(e, "deactivateshow", mDeactivateShow);
    ReadRefSteps(e, "visibleshow", mVisibleShow);
    ReadRefSteps(e, "hideshow", mHideShow);
    ReadRefSteps(e, "lockshow", mLockShow);
    ParseStateSteps(mStatesShow, GetXmlString(e, "statesshow"));
    ReadRefSteps(e, "unlockhide", mUnlockHide);
    ReadRefSteps(e, "activatehide", mActivateHide);
    ReadRefSteps(e, "deactivatehide", mDeactivateHide);
    ReadRefSteps(e, "visiblehide", mVisibleHide);
    ReadRefSteps(e, "hidehide", mHideHide);
    ReadRefSteps(e, "lockshide", mLockHide);
    ParseTaskSteps(mTasksShow, GetXmlString(e, "taskshide"));
    ParseTaskSteps(mTasksShow, GetXmlString(e, "tasksshow"));
    ParseTaskSteps(mTasksR, GetXmlString(e, "tasksr"));
    ParseTaskSteps(mTasksShowRemove, GetXmlString(e, "tasksshowremove"));
    ParseFlagSteps(mFlagsShow, GetXmlString(e, "flagsshow"));
    ParseFlagSteps(mFlags, GetXmlString(e, "flags"));
    ParseFlagSteps(mFlagsHide, GetXmlString(e, "flagshide"));
    ParseStateSteps(mStates, GetXmlString(e, "states"));
    ParseStateSteps(mStatesShow, GetXmlString(e, "statesshow"));
    ParseStateSteps(mStatesHide, GetXmlString(e, "stateshide"));
    GetXmlList(e, "aobj", ',', mAObj);
    GetXmlList(e, "robj", ',', mRObj);
    GetXmlList(e, "cobj", ',', mCObj);
    GetXmlList(e, "aobjshow", ',', mAObjShow);
    GetXmlList(e, "robjshow", ',', mRObjShow);
    GetXmlList(e, "cobjshow", ',', mCObjShow);
    mFreeze = GetXmlBool(e, "freeze", false) ? 1 : 0;
    mFreezeHide = GetXmlBool(e, "freezehide", false) ? 1 : 0;
}

void TGameSpace::LoadObjects(const TiXmlElement* element, TObject* parent) {
    if (!element || DepthOf(parent) > kMaxObjectDepth) return;
    for (const TiXmlElement* e = element->FirstChildElement("object"); e; e = e->NextSiblingElement("object")) {
        const std::string type = GetXmlString(e, "type");
        TObject* object = gObjectFactory ? gObjectFactory->Create(type) : new TObject();
        if (!object) continue;
        object->mOwnerSpace = this;
        object->mFullName = object->GetFullName();
        object->mType = type;
        object->Load(e, mFolder);
        mEffectorRefs.push_back(&object->mEffectorName);
        if (parent) {
            parent->mChildren.push_back(object);
            object->mParent = parent;
        } else {
            mObjects.push_back(object);
        }
        LoadObjects(e, object);
        object->OnLoaded();
    }
}

void TGameSpace::LoadItemsToFind(const TiXmlElement* element) {
    std::vector<TiXmlElement*> children;
    GetXmlChildren(element, "itemtofind", children);
    mItemsToFind.clear();
    mItemsToFind.resize(children.size());
    for (size_t i = 0; i < children.size(); ++i) mItemsToFind[i].Load(children[i], mFolder);
}

// --- Showing and hiding ------------------------------------------------------------------

void TGameSpace::ApplyObjectSteps(int32_t index, const ObjectRefSteps& unlock, const ObjectRefSteps& lock,
                                  const ObjectRefSteps& show, const ObjectRefSteps& hide,
                                  const ObjectRefSteps& activate, const ObjectRefSteps& deactivate) {
    const size_t i = static_cast<size_t>(index);
    if (index < 0) return;
    // Through the virtual listener operations, so that a room's own handling applies.
    if (i < unlock.size()) UnlockObjects(unlock[i]);
    if (i < lock.size()) LockObjects(lock[i]);
    if (i < show.size()) ShowObjects(show[i]);
    if (i < hide.size()) HideObjects(hide[i]);
    if (i < activate.size()) ActivateObjects(activate[i]);
    if (i < deactivate.size()) DeactivateObjects(deactivate[i]);
}

void TGameSpace::Show() {
    if (mShowCount == 0) {
        OnFirstShow();
        SendFirstShowLists();
    }
    for (TObject* top : mObjects) top->OnShow();
    ++mShowCount;
    const int32_t index = mFreeze ? 0 : mShowCount - 1;
    ApplyObjectSteps(index, mUnlockShow, mLockShow, mVisibleShow, mHideShow, mActivateShow, mDeactivateShow);
    ApplyStateStep(index, mStatesShow);
    ApplyFlagStep(index, mFlagsShow);
    PlaySound(mShowSound);
    PlayRunSounds();
    if (mSpaceListener) mSpaceListener->OnSpaceShown(this);
}

void TGameSpace::Hide() {
    DeleteTransientEffects();
    PlaySound(mHideSound);
    for (TObject* top : mObjects) top->OnHide();
    // A space never shown has no showing to end, so no hide step applies.
    const int32_t index = mShowCount == 0 ? -1 : (mFreezeHide ? 0 : mShowCount - 1);
    ApplyObjectSteps(index, mUnlockHide, mLockHide, mVisibleHide, mHideHide, mActivateHide, mDeactivateHide);
    ApplyStateStep(index, mStatesHide);
    ApplyFlagStep(index, mFlagsHide);
    StopRunSounds();
    if (mSpaceListener) mSpaceListener->OnSpaceHidden(this);
}

void TGameSpace::ApplyStateStep(int32_t index, const StateSteps& steps) {
    if (!HasIndex(steps, index)) return;
    TBaseUserInfo* profile = GetProfile();
    for (const StateRecord& state : steps[static_cast<size_t>(index)]) profile->AddValue(state.mName, state.mValue);
}

void TGameSpace::ApplyFlagStep(int32_t index, const FlagSteps& steps) {
    if (!HasIndex(steps, index)) return;
    for (const FlagRecord& flag : steps[static_cast<size_t>(index)]) {
        if (IsEventBlocked(flag.mName)) continue;
        PostEvent(EventRecord(flag));
    }
}
