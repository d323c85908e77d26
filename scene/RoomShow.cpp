// How a loaded room behaves: showing and hiding, the frame update of itself and its open
// pocket, drawing (room, shadow, pocket), the mouse and cursor routed to the open pocket
// first, object lookups through the pockets, and the loading of its images.
#include "graphics/FaderShadow.h"
#include "scene/Effector.h"
#include "scene/HintEffects.h"
#include "scene/Object.h"
#include "scene/Pocket.h"
#include "scene/RenderView.h"
#include "scene/Room.h"
#include "scene/SceneEvents.h"
#include "scene/Tool.h"
#include "scene/ToolList.h"

void TRoom::Show() {
    TBaseRoom::Show();
    // Tasks are chosen by showing: a count of 3 uses entry 2, and a frozen room uses entry 0. A
    // count of 0 gives -1, which the check below must reject before the cast turns it into a huge
    // index.
    const int32_t index = mFreeze ? 0 : mShowCount - 1;
    if (mSpaceListener && index >= 0) {
        const size_t i = static_cast<size_t>(index);
        if (i < mTasksShow.size()) AddTasks(mTasksShow[i], nullptr);
        if (i < mTasksShowRemove.size()) RemoveTasks(mTasksShowRemove[i], nullptr);
    }
    ApplyMusicOnShow();
    mPendingText.clear();
    if (gHintLine) gHintLine->Show(mHintOnShow, 0.0f);
    ShowDebugRects(false);
}

void TRoom::OnFirstShow() {
    TGameSpace::OnFirstShow();
    CheckToolsToOpenMinigames();
    mNeverShown = false;
}

void TRoom::Hide() {
    // The open pocket is closed while mOpenPocket still refers to it; only then are the pointer
    // and the shadow dropped.
    ClosePocket(true);
    mOpenPocket = nullptr;
    delete mShadow;
    mShadow = nullptr;
    TBaseRoom::Hide();
}

bool TRoom::Update(float dt) {
    TBaseRoom::Update(dt);
    if (mShadow) mShadow->Update(dt);
    if (mOpenPocket) mOpenPocket->Update(dt);
    if (mCloseAfterAllToolsTakenUpdate && AreAllToolsTaken()) {
        // Cleared before posting, so the closing event goes out once and not on every following
        // frame.
        mCloseAfterAllToolsTakenUpdate = false;
        if (GetKind() == kSpacePocket)
            PostEvent(EventRecord("closepocket", 500, ""));
        else
            PostEvent(EventRecord("goback", 100, ""));
    }
    return false;
}

void TRoom::DrawLayer0() {
    if (IsZoomPlaced()) {
        // The view lasts only for this block: the room's own layer is scaled, while the shadow and
        // the open pocket below are drawn outside it.
        RenderViewScope view(GetX(), GetY(), GetScaleX(), GetScaleY());
        TBaseRoom::DrawLayer0();
    } else {
        TBaseRoom::DrawLayer0();
    }
    if (mShadow) mShadow->Draw();
    if (mOpenPocket) mOpenPocket->DrawLayer0();
}

// Answers true only when one object of draw layer 0 covers the whole area by itself; several that
// cover it jointly do not count. A zoomed room, or a clip that cuts into the area, gives false at
// once.
bool TRoom::FirstLayerPaintsOver(const RectI& area) const {
    if (IsZoomPlaced() || (mClipRect.w > 0 && !mClipRect.Holds(area))) return false;
    for (const TObject* object : mObjects)
        if (object->mDrawZ == 0 && object->PaintsOver(area)) return true;
    return false;
}

void TRoom::DrawLayer1() {
    DrawObjectsOfLayer(1);
    if (mOpenPocket) mOpenPocket->DrawLayer1();
}

void TRoom::DrawTopImage() {
    if (mTransientEffects[2]) mTransientEffects[2]->Draw(1.0f);
    for (TPocket* pocket : mPockets) pocket->DrawTopImage();
}

namespace {
// The right and bottom edges are exclusive: x 100 with width 50 admits 100 to 149. A width of zero
// or less means there is no clip.
bool OutsideClip(const RectI& clip, int32_t x, int32_t y) {
    return clip.w > 0 && (x < clip.x || x >= clip.x + clip.w || y < clip.y || y >= clip.y + clip.h);
}
}  // namespace

// An open pocket takes the press alone. If it declines, the room asks for the pocket to be closed
// and returns false, without offering the press to its own objects.
bool TRoom::OnMouseDown(const SceneMouseEvent& event) {
    if (mInputLocked) return false;
    if (OutsideClip(mClipRect, event.mX, event.mY)) return false;
    mPendingText.clear();
    if (mOpenPocket) {
        const bool taken = mOpenPocket->OnMouseDown(event);
        mPendingText = mOpenPocket->mPendingText;
        if (taken) return true;
        PostEvent(EventRecord("undoneclosepocket", 100, ""));
        return false;
    }
    // The target is looked up before the press is handled, so the hint text comes from the object
    // that was under the cursor at that moment, whatever the handling changes.
    TObject* target = FindClickTarget(event.mX, event.mY);
    const bool taken = TGameSpace::OnMouseDown(event);
    if (target) target->GetHintText(mPendingText, event);
    return taken;
}

