/*
 * Turns clock hands by pointer or by time and decides when a clock is set. Angles are stored in
 * radians, but pointer positions are turned into whole degrees first. A press on the clock is
 * passed to its hands; a hand that takes it records the grab, follows the pointer relative to it,
 * and on the next press lets go and snaps if it is near its right angle. The clock then checks its
 * children of type 20 and completes once all are in place. The moving hand ignores the pointer and
 * alternates between turning and pausing in Update.
 */
#include "scene_objects/puzzles/Clocks.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>

#include "core/BufferBin.h"
#include "core/Log.h"
#include "core/ValueTypes.h"
#include "core/Xml.h"
#include "core/sound/SoundManager.h"
#include "graphics/GameCursors.h"
#include "graphics/StaticImage.h"
#include "scene/Executer.h"
#include "scene/Tool.h"
#include "scene/ToolList.h"

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.2957763671875f;
constexpr float kSnapDegrees = 15.0f;
constexpr float kDegreeSlack = 1e-3f;

// Brings an angle into the range from 0 to one turn. fmod keeps the sign of its input, so a
// negative rest gets a turn added: -90 degrees becomes 270.
float WrapRadians(float radians) {
    const float turn = 360.0f * kDegToRad;
    float a = std::fmod(radians, turn);
    if (a < 0.0f) a += turn;
    return a;
}

}  // namespace

// --- TClockArrowObject ------------------------------------------------------------------

void TClockArrowObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    if (e && e->Attribute("rightangle")) {
        mRightAngle = GetXmlFloat(e, "rightangle", 0.0f) * kDegToRad;
    } else {
        // Without "rightangle" the target is the direction from the pivot to the point (rx, ry).
        // With the pivot at (100, 100) and the point at (100, 50), atan2(-50, 0) gives -90
        // degrees, which the wrap below makes 270.
        const float rx = GetXmlFloat(e, "rx", 0.0f), ry = GetXmlFloat(e, "ry", 0.0f);
        const float px = static_cast<float>(TruncToInt32(mX) + mPivotX);
        const float py = static_cast<float>(TruncToInt32(mY) + mPivotY);
        mRightAngle = std::atan2(ry - py, rx - px);
    }
    // atan2 answers -180..180 degrees while a turned hand stands at 0..359: a right angle
    // above the pivot would otherwise be out of reach.
    mRightAngle = WrapRadians(mRightAngle);
    mSlideSound = GetXmlString(e, "slide_sound");
}

// Gives the angle of the hand for a pointer at (x, y): the angle at the grab plus the turn the
// pointer has made about the centre since then. Grabbed at 90 degrees with the pointer at
// direction 0 and now at 30.5, the sum is 120.5 and the answer 120.
int32_t TClockArrowObject::PointerDegrees(int32_t x, int32_t y) const {
    const int32_t px = TruncToInt32(GetX()), py = TruncToInt32(GetY());
    const double g = std::atan2(static_cast<double>(mGrabY - py), static_cast<double>(mGrabX - px));
    const double h = std::atan2(static_cast<double>(y - py), static_cast<double>(x - px));
    const double l = (static_cast<double>(mGrabAngle) - (g - h)) * 57.295776;
    const int64_t whole = static_cast<int64_t>(std::fabs(l));
    // The fraction was dropped towards zero, and a negative angle is counted back from a full
    // turn: -30.5 gives 360 - 30 = 330.
    const int64_t degrees = l >= 0.0 ? whole % 360 : 360 - whole % 360;
    // A full turn backwards is 0, not 360.
    return static_cast<int32_t>(degrees % 360);
}

float TClockArrowObject::PointerAngle(int32_t x, int32_t y) const {
    return static_cast<float>(PointerDegrees(x, y)) * kDegToRad;
}

bool TClockArrowObject::IsNearRightAngle() const {
    // Angles are whole degrees in float radians: 15 degrees may come out a hair above 15.
    return std::fabs(mAngle - mRightAngle) * kRadToDeg <= kSnapDegrees + kDegreeSlack;
}

// Later pointer positions are measured from this point and angle, so the hand does not jump to the
// pointer when it is taken.
void TClockArrowObject::StartGrab(int32_t x, int32_t y) {
    mGrabAngle = mAngle;
    mGrabX = x;
    mGrabY = y;
}

void TClockArrowObject::FollowPointer(int32_t x, int32_t y) { mAngle = PointerAngle(x, y); }

