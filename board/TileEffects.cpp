/*
 * Runs and draws the short-lived effects shown over board tiles, each a small timer whose Update
 * moves its state on and returns true once it is over. From then on the finished flag makes
 * further updates return true at once and change nothing. Draw shows the state the last Update
 * left. The ring alone can start over, by calling Init again at the end of a cycle.
 */
#include "board/TileEffects.h"

#include "core/Random.h"
#include "core/TextUtils.h"
#include "graphics/fonts/ImageFont.h"

const char* const kTileBoundEffectName = "\x01";

namespace {

// A random fraction in [0, 0.32767] the way every effect draws one.
float RandomFraction() { return static_cast<float>(Rand() % 100000) / 100000.0f; }

const char* const kRingNames[4] = {"textures/rings/ringyellow", "textures/rings/ringblue", "textures/rings/ringgreen",
                                   "textures/rings/ringpurple"};

}  // namespace

// --- SimpleEffect2

SimpleEffect2::SimpleEffect2(float x, float y, const RefPtr<TTexture>& texture, TileQuarter* tile, float startDelay,
                             float fadeTime)
    : mTag(tile), mDelay(startDelay) {
    SetName(kTileBoundEffectName);
    mImage.SetTexture(texture);
    mImage.SetPosition(x, y, true);
    mImage.StartFade(1.0f, 0.0f, fadeTime);
}

bool SimpleEffect2::Update(float dt) {
    if (mFinished) return true;
    // The update that uses up the delay does not pass its remainder to the fade: with a delay of
    // 0.05 and steps of 0.03, two updates wait and the third starts fading.
    if (mDelay > 0.0f) {
        mDelay -= dt;
        return false;
    }
    if (mImage.Update(dt)) mFinished = 1;
    return mFinished != 0;
}

void SimpleEffect2::Draw(float /*alphaFactor*/) { mImage.Draw(mAlphaFactor); }

// --- EffectChange3One

EffectChange3One::EffectChange3One(float x, float y, float offsetX, float offsetY, float, float, float,
                                   float endScale, float duration)
    : mPosX(x + offsetX), mPosY(y + offsetY), mEndScale(endScale), mDuration(duration) {
    Init();
}

void EffectChange3One::Init() {
    mImage.UnloadTexture();
    mImage.Load(kRingNames[Rand() % 4]);
    const float startScale = 0.35f + RandomFraction() * 0.05f;
    // Growth lasts as long as the fade or slightly longer, so the ring is already transparent when
    // a new cycle swaps its picture and scale.
    const float growTime = mDuration + RandomFraction() * 0.1f;
    mScaleValue.Start(startScale, mEndScale, growTime);
    mAlphaValue.Start(1.0f, 0.0f, mDuration);
}

std::vector<StaticImage> EffectChange3One::LoadRingPictures() {
    std::vector<StaticImage> pictures(4);
    for (size_t i = 0; i < pictures.size(); ++i) pictures[i].Load(kRingNames[i]);
    return pictures;
}

bool EffectChange3One::Update(float dt) {
    if (mFinished) return true;
    mScaleValue.Update(dt);
    mAlphaValue.Update(dt);
    if (mScaleValue.IsFinished()) {
        ++mCyclesDone;
        Init();
    }
    // An endless pulse never counts up to its end.
    if (mCycles == -1) mCyclesDone = -2;
    // With one cycle the first full growth ends the ring (1 >= 1); an endless one compares -2 with
    // -1 and goes on.
    if (mCyclesDone >= mCycles) mFinished = 1;
    return mFinished != 0;
}

void EffectChange3One::Draw(float alphaFactor) {
    mImage.mDrawParams.blend = mAdditive ? kBlendAdd : kBlendAlpha;
    mImage.SetScale(mScaleValue.GetValue());
    mImage.SetPosition(mPosX, mPosY, true);
    mImage.SetAlpha(mAlphaValue.GetValue() * alphaFactor);
    mImage.Draw(1.0f);
}

// --- TScoreEffect2

TScoreEffect2::TScoreEffect2(int32_t value, float x, float y) : mValue(value), mPosX(x), mPosY(y) {
    mText.SetFont("numbers");
    mText.SetText(FormatString("%d", value));
    mText.mAlignment = -1;  // left
    if (mText.mFont) mText.SetHeight(mText.mFont->GetLineSpacing());
}

bool TScoreEffect2::Update(float dt) {
    if (mFinished) return true;
    mPosY -= 0.5f;
    mElapsed += dt;
    // The step is zero until now, so the alpha holds; from here 1.0 takes about 25 updates to run
    // out.
    if (mElapsed >= 0.4f) mAlphaStep = 0.04f;
    mTextAlpha -= mAlphaStep;
    // Clamping lets the exact comparison with zero hold even when a step overshoots.
    if (mTextAlpha < 0.0f) mTextAlpha = 0.0f;
    if (mTextAlpha == 0.0f) mFinished = 1;
    return mFinished != 0;
}

void TScoreEffect2::Draw(float /*alphaFactor*/) {
    mText.mAlpha = mTextAlpha;
    // The cast drops fractions, so the half-pixel rise shows as one pixel every second update.
    mText.SetPosition(static_cast<int>(mPosX), static_cast<int>(mPosY));
    mText.DrawSelf();
}

// --- MahjongHintEffect

MahjongHintEffect::MahjongHintEffect(float x, float y, int32_t turnRate) : mTurnRate(turnRate) {
    mImage.Load("textures/effect/hint");
    mImage.SetPosition(x, y, true);
}

bool MahjongHintEffect::Update(float dt) {
    if (mFinished) return true;
    mImage.SetAngle(mImage.GetAngle() - static_cast<float>(mTurnRate) * dt);
    mElapsed += dt;
    if (mElapsed > 5.0f) mFinished = 1;
    return mFinished != 0;
}

void MahjongHintEffect::Draw(float /*alphaFactor*/) { mImage.Draw(1.0f); }
