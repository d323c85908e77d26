// The space's description keys, its show and hide scripts and the loading of its object
// trees.
#include <tinyxml.h>

#include <cstdint>

#include "core/BaseUserInfo.h"
#include "core/Xml.h"
#include "graphics/StaticImageXml.h"
#include "scene/AttributeTable.h"
#include "scene/Factories.h"
#include "scene/GameSpace.h"
#include "scene/Object.h"
#include "scene/SceneEvents.h"

namespace {
// Object trees nested deeper than this are not real descriptions; their deeper levels are
// skipped so that a damaged file cannot exhaust the stack.
constexpr int kMaxObjectDepth = 200;

// Counts the object and its ancestors: null gives 0, a top-level object 1. The walk stops at 201,
// one past the limit, which is enough for the caller's test and keeps it short on any chain.
int DepthOf(const TObject* object) {
    int depth = 0;
    for (; object && depth <= kMaxObjectDepth; object = object->mParent) ++depth;
    return depth;
}

using Row = AttributeRow<TGameSpace>;
const AttributeDefault kKept = AttributeDefault::Kept();

// The space's own keys; a kept default is the value the space's class gives the member.
const Row kSettingsAttributes[] = {
    {"name", &TGameSpace::mSpaceName},
    {"folder", &TGameSpace::mFolder},
    {"rules", &TGameSpace::mRules},
    {"helpfontname", &TGameSpace::mHelpFontName, kKept},
    {"resetbtnavalible", &TGameSpace::mResetButtonAvailable, kKept},
    {"virtualwidth", &TGameSpace::mVirtualWidth, int32_t{0}},
    {"virtualheight", &TGameSpace::mVirtualHeight, int32_t{0}},
    {"showsound", &TGameSpace::mShowSound},
    {"hidesound", &TGameSpace::mHideSound},
    {"x", &TGameSpace::mRectX, int32_t{0}},
    {"y", &TGameSpace::mRectY, int32_t{0}},
    {"w", &TGameSpace::mRectW, int32_t{0}},
    {"h", &TGameSpace::mRectH, int32_t{0}},
    {"canbeopened", &TGameSpace::mCanBeOpened, kKept},
    {"canshowbackhint", &TGameSpace::mCanShowBackHint, kKept},
};

// The scripts a showing and a hiding run. "taskshide" fills the show tasks, which
// "tasksshow" replaces when given; "statesshow" is read twice, to the same effect.
const Row kScriptAttributes[] = {
    {"unlock", &TGameSpace::mUnlock},
    {"activate", &TGameSpace::mActivate},
    {"deactivate", &TGameSpace::mDeactivate},
    {"visible", &TGameSpace::mVisible},
    {"hide", &TGameSpace::mHide},
    {"lock", &TGameSpace::mLock},
    {"unlockshow", &TGameSpace::mUnlockShow},
    {"activateshow", &TGameSpace::mActivateShow},
    {"deactivateshow", &TGameSpace::mDeactivateShow},
    {"visibleshow", &TGameSpace::mVisibleShow},
    {"hideshow", &TGameSpace::mHideShow},
    {"lockshow", &TGameSpace::mLockShow},
    {"statesshow", &TGameSpace::mStatesShow},
    {"unlockhide", &TGameSpace::mUnlockHide},
    {"activatehide", &TGameSpace::mActivateHide},
    {"deactivatehide", &TGameSpace::mDeactivateHide},
    {"visiblehide", &TGameSpace::mVisibleHide},
    {"hidehide", &TGameSpace::mHideHide},
    {"lockshide", &TGameSpace::mLockHide},
    {"taskshide", &TGameSpace::mTasksShow},
    {"tasksshow", &TGameSpace::mTasksShow},
    {"tasksr", &TGameSpace::mTasksR},
    {"tasksshowremove", &TGameSpace::mTasksShowRemove},
    {"flagsshow", &TGameSpace::mFlagsShow},
    {"flags", &TGameSpace::mFlags},
    {"flagshide", &TGameSpace::mFlagsHide},
    {"states", &TGameSpace::mStates},
    {"statesshow", &TGameSpace::mStatesShow},
    {"stateshide", &TGameSpace::mStatesHide},
    {"aobj", &TGameSpace::mAObj},
    {"robj", &TGameSpace::mRObj},
    {"cobj", &TGameSpace::mCObj},
    {"aobjshow", &TGameSpace::mAObjShow},
    {"robjshow", &TGameSpace::mRObjShow},
    {"cobjshow", &TGameSpace::mCObjShow},
    {"freeze", &TGameSpace::mFreeze, false},
    {"freezehide", &TGameSpace::mFreezeHide, false},
};

// True when the list has a step of that number. With two steps, 0 and 1 pass while 2 and the -1 of
// a space never shown fail, so a showing beyond the list applies nothing.
template <typename T>
bool HasIndex(const StepList<T>& steps, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < steps.size();
}
}  // namespace

