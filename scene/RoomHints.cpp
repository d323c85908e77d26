// The room's hints: which object a hint marks (and the object its tool fits), the back
// hint when nothing here can be used now, and whether the room has hints at all.
#include "core/Random.h"
#include "core/sound/SoundManager.h"
#include "scene/HintEffects.h"
#include "scene/HintTargets.h"
#include "scene/HopaProfile.h"
#include "scene/Object.h"
#include "scene/Pocket.h"
#include "scene/Room.h"
#include "scene/ToolPanel.h"

namespace {
constexpr float kBackHintLifetime = 6.0f;
// Where the back arrow goes when the room file gives no place: the lower left corner,
// where a tool panel would keep its way back.
constexpr int32_t kDefaultBackHintX = 80;
constexpr int32_t kDefaultBackHintY = 688;

TRoom* RegisteredRoom(const std::string& name) {
    return gSpaceList ? dynamic_cast<TRoom*>(gSpaceList->FindByName(name)) : nullptr;
}

// What the objects' hint rules ask of rooms and pockets: an object that opens a pocket (or
// leads to a room) is worth a hint while that pocket or room has hints of its own.
class RoomHintTargets : public THintTargetSpaces {
public:
    TGameSpace* FindPocket(TGameSpace* room, const std::string& name) override {
        auto* asRoom = dynamic_cast<TRoom*>(room);
        return asRoom ? asRoom->FindPocket(name) : nullptr;
    }
    bool IsRoom(const TGameSpace* space) const override { return dynamic_cast<const TRoom*>(space) != nullptr; }
    bool RoomHasHints(TGameSpace* room) override {
        auto* asRoom = dynamic_cast<TRoom*>(room);
        return asRoom && asRoom->HasHints();
    }
};
}  // namespace

void InstallRoomHintTargets() {
    static RoomHintTargets targets;
    if (!gHintTargetSpaces) gHintTargetSpaces = &targets;
}

void TRoom::PlaceHintMarker(int index, TObject* object) {
    DropTransientEffect(index);
    if (!object || !gHintMarkerMaker) return;
    int32_t x = 0, y = 0;
    object->GetHintPoint(x, y);
    x = static_cast<int32_t>(static_cast<float>(x) + GetX());
    y = static_cast<int32_t>(static_cast<float>(y) + GetY());
    mTransientEffects[index] = gHintMarkerMaker(x, y, object);
    mHintTargets[index] = mTransientEffects[index] ? object : nullptr;
}

void TRoom::PlacePanelHintMarker(int32_t slot) {
    DropTransientEffect(2);
    if (!gHintMarkerMaker || !gToolPanel || slot < 0) return;
    const std::vector<ToolSlot>& row = gToolPanel->ShownRow();
    if (static_cast<size_t>(slot) >= row.size()) return;
    mTransientEffects[2] = gHintMarkerMaker(row[slot].mX, row[slot].mY, nullptr);
}

bool TRoom::ShowHint() {
    mHintFlag = 1;
    if (mOpenPocket) return mOpenPocket->ShowHint();
    std::vector<TObject*> candidates;
    CollectHintObjects(candidates);
    if (candidates.empty()) {
        if (mCanShowBackHint) ShowBackHint();
        mHintShown = 0;
        return mCanShowBackHint != 0;
    }
    for (int i = 0; i < 3; ++i) DropTransientEffect(i);
    RandomShuffle(candidates);
    const size_t k = static_cast<size_t>(Rand()) % candidates.size();
    std::vector<TObject*> targets;
    FindToolTargets(candidates, targets);
    int32_t slot = 0, slotTarget = 0;
    if (k < targets.size() && targets[k]) {
        PlaceHintMarker(1, targets[k]);
    } else if (FindPanelToolMove(candidates, slot, slotTarget)) {
        PlacePanelHintMarker(slot);
    }
    PlaceHintMarker(0, candidates[k]);
    PlaySound("hint");
    TRoom* next = candidates[k]->mRoomTarget.empty() ? nullptr : RegisteredRoom(candidates[k]->mRoomTarget);
    mHintShown = next && next->HasHints() ? 0 : 1;
    return true;
}

void TRoom::ShowBackHint() {
    DropTransientEffect(0);
    DropTransientEffect(1);
    int32_t x = mBackHintX, y = mBackHintY;
    if (x == 0 && y == 0) {
        x = kDefaultBackHintX;
        y = kDefaultBackHintY;
    }
    mTransientEffects[0] = new TEffectBackHint(x, y, "textures/gui/backarrow", kBackHintLifetime);
    PlaySound("hint");
}

bool TRoom::HasHints() {
    if (mHintCheckBusy) return false;
    mHintCheckBusy = true;
    std::vector<TObject*> candidates;
    CollectHintObjects(candidates);
    mHintCheckBusy = false;
    return !candidates.empty();
}

bool TRoom::HintAvailable() {
    mLinkedRooms.clear();
    for (const std::string& name : mLinkedRoomNames) {
        if (TGameSpace* space = gSpaceList ? gSpaceList->FindByName(name) : nullptr) mLinkedRooms.push_back(space);
    }
    std::vector<TObject*> hints;
    for (TObject* object : mObjects) object->CollectHintObjects(hints);
    if (hints.empty()) return false;
    for (TObject* object : hints) {
        if (object->mRoomTarget.empty()) return true;
        TRoom* room = RegisteredRoom(object->mRoomTarget);
        if (!room || !room->HasHints()) return true;
    }
    for (TGameSpace* space : mLinkedRooms) {
        if (space->HintAvailable()) return true;
    }
    return false;
}

void TRoom::DropXoHints() {
    for (TObject* object : mObjects) object->DropXoHints();
    for (TPocket* pocket : mPockets) pocket->DropXoHints();
}
