// Handing the lists of a click step, a tool step or an event index to the listener.
#include "scene/HopaProfile.h"
#include "scene/Object.h"
#include "scene/SceneEvents.h"

namespace {
// One object's lists may differ in length, so each is tested on its own and a step past the end of
// one skips only that one. A list of two entries has steps 0 and 1; steps -1 and 2 give false.
template <typename T>
bool HasStep(const StepList<T>& list, int32_t step) {
    return step >= 0 && static_cast<size_t>(step) < list.size();
}

// The name lists are plain lists, handed over whole while the step is below their length.
bool NamesApply(const std::vector<std::string>& names, int32_t step) {
    // The step only opens the gate and picks no name: with three names, steps 0, 1 and 2 each hand
    // over all three, and step 3 hands over none.
    return !names.empty() && step >= 0 && static_cast<size_t>(step) < names.size();
}

// Lets click steps and tool steps share one routine. The members refer to the object's own lists
// without copying them, so a set must not outlive its object. It is filled by position, and many
// neighbours have the same type: two swapped entries would still compile and run the wrong list.
struct StepListSet {
    const ObjectRefSteps& lock;
    const ObjectRefSteps& unlock;
    const ObjectRefSteps& visible;
    const ObjectRefSteps& hide;
    // These two are pointers and may be null, which the routine below tests before it looks for
    // the step.
    const ObjectRefSteps* visibleCf;
    const ObjectRefSteps* hideCf;
    const ObjectRefSteps& activate;
    const ObjectRefSteps& deactivate;
    const TaskSteps& tasks;
    const TaskSteps& tasksRemoved;
    const ObjectRefSteps& effectSets;
    const ObjectRefSteps& effects;
    const std::vector<std::string>& robj;
    const std::vector<std::string>& cobj;
    const std::vector<std::string>& aobj;
};

// The order of the calls matters when one object stands in two opposite lists of the same step:
// unlocking comes after locking, hiding after showing. The listener is read once, so the whole
// step goes to the same one.
void RunClickOrToolLists(TObject* object, const StepListSet& l, int32_t s) {
    TObjectListener* listener = object->mListener;
    if (!listener || s < 0) return;
    const size_t i = static_cast<size_t>(s);
    if (HasStep(l.lock, s)) listener->LockObjects(l.lock[i]);
    if (HasStep(l.unlock, s)) listener->UnlockObjects(l.unlock[i]);
    if (HasStep(l.visible, s)) listener->ShowObjects(l.visible[i]);
    if (HasStep(l.hide, s)) listener->HideObjects(l.hide[i]);
    // These follow the plain lists, so an object that is both in hide and in visibleCf gets its
    // show call last.
    if (l.visibleCf && HasStep(*l.visibleCf, s)) listener->ShowObjects((*l.visibleCf)[i]);
    if (l.hideCf && HasStep(*l.hideCf, s)) listener->HideObjects((*l.hideCf)[i]);
    if (HasStep(l.activate, s)) listener->ActivateObjects(l.activate[i]);
    if (HasStep(l.deactivate, s)) listener->DeactivateObjects(l.deactivate[i]);
    if (HasStep(l.tasks, s)) listener->AddTasks(l.tasks[i], object);
    if (HasStep(l.tasksRemoved, s)) listener->RemoveTasks(l.tasksRemoved[i], object);
    if (HasStep(l.effectSets, s)) listener->RunEffectSets(l.effectSets[i], object);
    if (HasStep(l.effects, s)) listener->RunEffects(l.effects[i], object);
    if (NamesApply(l.robj, s)) listener->OnRObjList(l.robj, object);
    if (NamesApply(l.cobj, s)) listener->OnCObjList(l.cobj, object);
    if (NamesApply(l.aobj, s)) listener->OnAObjList(l.aobj, object);
}
}  // namespace

