/*
 * Runs a small room that opens inside an owner room, zooming between a start point and its own
 * rectangle. LoadSettings reads the sounds, times, frame and effect; Show then loads the textures,
 * which also fits the rectangle, and starts the zoom towards it. Hide starts the reverse zoom and
 * closes the pocket in the same call. Effectors are borrowed from the owner room, and ApplyScripts
 * and Hide add marks to the profile under the owner's and the pocket's names.
 */
#include "scene/Pocket.h"

#include <tinyxml.h>

#include <algorithm>

#include "constants/GameConstants.h"
#include "core/BaseUserInfo.h"
#include "core/ValueTypes.h"
#include "core/Xml.h"
#include "render/Display.h"
#include "graphics/FaderShadow.h"
#include "graphics/Texture.h"
#include "scene/Factories.h"
#include "scene/Object.h"
#include "scene/SpecialEffectors.h"

TPocket::TPocket() {
    // A pocket shows no back hint unless its description asks for one.
    mCanShowBackHint = 0;
}

TPocket::~TPocket() = default;

void TPocket::LoadSettings(const TiXmlElement* e) {
    TRoom::LoadSettings(e);
    mShowSound = GetXmlString(e, "showsound", "showpocket");
    mHideSound = GetXmlString(e, "hidesound", "hidepocket");
    // The present value is the default, so a missing attribute leaves it as it was.
    mLoadTexturesOnLoadOwner = GetXmlBool(e, "loadtexturesonloadowner", mLoadTexturesOnLoadOwner);
    GetXmlList(e, "toolstoclosepocket", ',', mToolsToClosePocket);
    mBoxObject = GetXmlString(e, "boxobj", "");
    mBackImageX = GetXmlInt(e, "backimagex", 0);
    mBackImageY = GetXmlInt(e, "backimagey", 0);
    // The previous effect is deleted first, so loading again does not leak it. Show and Hide zoom
    // only if the effect created is a TShowPocketEffector.
    if (gEffectorsFactory && GetXmlBool(e, "alloweffectorshow", true)) {
        delete mPocketEffect;
        mPocketEffect = gEffectorsFactory->Create(GetXmlString(e, "effector", "showpocket"));
    }
    mActivateShadow = GetXmlBool(e, "activateshadow", mActivateShadow);
    const std::string frame = GetXmlString(e, "frame", "");
    mStartX = GetXmlFloat(e, "startx", FLT_MAX);
    mStartY = GetXmlFloat(e, "starty", FLT_MAX);
    if (!frame.empty()) {
        const int32_t frameY = GetXmlInt(e, "framey", 0);
        const int32_t frameX = GetXmlInt(e, "framex", 0);
        mFrameImage.SetPosition(static_cast<float>(frameX), static_cast<float>(frameY), false);
    }
    mAppearTime = GetXmlFloat(e, "appeartime", 0.3f);
    mDisappearTime = GetXmlFloat(e, "disappeartime", 0.3f);
    if (frame.empty()) {
        mFrameImage.SetVisible(false);
    } else {
        // Only the name is stored; LoadTextures loads the picture later if the name is not empty.
        mFrameImage.mTextureName = frame;
    }
}

// Looks at this pocket and its direct list only, without descending further. The first match wins;
// null means no match.
TPocket* TPocket::FindPocket(const std::string& name) {
    if (name == GetName()) return this;
    for (TPocket* pocket : mPockets) {
        if (pocket->GetName() == name) return pocket;
    }
    return nullptr;
}

// The index counts in the owner room's list. Without an owner this gives null and GetEffectorCount
// gives 0.
TEffector* TPocket::GetEffector(int32_t index) const {
    return mOwnerRoom ? mOwnerRoom->GetEffector(index) : nullptr;
}

int32_t TPocket::GetEffectorCount() const { return mOwnerRoom ? mOwnerRoom->GetEffectorCount() : 0; }

void TPocket::LoadTextures(int32_t unused) {
    TRoom::LoadTextures(unused);
    if (!mFrameImage.mTextureName.empty()) {
        // The frame is never hit-tested: no alpha map is kept for it.
        BuildAlphaMaps = false;
        mFrameImage.Load(mFrameImage.mTextureName);
        // Set back right after the load, so that textures loaded later get their maps. It becomes
        // true whatever it was before.
        BuildAlphaMaps = true;
    }
    FitRectToObjects();
}

void TPocket::UnloadTextures() {
    TRoom::UnloadTextures();
    mFrameImage.UnloadTexture();
}

