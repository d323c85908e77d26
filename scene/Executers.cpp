/*
 * Decides what a click, a tool use or a hint request does to an object. The executers have no
 * fields of their own, so progress such as steps and the hint index is kept on the object. For the
 * item executers the path runs from the object to its owning space, from there to the room and
 * from the room to its listener. Each link may be null, and the helpers pass that null along so
 * that only the reports are lost.
 */
#include "scene/Executers.h"

#include "core/Random.h"
#include "core/Saturate.h"
#include "core/sound/SoundManager.h"
#include "scene/GameSpace.h"
#include "scene/ItemsList.h"
#include "scene/Object.h"
#include "scene/Tool.h"

namespace {

// IsKind tests a bit mask, so a space whose kind lacks the room bit gives null here, as does an
// object without a space.
TGameSpace* RoomSpaceOf(TObject* object) {
    TGameSpace* space = object->mOwnerSpace;
    return space && space->IsKind(kSpaceRoom) ? space : nullptr;
}

// The room interface is not a base of TGameSpace, so only a dynamic_cast can reach it; a null
// space or one without the interface gives null.
TExecuterRoom* RoomOf(TObject* object) { return dynamic_cast<TExecuterRoom*>(RoomSpaceOf(object)); }

SpaceListener* ListenerOf(TExecuterRoom* room) { return room ? room->GetSpaceListener() : nullptr; }

// The object counts as used up, vanishes, and the room's hint pointer on it goes.
void MarkFound(TObject* object, TExecuterRoom* room) {
    object->ExhaustSteps();
    object->SetVisible(false);
    if (room) room->DropHintOn(object);
}

}  // namespace

bool TXOExecuter::OnClick(TObject* object, const SceneMouseEvent&) {
    TExecuterRoom* room = RoomOf(object);
    ItemsList* list = room ? room->GetCurrentItemList() : nullptr;
    if (!list) return true;
    ListItem* item = list->FindItemByObject(object);
    SpaceListener* listener = ListenerOf(room);
    // A marked but locked item is neither found nor missed: the click ends without a report. An
    // unlisted object and an unmarked item both count as a miss.
    if (item && item->mMarked) {
        if (object->IsLocked()) return true;
        object->ExhaustSteps();
        GetSoundManager()->PlaySound("ho_item_found");
        object->SetVisible(false);
        room->DropHintOn(object);
        if (listener) listener->OnItemFound(object, RoomSpaceOf(object));
    } else if (listener) {
        listener->OnItemMissed(object, RoomSpaceOf(object));
    }
    return true;
}

bool TXOMissExecuter::OnClick(TObject* object, const SceneMouseEvent&) {
    if (SpaceListener* listener = ListenerOf(RoomOf(object))) listener->OnItemMissed(object, RoomSpaceOf(object));
    return true;
}

bool TXODoubleScoresExecuter::OnClick(TObject* object, const SceneMouseEvent&) {
    if (object->IsLocked()) return true;
    TExecuterRoom* room = RoomOf(object);
    // The object is used up and hidden even without a room; only the report to the listener needs
    // one.
    MarkFound(object, room);
    if (SpaceListener* listener = ListenerOf(room)) listener->OnItemFound(object, RoomSpaceOf(object));
    return true;
}

bool TIteractionExecuter::OnClick(TObject* object, const SceneMouseEvent&) {
    TExecuterRoom* room = RoomOf(object);
    ItemsList* list = room ? room->GetCurrentItemList() : nullptr;
    // An object that is locked or not on the list swallows the click: the answer is still true,
    // but nothing changes and nobody is told.
    if (!list || !list->ContainsObject(object) || object->IsLocked()) return true;
    MarkFound(object, room);
    if (SpaceListener* listener = ListenerOf(room)) listener->OnItemInteraction(object, RoomSpaceOf(object));
    return true;
}

bool TGiveTool::OnClick(TObject* object, const SceneMouseEvent&) {
    // The flag is cleared directly so that a hint effect on the object stays.
    if (object->MarkToolUsed(object->mClickStep, object->mTools) && object->IsStepExhausted() &&
        object->mHideAfterTakeTool)
        object->DrawObject::mVisible = 0;
    return true;
}

