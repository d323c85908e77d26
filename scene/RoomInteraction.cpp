// What a room does with its objects' reports: click and tool targets (pockets, rooms,
// mini-games, dialogues), tools given and applied, pocket opening and closing with the
// screen shadow, the closing rules, completed item lists and the completion scripts.
#include "constants/GameConstants.h"
#include "core/BaseUserInfo.h"
#include "core/Log.h"
#include "graphics/FaderShadow.h"
#include "scene/Effector.h"
#include "scene/HopaProfile.h"
#include "scene/Object.h"
#include "scene/Pocket.h"
#include "scene/Room.h"
#include "scene/SceneEvents.h"
#include "scene/SpecialEffectors.h"
#include "scene/Tool.h"
#include "scene/ToolList.h"

namespace {
// Bounds the walks up the chain of parent spaces, so that they end even if the chain were a loop.
constexpr int kMaxParentDepth = 64;
constexpr uint32_t kClosePocketDelayZooming = 350;
constexpr uint32_t kClosePocketDelay = 150;

// Asks for the pocket space to be closed: later when the pocket open in it zooms away.
void PostClosePocket(const TPocket* openPocket) {
    const bool zooming = openPocket && openPocket->mPocketEffect;
    PostEvent(EventRecord("closepocket", zooming ? kClosePocketDelayZooming : kClosePocketDelay, ""), true);
}
}  // namespace

// Runs only the first target that is set, in the order pocket, room, xo room, mini-game, dialogue,
// second dialogue. A pocket name takes the turn even if the pocket is not found, refused or
// already open: an object that names both a pocket and a room never leads to the room from here.
void TRoom::RunTargets(TObject* object, bool click) {
    const std::string& pocketName = click ? object->mPocketTarget : object->mPocketAfterTool;
    const std::string& room = click ? object->mRoomTarget : object->mRoomAfterTool;
    const std::string& roomXo = click ? object->mRoomXoTarget : object->mRoomXoAfterTool;
    const std::string& minigame = click ? object->mMinigameTarget : object->mMinigameAfterTool;
    const std::string& dialog = click ? object->mDialogTarget : object->mDialogAfterTool;
    const std::string& dialog2 = click ? object->mDialog2Target : object->mDialog2AfterTool;
    if (!pocketName.empty()) {
        TPocket* pocket = FindPocket(pocketName);
        if (pocket && !RefusesPocketTarget(object, pocket) && !pocket->mOpen && pocket->CanBeOpened()) {
            // A click offers the object's centre as the point to zoom from, a tool the origin;
            // OpenPocket uses either only where the pocket has no start point yet.
            if (click)
                OpenPocket(object->GetCenterX(), object->GetCenterY(), pocket);
            else
                OpenPocket(0, 0, pocket);
        }
    } else if (!room.empty()) {
        GetProfile()->AddValue(FLAG_INTERACTIVE_HELP_SHOWN, "WAS_ENTER_ROOM");
        if (mSpaceListener) mSpaceListener->GoToRoom(room, this, true);
    } else if (!roomXo.empty()) {
        GetProfile()->AddValue(FLAG_INTERACTIVE_HELP_SHOWN, "WAS_ENTER_ROOM");
        if (mSpaceListener) mSpaceListener->GoToRoomXo(roomXo, this);
    } else if (!minigame.empty()) {
        PostEvent(EventRecord("runminigame", 0, minigame));
    } else if (!dialog.empty()) {
        PostEvent(EventRecord("dialog", 300, dialog));
    } else if (!dialog2.empty()) {
        PostEvent(EventRecord("dialog2", 300, "personages/" + dialog2));
    }
}

// Returns true even for a null object or one without targets.
bool TRoom::OnObjectClicked(TObject* object) {
    if (object) RunTargets(object, true);
    return true;
}

// The listener hears of the use first and settles whether the tool is used up; only then do the
// object's targets run, since they may open a pocket or leave the room. A null tool or object
// counts as 0 in the check.
bool TRoom::OnToolApplied(TObject* object, TTool* tool, bool applied) {
    if (mSpaceListener) {
        mSpaceListener->OnToolApplied(this, object, tool);
        bool usedUp = false;
        mSpaceListener->CheckToolUse(tool ? tool->mMaxClicks : 0, object ? object->mHoldToolAfterUse : 0, usedUp);
        if (usedUp) mSpaceListener->OnToolUsedUp(applied);
    }
    if (object) RunTargets(object, false);
    return false;
}

// Walks from this space outwards and compares each one with the pocket. With pocket B inside
// pocket A, an object in B that names A is refused at the second step, one that names B at the
// first.
bool TRoom::RefusesPocketTarget(const TObject* object, const TPocket* pocket) const {
    const TGameSpace* space = this;
    for (int depth = 0; space && depth < kMaxParentDepth; ++depth, space = space->mParentSpace) {
        if (space != pocket) continue;
        GetLog()->Write("Pocket %s: object %s names the pocket it lies in, refused", pocket->GetName().c_str(),
                        object ? object->GetName().c_str() : "-");
        return true;
    }
    return false;
}

