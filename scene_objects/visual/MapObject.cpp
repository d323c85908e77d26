/*
 * Shows one room as a spot on a map and turns a click on it into a travel target. Load reads the
 * pictures and the preview card's resting place, and OnShow looks the room up and copies its state
 * into flags that steer drawing, hovering and clicking. Entering and leaving with the pointer
 * merely start fades and a move; Update advances them and makes the caption follow the card. The
 * room pointer is borrowed from the space list and is renewed on each show.
 */
#include "scene_objects/visual/MapObject.h"

#include <tinyxml.h>

#include <algorithm>

#include "core/Xml.h"
#include "graphics/StaticImageXml.h"
#include "scene/HopaProfile.h"
#include "scene/Room.h"
#include "ui/SimpleTextImage.h"
#include "ui/WindowManager.h"

namespace {
// The window a click on a spot closes before travelling (the map's room description).
constexpr int kRoomInfoWindowId = 6;

// Accepts a null element, so lookups can be chained without a test at each step.
const TiXmlElement* Child(const TiXmlElement* e, const char* name) { return e ? e->FirstChildElement(name) : nullptr; }
}  // namespace

TMapObject::TMapObject() : mCaption(new TSimpleTextImage()) {
    mCaption->SetFont("maproomname");
    mCaption->mAlignment = 0;
    mCaption->mWrapped = 1;
    mCaption->mColor = ColorF{1.0f, 1.0f, 1.0f, 1.0f};
    mCaption->SetRect(0, 0, 174, 20);
    mCaption->SetAlpha(0.0f);
}

TMapObject::~TMapObject() = default;

void TMapObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mSoundMouseEnter = GetXmlString(e, "soundmouseenter", "mapmouseenter");
    LoadStaticImageFromXml(mCurrentMarker, Child(e, "cur_img"), folder);
    LoadStaticImageFromXml(mTaskMarker, Child(e, "task_img"), folder);
    LoadStaticImageFromXml(mUnavailablePicture, Child(e, "unav_img"), folder);
    LoadStaticImageFromXml(mHoverPicture, Child(e, "out_img"), folder);
    LoadStaticImageFromXml(mPreviewPicture, Child(e, "prev_img"), folder);
    mHoverFadeTime = GetXmlFloat(e, "out_time", 0.3f);
    mPreviewFadeTime = GetXmlFloat(e, "prev_time", 0.3f);
    mPreviewOffset = GetXmlInt(e, "prev_offset", 10);
    // The card's place in the description is its resting place. It is kept apart from the
    // picture's position, which the mover changes while the card rises.
    mPreviewX = TruncToInt32(mPreviewPicture.GetX());
    mPreviewY = TruncToInt32(mPreviewPicture.GetY());
    mPreviewMover.SetPosition(mPreviewX, mPreviewY);
    // The name must have been loaded by the base before this: a spot named "hall" looks up the
    // term "roomhall".
    mCaption->SetTerm("room" + GetName());
    mCaption->RefreshText();
    PlaceCaption(mPreviewX, mPreviewY);
}

void TMapObject::PlaceCaption(int32_t x, int32_t y) {
    // The sum is formed in 64 bits so that adding the offset cannot overflow. With the default
    // offsets a card at 200, 300 puts its caption at 215, 415.
    mCaption->SetPosition(static_cast<int>(static_cast<int64_t>(x) + mCaptionOffsetX),
                          static_cast<int>(static_cast<int64_t>(y) + mCaptionOffsetY));
}

void TMapObject::OnShow() {
    TObject::OnShow();
    // The cast gives null when the name is missing from the list or belongs to something other
    // than a room. The three flags then keep their values, and as mUnavailable begins as 1, a spot
    // whose room has not been found so far stays unavailable.
    mRoom = gSpaceList ? dynamic_cast<TRoom*>(gSpaceList->FindByName(GetName())) : nullptr;
    if (mRoom) {
        mCurrent = mRoom->GetMapFlag() ? 1 : 0;
        mHasTasks = mRoom->HasHints() ? 1 : 0;
        mUnavailable = mRoom->IsNeverShown() ? 1 : 0;
    }
    mHidden = 0;
    mHoverPicture.SetAlpha(0.0f);
    mPreviewPicture.SetAlpha(0.0f);
    mCaption->SetAlpha(0.0f);
}

void TMapObject::OnHide() {
    TObject::OnHide();
    mHidden = 1;
    mHoverPicture.SetAlpha(0.0f);
    mPreviewPicture.SetAlpha(0.0f);
    mCaption->SetAlpha(0.0f);
}

