/*
 * Runs two small state machines that carry objects between whole-pixel points over fixed times.
 * Activate leaves kIdle and starts a motion; Update then advances it by dt, places the object
 * through MoveDrawnTo and picks the next state when the motion ends or, for the gun ball, when it
 * meets its barrier. An object in kDone does not start again on activation.
 */
#include "scene_objects/puzzles/BallGames.h"

#include <tinyxml.h>

#include <cstdlib>

#include "core/BufferBin.h"
#include "core/Saturate.h"
#include "core/ValueTypes.h"
#include "core/Xml.h"
#include "scene/GameSpace.h"
#include "scene_objects/visual/FrameAnimations.h"

namespace {
int32_t DrawnX(const TObject& o) { return TruncToInt32(o.GetX()); }
int32_t DrawnY(const TObject& o) { return TruncToInt32(o.GetY()); }
}  // namespace

void MoveDrawnTo(TObject& object, float x, float y, bool moveChildren) {
    // The stored and drawn positions may differ, so the stored one is shifted by the distance
    // still missing: stored 10, drawn 110 and a target of 150 give 10 + 40 = 50.
    object.SetPosition(object.mX + (x - object.GetX()), object.mY + (y - object.GetY()), moveChildren);
}

bool ObjectsOverlap(const TObject& a, const TObject& b) {
    const float ax = a.GetX(), ay = a.GetY(), bx = b.GetX(), by = b.GetY();
    // Shared edges do not count: beside an object at x 0 with width 10, one at x 10 is clear and
    // one at x 9 can overlap.
    return !(ax >= bx + b.mWidth || ay >= by + b.mHeight || bx >= ax + a.mWidth || by >= ay + a.mHeight);
}

// --- TGunBallObject ---------------------------------------------------------------------

void TGunBallObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mStartX = DrawnX(*this);
    mStartY = DrawnY(*this);
    mEndY = GetXmlInt(e, "endY", 0);
    mEndX = GetXmlInt(e, "endX", 0);
    mDeliveredY = GetXmlInt(e, "deliveredY", 0);
    mDeliveredX = GetXmlInt(e, "deliveredX", 0);
    mOffBoardX = GetXmlInt(e, "offBoardX", 0);
    mBarrierName = GetXmlString(e, "barrier");
    mBarrier = nullptr;
    mState = kIdle;
}

TObject* TGunBallObject::ResolveBarrier() {
    // A failed lookup is not remembered, so a ball in motion asks again on each update until the
    // barrier is found.
    if (!mBarrier && !mBarrierName.empty()) {
        if (TGameSpace* root = GetRootSpace()) mBarrier = root->FindObjectByName(mBarrierName);
    }
    return mBarrier;
}

void TGunBallObject::OnShow() {
    TObject::OnShow();
    mBarrier = nullptr;
    ResolveBarrier();
}

void TGunBallObject::Activate(int32_t step, int32_t x, int32_t y) {
    TObject::Activate(step, x, y);
    // Activations during a flight are ignored; a ball that came home without landing is idle and
    // can fly again.
    if (mState != kIdle) return;
    mState = kOut;
    mFlight.Start(mStartX, mStartY, mEndX, mEndY, kFlightSeconds);
}

bool TGunBallObject::Update(float dt) {
    TObject::Update(dt);
    // Every step measures the ball against its barrier: without one the ball waits.
    if (mState != kIdle && mState != kDone && ResolveBarrier()) Step(dt);
    return false;
}

void TGunBallObject::FlyHome() {
    mState = kBack;
    // Takes the full flight time however near home the ball is, so a return after an early bounce
    // is slower.
    mFlight.Start(DrawnX(*this), DrawnY(*this), mStartX, mStartY, kFlightSeconds);
}