void TRoom::OpenPocket(int32_t x, int32_t y, TPocket* pocket) {
    if (!pocket || RefusesPocketTarget(nullptr, pocket)) return;
    mOpenPocket = pocket;
    // Each coordinate is filled in only while unset, so a start point the pocket already has wins
    // over the caller's.
    if (pocket->mStartX == FLT_MAX) pocket->mStartX = static_cast<float>(x);
    if (pocket->mStartY == FLT_MAX) pocket->mStartY = static_cast<float>(y);
    pocket->mOpen = 1;
    pocket->Show();
    GetProfile()->AddValue(FLAG_INTERACTIVE_HELP_SHOWN, "WAS_SHOW_POCKET");
    if (pocket->mActivateShadow) ShowPocketShadow();
}

// Nested pockets share one shadow: when the outermost room already has one, a pocket opened
// further in adds none, or the picture would darken twice. If the outermost room has none, this
// space makes its own.
void TRoom::ShowPocketShadow() {
    if (mParentSpace) {
        TGameSpace* outer = this;
        for (int depth = 0; outer->mParentSpace && depth < kMaxParentDepth; ++depth) outer = outer->mParentSpace;
        auto* outerRoom = dynamic_cast<TRoom*>(outer);
        if (outerRoom && outerRoom->mShadow) return;
    }
    if (mShadow) return;
    mShadow = new TFaderShadow();
    mShadow->mStay = 1;
    mShadow->StartRange(0.0f, 0.7f, 0.2f);
}

namespace {
// An effect alone is not enough: with a disappear time of 0 the pocket is dropped at once.
bool IsZooming(const TPocket* pocket) {
    return pocket && pocket->mPocketEffect && pocket->mDisappearTime != 0.0f;
}
}  // namespace

// Recurses to the innermost open pocket first. With A open here and B open in A, a call with all
// false closes B and returns true here, leaving A open; a call with all true closes B, then A, and
// returns false. With nothing open the result is false, which is how the outer level learns that
// its own pocket is the next to close.
bool TRoom::ClosePocket(bool all) {
    if (!mOpenPocket) return false;
    TPocket* pocket = mOpenPocket;
    if (pocket->ClosePocket(all) && !all) return true;
    pocket->mOpen = 0;
    pocket->Hide();
    delete mShadow;
    // ShowPocketShadow takes a non-null pointer for a shadow in place, so it must be cleared for
    // the next opening to get one.
    mShadow = nullptr;
    // A pocket that zooms away stays drawn until its effector reports the end.
    if (!IsZooming(pocket)) mOpenPocket = nullptr;
    // When this space is itself a pocket with nothing left to do, closing its inner pocket asks
    // for its own closing too. mOpenPocket is still set here if the inner one zooms away, which
    // selects the longer delay.
    if (GetKind() == kSpacePocket && mCloseAfterAllToolsTaken && AreAllToolsTaken()) PostClosePocket(mOpenPocket);
    return !all;
}

// Second half of a zoomed close: ClosePocket kept mOpenPocket so that the pocket could still be
// drawn, and in mode 1 its textures and the pointer are let go here. In other modes the pocket
// stays open.
void TRoom::OnShowPocketEffectorListenerDone(TShowPocketEffector* effector) {
    if (!effector) return;
    effector->SetTarget(nullptr);
    if (effector->mMode == 1 && mOpenPocket) {
        mOpenPocket->UnloadTextures();
        mOpenPocket = nullptr;
    }
}

// True when every object has used its tools, every object in mLockedToCloseObjects is locked and
// every nested pocket, opened or not, says the same. A space with none of these counts as done.
bool TRoom::AreAllToolsTaken() {
    for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
        if (!(*it)->AllToolsUsed()) return false;
    }
    for (const TObject* object : mLockedToCloseObjects) {
        if (!object->mLocked) return false;
    }
    for (TPocket* pocket : mPockets) {
        if (!pocket->AreAllToolsTaken()) return false;
    }
    return true;
}

bool TRoom::IsToolUsedOnAnyObject(const std::string& toolId) {
    for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
        if ((*it)->WasToolUsed(toolId)) return true;
    }
    return false;
}

