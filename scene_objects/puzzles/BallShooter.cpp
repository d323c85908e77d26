/*
 * Drives a ball through rest, shot, ride and delivery, with the handle's value as the pull. OnShow
 * finds the partners, OnEffectorFinished makes the ball ready, and OnMouseUp turns the pull into a
 * speed. Update then acts by state: Fly moves the ball by a fixed step per call, while the
 * delivery flight follows dt. Contacts are judged in whole pixels.
 */
#include "scene_objects/puzzles/BallShooter.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/BufferBin.h"
#include "core/ValueTypes.h"
#include "core/Xml.h"
#include "core/sound/SoundManager.h"
#include "scene_objects/puzzles/BallGames.h"
#include "scene_objects/puzzles/FlexibleObjects.h"
#include "scene_objects/puzzles/Sliders.h"

namespace {
int32_t Left(const TObject& o) { return TruncToInt32(o.GetX()); }
int32_t Top(const TObject& o) { return TruncToInt32(o.GetY()); }
void PlayIfNamed(const std::string& name) {
    if (!name.empty()) GetSoundManager()->PlaySound(name);
}
}  // namespace

void TBallShooterObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mBallName = GetXmlString(e, "ball");
    mBarName = GetXmlString(e, "bar");
    mHandleName = GetXmlString(e, "handle");
    mSpringName = GetXmlString(e, "spring");
    mDeliveryThreshold = GetXmlInt(e, "del_pos", 0);
    mDeliveryY = GetXmlInt(e, "ach_py", 0);
    mDeliveryX = GetXmlInt(e, "ach_px", 0);
    mShotSound = GetXmlString(e, "shot_sound");
    mKickSound = GetXmlString(e, "kick_sound");
}

void TBallShooterObject::OnShow() {
    TObject::OnShow();
    mBall = FindChildById(mBallName);
    mBar = FindChildById(mBarName);
    // A spring or handle of another class counts as missing.
    mSpring = dynamic_cast<TUDFlexibleObject*>(FindChildById(mSpringName));
    mHandle = dynamic_cast<TSpringedObject*>(FindChildById(mHandleName));
}

int32_t TBallShooterObject::RestTop() const {
    // The ball sinks a fifth of its height into the spring: a spring at y 400 and a ball 50 high
    // give 360. Both partners must be present.
    return TruncToInt32(mSpring->GetY() - 0.8f * static_cast<float>(mBall->GetHeight()));
}

bool TBallShooterObject::OnMouseDown(const SceneMouseEvent& event) {
    TObject::OnMouseDown(event);
    if (!mLocked && mHandle) mHandle->OnMouseDown(event);
    return false;
}

bool TBallShooterObject::OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) {
    TObject::OnMouseMove(event, hoveredAlready);
    // Plain moves reach the handle as drags, so a pull goes on whichever of the two events
    // arrives.
    if (!mLocked && mHandle) mHandle->OnMouseDrag(event);
    return false;
}

bool TBallShooterObject::OnMouseDrag(const SceneMouseEvent& event) {
    if (mLocked || !mHandle) return false;
    return mHandle->OnMouseDrag(event);
}

bool TBallShooterObject::OnMouseUp(const SceneMouseEvent& event) {
    TObject::OnMouseUp(event);
    if (!mHandle) return false;
    // The pull as it was at the release: letting go starts the handle's way back.
    const float pull = mHandle->GetValue();
    // Passed on even when locked, unlike a press, so that a handle still held can be let go.
    mHandle->OnMouseUp(event);
    if (mState == kReady && HasPartners()) {
        // Half a pull gives 16.5 pixels per step. Only a ball in kReady is shot; in other states
        // the release just reaches the handle.
        mSpeed = pull * kSpeedPerPull;
        mDeceleration = kDeceleration;
        mBall->ActivateNoArgs();
        mState = kFlying;
        PlayIfNamed(mShotSound);
    }
    return false;
}

void TBallShooterObject::OnEffectorFinished(int32_t) {
    if (mBall) {
        mBall->DeactivateNoArgs();
        mBall->mEffector = nullptr;
    }
    mState = kReady;
}

