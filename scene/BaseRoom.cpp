/*
 * Runs a room's frame. Update steps the space, the objects, the current item list and the effect
 * queue; DrawLayer0 draws the objects of depth 0, then two transient effects and the queue. Ghost
 * and infrared objects depend on mHeldTool: they are stepped only while a held catcher's lens
 * overlaps them. What objects report is either posted as an event carrying its source object or
 * handed to the space listener, which may be null.
 */
#include "scene/BaseRoom.h"

#include <SDL.h>

#include "core/BufferBin.h"
#include "core/Log.h"
#include "core/TextUtils.h"
#include "render/Display.h"
#include "graphics/GameCursors.h"
#include "graphics/StaticImage.h"
#include "scene/HopaProfile.h"
#include "scene/Object.h"
#include "scene/GhostCatcherTool.h"
#include "scene/SceneEvents.h"
#include "scene/Tool.h"
#include "scene/ToolPanel.h"

namespace {
constexpr int32_t kGhostKind = 22;
constexpr int32_t kInfraredKind = 23;
constexpr int32_t kCollectionItemKind = 64;

// Where the held catcher's lens is: the position of the tool panel's slot that holds a
// catcher (any catcher slot for a ghost; for an infrared object the held tool's own slot,
// which must hold a catcher and be shown) and the held catcher's shape picture. Without a
// tool panel there is no slot, so nothing is masked and no ghost or infrared object updates.
bool FindCatcherLens(TTool* heldTool, bool heldSlotOnly, float& x, float& y, const StaticImage*& lens) {
    // The cast also covers empty hands: a null tool gives a null catcher.
    auto* catcher = dynamic_cast<TGhostCatcherTool*>(heldTool);
    if (!gToolPanel || !catcher) return false;
    const ToolSlot* slot = nullptr;
    if (heldSlotOnly) {
        slot = gToolPanel->FindSlot(heldTool);
        if (!slot || !slot->mShown || !slot->mTool || slot->mTool->GetType() != TTool::kGhostCatcherTool)
            return false;
    } else {
        slot = gToolPanel->FindCatcherSlot();
        if (!slot) return false;
    }
    x = static_cast<float>(slot->mX);
    y = static_cast<float>(slot->mY);
    // The picture belongs to the tool, so the pointer is good only while that tool lives.
    lens = &catcher->mShapeImage;
    return true;
}
}  // namespace

LensRect MakeLensRect(const StaticImage* image, float anchorX, float anchorY, int32_t handX, int32_t handY) {
    LensRect lens;
    // Without an image the lens keeps a size of 0 x 0, and Overlaps is then true only for a
    // rectangle with the lens's corner strictly inside it.
    if (image) {
        // Whole pixels: the set size when there is one, else the texture's.
        lens.width = static_cast<float>(static_cast<int32_t>(image->mWidth > 0 ? image->mWidth : image->GetWidth()));
        lens.height =
            static_cast<float>(static_cast<int32_t>(image->mHeight > 0 ? image->mHeight : image->GetHeight()));
    }
    // For a lens 100 wide anchored at x = 400, a hand point of (0, 0) gives left = 350 and one of
    // (30, 10) gives left = 370. A hand point with just one zero coordinate is used as it stands.
    if (handX == 0 && handY == 0) {
        lens.left = anchorX - lens.width * 0.5f;
        lens.top = anchorY - lens.height * 0.5f;
    } else {
        lens.left = anchorX - static_cast<float>(handX);
        lens.top = anchorY - static_cast<float>(handY);
    }
    return lens;
}

TBaseRoom::TBaseRoom() {
    TGameSpace::Reset(true);
    ClearObjects(true);
    // The base room updates its objects itself.
    mObjectsActive = 0;
    mHeldTool = nullptr;
    mMouseDownTaker = nullptr;
    mParentSpace = nullptr;
    mCurrentItemList = nullptr;
    mCurrentItemListIndex = 0;
}

