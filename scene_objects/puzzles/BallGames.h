// Small ball mechanisms for scene puzzles. The gun ball flies out to an end point and back;
// on the way out it may bounce off the underside of a moving barrier, on the way back it may
// land on the barrier's top and ride along, and when the barrier reaches a given x the ball
// is delivered. The shutter slides aside when activated and then drops its ball.
#pragma once

#include <cstdint>
#include <string>

#include "core/ValueAnimators.h"
#include "core/sound/SoundInfo.h"
#include "scene/Object.h"

class TCadrObject;

// Moves an object so that its drawn position becomes (x, y), children along when asked.
void MoveDrawnTo(TObject& object, float x, float y, bool moveChildren);
// Two objects overlap unless one lies wholly beside, above or below the other (strict edges).
bool ObjectsOverlap(const TObject& a, const TObject& b);

class TGunBallObject : public TObject {
public:
    enum State : int32_t { kIdle = 0, kOut = 1, kPause = 2, kBack = 3, kRiding = 4, kDelivery = 5, kDone = 6 };
    static constexpr float kFlightSeconds = 1.2f;
    static constexpr float kPauseSeconds = 0.07f;
    static constexpr float kDeliverySeconds = 0.5f;
    static constexpr int32_t kTouch = 7;  // pixels between ball and barrier that count as contact

    ~TGunBallObject() override = default;

    bool Update(float dt) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // Looks the barrier up again: the room file may give it after the ball.
    void OnShow() override;
    void Activate(int32_t step, int32_t x, int32_t y) override;

    // The barrier by its id in the root space; null while there is none.
    TObject* ResolveBarrier();

    int32_t mStartX = 0, mStartY = 0;
    int32_t mEndX = 0, mEndY = 0;          // "endX", "endY"
    std::string mBarrierName;              // "barrier"
    TObject* mBarrier = nullptr;           // not owned
    int32_t mOffBoardX = 0;                // "offBoardX"
    int32_t mDeliveredX = 0, mDeliveredY = 0;  // "deliveredX", "deliveredY"
    IncPoint mFlight;
    TTimer mPause;
    int32_t mRideX = 0, mRideY = 0;
    int32_t mState = kIdle;

private:
    void Step(float dt);
    void FlyHome();
};

class TShutterObject : public TObject {
public:
    enum State : int32_t { kIdle = 0, kOpening = 1, kDropping = 2, kDone = 3 };
    static constexpr float kOpenSeconds = 0.2f;
    static constexpr float kDropSeconds = 0.4f;

    ~TShutterObject() override = default;

    bool Update(float dt) override;
    int32_t GetType() const override { return 34; }
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Finds the ball: the frame animation child "sh_ball".
    void OnShow() override;
    // Starts the slide; a shutter that has begun opening does not start again.
    void Activate(int32_t step, int32_t x, int32_t y) override;
    bool IsMovable() const override { return true; }

    TCadrObject* mBall = nullptr;  // not owned
    IncPoint mMove;
    int32_t mShutterOffset = 0;  // "shutter_offset"
    int32_t mBallOffset = 0;     // "ball_offset"
    int32_t mState = kIdle;
};
