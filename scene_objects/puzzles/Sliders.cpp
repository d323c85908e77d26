/*
 * Converts between a thumb's place and a value from 0 to 1. SetValue goes from value to place and
 * FollowPointer from pointer to value, both measuring from the object's position cut to whole
 * pixels. A press on the thumb sets the drag flag and grab offset that FollowPointer depends on;
 * the derived sliders change which mouse events follow the pointer and end the drag. After a
 * release the springed slider lets an animator feed SetValue.
 */
#include "scene_objects/puzzles/Sliders.h"

#include <tinyxml.h>

#include <cmath>

#include "core/BufferBin.h"
#include "core/Log.h"
#include "core/ValueTypes.h"
#include "core/Xml.h"
#include "core/sound/SoundManager.h"

// --- TSliderObject ----------------------------------------------------------------------

void TSliderObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mLength = GetXmlInt(e, "length", 0);
    if (mLength < 1) {
        GetLog()->Write("slider %s: length %d is not usable, the slider stays at 0", GetName().c_str(), mLength);
        // Zero keeps the thumb at the start in SetValue and makes FollowPointer return before it
        // divides by the length.
        mLength = 0;
    }
    mSlideSound = GetXmlString(e, "slide_sound");
    mTrack.mTextureName = folder + GetXmlString(e, "slider");
    mThumb.mTextureName = folder + GetXmlString(e, "thumb");
    mDefaultValue = GetXmlFloat(e, "def_val", 0.0f);
    mHorizontal = GetXmlBool(e, "horiz", true) ? 1 : 0;
    const float x = static_cast<float>(TruncToInt32(mX)), y = static_cast<float>(TruncToInt32(mY));
    mTrack.SetPosition(x, y, true);
    mThumb.SetPosition(x, y, true);
    mDragging = 0;
    // Reset first because SetValue ignores a "val" out of range, which would otherwise leave an
    // earlier value standing.
    mValue = 0.0f;
    SetValue(mLength > 0 ? GetXmlFloat(e, "val", 0.0f) : 0.0f);
}

void TSliderObject::SetValue(float value) {
    // The negated form also turns away NaN, which a test for below 0 or above 1 would let through.
    if (!(value >= 0.0f && value <= 1.0f)) return;
    mValue = value;
    const int32_t x = TruncToInt32(mX), y = TruncToInt32(mY);
    // A length of 200 and a value of 0.25 put the thumb 50 pixels along the track.
    const int32_t along = TruncToInt32(static_cast<float>(mLength) * value);
    if (mHorizontal)
        mThumb.SetPosition(static_cast<float>(x + along), static_cast<float>(y), true);
    else
        mThumb.SetPosition(static_cast<float>(x), static_cast<float>(y + along), true);
}

void TSliderObject::Init() {
    if (!mDragging) SetValue(mDefaultValue);
}

bool TSliderObject::OnMouseDown(const SceneMouseEvent& event) {
    const bool taken = TObject::OnMouseDown(event);
    if (event.mButton != 1) return taken;
    if (!mDragging && !mLocked && mThumb.HitTest(event.mX, event.mY)) {
        mDragging = 1;
        // Remembering where the thumb was held keeps it from jumping to the pointer: a thumb at
        // 100 grabbed at 107 gives 7.
        mGrabOffset = mHorizontal ? event.mX - TruncToInt32(mThumb.mImageX) : event.mY - TruncToInt32(mThumb.mImageY);
    } else {
        // Any other left press that reaches the slider puts the thumb down.
        mDragging = 0;
    }
    return taken;
}

bool TSliderObject::OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) {
    if (!mDragging) return TObject::OnMouseMove(event, hoveredAlready);
    FollowPointer(event);
    return true;
}

