/*
 * Drives two picture animations from the per-frame Update. For the level object, OnShow records
 * the rest rectangle, SetScale starts mLevelAnim from the current level, and Update passes its
 * values to SetLevel, which the up-down kind turns into a picture scale and an object position.
 * OnShow has to run before SetLevel, since heights and places are worked out from mRest. For the
 * spinning object, Activate starts mSpin and Update turns the picture and begins the next turn as
 * each one ends.
 */
#include "scene_objects/puzzles/FlexibleObjects.h"

#include "core/BufferBin.h"
#include "core/Xml.h"
#include "graphics/StaticImage.h"
#include "graphics/Texture.h"
#include "scene/Effector.h"

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
}  // namespace

// --- TFlexibleObject --------------------------------------------------------------------

void TFlexibleObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mDefaultTime = GetXmlFloat(e, "time", 0.1f);
}

int32_t TFlexibleObject::PictureWidth() const {
    if (!mImage) return 0;
    if (mImage->mDrawParams.srcW > 0.0f) return TruncToInt32(mImage->mDrawParams.srcW);
    RefPtr<TTexture> texture = mImage->GetTexture();
    return texture.IsValid() ? texture->GetWidth() : 0;
}

int32_t TFlexibleObject::PictureHeight() const {
    if (!mImage) return 0;
    if (mImage->mDrawParams.srcH > 0.0f) return TruncToInt32(mImage->mDrawParams.srcH);
    RefPtr<TTexture> texture = mImage->GetTexture();
    return texture.IsValid() ? texture->GetHeight() : 0;
}

void TFlexibleObject::OnShow() {
    TObject::OnShow();
    mLevel = 1.0f;
    if (mImage) {
        mRest.x = TruncToInt32(mImage->GetX());
        mRest.y = TruncToInt32(mImage->GetY());
    } else {
        mRest.x = TruncToInt32(GetX());
        mRest.y = TruncToInt32(GetY());
    }
    mRest.w = PictureWidth();
    mRest.h = PictureHeight();
    mCurrent = mRest;
    // The picture's place is the drawn one (anchor and the space's offset included); the
    // stored position differs from it by this much, and keeps that difference when the
    // level moves the object.
    mStoredDX = mX - static_cast<float>(mRest.x);
    mStoredDY = mY - static_cast<float>(mRest.y);
}

void TFlexibleObject::SetScale(float target, float time) {
    if (time < 0.0f) time = mDefaultTime;
    // Starting from mLevel rather than from the old target lets a new call take over in mid-glide
    // without a jump.
    mLevelAnim.Start(mLevel, target, time, true);
}

bool TFlexibleObject::Update(float dt) {
    // The object's own effector still runs: its scale channels are what sets the level
    // moving from a room file.
    if (mEffector) mEffector->Update(dt);
    if (mLevelAnim.IsRunning()) {
        mLevelAnim.Update(dt);
        SetLevel(mLevelAnim.GetValue());
    }
    return false;
}

// --- TUDFlexibleObject ------------------------------------------------------------------

int32_t TUDFlexibleObject::HeightForLevel(float level) const {
    return TruncToInt32(static_cast<double>(mRest.h) * level);
}

float TUDFlexibleObject::HeightRatio(int32_t n) const {
    return n == 0 ? 0.0f : static_cast<float>(mRest.h) / static_cast<float>(n);
}

void TUDFlexibleObject::SetLevel(float level) {
    if (!mImage) return;
    mLevel = level;
    const int32_t h = HeightForLevel(level);
    // The top moves down by what the height loses: with rest y 100, rest height 80 and level 0.5,
    // h is 40 and top is 140, so the bottom stays at 180.
    const int32_t top = TruncToInt32(static_cast<double>(mRest.y) + mRest.h - h);
    mImage->SetScale(1.0f, level);
    SetPosition(static_cast<float>(mRest.x) + mStoredDX, static_cast<float>(top) + mStoredDY, true);
    mCurrent = RectI{mRest.x, top, PictureWidth(), h};
}

// --- TAsterixObject ---------------------------------------------------------------------

void TAsterixObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mTurnTime = GetXmlFloat(e, "rot_time", 3.0f);
    mClockwise = GetXmlBool(e, "clockwise", true) ? 1 : 0;
}

void TAsterixObject::CentreImage() {
    if (!mImage || mDummy) return;
    // The picture is placed by its middle so that its angle turns it about that point; the
    // drawn rectangle stays the one the object's anchor gives.
    const float w = mImage->GetWidth() * mScaleX, h = mImage->GetHeight() * mScaleY;
    // The position is read afresh on each call, so the picture keeps to the object when that
    // moves.
    mImage->SetPosition(GetX() + w * 0.5f, GetY() + h * 0.5f, true);
}

void TAsterixObject::LoadTextures() {
    TObject::LoadTextures();
    SetCentered();
    SyncImage();
    // Comes last because it needs the loaded picture's size and the position that results from
    // centring.
    CentreImage();
}

void TAsterixObject::Activate(int32_t step, int32_t x, int32_t y) {
    TObject::Activate(step, x, y);
    mSpinning = 1;
    Restart();
}

void TAsterixObject::Restart() { mSpin.Start(0.0f, 360.0f, mTurnTime, true); }

bool TAsterixObject::Update(float dt) {
    TObject::Update(dt);
    // Repeated after the common update so that the picture is placed by its middle before the
    // angle is set.
    CentreImage();
    if (mSpin.IsRunning()) {
        mSpin.Update(dt);
        // Counter-clockwise, a spin value of 90 becomes 270 degrees, about 4.71 radians.
        if (mImage) mImage->SetAngle(AngleForSpin(mSpin.GetValue()) * kDegreesToRadians);
        if (mSpin.IsFinished()) Restart();
    }
    return false;
}

void TAsterixObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.PutByte(mSpinning ? 1 : 0);
}

void TAsterixObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mSpinning = buffer.GetByte() ? 1 : 0;
    // Only the flag is saved, not the angle, so a restored object begins its turn again from 0.
    if (mSpinning) Activate(0, 0, 0);
}