// Both arguments are ignored: the step comes from mClickStep, which must already hold the wanted
// step when this is called. The step is not advanced here, and flags and states are left to
// RaiseStepFlags and ApplyStepStates.
void TObject::RunClickStepLists(int32_t, int32_t) {
    const StepListSet lists{mLockAfterClick,      mUnlockAfterClick,     mVisibleAfterClick, mHideAfterClick,
                            &mVisibleAfterClickCf, &mHideAfterClickCf,    mActivateAfterClick, mDeactivateAfterClick,
                            mTasks,               mTasksR,               mEffsAfterClick,    mEffAfterClick,
                            mRObjAfterClick,      mCObjAfterClick,       mAObjAfterClick};
    RunClickOrToolLists(this, lists, mClickStep);
}

// Works as the click version does, but with mToolStep and the tool lists; the tasks come from
// mTTasks and mTTasksR.
void TObject::RunToolStepLists(int32_t, int32_t) {
    const StepListSet lists{mLockAfterTool,      mUnlockAfterTool,     mVisibleAfterTool, mHideAfterTool,
                            &mVisibleAfterToolCf, &mHideAfterToolCf,    mActivateAfterTool, mDeactivateAfterTool,
                            mTTasks,             mTTasksR,             mEffsAfterTool,    mEffAfterTool,
                            mRObjAfterTool,      mCObjAfterTool,       mAObjAfterTool};
    RunClickOrToolLists(this, lists, mToolStep);
}

// Here the argument itself is the step. The order differs from clicks and tools: activation comes
// first, and effects run before effect sets.
void TObject::RunEventStepLists(int32_t index) {
    if (mListener && index >= 0) {
        const size_t i = static_cast<size_t>(index);
        if (HasStep(mActivateAfterEvent, index)) mListener->ActivateObjects(mActivateAfterEvent[i]);
        if (HasStep(mDeactivateAfterEvent, index)) mListener->DeactivateObjects(mDeactivateAfterEvent[i]);
        if (HasStep(mLockAfterEvent, index)) mListener->LockObjects(mLockAfterEvent[i]);
        if (HasStep(mUnlockAfterEvent, index)) mListener->UnlockObjects(mUnlockAfterEvent[i]);
        if (HasStep(mVisibleAfterEvent, index)) mListener->ShowObjects(mVisibleAfterEvent[i]);
        if (HasStep(mHideAfterEvent, index)) mListener->HideObjects(mHideAfterEvent[i]);
        if (HasStep(mEffAfterEvent, index)) mListener->RunEffects(mEffAfterEvent[i], this);
        if (HasStep(mEffsAfterEvent, index)) mListener->RunEffectSets(mEffsAfterEvent[i], this);
        if (HasStep(mETasks, index)) mListener->AddTasks(mETasks[i], this);
        if (HasStep(mETasksR, index)) mListener->RemoveTasks(mETasksR[i], this);
        if (NamesApply(mRObjAfterEvent, index)) mListener->OnRObjList(mRObjAfterEvent, this);
        if (NamesApply(mCObjAfterEvent, index)) mListener->OnCObjList(mCObjAfterEvent, this);
        if (NamesApply(mAObjAfterEvent, index)) mListener->OnAObjList(mAObjAfterEvent, this);
    }
    // Kept outside the listener test because states go to the profile, which needs no listener.
    if (index >= 0) {
        RaiseStepFlags(index, mEFlags);
        ApplyStepStates(index, mEStates);
    }
}

// Blocked flags are passed over, and OnFlagsChanged follows once for the whole step. With three
// flags, one of them blocked, the listener gets two OnFlagRaised calls and one OnFlagsChanged;
// with all three blocked it gets neither.
void TObject::RaiseStepFlags(int32_t step, const FlagSteps& flags) {
    if (!HasStep(flags, step)) return;
    bool raised = false;
    for (const FlagRecord& flag : flags[static_cast<size_t>(step)]) {
        if (IsEventBlocked(flag.mName)) continue;
        raised = true;
        if (mListener) mListener->OnFlagRaised(flag, this);
    }
    if (raised && mListener) mListener->OnFlagsChanged();
}

// Writes straight to the profile in list order; without a profile the step's states are dropped,
// not kept for later.
void TObject::ApplyStepStates(int32_t step, const StateSteps& states) {
    if (!HasStep(states, step)) return;
    THopaBaseUserInfo* profile = GetHopaUserInfo();
    if (!profile) return;
    for (const StateRecord& state : states[static_cast<size_t>(step)]) profile->SetValue(state.mName, state.mValue);
}
