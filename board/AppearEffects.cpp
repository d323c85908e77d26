/*
 * Steps and draws two timed effects, each telling its listener when it has played out. The tile
 * effect builds its picture copies once, in the constructor, and afterwards only steps them. The
 * caption moves from kShowing through kWaiting to kLeaving, while two animated values supply its
 * alpha and scale.
 */
#include "board/AppearEffects.h"

#include "core/Random.h"
#include "core/sound/SoundManager.h"
#include "board/BoardListeners.h"
#include "mahjong/Layout.h"

// --- BoardAppearEffect2

BoardAppearEffect2::BoardAppearEffect2(Layout_t* layout, BoardAppearEffect2Listener* listener)
    : mLayout(layout), mListener(listener) {
    // Without a layout the list stays empty, which AllAppeared counts as done, so the first Update
    // reports the end.
    if (!layout) return;
    for (const std::vector<TileQuarter*>& row : layout->mDrawRows) {
        for (const TileQuarter* tile : row) {
            if (!tile || !tile->mExists || tile->mTileKind != kTileOrdinary || !tile->mTileImage) continue;
            auto* image = new AlphaStaticImage();
            image->SetTexture(tile->mTileImage->GetTexture());
            image->SetAlpha(0.0f);
            image->SetPosition(tile->mTileImage->GetX(), tile->mTileImage->GetY(), true);
            image->StartFade(0.0f, 1.0f, 0.3f);
            image->mListener = this;
            // From 0 to just under 1.5 seconds: a remainder of 50000 gives 0.75.
            image->mStartDelay = static_cast<float>(Rand() % 100000) / 100000.0f * 1.5f;
            mImages.push_back(image);
        }
    }
}

BoardAppearEffect2::~BoardAppearEffect2() {
    for (AlphaStaticImage* image : mImages) delete image;
}

bool BoardAppearEffect2::AllAppeared() const {
    for (const AlphaStaticImage* image : mImages)
        if (!image->IsFinished()) return false;
    return true;
}

void BoardAppearEffect2::Update(float dt) {
    // Tested before stepping, so the end is reported one call after the last fade finishes.
    if (AllAppeared()) {
        // The listener may delete this effect: nothing may follow the call.
        if (mListener) mListener->OnAppearFinished();
        return;
    }
    for (AlphaStaticImage* image : mImages) image->Update(dt);
}

void BoardAppearEffect2::Draw() {
    for (AlphaStaticImage* image : mImages) image->Draw(1.0f);
}

void BoardAppearEffect2::OnDelayOver() {
    TSoundManager* sounds = GetSoundManager();
    if (sounds && !sounds->IsSoundPlaying("collappear")) sounds->PlaySound("collappear");
}

// --- EffectGo

EffectGo::EffectGo(const std::string& picture, int32_t x, int32_t y, float holdTime, EffectGoListener* listener,
                   int32_t id, float fadeOutTime)
    : mId(id), mCentreX(x), mCentreY(y), mHoldTime(holdTime), mFadeOutTime(fadeOutTime), mListener(listener) {
    mImage.Load(picture);
    mImage.SetPosition(static_cast<float>(x), static_cast<float>(y), true);
    mScaleValue.Set(1.0f);
    mAlphaValue.Start(0.0f, 1.0f, 0.4f);
}

bool EffectGo::Update(float dt) {
    if (mFinished) return true;
    switch (mState) {
        case kShowing:
            mElapsed += dt;
            mAlphaValue.Update(dt);
            // The hold includes the 0.4 second fade-in: a hold of 0.5 leaves about 0.1 at full
            // alpha.
            if (mAlphaValue.IsFinished() && mElapsed >= mHoldTime) {
                // Armed here, stepped only once the caption leaves.
                mAlphaValue.Start(1.0f, 0.0f, mFadeOutTime);
                mScaleValue.Start(1.0f, mEndScale, mScaleTime);
                mState = kWaiting;
            }
            break;
        case kWaiting:
            mElapsed += dt;
            // mElapsed still counts from the caption's start, so a hold of 1 or more leaves on the
            // next update.
            if (mElapsed >= 1.0f) {
                mState = kLeaving;
                if (mListener) mListener->OnEffectGoLeaving(this);
            }
            break;
        default:
            mScaleValue.Update(dt);
            mAlphaValue.Update(dt);
            // The fade alone decides the end; one shorter than mScaleTime cuts the growth off.
            if (mAlphaValue.IsFinished()) {
                mFinished = 1;
                if (mListener) mListener->OnEffectGoFinished(this);
            }
            break;
    }
    // Reads the object after the listener calls, so a listener must not delete the caption inside
    // them.
    return mFinished != 0;
}

void EffectGo::Draw(float alphaFactor) {
    mImage.SetScale(mScaleValue.GetValue());
    mImage.SetAlpha(1.0f);
    mImage.Draw(mAlphaValue.GetValue() * alphaFactor);
}