TBaseRoom::~TBaseRoom() {
    ClearObjects(true);
    TGameSpace::Reset(true);
    // The room owns the lists, while mCurrentItemList merely points at one of them and so is
    // cleared along with them.
    for (ItemsList*& list : mItemLists) {
        delete list;
        list = nullptr;
    }
    mItemLists.clear();
    mCurrentItemList = nullptr;
    mEffectQueue.Clear();
}

void TBaseRoom::Reset(bool deep) {
    TGameSpace::Reset(deep);
    ClearObjects(deep);
}

void TBaseRoom::LoadObjectsState(TBaseBuffer& buffer) {
    TGameSpace::LoadObjectsState(buffer);
    // The string follows the game space's own data, in the order SaveObjectsState writes it; a
    // change to one must be made in the other, or everything read after it shifts.
    mHintOnShow = buffer.ReadString();
}

void TBaseRoom::SaveObjectsState(TBaseBuffer& buffer) {
    TGameSpace::SaveObjectsState(buffer);
    buffer.WriteString(mHintOnShow);
}

void TBaseRoom::Show() {
    TGameSpace::Show();
    // A showing starts with no tool held, so no lens uncovers a ghost or infrared object until one
    // is taken.
    mHeldTool = nullptr;
    GetGameCursors()->SetDefault();
    if (DrawObject* effect = mEffectQueue.FindByName("909090")) mEffectQueue.Remove(effect);
}

void TBaseRoom::Hide() {
    // The count only decides whether the log line is written; without a profile there is no timer
    // to print and the line is left out.
    if (mShowCount == 1) {
        if (THopaBaseUserInfo* profile = GetHopaUserInfo()) {
            const std::string time = WideToUtf8(profile->FormatActiveTimer());
            GetLog()->Write("==============  %s First Hide : %s =======================", GetName().c_str(),
                            time.c_str());
        }
    }
    mPendingText.clear();
    TGameSpace::Hide();
}

// The pointer is worked out afresh at each call, so a changed index takes effect at the next one.
// With two lists, index 1 gives the second, while 2 and -1 give null.
ItemsList* TBaseRoom::GetCurrentItemList() {
    mCurrentItemList = nullptr;
    if (mCurrentItemListIndex >= 0 && static_cast<size_t>(mCurrentItemListIndex) < mItemLists.size())
        mCurrentItemList = mItemLists[static_cast<size_t>(mCurrentItemListIndex)];
    return mCurrentItemList;
}

bool TBaseRoom::Update(float dt) {
    UpdateSpace(dt);
    // The listener hears of the update after the space has been stepped but before the objects
    // are.
    if (mSpaceListener) mSpaceListener->OnRoomUpdate(this);
    // The objects may change the list while it is walked (a click step that adds an
    // object); index it afresh every time.
    for (size_t i = 0; i < mObjects.size(); ++i) {
        TObject* object = mObjects[i];
        const int32_t kind = object->GetType();
        if (kind == kGhostKind || kind == kInfraredKind)
            UpdateLensMask(object, dt, kind == kInfraredKind);
        else
            object->Update(dt);
    }
    // Found items go on being stepped with the rest of the list.
    if (ItemsList* list = GetCurrentItemList()) {
        if (!list->Items().empty()) list->Update(dt);
    }
    mEffectQueue.Update(dt);
    return false;
}