bool TRoom::OnToolsGiven(const std::vector<ToolUseRecord>& tools, TObject* object, float delay) {
    for (const ToolUseRecord& record : tools) {
        TTool* tool = gToolList.FindById(record.mToolId);
        if (tool && tool->IsCompleteAfterOneMore()) GetProfile()->AddValue(FLAG_T, record.mToolId);
    }
    // An empty list does not ask for closing; otherwise each listed tool must have been used on
    // some object of this space, its pockets not included.
    bool close = !mToolsToClosePocket.empty();
    for (const std::string& id : mToolsToClosePocket) {
        if (!close) break;
        close = IsToolUsedOnAnyObject(id);
    }
    // This rule replaces the result of the tool list: even with each listed tool used, the space
    // stays open while an object or nested pocket still needs something.
    if (mCloseAfterAllToolsTaken) close = AreAllToolsTaken();
    if (close) {
        if (GetKind() == kSpacePocket)
            PostClosePocket(mOpenPocket);
        else
            PostEvent(EventRecord("goback", 800, ""), true);
    }
    if (mSpaceListener) mSpaceListener->OnToolsGiven(tools, object, delay);
    return false;
}

void TRoom::UnlockObjects(const std::vector<ObjectRef>& refs) {
    if (mSpaceListener) mSpaceListener->UnlockObjects(refs);
    // The lists are rebuilt after the listener has dealt with the change, and also when there is
    // no listener.
    if (mSetToolsToOpenPocketAuto) CheckToolsToOpenPockets();
}

void TRoom::LockObjects(const std::vector<ObjectRef>& refs) {
    if (mSpaceListener) mSpaceListener->LockObjects(refs);
    if (mSetToolsToOpenPocketAuto) CheckToolsToOpenPockets();
}

void TRoom::CheckToolsToOpenPockets() {
    for (TObject* object : mObjects) {
        // Cleared for each object, so repeated calls do not pile up entries and an object without
        // a pocket target ends with an empty list.
        object->mToolsToOpenPocket.clear();
        if (object->mPocketTarget.empty()) continue;
        TPocket* pocket = FindPocket(object->mPocketTarget);
        // The refusal also keeps the recursion below finite, as a pocket could otherwise lead back
        // to a space around it.
        if (pocket && !RefusesPocketTarget(object, pocket)) {
            pocket->CollectToolsToOpen(object->mToolsToOpenPocket);
            pocket->CheckToolsToOpenPockets();
        }
    }
}

void TRoom::CollectToolsToOpen(std::vector<std::string>& out) {
    // Adds to the caller's list without clearing it.
    for (const TObject* object : mObjects) object->CollectNeededTools(out, true);
}

void TRoom::CheckToolsToOpenMinigames() {
    // Mini-games live in the space registry, which this game never fills: the lists keep
    // what the room file says.
    if (!gSpaceList) return;
    for (TObject* object : mObjects) {
        if (object->mMinigameTarget.empty()) continue;
        gSpaceList->FindByName(object->mMinigameTarget);
    }
}

void TRoom::OnListEvent(ToolUseRecord*) {
    if (mSpaceListener) mSpaceListener->OnListEvent(0);
}

void TRoom::OnListCompleted() {
    if (ItemsList* list = GetCurrentItemList()) ApplyListScripts(*list);
}

void TRoom::ApplyListScripts(ItemsList& list) {
    ApplyObjectSteps(0, list.mUnlock, list.mLock, list.mVisible, list.mHide, list.mActivate, list.mDeactivate);
    // A completed list is applied as a single step: only the first entry of each task list is
    // used, and front() needs the check for an empty list.
    if (!list.mTasks.empty()) AddTasks(list.mTasks.front(), nullptr);
    if (!list.mTasksR.empty()) RemoveTasks(list.mTasksR.front(), nullptr);
    ApplyFlagStep(0, list.mFlags);
    ApplyStateStep(0, list.mStates);
}

// The steps need a listener. Kind 4 also needs mMinigameClosed, and a kSpaceRoomAlt space a
// complete item list. The last two lines stand apart from that: with an incomplete list no step
// runs and no FLAG_HO is recorded, yet the listener is still told.
void TRoom::ApplyScripts() {
    const bool apply =
        mSpaceListener && ((GetKind() == 4 && mMinigameClosed) || IsKind(kSpaceRoom | kSpacePocket | kSpaceRoomAlt));
    ItemsList* list = GetCurrentItemList();
    const bool listComplete = IsKind(kSpaceRoomAlt) && list && list->IsComplete();
    if (apply && (!IsKind(kSpaceRoomAlt) || listComplete)) {
        ApplyObjectSteps(0, mUnlock, mLock, mVisible, mHide, mActivate, mDeactivate);
        ApplyFlagStep(0, mFlags);
        ApplyStateStep(0, mStates);
    }
    if (listComplete) GetProfile()->AddValue(FLAG_HO, GetName());
    if (mSpaceListener) mSpaceListener->OnSpaceCompleted(this);
}

// With handled false and a single open pocket, that pocket's scripts run and the result is true.
// With handled true no scripts run and true comes back; with no pocket open, handled is returned
// as it came.
bool TRoom::CompleteOpenPocket(bool handled) {
    if (!mOpenPocket) return handled;
    if (!mOpenPocket->CompleteOpenPocket(handled)) {
        mOpenPocket->ApplyScripts();
        return true;
    }
    return handled;
}
