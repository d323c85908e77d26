// Hint targets and the hint effects over scene objects. The effects need a hidden-object
// profile (its hint options switch them on); with any other profile no effect is made.
#include "constants/GameConstants.h"
#include "core/Saturate.h"
#include "core/ValueTypes.h"
#include "scene/Executer.h"
#include "scene/GameSpace.h"
#include "scene/HintEffects.h"
#include "scene/HintTargets.h"
#include "scene/HopaProfile.h"
#include "scene/Object.h"
#include "scene/Tool.h"
#include "scene/ToolList.h"

THintTargetSpaces* gHintTargetSpaces = nullptr;

namespace {

constexpr int32_t kGhostObjectType = 22;
constexpr float kBlinkDuration = 2.0f;
constexpr float kBlinkMaxDelay = 5.0f;
const char* const kBlinkTexture = "textures/effect/single_particle";

TGameSpace* FindRegisteredSpace(const std::string& name) {
    return gSpaceList && !name.empty() ? gSpaceList->FindByName(name) : nullptr;
}

}  // namespace

bool TObject::CanShowXoHint() const {
    THopaBaseUserInfo* profile = GetHopaUserInfo();
    if (!profile || !profile->mHintOptions.mXoHint) return false;
    // A hint already in place also answers no; otherwise Update would replace the effect on each
    // frame and it would never get past its start.
    if (!mVisible || mLocked || mXoHint) return false;
    return !mRoomXoTarget.empty() || mCanRunXoEffect;
}

bool TObject::IsBlinkHintEnabled() const {
    THopaBaseUserInfo* profile = GetHopaUserInfo();
    return profile && profile->mHintOptions.mBlinkInterval > 0.0f;
}

void TObject::CreateXoHint() {
    delete mXoHint;
    // Over the stored rectangle, not the drawn one.
    // Places and sizes come from the room file: cut into the integer range, never past it.
    const int32_t x = TruncToInt32(mX), y = TruncToInt32(mY);
    // The far corner is summed in 64 bits. With x 2147483520 and width 200 a 32-bit sum would
    // overflow; here it stops at 2147483647.
    mXoHint = new TEffectRoomXoHint(x, y, SaturateInt32(int64_t{x} + TruncToInt32(mWidth)),
                                    SaturateInt32(int64_t{y} + TruncToInt32(mHeight)));
}

void TObject::UpdateBlink(float dt) {
    THopaBaseUserInfo* profile = GetHopaUserInfo();
    if (!profile || profile->mHintOptions.mBlinkInterval <= 0.0f) return;
    TGameSpace* root = GetRootSpace();
    if (!root || root->GetKind() != kSpaceRoom) return;
    // The timer below stands still while any of these tests fails; it is not reset, so the wait
    // goes on from where it stopped.
    if (!mVisible || mLocked || !mRoomXoTarget.empty() || !IsHintable()) return;
    mBlinkTimer += dt;
    // If the interval runs out while another hint is showing, the timer keeps its value, so the
    // blink starts on the first update after that hint is gone.
    if (mBlinkTimer < profile->mHintOptions.mBlinkInterval || mXoHint) return;
    mBlinkTimer = 0.0f;
    // An offset of 0 means the centre, for each axis by itself: mX 100 with offset 30 blinks at
    // 130, while a zero y offset still uses GetCenterY.
    const int32_t px = mBlinkOffsetX != 0 ? static_cast<int32_t>(mX + static_cast<float>(mBlinkOffsetX)) : GetCenterX();
    const int32_t py = mBlinkOffsetY != 0 ? static_cast<int32_t>(mY + static_cast<float>(mBlinkOffsetY)) : GetCenterY();
    mXoHint = new EffectBlink(px, py, kBlinkDuration, kBlinkTexture, kBlinkMaxDelay);
}

// Clears the whole subtree, but only for the moment: the next Update makes a new hint wherever
// CanShowXoHint still agrees.
void TObject::DropXoHints() {
    delete mXoHint;
    mXoHint = nullptr;
    for (TObject* child : mChildren) child->DropXoHints();
}