void ItemToFind::Load(const TiXmlElement* element, const std::string& folder) {
    mId = GetXmlString(element, "id");
    LoadStaticImageFromXml(mImage, element, folder);
}

// Must run before LoadObjects and LoadItemsToFind, because both hand the mFolder read here to what
// they load.
void TGameSpace::LoadSettings(const TiXmlElement* e) {
    if (!e) return;
    ReadAttributes(e, *this, kSettingsAttributes);
    // Comes after the attributes are read, since mSpaceName is filled by them.
    SetName(mSpaceName);
    // The present clip rectangle goes in as the starting value, and whatever the call leaves in
    // the array is written back.
    int clip[4] = {mClipRect.x, mClipRect.y, mClipRect.w, mClipRect.h};
    GetXmlRect(e, "cliprect", clip, ".");
    mClipRect = RectI{clip[0], clip[1], clip[2], clip[3]};
    LoadScripts(e);
    LoadMusic(e);
}

void TGameSpace::LoadScripts(const TiXmlElement* e) {
    if (!e) return;
    ReadAttributes(e, *this, kScriptAttributes);
}

// Makes the objects of one element and calls itself for their children. A parent at depth 200
// still gets children, but those at 201 get none, so the recursion is bounded.
void TGameSpace::LoadObjects(const TiXmlElement* element, TObject* parent) {
    if (!element || DepthOf(parent) > kMaxObjectDepth) return;
    for (const TiXmlElement* e = element->FirstChildElement("object"); e; e = e->NextSiblingElement("object")) {
        const std::string type = GetXmlString(e, "type");
        TObject* object = gObjectFactory ? gObjectFactory->Create(type) : new TObject();
        // A type the factory does not make is skipped together with everything nested in it, as
        // the recursion below is not reached.
        if (!object) continue;
        object->mOwnerSpace = this;
        object->mFullName = object->GetFullName();
        object->mType = type;
        object->Load(e, mFolder);
        // The address of the object's own string is kept, not a copy, so the object must outlive
        // its use there. Parents enter before their children, and this load order decides in
        // LoadEffectorsOf which object keeps the original effector.
        mEffectorRefs.push_back(&object->mEffectorName);
        if (parent) {
            parent->mChildren.push_back(object);
            // The parent link must be set before the recursion, because DepthOf counts along it.
            object->mParent = parent;
        } else {
            mObjects.push_back(object);
        }
        LoadObjects(e, object);
        // Runs once the whole subtree is loaded, so children get their call before their parent.
        object->OnLoaded();
    }
}

void TGameSpace::LoadItemsToFind(const TiXmlElement* element) {
    std::vector<TiXmlElement*> children;
    GetXmlChildren(element, "itemtofind", children);
    // Clearing before resizing makes every item new, so nothing from an earlier load remains.
    mItemsToFind.clear();
    mItemsToFind.resize(children.size());
    for (size_t i = 0; i < children.size(); ++i) mItemsToFind[i].Load(children[i], mFolder);
}

