// The small drawables the board puts over its tiles: the fading copy of a removed tile
// (SimpleEffect2), the coloured ring that pulses on a tile (EffectChange3One), the rising
// score number (TScoreEffect2) and the spinning hint mark (MahjongHintEffect). Each lives
// in one of the board's effect queues, which deletes it once its update reports finished.
#pragma once

#include <cstdint>
#include <vector>

#include "core/RefPtr.h"
#include "core/ValueAnimators.h"
#include "graphics/DrawObject.h"
#include "graphics/StaticImage.h"
#include "ui/SimpleTextImage.h"

struct TileQuarter;

// The name every tile-bound copy carries (the one character of code 1), so that the board
// can find the effects it draws together with their tiles.
extern const char* const kTileBoundEffectName;

class SimpleEffect2 : public DrawObject {
public:
    // Shows the texture centred at (x, y) at full alpha for the start delay, then fades it
    // out over the fade time.
    SimpleEffect2(float x, float y, const RefPtr<TTexture>& texture, TileQuarter* tile, float startDelay,
                  float fadeTime);

    bool Update(float dt) override;
    // The owner's factor is not used: the copy draws with mAlphaFactor.
    void Draw(float alphaFactor) override;

    TileQuarter* mTag;  // the tile the copy belongs to
    float mAlphaFactor = 1.0f;
    AlphaStaticImage mImage;
    float mDelay;
};

class EffectChange3One : public DrawObject {
public:
    // The three unnamed values are accepted for the callers' sake and not used.
    EffectChange3One(float x, float y, float offsetX, float offsetY, float, float, float, float endScale,
                     float duration);

    // Picks a new ring colour and restarts the growth and the fade.
    void Init() override;
    // The rings' pictures, each loaded as a ring loads it: a holder keeps them loaded, so
    // that rings made meanwhile find their picture in the texture cache instead of
    // decoding it again.
    static std::vector<StaticImage> LoadRingPictures();
    bool Update(float dt) override;
    void Draw(float alphaFactor) override;

    int32_t mId = 0;
    int32_t mCycles = 1;  // -1 pulses until the owner deletes the effect
    float mPosX;
    float mPosY;
    StaticImage mImage;
    IncValue mAlphaValue;
    IncValue mScaleValue;
    float mEndScale;
    float mDuration;
    int32_t mCyclesDone = 0;
    bool mAdditive = true;
};

class TScoreEffect2 : public DrawObject {
public:
    TScoreEffect2(int32_t value, float x, float y);

    // Counted per update: the number rises half a pixel each call, holds its alpha for
    // 0.4 s and then loses 0.04 per call.
    bool Update(float dt) override;
    void Draw(float alphaFactor) override;

    int32_t mValue;
    float mPosX;
    float mPosY;
    float mTextAlpha = 1.0f;
    float mAlphaStep = 0.0f;
    float mElapsed = 0.0f;
    TSimpleTextImage mText;
};

class MahjongHintEffect : public DrawObject {
public:
    // turnRate in radians per second; the board pairs marks turning 1 and -1.
    MahjongHintEffect(float x, float y, int32_t turnRate);

    bool Update(float dt) override;
    void Draw(float alphaFactor) override;

    StaticImage mImage;
    float mElapsed = 0.0f;
    int32_t mTurnRate;
};
