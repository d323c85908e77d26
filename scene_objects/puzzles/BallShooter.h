// The ball shooter: a plunger. The player pulls a spring-loaded handle down, the spring
// picture shrinks with the pull, and letting go shoots the ball up with a speed that grows
// with the pull and falls off by a fixed amount every update step. The ball may be kicked
// back down by the bar above it, land on the bar and ride with it, or fall back onto the
// spring; once the bar has carried it far enough the ball flies to its delivery point, the
// shooter runs its solved step and locks itself. Its four partners are children found by
// id when the shooter is shown; while one is missing the shooter stands still.
#pragma once

#include <cstdint>
#include <string>

#include "core/ValueAnimators.h"
#include "scene/SimpleObjects.h"

class TSpringedObject;
class TUDFlexibleObject;

class TBallShooterObject : public TTransparentObject {
public:
    enum State : int32_t { kWaiting = 0, kReady = 1, kFlying = 2, kRiding = 3, kDelivering = 4 };
    static constexpr float kSpeedPerPull = 33.0f;   // pixels per step at a full pull
    static constexpr float kDeceleration = 1.06f;   // pixels per step, every step
    static constexpr float kDeliverySeconds = 0.3f;
    static constexpr int32_t kContact = 10;  // pixels between ball and bar that count as touching
    static constexpr int32_t kEdge = 15;     // the ball must be this far from the bar's ends

    ~TBallShooterObject() override = default;

    bool Update(float dt) override;
    int32_t GetType() const override { return 16; }
    bool OnMouseDown(const SceneMouseEvent& event) override;
    bool OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) override;
    bool OnMouseUp(const SceneMouseEvent& event) override;
    bool OnMouseDrag(const SceneMouseEvent& event) override;
    // The plain object's work only: the container's passing on to children does not apply.
    void LoadTextures() override { TObject::LoadTextures(); }
    void UnloadTextures() override { TObject::UnloadTextures(); }
    void OnFirstShow() override { TObject::OnFirstShow(); }
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Finds the four partners among the descendants.
    void OnShow() override;
    void Activate(int32_t step, int32_t x, int32_t y) override { TObject::Activate(step, x, y); }
    // The ball's drop-in has ended: the ball rests on the spring, ready to be shot.
    void OnEffectorFinished(int32_t channel) override;

    bool HasPartners() const { return mBar && mBall && mSpring && mHandle; }
    // Where the ball's top rests on the spring.
    int32_t RestTop() const;

    TObject* mBar = nullptr;             // not owned
    TObject* mBall = nullptr;            // not owned
    TUDFlexibleObject* mSpring = nullptr;  // not owned
    TSpringedObject* mHandle = nullptr;    // not owned
    std::string mBarName, mBallName, mHandleName, mSpringName;
    int32_t mState = kWaiting;
    IncPoint mFlight;
    float mSpeed = 0.0f;
    float mDeceleration = 0.0f;
    int32_t mRideX = 0, mRideY = 0;
    int32_t mDeliveryX = 0, mDeliveryY = 0;  // "ach_px", "ach_py"
    int32_t mDeliveryThreshold = 0;          // "del_pos"
    std::string mShotSound, mKickSound;

private:
    void Fly();
};