// A ghost answers to the catcher's lens wherever a catcher slot is; an infrared object only
// to the held tool's own slot, and keeps the part of itself the lens uncovers.
void TBaseRoom::UpdateLensMask(TObject* object, float dt, bool infrared) {
    auto* masked = dynamic_cast<TLensMaskedObject*>(object);
    float ax = 0.0f, ay = 0.0f;
    const StaticImage* lensImage = nullptr;
    // A ghost needs the held tool's type to be the catcher's. For an infrared object the type is
    // not tested here, but FindCatcherLens still refuses a tool that is no catcher. An object of
    // either kind that does not implement TLensMaskedObject is never stepped.
    if (masked && mHeldTool && (infrared || mHeldTool->GetType() == TTool::kGhostCatcherTool) &&
        FindCatcherLens(mHeldTool, infrared, ax, ay, lensImage)) {
        const ToolPoint hand = mHeldTool->GetHandPoint();
        const LensRect lens = MakeLensRect(lensImage, ax, ay, hand.x, hand.y);
        float ox, oy, ow, oh;
        object->GetRect(ox, oy, ow, oh);
        if (lens.Overlaps(ox, oy, ow, oh)) {
            if (infrared) {
                // The uncovered part is the intersection of both rectangles. An object at x = 100,
                // 50 wide, under a lens at 120, 60 wide, gives x = 120, right = 150 and a width of
                // 30. The conversion to whole pixels drops fractions, so an overlap 0.4 high
                // becomes 0.
                const float x = ox > lens.left ? ox : lens.left;
                const float y = oy > lens.top ? oy : lens.top;
                const float right = ox + ow < lens.left + lens.width ? ox + ow : lens.left + lens.width;
                const float bottom = oy + oh < lens.top + lens.height ? oy + oh : lens.top + lens.height;
                int32_t w = static_cast<int32_t>(right - x), h = static_cast<int32_t>(bottom - y);
                if (w < 0 || h < 0)
                    masked->SetRevealRect(0, 0, 0, 0);
                else
                    masked->SetRevealRect(static_cast<int32_t>(x), static_cast<int32_t>(y), w, h);
            }
            // The offset is negative where the object begins left of or above the lens: 100 - 120
            // = -20 in the example above.
            masked->SetLensMask(static_cast<int32_t>(ox - lens.left), static_cast<int32_t>(oy - lens.top),
                                lensImage ? lensImage->GetTexture() : RefPtr<TTexture>());
            // The mask is set before the step and mMasked after it, so during its step the object
            // still sees the flag left by the previous update.
            object->Update(dt);
            masked->mMasked = 1;
            return;
        }
    }
    // Reached whenever the lens does not cover the object, be it for want of a tool, a slot or an
    // overlap, so a mask lasts no longer than the update in which the lens moves off.
    if (masked) {
        masked->ClearLensMask();
        masked->mMasked = 0;
    }
}

void TBaseRoom::DrawLayer0() {
    const bool clip = mClipRect.w > 0 && gRenderer && gRenderer->GetRenderer();
    if (clip) {
        const SDL_Rect rect{mClipRect.x, mClipRect.y, mClipRect.w, mClipRect.h};
        gRenderer->SetCanvasClip(&rect);
    }
    for (TObject* object : mObjects) {
        if (object->mDrawZ != 0) continue;
        if (object->GetType() == kGhostKind) {
            // A ghost shows only inside the lens of the held catcher's picture at the pointer.
            if (!mHeldTool || mHeldTool->GetType() != TTool::kGhostCatcherTool) continue;
            StaticImage* fly = mHeldTool->GetFlyImage();
            if (!fly) continue;
            const TGameCursors* cursors = GetGameCursors();
            const ToolPoint hand = mHeldTool->GetHandPoint();
            // This lens is the fly picture at the pointer, whereas UpdateLensMask places the shape
            // picture at the tool panel's slot. Whether a ghost is drawn and whether it is stepped
            // are therefore two separate tests.
            const LensRect lens = MakeLensRect(fly, static_cast<float>(cursors->mX), static_cast<float>(cursors->mY),
                                               hand.x, hand.y);
            float ox, oy, ow, oh;
            object->GetRect(ox, oy, ow, oh);
            if (!lens.Overlaps(ox, oy, ow, oh)) continue;
        }
        object->DrawTree();
    }
    // The clip is lifted before the effects are drawn, so they may reach beyond the room's clip
    // rectangle.
    if (clip) gRenderer->SetCanvasClip(nullptr);
    for (int i = 0; i < 2; ++i) {
        if (mTransientEffects[i]) mTransientEffects[i]->Draw(1.0f);
    }
    mEffectQueue.Draw();
}

