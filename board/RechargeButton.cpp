/*
 * Runs a button that is disabled by use, refills over a set time and then plays a sound, with
 * sparkles and a pulsing glow meanwhile. StartRecharge restarts mProgress and creates both effects
 * with the same time. Update steps all three, drops each effect when it reports its end and
 * derives mDisabled from the progress. DrawSelf puts the glow behind the button and the sparkles
 * in front. The effects do nothing on their own: the button has to update and draw them.
 */
#include "board/RechargeButton.h"

#include <cmath>

#include "core/Random.h"
#include "core/TextUtils.h"
#include "core/sound/SoundManager.h"
#include "board/BoardListeners.h"
#include "board/FlightEffects.h"

namespace {

// From 0 up to 0.99999, never 1.
float RandomFraction() { return static_cast<float>(Rand() % 100000) / 100000.0f; }

}  // namespace

// --- Sparkles

TRegenerBtnOtl2Effect::TRegenerBtnOtl2Effect(int32_t x, int32_t y, int32_t w, int32_t h, float lifeTime)
    : mSpawnRect{x, y, w, h}, mSecondRect{x, y, w, h} {
    // The value itself is not used, only whether it has finished. The absolute value lets a
    // negative time act as its positive one.
    mLife.Start(0.0f, 1.0f, std::fabs(lifeTime));
    mSpawnTimer.Start(0.0f, 1.0f, std::fabs(mSpawnInterval));
}

TRegenerBtnOtl2Effect::~TRegenerBtnOtl2Effect() {
    for (Particle* p : mParticles) delete p;
}

void TRegenerBtnOtl2Effect::Spawn() {
    // The + 1 makes the far edge reachable and keeps the divisor from being 0 for a rectangle
    // without width.
    const int32_t x = mSpawnRect[0] + Rand() % (mSpawnRect[2] + 1);
    const int32_t y = mSpawnRect[1] + Rand() % (mSpawnRect[3] + 1);
    static const char* const kPictures[3] = {"textures/fx/hint", "textures/fx/hintblue", "textures/fx/hintgreen"};
    auto* p = new Particle(static_cast<float>(x), static_cast<float>(y), 3.0f, kPictures[Rand() % 3], 0, 0, 0, 0);
    // Sparkles drift towards the middle: with left edge 100 and width 159 the middle is 179, so
    // one at 180 gets -0.6 and one at 179 gets 0.6.
    p->mSpeedX = x > mSpawnRect[0] + mSpawnRect[2] / 2 ? -0.6f : 0.6f;
    p->mAlphaStep = 0.002f;
    p->mAdditive = 1;
    mParticles.push_back(p);
}

bool TRegenerBtnOtl2Effect::Update(float dt) {
    if (mFinished) return true;
    mLife.Update(dt);
    mSpawnTimer.Update(dt);
    // At most one sparkle per update, however long dt was. Once the life is over none is added,
    // and the effect ends when the last has faded.
    if (!mLife.IsFinished() && mSpawnTimer.IsFinished()) {
        Spawn();
        mSpawnTimer.Start(0.0f, 1.0f, mSpawnInterval);
    }
    UpdateParticles(mParticles, dt);
    if (mLife.IsFinished() && mParticles.empty()) mFinished = 1;
    return mFinished != 0;
}

void TRegenerBtnOtl2Effect::DrawEffect() { DrawParticleSprites(mParticles); }

// --- Glow