void TClockArrowObject::Snap() {
    mAngle = mRightAngle;
    // Set before the step list runs, so its steps find the hand in place. The flag also keeps
    // OnMouseDown from grabbing the hand again.
    mInPlace = 1;
    RunEventStepLists(0);
}

void TClockArrowObject::PlaySlideSound() const {
    if (mSlideSound.empty()) return;
    TSoundManager* sounds = GetSoundManager();
    // This is called on every move of a held hand, so the sound starts again only when it is no
    // longer playing.
    if (!sounds->IsSoundPlaying(mSlideSound)) sounds->PlaySound(mSlideSound);
}

bool TClockArrowObject::HitTest(int32_t x, int32_t y, bool respectLock) {
    // A held hand claims every point, so the press that lets it go reaches it wherever the pointer
    // is.
    if (mGrabbed) return true;
    return TObject::HitTest(x, y, respectLock);
}

bool TClockArrowObject::PointInside(int32_t x, int32_t y) {
    if ((mPivotX == 0 && mPivotY == 0) || !mImage || mCheckOnlyBounds) return TObject::PointInside(x, y);
    if (!mVisible || mAlpha <= 0.0f) return false;
    // The image is brought in line with the object first, so the test meets the hand at its
    // present angle.
    SyncImage();
    return mImage->HitTest(x, y);
}

bool TClockArrowObject::OnMouseDown(const SceneMouseEvent& event) {
    TTool* tool = event.mTool;
    if (mGrabbed) {
        // The press that lets the hand go, wherever it is.
        if (tool) {
            // With a tool on the pointer only an accepted tool lets the hand go; with any other
            // the hand stays held. The press counts as taken either way.
            if (AcceptsTools() && AcceptsTool(tool)) {
                mGrabbed = 0;
                if (IsNearRightAngle()) {
                    Snap();
                    ToolAction(event);
                }
            }
            return true;
        }
        // Must be cleared before the HitTest below, which would otherwise answer true for any
        // point.
        mGrabbed = 0;
        if (IsNearRightAngle()) {
            Snap();
            ClickAction(event);
        }
        return HitTest(event.mX, event.mY, true);
    }
    mWrongClick = 0;
    const bool hit = (tool && mInPlace) ? true : HitTest(event.mX, event.mY, false);
    if (!hit) return false;
    // The executer and a running click delay can both stop the press. They are asked before
    // AdvanceStep, so a blocked press does not use up a step.
    if (mExecuter && !mExecuter->OnMouseDown(this, event)) return false;
    if (mDelayClickTimer > 0.0f) return false;
    bool advanced = false;
    if (tool) {
        if (!AcceptsTools()) return hit;
        if (!AcceptsTool(tool)) {
            mWrongClick = 1;
            return hit;
        }
        if (!mToolsToOpenPocket.empty()) {
            // While tools for a pocket are listed, the press is only reported to the listener; no
            // step advances and the hand is not grabbed.
            if (mListener) mListener->OnObjectClicked(this);
            return true;
        }
        advanced = AdvanceStep(mToolStep, mMaxClicksTool);
    } else {
        advanced = AdvanceStep(mClickStep, mMaxClicks);
    }
    if (advanced && !mInPlace) {
        mGrabbed = 1;
        StartGrab(event.mX, event.mY);
    }
    return hit;
}

bool TClockArrowObject::OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) {
    if (!mGrabbed) return TObject::OnMouseMove(event, hoveredAlready);
    PlaySlideSound();
    FollowPointer(event.mX, event.mY);
    // Marks the hover as taken, so that objects asked later can leave it alone.
    hoveredAlready = true;
    return true;
}

void TClockArrowObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteFixed(mAngle);
    buffer.WriteFixed(mRightAngle);
}

void TClockArrowObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    const float angle = buffer.ReadFixed();
    const float right = buffer.ReadFixed();
    // Both values are read in the order SaveState wrote them before either is used, so a short
    // buffer does not leave one new and one old.
    if (buffer.ReadFailed()) return;
    mAngle = angle;
    mRightAngle = right;
}

// --- TLimitedArrowObject ----------------------------------------------------------------

void TLimitedArrowObject::Load(const TiXmlElement* e, const std::string& folder) {
    TDragClockArrowObject::Load(e, folder);
    mLowerBound = GetXmlInt(e, "lbound", 0);
    mUpperBound = GetXmlInt(e, "ubound", 359);
}

bool TLimitedArrowObject::OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) {
    // The base handler is called directly, so a plain move gives hover handling but does not turn
    // this hand; OnMouseDrag does that.
    return TObject::OnMouseMove(event, hoveredAlready);
}