bool TRoom::OnMouseMove(const SceneMouseEvent& event) {
    if (mInputLocked) return false;
    // The pocket's answer is final here, unlike in OnMouseUp, where a release it declines goes on
    // to the room.
    if (mOpenPocket) return mOpenPocket->OnMouseMove(event);
    return TGameSpace::OnMouseMove(event);
}

bool TRoom::OnMouseUp(const SceneMouseEvent& event) {
    if (mInputLocked) return false;
    bool taken = false;
    if (mOpenPocket) taken = mOpenPocket->OnMouseUp(event);
    if (!taken) taken = TGameSpace::OnMouseUp(event);
    // Looked up after the release is handled, so it follows the pocket state that the handling
    // left behind.
    if (TObject* target = FindClickTarget(event.mX, event.mY)) target->GetHintText(mPendingText, event);
    return taken;
}

bool TRoom::GetCursorName(int32_t x, int32_t y, std::string& name) {
    if (mInputLocked) return false;
    if (mOpenPocket && mOpenPocket->GetCursorName(x, y, name)) return true;
    return TGameSpace::GetCursorName(x, y, name);
}

TObject* TRoom::GetHoveredObject() {
    if (mOpenPocket) return mOpenPocket->GetHoveredObject();
    return TGameSpace::GetHoveredObject();
}

TObject* TRoom::FindObjectAt(int32_t x, int32_t y) {
    if (mOpenPocket) return mOpenPocket->FindObjectAt(x, y);
    return HitTestObjects(true, x, y);
}

// While a pocket is open, a miss inside it returns null; the room's objects behind it are not
// tried.
TObject* TRoom::FindClickTarget(int32_t x, int32_t y) {
    if (mOpenPocket) return mOpenPocket->FindClickTarget(x, y);
    return HitTestObjects(true, x, y);
}

// The room's own objects take precedence over those in pockets, and earlier pockets over later
// ones, when a name occurs twice.
TObject* TRoom::FindObjectByName(const std::string& id) {
    if (TObject* found = TGameSpace::FindObjectByName(id)) return found;
    for (TPocket* pocket : mPockets) {
        if (TObject* found = pocket->FindObjectByName(id)) return found;
    }
    return nullptr;
}

void TRoom::LoadTextures(int32_t unused) {
    if (mTexturesLoaded) return;
    TGameSpace::LoadTextures(unused);
    for (TPocket* pocket : mPockets) {
        // Pockets without this flag are left out here and their images are not loaded along with
        // the room's.
        if (pocket->mLoadTexturesOnLoadOwner) pocket->LoadTextures(0);
    }
    gToolList.LoadImages(true, GetTopName());
    if (mGlobalTools) {
        for (TTool* tool : *mGlobalTools) tool->LoadImages();
    }
    for (ItemsList* list : mItemLists) list->LoadImages();
    // Rebuilt on each load, so names are not added twice. The lookup includes pockets, and names
    // that match no object are dropped.
    mLockedToCloseObjects.clear();
    for (const std::string& id : mObjNeedLockedToClose) {
        if (TObject* object = FindObjectByName(id)) mLockedToCloseObjects.push_back(object);
    }
    mTexturesLoaded = 1;
}

void TRoom::UnloadTextures() {
    if (!mTexturesLoaded) return;
    TGameSpace::UnloadTextures();
    UnloadPocketTextures();
    for (ItemsList* list : mItemLists) list->UnloadImages();
    gToolList.UnloadImages(true, GetName());
    if (mGlobalTools) {
        for (TTool* tool : *mGlobalTools) tool->UnloadImages();
    }
    mTexturesLoaded = 0;
}

// Each pocket releases the images of its nested pockets before its own.
void TRoom::UnloadPocketTextures() {
    for (TPocket* pocket : mPockets) {
        pocket->UnloadPocketTextures();
        pocket->UnloadTextures();
    }
}

void TRoom::MoveObjectsBy(int32_t dx, int32_t dy) {
    if (dx != 0 || dy != 0) TBaseRoom::MoveObjectsBy(dx, dy);
    for (TPocket* pocket : mPockets) pocket->MoveObjectsBy(pocket->mRectX, pocket->mRectY);
}

void TRoom::ShowDebugRects(bool show) {
    TBaseRoom::ShowDebugRects(show);
    for (TPocket* pocket : mPockets) pocket->ShowDebugRects(show);
}

void TRoom::ReservedE() {
    for (TObject* object : mObjects) object->RoomNotify();
    for (TPocket* pocket : mPockets) pocket->ReservedE();
}