TRegenerBtnOtl2EffectBack::TRegenerBtnOtl2EffectBack(int32_t x, int32_t y, float shortestPeriod, float longestPeriod,
                                                     float lowAlpha, const std::string& prefix, float lifeTime)
    : mAnchorX(x), mAnchorY(y) {
    mLife.Start(0.0f, 1.0f, std::fabs(lifeTime));
    // Each of the five pictures gets its own period and delay, so they do not pulse in step. With
    // periods from 1.5 to 3 a fraction of 0.5 gives 2.25 seconds.
    for (int k = 0; k < 5; ++k) {
        AlphaStaticImage& frame = mGlowFrames[k];
        frame.Load(prefix + "svechenie" + std::to_string(k + 1));
        frame.mMode = AlphaStaticImage::kPulse;
        const float period = shortestPeriod + RandomFraction() * (longestPeriod - shortestPeriod);
        frame.StartFade(lowAlpha, 1.0f, period);
        frame.mStartDelay = RandomFraction();
    }
    // Placement needs the picture heights, so it follows the loading.
    PlaceFrames();
    mFade.Set(1.0f);
}

void TRegenerBtnOtl2EffectBack::PlaceFrames() {
    // The anchor is the bottom left corner: at anchor y 741 a frame 100 high has its top at 641.
    for (AlphaStaticImage& frame : mGlowFrames)
        frame.SetPosition(static_cast<float>(mAnchorX), static_cast<float>(mAnchorY) - frame.GetHeight(), false);
}

bool TRegenerBtnOtl2EffectBack::Update(float dt) {
    if (mFinished) return true;
    PlaceFrames();
    mLife.Update(dt);
    mFade.Update(dt);
    for (AlphaStaticImage& frame : mGlowFrames) frame.Update(dt);
    // The end is tested only in the fading phase, so mFade cannot finish the effect before its 0.3
    // second fade has been started.
    if (mPhase == kLiving) {
        if (mLife.IsFinished()) {
            mPhase = kFading;
            mFade.Start(1.0f, 0.0f, 0.3f);
        }
    } else if (mFade.IsFinished()) {
        mFinished = 1;
    }
    return mFinished != 0;
}

void TRegenerBtnOtl2EffectBack::DrawEffect() {
    for (AlphaStaticImage& frame : mGlowFrames) frame.Draw(mFade.GetValue() * mAlphaFactor);
}

// --- The button

TRegenerateButtonGT2::TRegenerateButtonGT2(TMyWindow* parent) : TMyButton(parent) { mProgress.Set(1.0f); }

TRegenerateButtonGT2::~TRegenerateButtonGT2() = default;

void TRegenerateButtonGT2::ApplyRechargeInfo(const TRegenerateButtonGT2Info& info) {
    mReadySound = info.mReadySound;
    mRechargeTime = info.mRechargeTime;
    // This sets up the range and time; SetCharged then puts the value at 1, so a new button starts
    // out ready.
    mProgress.Start(0.0f, 1.0f, std::fabs(mRechargeTime), false);
    SetCharged();
}

void TRegenerateButtonGT2::StartRecharge() {
    mProgress.Start(0.0f, 1.0f, std::fabs(mRechargeTime));
    // Both effects are placed from the button's position at this moment and do not follow it
    // later. For a button 119 wide at 295, 703 the sparkles start in a band 159 wide from 275,
    // 613. Replacing the pointers ends effects still running from an earlier call.
    mSparkles.reset(new TRegenerBtnOtl2Effect(GetX() - 20, GetY() - 90, GetWidth() + 40, 40, mRechargeTime));
    mGlow.reset(new TRegenerBtnOtl2EffectBack(GetX(), GetY() + 38, 1.5f, 3.0f, 0.0f, "textures/gui/hint/", mRechargeTime));
    mCharged = false;
    // Disabled from this moment, not from the next update: a second click in the same
    // frame (a quick double click) must not use the aid again.
    mDisabled = true;
}

// No ready sound follows, because Update plays it only while mCharged is false. A disabled button
// becomes usable at the next Update, not here.
void TRegenerateButtonGT2::SetCharged() {
    mProgress.Set(1.0f);
    mSparkles.reset();
    mGlow.reset();
    mCharged = true;
}

void TRegenerateButtonGT2::SetSwitchedOff(bool off) {
    // Switching off works at once; switching on waits for the next Update, which also looks at the
    // progress.
    mSwitchedOff = off;
    if (off) mDisabled = true;
}