bool TLimitedArrowObject::OnMouseDrag(const SceneMouseEvent& event) {
    if (!mGrabbed) return false;
    PlaySlideSound();
    FollowPointer(event.mX, event.mY);
    return true;
}

bool TLimitedArrowObject::OnMouseUp(const SceneMouseEvent&) {
    // Letting go of the mouse button ends the hold here, and the hand keeps the angle it has.
    mGrabbed = 0;
    return false;
}

void TLimitedArrowObject::FollowPointer(int32_t x, int32_t y) {
    // The whole degree the pointer gives (turning it into radians and back could lose one).
    const int32_t t = PointerDegrees(x, y);
    // A lower bound above the upper one means the range runs through 0: 300 and 60 accept 330 and
    // 20 but refuse 180. Equal bounds accept nothing, and the hand is put on that bound.
    const int32_t lo = mLowerBound, hi = mUpperBound;
    bool accepted = false;
    if (lo < hi)
        accepted = lo <= t && t <= hi;
    else if (hi < lo)
        accepted = (lo <= t && t < 360) || (0 <= t && t <= hi);
    if (accepted) {
        mAngle = static_cast<float>(t) * kDegToRad;
        return;
    }
    // A refused pointer sends the hand to a bound chosen by the hand's present angle, not by the
    // pointer. With bounds 30 and 120 a hand at 50 is 20 from the first and 70 from the second, so
    // it goes to 30. The differences are taken in 64 bits so that extreme bounds cannot overflow.
    const int32_t h = TruncToInt32(mAngle * kRadToDeg);
    mAngle = static_cast<float>(static_cast<int64_t>(h) - lo < static_cast<int64_t>(hi) - h ? lo : hi) * kDegToRad;
}

// --- TMovingClockArrowObject ------------------------------------------------------------

void TMovingClockArrowObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mStartCount = mCount = GetXmlInt(e, "start_count", 0);
    mDivisions = GetXmlInt(e, "div_num", 60);
    // The value is a divisor below and the modulus in StartTick, so it must be at least 1.
    if (mDivisions < 1) {
        GetLog()->Write("moving_clock_arrow %s: div_num %d is not usable, 1 is taken", GetName().c_str(), mDivisions);
        mDivisions = 1;
    }
    mTimePerDivision = GetXmlFloat(e, "time_per_div", 1.0f);
    mTickTime = GetXmlFloat(e, "time_tick", 0.0f);
    mTackTime = GetXmlFloat(e, "time_tack", 0.0f);
    mTickSound = GetXmlString(e, "tick_sound");
    // The division is in integers, so a step is a whole number of degrees: 60 divisions give 6,
    // and 7 give 51.
    mStepAngle = static_cast<float>(360 / mDivisions) * kDegToRad;
    // Tick is the time spent turning, tack the pause, and together they fill one division. With
    // neither given, a division of 3 splits into 1 and 2. When a tick is given, the tack is worked
    // out from it, even if one was read.
    if (mTickTime == 0.0f && mTackTime == 0.0f) {
        mTickTime = mTimePerDivision / 3.0f;
        mTackTime = mTimePerDivision - mTickTime;
    } else if (mTickTime == 0.0f) {
        mTickTime = mTimePerDivision - mTackTime;
    } else {
        mTackTime = mTimePerDivision - mTickTime;
    }
    mTurn.mFinishWhenEqual = 1;
    mPhase = kStopped;
}

void TMovingClockArrowObject::SetHandAngle(float radians) {
    // The object's angle too, so that the image keeps it through every sync.
    mAngle = radians;
    if (mImage) mImage->SetAngle(radians);
}

void TMovingClockArrowObject::Init() {
    // Update does nothing in this phase, so the hand rests at its start until StartTick is called.
    mPhase = kStopped;
    mCount = mStartCount;
    SetHandAngle(static_cast<float>(mStartCount) * mStepAngle);
}

void TMovingClockArrowObject::StartTick() {
    PlaySoundThroughSpace(mTickSound);
    // The end angle is not wrapped, so the last division still turns forwards: with 60 divisions
    // it runs from 354 to 360, and the next tick starts at 0. The tick time is negative when the
    // tack is longer than the division, hence the absolute value.
    mTurn.Start(static_cast<float>(mCount) * mStepAngle, static_cast<float>(mCount + 1) * mStepAngle,
                std::fabs(mTickTime));
    mPhase = kTurning;
    mCount = (mCount + 1) % mDivisions;
}