bool TBallShooterObject::Update(float dt) {
    TObject::Update(dt);
    if (mLocked || !HasPartners()) return false;
    // The spring shrinks by the pull but keeps a fifth of its level: a pull of 0.3 gives 0.7, a
    // pull of 0.9 gives 0.2.
    mSpring->SetLevel(std::max(1.0f - mHandle->GetValue(), 0.2f));
    switch (mState) {
        case kReady:
            MoveDrawnTo(*mBall, mBall->GetX(), static_cast<float>(RestTop()), true);
            break;
        case kFlying:
            Fly();
            break;
        case kRiding:
            MoveDrawnTo(*mBall, static_cast<float>(Left(*mBar) + mRideX), static_cast<float>(Top(*mBar) + mRideY), true);
            // The bar must come strictly left of the threshold: with 120, a bar at 120 still
            // carries the ball and one at 119 releases it.
            if (Left(*mBar) < mDeliveryThreshold) {
                mState = kDelivering;
                mFlight.Start(Left(*mBall), Top(*mBall), mDeliveryX, mDeliveryY, kDeliverySeconds);
            }
            break;
        case kDelivering:
            mFlight.Update(dt);
            MoveDrawnTo(*mBall, mFlight.mCurrentX, mFlight.mCurrentY, true);
            if (mFlight.IsDone()) {
                // The state stays kDelivering, so it is the lock that ends the work: the test at
                // the top of Update then returns early and the step is not run again.
                RunEventStepLists(0);
                Lock();
            }
            break;
        default:
            break;
    }
    return false;
}

// One step of the flight, whatever the frame time: up by the speed, which then drops.
void TBallShooterObject::Fly() {
    TObject& ball = *mBall;
    TObject& bar = *mBar;
    // Only whole pixels are moved while mSpeed keeps its fraction: from 16.5 the speeds 15.44 and
    // 14.38 follow, and the ball rises 16, 15, then 14. The contact tests below use the speed
    // after the drop.
    MoveDrawnTo(ball, ball.GetX(), static_cast<float>(Top(ball) - TruncToInt32(mSpeed)), true);
    mSpeed -= mDeceleration;
    const int32_t ballLeft = Left(ball), ballTop = Top(ball);
    const int32_t ballRight = ballLeft + ball.GetWidth(), ballBottom = ballTop + ball.GetHeight();
    const int32_t barLeft = Left(bar), barTop = Top(bar);
    const int32_t barRight = barLeft + bar.GetWidth(), barBottom = barTop + bar.GetHeight();
    // Rules out hits at the bar's corners: with the bar's left end at 100, a ball whose right edge
    // is at 110 is too close, one at 115 is not.
    const bool clearOfEnds = std::abs(ballRight - barLeft) >= kEdge && std::abs(ballLeft - barRight) >= kEdge;
    if (std::abs(ballTop - barBottom) <= kContact && clearOfEnds && mSpeed > 0.0f) {
        // Kicked back down by the bar's underside.
        PlayIfNamed(mKickSound);
        // The negative speed keeps the kick from repeating on the next step. The ball's top goes
        // to the middle of the bar: top 100 and height 30 give 115.
        mSpeed = -std::fabs(mSpeed);
        MoveDrawnTo(ball, ball.GetX(), static_cast<float>(TruncToInt32(barTop + 0.5f * bar.GetHeight())), true);
    } else if (std::abs(ballBottom - barTop) <= kContact && clearOfEnds && mSpeed < 0.0f) {
        // Landed on the bar: rides with it from now on.
        mState = kRiding;
        // Leaves a tenth of the ball overlapping the bar: bar top 100 and ball height 50 give 55.
        // The ride offsets are taken after this move, so mRideY is -45 here.
        MoveDrawnTo(ball, ball.GetX(), static_cast<float>(TruncToInt32(barTop - 0.9f * ball.GetHeight())), true);
        ball.DeactivateNoArgs();
        mRideX = Left(ball) - barLeft;
        mRideY = Top(ball) - barTop;
    } else if (mSpeed < 0.0f && ballTop > RestTop()) {
        // Tested only while falling, so a rising ball is never caught by the spring; kReady allows
        // the next shot.
        MoveDrawnTo(ball, ball.GetX(), static_cast<float>(RestTop()), true);
        ball.DeactivateNoArgs();
        mState = kReady;
    }
}

void TBallShooterObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteShort(mState);
    // Stored in thousandths, so 16.5 is written as 16500 and finer digits are lost; LoadState
    // divides by the same 1000.
    buffer.WriteInt(TruncToInt32(mSpeed * 1000.0f));
    buffer.WriteInt(TruncToInt32(mDeceleration * 1000.0f));
    mFlight.Save(buffer);
}

void TBallShooterObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    const int32_t state = buffer.ReadShort();
    const int32_t speed = buffer.ReadInt();
    const int32_t deceleration = buffer.ReadInt();
    mFlight.Load(buffer);
    if (buffer.ReadFailed()) return;
    // A state outside the enum, such as 5, becomes kWaiting, which only OnEffectorFinished leaves.
    mState = state >= kWaiting && state <= kDelivering ? state : kWaiting;
    mSpeed = static_cast<float>(speed) / 1000.0f;
    mDeceleration = static_cast<float>(deceleration) / 1000.0f;
}