// The pointer over an available spot brings up its hover picture and the preview card,
// which rises by the preview offset into place; leaving fades both out again.
void TMapObject::OnMouseEnter(int32_t x, int32_t y) {
    TObject::OnMouseEnter(x, y);
    if (mUnavailable) return;
    // The fades start from the present alpha, so a pointer that returns when the picture has faded
    // to 0.4 takes it from 0.4 to 1 without a jump.
    mHoverPicture.StartFade(mHoverPicture.GetAlpha(), 1.0f, mHoverFadeTime);
    mPreviewPicture.StartFade(mPreviewPicture.GetAlpha(), 1.0f, mPreviewFadeTime);
    // With a resting y of 300 and an offset of 10 the card travels from 310 to 300, in the same
    // time as its fade.
    mPreviewMover.Start(mPreviewX, mPreviewY + mPreviewOffset, mPreviewX, mPreviewY, mPreviewFadeTime);
}

// The mover is left alone here, so the card fades out where it is, or finishes its rise while
// fading.
void TMapObject::OnMouseLeave(int32_t x, int32_t y) {
    TObject::OnMouseLeave(x, y);
    mHoverPicture.StartFade(mHoverPicture.GetAlpha(), 0.0f, mHoverFadeTime);
    mPreviewPicture.StartFade(mPreviewPicture.GetAlpha(), 0.0f, mPreviewFadeTime);
}

bool TMapObject::Update(float dt) {
    const bool result = TObject::Update(dt);
    mHoverPicture.Update(dt);
    mPreviewPicture.Update(dt);
    // Read after the card's own update, so the text and the card have the same alpha in each
    // frame.
    mCaption->SetAlpha(mPreviewPicture.GetAlpha());
    if (mPreviewMover.IsRunning()) {
        mPreviewMover.Update(dt);
        mPreviewPicture.SetPosition(mPreviewMover.mCurrentX, mPreviewMover.mCurrentY, mPreviewPicture.IsCentred());
        PlaceCaption(TruncToInt32(mPreviewMover.mCurrentX), TruncToInt32(mPreviewMover.mCurrentY));
    }
    return result;
}

bool TMapObject::OnMouseDown(const SceneMouseEvent& event) {
    if (!mUnavailable && HitTest(event.mX, event.mY, false) && mRoom) {
        if (TMyWindowManager* manager = FindWindowManager()) {
            if (TMyWindow* window = manager->FindWindow(kRoomInfoWindowId)) window->Hide();
        }
        // The current room gives an empty target, as there is nowhere to travel. The target is
        // written before the base handles the click, so the base finds the value for this click; a
        // click that misses leaves the earlier target in place.
        mRoomTarget = mCurrent ? std::string() : GetName();
    }
    return TObject::OnMouseDown(event);
}

void TMapObject::DrawTree() {
    TObject::DrawTree();
    if (mUnavailable) {
        mUnavailablePicture.Draw(1.0f);
        return;
    }
    mHoverPicture.Draw(1.0f);
    if (mCurrent) mCurrentMarker.Draw(1.0f);
    mPreviewPicture.Draw(1.0f);
    mCaption->DrawSelf();
}

// Only a hidden-object profile with its hint switch on shows where tasks wait.
void TMapObject::DrawOverlay() {
    const THopaBaseUserInfo* profile = GetHopaUserInfo();
    if (mHasTasks && !mUnavailable && profile && profile->mHintOptions.mXoHint) mTaskMarker.Draw(1.0f);
}

void TMapObject::SetAlpha(float alpha) {
    TObject::SetAlpha(alpha);
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    mCurrentMarker.SetAlpha(a);
    mTaskMarker.SetAlpha(a);
    mUnavailablePicture.SetAlpha(a);
    // While the spot is shown, the alphas of the hover picture and the card belong to their fades,
    // so a change of the object's alpha does not touch them.
    if (mHidden) {
        mHoverPicture.SetAlpha(mHoverPicture.GetAlpha() * a);
        mPreviewPicture.SetAlpha(mPreviewPicture.GetAlpha() * a);
    }
}

void TMapObject::LoadTextures() {
    TObject::LoadTextures();
    // The casts give the list a single element type, which the loop needs because two of the
    // pictures are AlphaStaticImage.
    for (StaticImage* picture : {static_cast<StaticImage*>(&mCurrentMarker), static_cast<StaticImage*>(&mTaskMarker),
                                 static_cast<StaticImage*>(&mUnavailablePicture),
                                 static_cast<StaticImage*>(&mHoverPicture), static_cast<StaticImage*>(&mPreviewPicture)})
        picture->Load(picture->GetTextureName());
}

void TMapObject::UnloadTextures() {
    TObject::UnloadTextures();
    for (StaticImage* picture : {static_cast<StaticImage*>(&mCurrentMarker), static_cast<StaticImage*>(&mTaskMarker),
                                 static_cast<StaticImage*>(&mUnavailablePicture),
                                 static_cast<StaticImage*>(&mHoverPicture), static_cast<StaticImage*>(&mPreviewPicture)})
        picture->UnloadTexture();
}
