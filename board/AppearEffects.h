// The two effects that frame a level: BoardAppearEffect2 fades the tiles of a freshly dealt
// layout in one by one after random delays, and EffectGo shows a caption picture in the
// middle of the screen (time bonus, time is over, level lost) that fades in, holds, then
// grows a little while it fades out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ValueAnimators.h"
#include "graphics/DrawObject.h"
#include "graphics/StaticImage.h"

class Layout_t;
class BoardAppearEffect2Listener;
class EffectGoListener;

// Not a drawable: the board owns it from the deal until it reports that every tile is in,
// and updates and draws it itself in place of the layout.
class BoardAppearEffect2 : public AlphaStaticImageListener {
public:
    // One fading copy per ordinary tile with a picture; special tiles appear only when the
    // board shows the layout.
    BoardAppearEffect2(Layout_t* layout, BoardAppearEffect2Listener* listener);
    ~BoardAppearEffect2() override;
    BoardAppearEffect2(const BoardAppearEffect2&) = delete;
    BoardAppearEffect2& operator=(const BoardAppearEffect2&) = delete;

    // Tells the listener on every call once all tiles are in (the listener may delete the
    // effect there); until then advances the delays and fades.
    void Update(float dt);
    bool AllAppeared() const;
    void Draw();

    // A tile starts to fade in: its sound, unless one is already playing.
    void OnDelayOver() override;
    bool OnPulseEnd(float alpha) override { return false; }

    Layout_t* mLayout;
    BoardAppearEffect2Listener* mListener;
    std::vector<AlphaStaticImage*> mImages;  // owned
};

class EffectGo : public DrawObject {
public:
    enum State : int32_t { kShowing = 0, kWaiting = 1, kLeaving = 2 };

    // A missing picture still runs the timing and tells the listener.
    EffectGo(const std::string& picture, int32_t x, int32_t y, float holdTime, EffectGoListener* listener, int32_t id,
             float fadeOutTime);

    bool Update(float dt) override;
    void Draw(float alphaFactor) override;

    int32_t mId;
    IncValue mScaleValue;
    IncValue mAlphaValue;
    StaticImage mImage;
    int32_t mCentreX;
    int32_t mCentreY;
    int32_t mState = kShowing;
    float mElapsed = 0.0f;
    float mHoldTime;
    float mFadeOutTime;
    EffectGoListener* mListener;
    float mEndScale = 1.1f;
    float mScaleTime = 0.75f;
};
