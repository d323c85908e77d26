// The reward places of the map: one small widget per reward, showing the reward's picture
// once it is got. A reward granted since the map was last shown first flies there from the
// middle of the screen (a pulse, a pause, then a half-second arc) with the sound
// "getreward"; several new rewards fly one after the other, 4 seconds apart.
#pragma once

#include <cstdint>
#include <memory>

#include "core/ValueAnimators.h"
#include "graphics/StaticImage.h"
#include "ui/Window.h"

class MoveObj_t;
class SplinePath;
class TReward;

class FlyingReward : public StaticImage {
public:
    enum State : int32_t { kShrinking = 0, kPausing = 1, kFlying = 2, kArrived = 3 };

    FlyingReward(const StaticImage& picture, int fromX, int fromY, int toX, int toY, float delay);
    ~FlyingReward() override;
    FlyingReward(const FlyingReward&) = delete;
    FlyingReward& operator=(const FlyingReward&) = delete;

    // True once the picture has arrived at its place.
    bool Update(float dt) override;

    IncValue mPulse;
    int32_t mState = kShrinking;
    bool mArrived = false;
    float mDelay = 0.0f;
    std::unique_ptr<SplinePath> mPath;
    std::unique_ptr<MoveObj_t> mMove;
    int32_t mToX = 0, mToY = 0;
};

class TRewardPlace : public TMyWindow {
public:
    TRewardPlace() = default;
    ~TRewardPlace() override;

    int GetKind() const override { return kWindowRewardPlace; }
    bool Update(float dt) override;
    void DrawSelf() override;
    void DrawAfterChildren() override;

    // Takes the reward's place and size; a reward got and new starts its flight after the
    // delay.
    void Setup(TReward* reward, float delay);
    bool IsFlying() const { return mFlying != nullptr; }

    TReward* mReward = nullptr;
    std::unique_ptr<FlyingReward> mFlying;
};

// One place per reward of the list on the map window (places from an earlier showing are
// replaced), with the listener for the map's hover handling. The map calls it each time it
// is shown.
void AddRewardPlaces(TMyWindow* map, TMyWindowListener* listener);
// Whether a reward place of the window still has a picture in flight.
bool IsRewardFlying(const TMyWindow* map);