void TSliderObject::FollowPointer(const SceneMouseEvent& event) {
    if (!mSlideSound.empty()) {
        TSoundManager* sounds = GetSoundManager();
        // Moves arrive in quick succession, so the sound starts again only once it has ended.
        if (!sounds->IsSoundPlaying(mSlideSound)) sounds->PlaySound(mSlideSound);
    }
    // A refused length leaves the slider at 0.
    if (mLength < 1) return;
    const int32_t p = (mHorizontal ? event.mX : event.mY) - mGrabOffset;
    const int32_t o = TruncToInt32(mHorizontal ? mX : mY);
    // Widened so that origin plus length cannot overflow.
    if (static_cast<int64_t>(p) > static_cast<int64_t>(o) + mLength) {
        SetValue(1.0f);
    } else if (p < o) {
        SetValue(0.0f);
    } else {
        // Here p lies on the track, so the value stays within 0 and 1: origin 100, length 200 and
        // p 150 give 0.25. The thumb is set straight to p, since going through SetValue could lose
        // a pixel to rounding.
        mValue = static_cast<float>(p - o) / static_cast<float>(mLength);
        if (mHorizontal)
            mThumb.SetPosition(static_cast<float>(p), mThumb.mImageY, true);
        else
            mThumb.SetPosition(mThumb.mImageX, static_cast<float>(p), true);
    }
}

bool TSliderObject::HitTest(int32_t x, int32_t y, bool respectLock) {
    if (TObject::HitTest(x, y, respectLock)) return true;
    // The pictures can be hit outside the base test's area, but only while visible and, if the
    // caller respects locks, unlocked.
    if (!mVisible || (respectLock && mLocked)) return false;
    return mTrack.HitTest(x, y) || mThumb.HitTest(x, y);
}

void TSliderObject::DrawTree() {
    TObject::DrawTree();
    if (!mVisible) return;
    mTrack.Draw(1.0f);
    mThumb.Draw(1.0f);
}

void TSliderObject::LoadTextures() {
    TObject::LoadTextures();
    mTrack.Load(mTrack.GetTextureName());
    mThumb.Load(mThumb.GetTextureName());
}

void TSliderObject::UnloadTextures() {
    TObject::UnloadTextures();
    mTrack.UnloadTexture();
    mThumb.UnloadTexture();
}

void TSliderObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteFixed(mValue);
}

void TSliderObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    const float value = buffer.ReadFixed();
    // A failed read keeps the present value. SetValue also moves the thumb and ignores a stored
    // value out of range.
    if (!buffer.ReadFailed()) SetValue(value);
}

// --- TDragSliderObject ------------------------------------------------------------------

bool TDragSliderObject::OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) {
    return TObject::OnMouseMove(event, hoveredAlready);
}

bool TDragSliderObject::OnMouseDrag(const SceneMouseEvent& event) {
    if (!mDragging) return false;
    FollowPointer(event);
    return true;
}

bool TDragSliderObject::OnMouseUp(const SceneMouseEvent& event) {
    if (!mDragging) return false;
    // The drag is still on, so a button 1 event takes the branch that clears mDragging; the base
    // press handling runs as well.
    return TSliderObject::OnMouseDown(event);
}

// --- TSpringedObject --------------------------------------------------------------------

void TSpringedObject::Load(const TiXmlElement* e, const std::string& folder) {
    TDragSliderObject::Load(e, folder);
    mSpringTime = GetXmlFloat(e, "time", 0.1f);
}

bool TSpringedObject::OnMouseUp(const SceneMouseEvent& event) {
    const bool taken = TDragSliderObject::OnMouseUp(event);
    // The spring starts from where the thumb was let go, and a negative time is taken as its size.
    mSpring.Start(mValue, mDefaultValue, std::fabs(mSpringTime));
    return taken;
}

bool TSpringedObject::Update(float dt) {
    TObject::Update(dt);
    if (mSpring.IsRunning()) {
        mSpring.Update(dt);
        // Also runs for the step in which the spring stops, so its last value reaches the thumb.
        SetValue(mSpring.GetValue());
    }
    return false;
}

void TSpringedObject::SaveState(TBaseBuffer& buffer) {
    TDragSliderObject::SaveState(buffer);
    mSpring.Save(buffer);
}

void TSpringedObject::LoadState(TBaseBuffer& buffer) {
    TDragSliderObject::LoadState(buffer);
    // Read into a local first, so that a failed read leaves the present spring untouched.
    IncValue spring;
    spring.Load(buffer);
    if (!buffer.ReadFailed()) mSpring = spring;
}