// A room value of 0 means "take it from the visible objects"; any other value stays. Objects at
// (10,20) sized 30x40 and at (50,10) sized 20x20 give the box (10,10) sized 60x50, so room values
// 0, 0, 200, 0 end as 10, 10, 200, 50. With no visible object the zeros remain.
void TPocket::FitRectToObjects() {
    mRectX = mRoomValues[0];
    mRectY = mRoomValues[1];
    mRectW = mRoomValues[2];
    mRectH = mRoomValues[3];
    float bx = 0.0f, by = 0.0f, bw = 0.0f, bh = 0.0f;
    for (TObject* object : mObjects) {
        if (!object->DrawObject::mVisible) continue;
        float x, y, w, h;
        object->GetRect(x, y, w, h);
        // A width of 0 means no box yet, so a first object without width is replaced by the next
        // one.
        if (bw == 0.0f) {
            bx = x;
            by = y;
            bw = w;
            bh = h;
            continue;
        }
        // Both far edges are taken before bx and by move, since they need the old corner.
        const float right = std::max(bx + bw, x + w);
        const float bottom = std::max(by + bh, y + h);
        bx = std::min(bx, x);
        by = std::min(by, y);
        bw = right - bx;
        bh = bottom - by;
    }
    if (mRectX == 0) mRectX = TruncToInt32(bx);
    if (mRectY == 0) mRectY = TruncToInt32(by);
    if (mRectW == 0) mRectW = TruncToInt32(bw);
    if (mRectH == 0) mRectH = TruncToInt32(bh);
}

// A start of 120 stays 120 under Direct3D and becomes -120 otherwise, also when there is no
// renderer.
float TPocket::ZoomStartY() const {
    const bool direct3d = gRenderer && gRenderer->mIsDirect3D;
    return direct3d ? mStartY : -mStartY;
}

// The textures must load first: that fits mRectX and mRectY, where the zoom ends. With no appear
// time the pocket shows without a zoom.
void TPocket::Show() {
    LoadTextures(0);
    TRoom::Show();
    auto* zoom = dynamic_cast<TShowPocketEffector*>(mPocketEffect);
    if (zoom && mAppearTime > 0.0f) {
        zoom->mStartX = mStartX;
        zoom->mStartY = ZoomStartY();
        zoom->mEndX = static_cast<float>(mRectX);
        zoom->mEndY = static_cast<float>(mRectY);
        zoom->mStartScaleX = zoom->mStartScaleY = 0.2f;
        zoom->mEndScaleX = zoom->mEndScaleY = 1.0f;
        zoom->mDuration = mAppearTime;
        zoom->mMode = 0;
        zoom->Start();
        zoom->SetTarget(this);
        zoom->mListener = nullptr;
        // Takes the zoom's first scale at once instead of waiting for the effect's first step.
        SetScale(0.2f);
        SetPosition(mStartX, mStartY, true);
    }
}

void TPocket::Hide() {
    auto* zoom = dynamic_cast<TShowPocketEffector*>(mPocketEffect);
    if (zoom && mDisappearTime > 0.0f) {
        zoom->mMode = 1;
        zoom->mStartX = GetX();
        zoom->mStartY = -GetY();
        zoom->mEndX = mStartX;
        zoom->mEndY = ZoomStartY();
        zoom->mStartScaleX = zoom->mStartScaleY = 1.0f;
        zoom->mEndScaleX = zoom->mEndScaleY = 0.2f;
        zoom->mDuration = mDisappearTime;
        zoom->Start();
        zoom->SetTarget(this);
        // The closing zoom reports to the owner room, while the opening one reports to nobody.
        zoom->mListener = mOwnerRoom;
    }
    // From here on nothing waits for the zoom, which has only been started.
    ClosePocket(true);
    mOpenPocket = nullptr;
    delete mShadow;
    mShadow = nullptr;
    TBaseRoom::Hide();
    if (mOwnerRoom) GetProfile()->AddValue(FLAG_PH, mOwnerRoom->GetName() + "." + GetName());
}

// Only step 0 of each list is applied. An owner "hall" and a pocket "box" are marked as
// "hall.box"; without an owner no mark is added.
void TPocket::ApplyScripts() {
    TRoom::ApplyScripts();
    ApplyObjectSteps(0, mUnlock, mLock, mVisible, mHide, mActivate, mDeactivate);
    ApplyFlagStep(0, mFlags);
    ApplyStateStep(0, mStates);
    if (mOwnerRoom) GetProfile()->AddValue(FLAG_PD, mOwnerRoom->GetName() + "." + GetName());
}

// The frame covers the room's layer 0, and the objects of layer 3 are drawn over the frame.
void TPocket::DrawLayer0() {
    TRoom::DrawLayer0();
    mFrameImage.Draw(1.0f);
    DrawObjectsOfLayer(3);
}

bool TPocket::OnMouseDown(const SceneMouseEvent& event) {
    // Cleared before the room handles the press, so text set during that handling stays.
    mPendingText.clear();
    return TRoom::OnMouseDown(event);
}

// The far edges are excluded: x 100 with width 50 takes 100 to 149. An open inner pocket gets the
// move instead of this one's objects, but only within this rectangle. The answer is false even
// when the move was passed on.
bool TPocket::OnMouseMove(const SceneMouseEvent& event) {
    // Wide sums: a rectangle taken from a far object may end beyond the integers.
    const bool inside = mRectX <= event.mX && event.mX < int64_t{mRectX} + mRectW && mRectY <= event.mY &&
                        event.mY < int64_t{mRectY} + mRectH;
    if (!inside || mInputLocked) return false;
    if (mOpenPocket)
        mOpenPocket->OnMouseMove(event);
    else
        TGameSpace::OnMouseMove(event);
    return false;
}

bool TPocket::OnMouseUp(const SceneMouseEvent& event) { return TRoom::OnMouseUp(event); }

void TPocket::MoveObjectsBy(int32_t dx, int32_t dy) { TBaseRoom::MoveObjectsBy(dx, dy); }