// The rules are tried in order and the first that settles the matter wins. A ghost object ignores
// its hint mode, and an object with needed tools is judged by those tools alone, without a look at
// its targets further down.
bool TObject::IsHintable() {
    if (!mVisible || mLocked) return false;
    if (GetType() == kGhostObjectType) {
        THopaBaseUserInfo* profile = GetHopaUserInfo();
        return profile && profile->HasPair(FLAG_SHOW_GHOSTS_HINT, "true");
    }
    if (mHintMode == kHintModeNoHint) return false;
    if (mHintMode == kHintModeShowHint) return true;
    if (!mNeededTools.empty()) {
        // A hint only once one of the needed tools is complete in the designated list.
        if (!gToolListPtr) return false;
        for (const std::string& id : mNeededTools) {
            const TTool* tool = gToolListPtr->FindById(id);
            if (tool && tool->IsComplete()) return true;
        }
        return false;
    }
    if (!mTools.empty()) return true;
    if (gHintTargetSpaces) {
        // A target without hints of its own does not settle the answer; the search goes on with
        // the next kind of target.
        if (TGameSpace* pocket = FindTargetPocket())
            if (gHintTargetSpaces->RoomHasHints(pocket)) return true;
        if (TGameSpace* game = FindTargetMinigame())
            if (gHintTargetSpaces->MinigameHasHints(game)) return true;
        if (TGameSpace* room = FindTargetMinigameRoom())
            if (gHintTargetSpaces->RoomHasHints(room)) return true;
    }
    if (!mRoomXoTarget.empty() || !mDialogTarget.empty() || !mDialog2Target.empty()) return true;
    return IsRoomTargetHintable(false);
}

bool TObject::IsRoomTargetHintable(bool always) const {
    if (mRoomTarget.empty() || !gHintTargetSpaces) return false;
    TGameSpace* room = FindRegisteredSpace(mRoomTarget);
    if (room && !gHintTargetSpaces->IsRoom(room)) room = nullptr;
    // With always set, the current room may count too; without it, only another room does. Testing
    // room first also guards gSpaceList, since a room can only have been found through a list that
    // exists.
    if (!always && (!room || room == gSpaceList->mCurrent)) return false;
    return room && gHintTargetSpaces->RoomHasHints(room);
}

TGameSpace* TObject::FindTargetPocket() const {
    if (mPocketTarget.empty() || !gHintTargetSpaces) return nullptr;
    // Pockets are looked up by name within the room this object stands in, not in the list of
    // registered spaces.
    TGameSpace* root = GetRootSpace();
    if (!root || !gHintTargetSpaces->IsRoom(root)) return nullptr;
    return gHintTargetSpaces->FindPocket(root, mPocketTarget);
}

// mMinigameTarget may name a mini-game or a room. This method and FindTargetMinigameRoom look up
// the same name and each keeps only its own kind.
TGameSpace* TObject::FindTargetMinigame() const {
    TGameSpace* space = gHintTargetSpaces ? FindRegisteredSpace(mMinigameTarget) : nullptr;
    return space && gHintTargetSpaces->IsMinigame(space) ? space : nullptr;
}

TGameSpace* TObject::FindTargetMinigameRoom() const {
    TGameSpace* space = gHintTargetSpaces ? FindRegisteredSpace(mMinigameTarget) : nullptr;
    return space && gHintTargetSpaces->IsRoom(space) ? space : nullptr;
}

// Appends without clearing, each parent before its children. Children are asked even when the
// parent itself is not hintable.
void TObject::CollectHintObjects(std::vector<TObject*>& out) {
    if (IsHintable()) out.push_back(this);
    for (TObject* child : mChildren) child->CollectHintObjects(out);
}

void TObject::GetHintText(std::string& out, const SceneMouseEvent& event) {
    // Cleared first, so that the text is empty when there is no hint executer; dynamic_cast of a
    // null pointer gives null, so that case needs no test.
    out.clear();
    if (auto* hint = dynamic_cast<THintExecuter*>(mHintExecuter)) hint->GetHintText(this, out, event);
}
