// Objects that animate the transparency of pictures: the morph object pulses an extra
// picture between two alphas with pauses between the fades; the double morph crossfades
// its own picture the other way at the same time; the second morph kind alternates two
// pictures, fading one out and, after a pause, the other in; the blending object fades the
// whole object in and out once and then runs its event lists. None saves state of its own.
#pragma once

#include <string>

#include "core/ValueAnimators.h"
#include "core/sound/SoundInfo.h"
#include "graphics/StaticImage.h"
#include "scene/Object.h"

class TMorphingObject : public TObject {
public:
    TMorphingObject() { mActive = 1; }
    ~TMorphingObject() override = default;

    bool Update(float dt) override;
    int32_t GetType() const override { return 51; }
    void LoadTextures() override;
    void UnloadTextures() override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // The cycle goes on from where it stands.
    void Activate(int32_t step, int32_t x, int32_t y) override;
    // Inside the box around the object's rectangle and the morph picture; neither the
    // visible flag nor the alpha is asked.
    bool PointInside(int32_t x, int32_t y) override;
    void DrawTree() override;

    virtual void ResetAlpha();
    virtual void Fade(bool fromMin);
    virtual void FadeIn() { Fade(true); }

    AlphaStaticImage mMorph;
    TTimer mPauseTimer;
    float mFadeTime = 2.0f;
    float mPauses[2] = {0.0f, 0.0f};
    int32_t mNextPause = 0;  // which of the two pauses comes next
    float mMinAlpha = 0.0f;
    float mMaxAlpha = 1.0f;
    int32_t mScore = 0;  // stored only

private:
    void StartNextFade() { Fade(mMorph.GetAlpha() == mMinAlpha); }
};

class TDoubleMorphingObject : public TMorphingObject {
public:
    bool Update(float dt) override;
    void ResetAlpha() override;
    void Fade(bool fromMin) override;

    IncValue mOwnFade;
};

class TMorphingObject2 : public TObject {
public:
    bool Update(float dt) override;  // also while inactive
    int32_t GetType() const override { return 52; }
    void LoadTextures() override;
    void UnloadTextures() override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void Activate(int32_t step, int32_t x, int32_t y) override;
    // Inside the box around both pictures.
    bool PointInside(int32_t x, int32_t y) override;
    void DrawTree() override;

    // Fades the current picture in, or out (starting the pause towards the other one).
    virtual void Fade(bool fadeIn);

    AlphaStaticImage mPictures[2];
    int32_t mCurrent = 0;
    TTimer mPauseTimer;
    uint8_t mStarted = 1;
    float mFadeTime = 2.0f;
    float mPause = 1.0f;
    int32_t mScore = 0;  // stored only
};

class TBlendingObject : public TObject {
public:
    TBlendingObject() { mSwing.mCycles = 1; }

    bool Update(float dt) override;
    int32_t GetType() const override { return 63; }
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void OnShow() override;
    void OnHide() override;
    // Swings the alpha 0 -> 0.5 -> 1 -> 0.5 -> 0, one quarter per "time".
    void Activate(int32_t step, int32_t x, int32_t y) override;

    uint8_t mOnShow = 0;
    float mFadeTime = 2.0f;
    SwingValue mSwing;
};