void TMovingClockArrowObject::StartPause() {
    if (mTackTime > 0.0f) mPause.Start(mTackTime);
    mPhase = kPausing;
}

bool TMovingClockArrowObject::Update(float dt) {
    // A locked hand keeps its phase and timers untouched, so it goes on from the same point once
    // unlocked.
    if (mLocked) return false;
    if (mPhase == kTurning) {
        mTurn.Update(dt);
        SetHandAngle(mTurn.GetValue());
        if (mTurn.IsFinished()) StartPause();
    } else if (mPhase == kPausing) {
        if (mPause.Update(dt)) StartTick();
    }
    return false;
}

void TMovingClockArrowObject::LoadTextures() {
    TObject::LoadTextures();
    // Placed after the base has loaded the image, so the hand is shown at its count before the
    // first tick starts from there.
    SetHandAngle(static_cast<float>(mCount) * mStepAngle);
    StartTick();
}

void TMovingClockArrowObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.PutByte(static_cast<uint8_t>(mPhase));
    buffer.WriteInt(mCount);
    mTurn.Save(buffer);
    buffer.WriteFixed(mPause.mInterval);
    buffer.WriteBool(mPause.mActive);
}

void TMovingClockArrowObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    const int32_t phase = buffer.GetByte();
    const int32_t count = buffer.ReadInt();
    // Everything is read into locals first, so a failed read leaves the running phase, count and
    // timers as they were.
    IncValue turn;
    turn.Load(buffer);
    TTimer pause;
    pause.Load(buffer);
    if (buffer.ReadFailed()) return;
    mPhase = phase <= kPausing ? phase : kStopped;
    // A count saved with more divisions than the hand has now would be out of range, so it falls
    // back to 0.
    mCount = count >= 0 && count < mDivisions ? count : 0;
    mTurn = turn;
    mPause.mInterval = pause.mInterval;
    mPause.mActive = pause.mActive;
    // The elapsed part is not saved, so a restored pause starts from its beginning.
    mPause.mElapsed = 0.0f;
    if (mPhase == kTurning) SetHandAngle(mTurn.GetValue());
}

// --- TClockObject -----------------------------------------------------------------------

void TClockObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mKeepOrder = GetXmlBool(e, "keeporder", false) ? 1 : 0;
    mClickMode = GetXmlBool(e, "onclick", true) ? 1 : 0;
}

bool TClockObject::HitTest(int32_t x, int32_t y, bool respectLock) {
    if (TObject::HitTest(x, y, respectLock)) return true;
    // The hands are included because they can reach beyond the clock's own area, and because a
    // held hand has to receive its next press from anywhere.
    for (TObject* child : mChildren) {
        if (child->HitTest(x, y, respectLock)) return true;
    }
    return false;
}

bool TClockObject::AcceptsTools() const {
    for (const TObject* child : mChildren) {
        if (child->AcceptsTools()) return true;
    }
    return false;
}

bool TClockObject::AcceptsTool(TTool* tool) {
    for (TObject* child : mChildren) {
        if (child->AcceptsTool(tool)) return true;
        // When order is kept, the first hand that takes tools and has not been used ends the
        // search. With hands A and B both unused, the tool for B is refused until A has had its
        // own.
        if (mKeepOrder && child->AcceptsTools() && !child->mUsedWithTool) return false;
    }
    return false;
}

bool TClockObject::AllHandsSet() const {
    for (const TObject* child : mChildren) {
        if (child->GetType() == 20 && !child->IsInPlace()) return false;
    }
    return true;
}

void TClockObject::RemoveEventTasks() {
    if (!mListener) return;
    for (const std::vector<std::string>& step : mETasksR) mListener->RemoveTasks(step, this);
}

void TClockObject::RefuseTool() {
    mWrongClick = 1;
    // The message belongs to the step that would come next: with mToolStep at -1 it is message 0.
    // Without a message for that step nothing is sent.
    const int32_t next = mToolStep + 1;
    if (mListener && next >= 0 && static_cast<size_t>(next) < mStepMessages.size())
        mListener->OnStepMessage(mStepMessages[static_cast<size_t>(next)], this);
}