bool TBaseRoom::OnMouseDrag(const SceneMouseEvent& event) {
    // Walks backwards because DrawLayer0 draws forwards: of two overlapping objects the later one
    // lies on top and gets the drag first. The first object to accept it ends the walk.
    for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
        if ((*it)->OnMouseDrag(event)) return true;
    }
    return false;
}

// Set only by a debugging build of an embedding game; nothing here turns it on.
static bool gShowDebugRectsOption = false;

void TBaseRoom::ShowDebugRects(bool show) {
    for (TObject* object : mObjects) {
        bool interactive = object->IsHintable();
        // The lock matters to this test alone: a locked object with a target is not interactive
        // for that reason, but may still count as hintable, as a collection item or as a taker of
        // tools.
        if (!interactive && !object->mLocked &&
            (!object->mRoomXoTarget.empty() || !object->mRoomTarget.empty() || !object->mPocketTarget.empty() ||
             !object->mMinigameTarget.empty()))
            interactive = true;
        if (!interactive) interactive = object->GetType() == kCollectionItemKind || object->AcceptsTools();
        object->mShowDebugRect = show && gShowDebugRectsOption && interactive ? 1 : 0;
    }
}

void TBaseRoom::ReservedL() {
    if (mSpaceListener) mSpaceListener->OnNotice(0);
}

void TBaseRoom::MoveObjectsBy(int32_t dx, int32_t dy) {
    for (TObject* object : mObjects) object->MoveBy(dx, dy);
}

bool TBaseRoom::OnFlagRaised(const FlagRecord& flag, TObject* object) {
    EventRecord record(flag);
    record.mSource = object;
    PostEvent(record);
    return false;
}

bool TBaseRoom::OnPostEvent(const std::string& name, int32_t delayMs, TObject* owner) {
    // A negative delay becomes 0 before the cast, since -1 as an unsigned number would be
    // 4294967295 ms, some 49 days.
    EventRecord record(name, static_cast<uint32_t>(delayMs < 0 ? 0 : delayMs), "");
    record.mSource = owner;
    PostEvent(record);
    return false;
}

void TBaseRoom::OnSignal() {
    if (mSpaceListener) mSpaceListener->OnSignal();
}

void TBaseRoom::OnObjectEnter(TObject* object, const SceneMouseEvent& event) {
    if (mSpaceListener) mSpaceListener->OnObjectEnter(object, event);
}

void TBaseRoom::OnObjectLeave(TObject* object, const SceneMouseEvent& event) {
    if (mSpaceListener) mSpaceListener->OnObjectLeave(object, event);
}

void TBaseRoom::OnObjectHovered(TObject* object, const SceneMouseEvent& event) {
    if (mSpaceListener) mSpaceListener->OnObjectHovered(object, event);
}

void TBaseRoom::OnObjectMouseDown(TObject* object, const SceneMouseEvent& event) {
    if (mSpaceListener) mSpaceListener->OnObjectMouseDown(object, event);
}

void TBaseRoom::DropTransientEffect(int index) {
    // The index is not checked and must lie within 0 to 2, the extent of mHintTargets. An empty
    // slot is fine, as deleting null does nothing, and clearing the pointer keeps DrawLayer0 from
    // drawing a deleted effect.
    delete mTransientEffects[index];
    mTransientEffects[index] = nullptr;
    mHintTargets[index] = nullptr;
}

void TBaseRoom::DropHintOn(TObject* object) {
    for (int i = 0; i < 3; ++i) {
        // An effect without a target has a null entry in mHintTargets, so a null object would
        // match it; the first test prevents that.
        if (object && mTransientEffects[i] && mHintTargets[i] == object) DropTransientEffect(i);
    }
}