bool TGiveToolAfterTool::OnToolApplied(TObject* object, const SceneMouseEvent&) {
    // With mFreezeToolClicks at 3 the last step is 2, so a step of 5 is pulled back to 2 before
    // its tool record is used. Subtracting in 64 bits keeps the smallest int32 from overflowing.
    const int32_t lastStep = SaturateInt32(int64_t{object->mFreezeToolClicks} - 1);
    if (object->mToolStep > lastStep) object->mToolStep = lastStep;
    object->MarkToolUsed(object->mToolStep, object->mTools);
    if (object->mHideAfterTakeTool) object->DrawObject::mVisible = 0;
    return true;
}

bool TToolToolExecuter::OnClick(TObject* object, const SceneMouseEvent&) {
    // Unlike the two executers above, the answer is whatever MarkToolUsed returned, not a fixed
    // true.
    return object->MarkToolUsed(object->mClickStep, object->mTools);
}

bool TToolToolExecuter::OnToolApplied(TObject* object, const SceneMouseEvent&) {
    return object->MarkToolUsed(object->mToolStep, object->mTools);
}

void THintExecuter::GetHintText(TObject* object, std::string& out, const SceneMouseEvent& event) {
    TTool* tool = event.mTool;
    if (object->mWrongClick) {
        if (tool) {
            for (const WrongToolHint& record : object->mWrongToolHints) {
                // Records without hints are skipped, which also keeps the modulo below from
                // dividing by zero. The first record left that matches the tool decides; when none
                // does, the object's general reaction is used.
                if (record.mToolId != tool->GetCurrentId() || record.mHints.empty()) continue;
                out = record.mHints[static_cast<size_t>(Rand()) % record.mHints.size()];
                return;
            }
        }
        out = object->GetWrongToolReaction(tool);
        return;
    }
    if (tool) {
        out.clear();
        return;
    }
    if (object->IsLocked()) {
        out = object->mHintsLocked.empty() ? std::string() : object->mHintsLocked.front();
        return;
    }
    if (!object->mHintsTool.empty() && !object->mUsedWithTool) {
        out = object->mHintsTool.front();
        return;
    }
    const std::vector<std::string>& hints = object->mHints;
    if (hints.empty()) {
        out.clear();
        if (object->mPHint && object->mParent) object->mParent->GetHintText(out, event);
        return;
    }
    if (hints.size() == 1) {
        out = hints.front();
        // The index moves on even with a single hint, so a hint added later would not start from
        // the first name.
        ++object->mHintTextIndex;
        return;
    }
    // The first name is shown once; the others then take turns.
    const int64_t n = static_cast<int64_t>(hints.size());
    int64_t i = object->mHintTextIndex;
    if (i == 0) {
        out = hints.front();
        object->mHintTextIndex = 1;
        return;
    }
    // Adding n brings a negative index into range: with n = 3, -1 gives 2. With three hints, an
    // index starting at 0 shows entries 0, 1, 2, 1, 2, since both a position and a successor of 0
    // are turned into 1.
    int64_t at = ((i % n) + n) % n;
    if (at == 0) at = 1;
    out = hints[static_cast<size_t>(at)];
    int64_t next = (at + 1) % n;
    object->mHintTextIndex = static_cast<int32_t>(next == 0 ? 1 : next);
}

void RegisterExecuters() {
    // The registry takes ownership of each new executer. Calling this again deletes the earlier
    // ones, so objects must not still hold pointers to them.
    RegisterExecuter("xo", new TXOExecuter());
    RegisterExecuter("xomiss", new TXOMissExecuter());
    RegisterExecuter("xodouble", new TXODoubleScoresExecuter());
    RegisterExecuter("tool", new TGiveTool());
    RegisterExecuter("toolaftertool", new TGiveToolAfterTool());
    RegisterExecuter("tooltool", new TToolToolExecuter());
    RegisterExecuter("hint", new THintExecuter());
    RegisterExecuter("iteraction", new TIteractionExecuter());
}