void TClockObject::Complete(const SceneMouseEvent& event) {
    // Set before the step list and the click action, so a press that arrives meanwhile is turned
    // away by OnMouseDown.
    mInPlace = 1;
    RunEventStepLists(0);
    ClickAction(event);
    // When the click step has a tool record, finishing the clock hands that tool out, and the
    // clock is locked and possibly hidden. Otherwise only the click is reported.
    if (mClickStep >= 0 && static_cast<size_t>(mClickStep) < mTools.size()) {
        const ToolUseRecord& record = mTools[static_cast<size_t>(mClickStep)];
        gUsedToolList.push_back(record);
        if (record.mOwner && mListener) mListener->OnToolsGiven(std::vector<ToolUseRecord>{record}, this, 0.1f);
        if (mListener) mListener->OnObjectClicked(this);
        Lock();
        if (mHideOnClick) SetVisible(false);
    } else if (mListener) {
        mListener->OnObjectClicked(this);
    }
}

bool TClockObject::OnMouseDown(const SceneMouseEvent& event) {
    TTool* tool = event.mTool;
    // A locked clock does not take a tool press; a press without a tool gets the plain hit test
    // answer. No hand moves in either case.
    if (mLocked) return tool ? false : HitTest(event.mX, event.mY, true);
    if (!HitTest(event.mX, event.mY, false) || mInPlace) return false;
    if (TGameCursors* cursors = GetGameCursors()) {
        TGameCursor* active = cursors->Find("active");
        if (active && cursors->GetCurrent() != active) cursors->Select("active");
    }
    if (tool) {
        if (!AcceptsTools()) return true;
        TObject* taker = nullptr;
        if (AcceptsTool(tool)) {
            for (TObject* child : mChildren) {
                if (child->AcceptsTool(tool)) {
                    taker = child;
                    break;
                }
            }
        }
        // A tool no hand takes is refused like any other.
        if (!taker) {
            RefuseTool();
            return true;
        }
        if (taker->OnMouseDown(event) && taker->GetType() == 20 && taker->IsInPlace()) {
            bool allUsed = true;
            // Every child counts here, whatever its type, so the clock is finished by tools only
            // when each child has been used with one.
            for (const TObject* child : mChildren) allUsed = allUsed && child->mUsedWithTool;
            if (allUsed) {
                mInPlace = 1;
                RunEventStepLists(0);
                ToolAction(event);
            }
        }
        return true;
    }
    if (!mClickMode || mInPlace) return false;
    if (!AdvanceStep(mClickStep, mMaxClicks)) return true;
    // Found out before the loop, because the press itself changes which hands are held.
    bool heldBefore = false;
    for (const TObject* child : mChildren) {
        if (const auto* hand = dynamic_cast<const TClockArrowObject*>(child)) heldBefore = heldBefore || hand->IsGrabbed();
    }
    TClockArrowObject* holder = nullptr;
    // Step lists run by a press may change the child list, so it is walked by index with the size
    // read again each round.
    for (size_t i = 0; i < mChildren.size(); ++i) {
        TObject* child = mChildren[i];
        child->OnMouseDown(event);
        if (auto* hand = dynamic_cast<TClockArrowObject*>(child)) {
            // At most one hand is held: a press with a hand held only lets it go.
            if (heldBefore || holder)
                hand->Release();
            else if (hand->IsGrabbed())
                holder = hand;
        }
        if (child->GetType() == 20 && child->IsInPlace() && AllHandsSet()) {
            Complete(event);
            // Leaving here keeps the remaining children from receiving a press that has already
            // finished the clock.
            return true;
        }
    }
    return true;
}

bool TClockObject::OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) {
    bool any = false;
    bool answer = false;
    bool anyHeld = false;
    for (TObject* child : mChildren) {
        auto* hand = dynamic_cast<TClockArrowObject*>(child);
        if (!hand || !hand->IsGrabbed()) continue;
        anyHeld = true;
        answer = child->OnMouseMove(event, hoveredAlready);
        any = any || answer;
    }
    // Held hands come first; the other children are offered the move only when no hand is held or
    // the last held one did not answer.
    if (!anyHeld || !answer) {
        for (TObject* child : mChildren) {
            auto* hand = dynamic_cast<TClockArrowObject*>(child);
            if (hand && hand->IsGrabbed()) continue;
            if (child->OnMouseMove(event, hoveredAlready)) {
                any = true;
                break;
            }
        }
    }
    return any;
}

bool TClockObject::OnMouseUp(const SceneMouseEvent& event) {
    bool any = false;
    // The call stands before the test of any, so every child hears of the release even after one
    // has answered.
    for (TObject* child : mChildren) any = child->OnMouseUp(event) || any;
    return any;
}