// --- Showing and hiding ------------------------------------------------------------------

void TGameSpace::ApplyObjectSteps(int32_t index, const ObjectRefSteps& unlock, const ObjectRefSteps& lock,
                                  const ObjectRefSteps& show, const ObjectRefSteps& hide,
                                  const ObjectRefSteps& activate, const ObjectRefSteps& deactivate) {
    const size_t i = static_cast<size_t>(index);
    // A negative index applies nothing. Each list is then checked against its own length, as they
    // may differ: with index 1, a list of one step is passed over while a list of two applies its
    // second.
    if (index < 0) return;
    // Through the virtual listener operations, so that a room's own handling applies.
    if (i < unlock.size()) UnlockObjects(unlock[i]);
    // Locking follows unlocking, so for an object named in both lists the lock is asked for last.
    // Hiding after showing and deactivating after activating work the same way.
    if (i < lock.size()) LockObjects(lock[i]);
    if (i < show.size()) ShowObjects(show[i]);
    if (i < hide.size()) HideObjects(hide[i]);
    if (i < activate.size()) ActivateObjects(activate[i]);
    if (i < deactivate.size()) DeactivateObjects(deactivate[i]);
}

void TGameSpace::Show() {
    // The first-show work runs while the count is still 0. A space whose count is already above 0
    // does not repeat it.
    if (mShowCount == 0) {
        OnFirstShow();
        SendFirstShowLists();
    }
    for (TObject* top : mObjects) top->OnShow();
    // A saved count may already stand at the largest integer.
    if (mShowCount < INT32_MAX) ++mShowCount;
    // The count has just been raised, so the third showing uses step 2. With mFreeze set, every
    // showing uses step 0.
    const int32_t index = mFreeze ? 0 : mShowCount - 1;
    ApplyObjectSteps(index, mUnlockShow, mLockShow, mVisibleShow, mHideShow, mActivateShow, mDeactivateShow);
    ApplyStateStep(index, mStatesShow);
    ApplyFlagStep(index, mFlagsShow);
    PlaySound(mShowSound);
    PlayRunSounds();
    // The listener is told last, when the steps, flags and sounds of this showing have been dealt
    // with.
    if (mSpaceListener) mSpaceListener->OnSpaceShown(this);
}

void TGameSpace::Hide() {
    DeleteTransientEffects();
    PlaySound(mHideSound);
    for (TObject* top : mObjects) top->OnHide();
    // A space never shown has no showing to end, so no hide step applies.
    const int32_t index = mShowCount == 0 ? -1 : (mFreezeHide ? 0 : mShowCount - 1);
    // Hiding leaves the count alone, so it uses the number of the showing it ends: after the third
    // showing, step 2. mFreezeHide holds this at step 0 independently of mFreeze.
    ApplyObjectSteps(index, mUnlockHide, mLockHide, mVisibleHide, mHideHide, mActivateHide, mDeactivateHide);
    ApplyStateStep(index, mStatesHide);
    ApplyFlagStep(index, mFlagsHide);
    StopRunSounds();
    if (mSpaceListener) mSpaceListener->OnSpaceHidden(this);
}

// Adds each value of the step to the profile in listed order. An index without a step returns
// before the profile is fetched.
void TGameSpace::ApplyStateStep(int32_t index, const StateSteps& steps) {
    if (!HasIndex(steps, index)) return;
    TBaseUserInfo* profile = GetProfile();
    for (const StateRecord& state : steps[static_cast<size_t>(index)]) profile->AddValue(state.mName, state.mValue);
}

void TGameSpace::ApplyFlagStep(int32_t index, const FlagSteps& steps) {
    if (!HasIndex(steps, index)) return;
    for (const FlagRecord& flag : steps[static_cast<size_t>(index)]) {
        // A blocked event is passed over by itself; the later flags of the step are still posted.
        if (IsEventBlocked(flag.mName)) continue;
        PostEvent(EventRecord(flag));
    }
}