void TGunBallObject::Step(float dt) {
    TObject& barrier = *mBarrier;
    switch (mState) {
        case kOut:
            mFlight.Update(dt);
            MoveDrawnTo(*this, mFlight.mCurrentX, mFlight.mCurrentY, true);
            // The end is tested before the bounce, so a bounce in the same step replaces the
            // pause. With a barrier at y 100 and 20 high the underside is 120: overlap and kTouch
            // together accept a ball top from 113 to 119.
            if (mFlight.IsDone()) {
                mState = kPause;
                mPause.Start(kPauseSeconds);
            }
            // Bounce off the barrier's underside.
            if (ObjectsOverlap(*this, barrier) &&
                std::abs(DrawnY(*this) - (DrawnY(barrier) + barrier.GetHeight())) <= kTouch)
                FlyHome();
            break;
        case kPause:
            if (mPause.Update(dt)) FlyHome();
            break;
        case kBack:
            mFlight.Update(dt);
            MoveDrawnTo(*this, mFlight.mCurrentX, mFlight.mCurrentY, true);
            // With the barrier's top at 100 and a ball 30 high, a ball bottom from 101 to 107
            // lands. The ball is then set to y 70 before the ride offsets are taken, so mRideY
            // becomes -30.
            if (ObjectsOverlap(*this, barrier) &&
                std::abs(DrawnY(*this) + GetHeight() - DrawnY(barrier)) <= kTouch) {
                // Landed on the barrier's top: ride along with it.
                MoveDrawnTo(*this, static_cast<float>(DrawnX(*this)), static_cast<float>(DrawnY(barrier) - GetHeight()),
                            true);
                mRideX = DrawnX(*this) - DrawnX(barrier);
                mRideY = DrawnY(*this) - DrawnY(barrier);
                mState = kRiding;
            } else if (mFlight.IsDone()) {
                mState = kIdle;
            }
            break;
        case kRiding:
            // Needs equality in whole pixels at the moment of a step. The Lock below holds the
            // barrier until the delivery flight ends, where Unlock must match it.
            if (DrawnX(barrier) == mOffBoardX) {
                mState = kDelivery;
                mFlight.Start(DrawnX(*this), DrawnY(*this), mDeliveredX, mDeliveredY, kDeliverySeconds);
                barrier.Lock();
            } else {
                MoveDrawnTo(*this, static_cast<float>(DrawnX(barrier) + mRideX),
                            static_cast<float>(DrawnY(barrier) + mRideY), true);
            }
            break;
        case kDelivery:
            mFlight.Update(dt);
            MoveDrawnTo(*this, mFlight.mCurrentX, mFlight.mCurrentY, true);
            if (mFlight.IsDone()) {
                mState = kDone;
                barrier.Unlock();
                // Hidden before the steps run, so that a step can show the ball again.
                SetVisible(false);
                RunEventStepLists(0);
            }
            break;
        default:
            break;
    }
}

// --- TShutterObject ---------------------------------------------------------------------

void TShutterObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mShutterOffset = GetXmlInt(e, "shutter_offset", 0);
    mBallOffset = GetXmlInt(e, "ball_offset", 0);
}

void TShutterObject::OnShow() {
    TObject::OnShow();
    mBall = dynamic_cast<TCadrObject*>(FindChildById("sh_ball"));
}

void TShutterObject::Activate(int32_t step, int32_t x, int32_t y) {
    TObject::Activate(step, x, y);
    // Opens once: an active shutter is activated again when its room is first shown after
    // a state load, and must not slide on from where it stopped.
    if (mState != kIdle) return;
    mState = kOpening;
    // A positive offset slides to the left: drawn x 300 and an offset of 80 end at 220, with y
    // kept.
    const int32_t sx = DrawnX(*this), sy = DrawnY(*this);
    // Places and offsets come from the room file: the end is kept in the integer range.
    mMove.Start(sx, sy, SaturateInt32(int64_t{sx} - mShutterOffset), sy, kOpenSeconds);
}

bool TShutterObject::Update(float dt) {
    TObject::Update(dt);
    if (mState == kOpening) {
        mMove.Update(dt);
        // The shutter slides alone: the ball stays where it is.
        MoveDrawnTo(*this, mMove.mCurrentX, mMove.mCurrentY, false);
        if (mMove.IsDone()) {
            RunEventStepLists(1);
            mState = kDropping;
            // Without a ball the drop motion still runs, from (0, 0), so step 0 follows step 1
            // after kDropSeconds all the same.
            int32_t bx = 0, by = 0;
            if (mBall) {
                mBall->ActivateNoArgs();
                bx = DrawnX(*mBall);
                by = DrawnY(*mBall);
            }
            mMove.Start(bx, by, bx, SaturateInt32(int64_t{by} + mBallOffset), kDropSeconds);
        }
    } else if (mState == kDropping) {
        mMove.Update(dt);
        if (mBall) MoveDrawnTo(*mBall, mMove.mCurrentX, mMove.mCurrentY, true);
        if (mMove.IsDone()) {
            if (mBall) mBall->DeactivateNoArgs();
            mState = kDone;
            RunEventStepLists(0);
        }
    }
    return false;
}

void TShutterObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.PutByte(static_cast<uint8_t>(mState));
    mMove.Save(buffer);
}

void TShutterObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    const uint8_t state = buffer.GetByte();
    // A byte above kDone, such as 4, falls back to kIdle, from which the shutter can be activated
    // again.
    mState = state <= kDone ? static_cast<int32_t>(state) : static_cast<int32_t>(kIdle);
    // Read whatever the state is, because SaveState writes the motion every time; a slide or drop
    // goes on from where it was saved.
    mMove.Load(buffer);
}