// Holds the refill only; the sparkles and the glow have timers of their own.
void TRegenerateButtonGT2::SetPaused(bool paused) { mProgress.mPaused = paused ? 1 : 0; }

bool TRegenerateButtonGT2::Update(float dt) {
    // A hidden button does not recharge: its progress and effects stand still until it is visible
    // again.
    if (!mVisible) return false;
    TMyButton::Update(dt);
    mProgress.Update(dt);
    // mCharged turns true here, so the sound plays once per recharge and not on every later
    // update.
    if (!mCharged && mProgress.IsFinished()) {
        mCharged = true;
        if (!mReadySound.empty()) GetSoundManager()->PlaySound(mReadySound);
    }
    // The button cannot be pressed while it recharges, nor while its aid is switched off.
    mDisabled = mSwitchedOff || mProgress.GetValue() != 1.0f;
    if (mSparkles && mSparkles->Update(dt)) mSparkles.reset();
    if (mGlow && mGlow->Update(dt)) mGlow.reset();
    return false;
}

void TRegenerateButtonGT2::DrawSelf() {
    if (!mVisible) return;
    if (mGlow) mGlow->DrawEffect();
    TMyButton::DrawSelf();
    if (mDisabled) {
        // The charged part shows as the normal look, growing from the left edge. A width
        // under one pixel is no override: the whole normal cell shows until the fill is a
        // pixel wide, so the button never flashes its disabled look at the start.
        const int width = static_cast<int>(static_cast<float>(GetCell(kNormal).w) * mProgress.GetValue());
        // Half charged, a cell 119 wide gives 59.5, cut to 59 pixels.
        SelectStateImage(kNormal, width);
    }
    if (mSparkles) mSparkles->DrawEffect();
}

// --- The board's two aid buttons

TRegenerateButtonGT2Info MakeAidButtonInfo(AidButton which, float rechargeTime) {
    TRegenerateButtonGT2Info info;
    const bool hint = which == AidButton::kHint;
    info.mName = hint ? "hintbtn" : "shufflebtn";
    info.mX = hint ? 295 : 177;
    info.mY = 703;
    info.mW = 119;
    info.mH = 61;
    info.mImage = hint ? "textures/gui/gamescreen/hint" : "textures/gui/gamescreen/shuffle";
    info.mStates = 4;
    // The four looks lie below each other in one picture, each 61 high, so they start at 0, 61,
    // 122 and 183.
    info.mNormalRect = TUIRect{0, 0, 119, 61};
    info.mOverRect = TUIRect{0, 61, 119, 61};
    info.mDownRect = TUIRect{0, 122, 119, 61};
    info.mDisabledRect = TUIRect{0, 183, 119, 61};
    info.mText = hint ? "hint" : "shuffle";
    info.mFont = "default1";
    info.mColor = ColorF{0.0f, 0.0f, 0.0f, 1.0f};
    info.mTextAsHint = true;
    info.mHintX = 0;
    info.mHintY = -50;
    info.mWrapped = true;
    info.mDisabled = false;
    info.mVisible = true;
    info.mSoundMouseEnter = "btnmouseenter";
    info.mReadySound = "hint";
    info.mRechargeTime = rechargeTime;
    return info;
}

TRegenerateButtonGT2* CreateAidButton(TMyWindow* host, AidButton which, float rechargeTime,
                                      TStandartRegenerateButtonListener* listener) {
    TRegenerateButtonGT2Info info = MakeAidButtonInfo(which, rechargeTime);
    auto* button = new TRegenerateButtonGT2(host);
    // The description is built afresh for each button, since ApplyInfo may write into it.
    button->ApplyInfo(&info);
    button->ApplyRechargeInfo(info);
    // Set after ApplyInfo so that the description's own threshold does not replace it.
    button->mMinAlpha = 0.9f;
    button->SetButtonListener(listener);
    return button;
}
