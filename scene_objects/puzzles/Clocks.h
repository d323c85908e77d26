// Clock hands and clocks. A hand is an object whose picture the player turns about its
// pivot (the object's drawn position): a press picks it up, the pointer turns it in whole
// degrees, and the next press lets it go; let go within 15 degrees of its right angle it
// snaps there, counts as set and runs its completion step. The limited hand turns only
// while dragged and stays between its bounds. The moving hand turns by itself one
// division at a time with a tick. A clock holds hands as children and completes once
// every hand is set.
#pragma once

#include <string>

#include "core/ValueAnimators.h"
#include "core/sound/SoundInfo.h"
#include "scene/Object.h"

class TClockArrowObject : public TObject {
public:
    ~TClockArrowObject() override = default;

    int32_t GetType() const override { return 20; }
    // Replaces the common press handling: picks the hand up, or lets a held hand go.
    bool OnMouseDown(const SceneMouseEvent& event) override;
    // A held hand follows the pointer.
    bool OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) override;
    bool OnMouseUp(const SceneMouseEvent& event) override { return false; }
    void LoadState(TBaseBuffer& buffer) override;
    // "rightangle" in degrees, or the direction from the pivot to ("rx", "ry"), always
    // brought into 0..360 degrees like the angles the pointer gives.
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // A held hand answers every hit test.
    bool HitTest(int32_t x, int32_t y, bool respectLock) override;
    // A hand turning about a pivot inside its picture is tested against the picture as
    // drawn, at every angle (0 included).
    bool PointInside(int32_t x, int32_t y) override;
    bool IsMovable() const override { return true; }

    virtual void Snap();
    virtual void StartGrab(int32_t x, int32_t y);
    virtual void FollowPointer(int32_t x, int32_t y);

    // The hand's angle for the pointer at (x, y): the angle at the grab turned by the
    // pointer's turn about the pivot since the grab, in whole degrees 0..359, as radians.
    float PointerAngle(int32_t x, int32_t y) const;
    // The same in whole degrees.
    int32_t PointerDegrees(int32_t x, int32_t y) const;
    // Whether the hand stands within 15 degrees of its right angle (no wrap at 360).
    bool IsNearRightAngle() const;
    bool IsGrabbed() const { return mGrabbed != 0; }
    void Release() { mGrabbed = 0; }

    float mRightAngle = 0.0f;  // radians
    uint8_t mGrabbed = 0;
    float mGrabAngle = 0.0f;
    int32_t mGrabX = 0;
    int32_t mGrabY = 0;
    std::string mSlideSound;

protected:
    void PlaySlideSound() const;
};

// A hand that turns only while dragged; its angle is read by whoever looks at it.
class TDragClockArrowObject : public TClockArrowObject {
public:
    ~TDragClockArrowObject() override = default;
};

class TLimitedArrowObject : public TDragClockArrowObject {
public:
    ~TLimitedArrowObject() override = default;

    int32_t GetType() const override { return 29; }
    bool OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) override;
    // Letting go drops the hand.
    bool OnMouseUp(const SceneMouseEvent& event) override;
    bool OnMouseDrag(const SceneMouseEvent& event) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // Angles outside the bounds put the hand on the nearer bound.
    void FollowPointer(int32_t x, int32_t y) override;

    int32_t mLowerBound = 0;  // whole degrees
    int32_t mUpperBound = 359;
};

class TMovingClockArrowObject : public TObject {
public:
    enum Phase : int32_t { kStopped = 0, kTurning = 1, kPausing = 2 };

    ~TMovingClockArrowObject() override = default;

    // Only the hand's own motion: nothing at all while it is locked.
    bool Update(float dt) override;
    void Init() override;
    void Restart() override { StartTick(); }
    int32_t GetType() const override { return 30; }
    // Loading the picture sets the hand at its count and starts the first tick.
    void LoadTextures() override;
    void LoadState(TBaseBuffer& buffer) override;
    // A "div_num" below 1 is taken as 1 (one division of 360 degrees), with a log line.
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    bool IsMovable() const override { return true; }

    void StartTick();
    void StartPause();
    void SetHandAngle(float radians);

    int32_t mCount = 0;
    int32_t mStartCount = 0;
    int32_t mDivisions = 60;
    float mStepAngle = 0.0f;  // radians, whole degrees
    float mTackTime = 0.0f;
    float mTickTime = 0.0f;
    float mTimePerDivision = 1.0f;
    TTimer mPause;
    IncValue mTurn;
    int32_t mPhase = kStopped;
    std::string mTickSound;
};

class TClockObject : public TObject {
public:
    ~TClockObject() override = default;

    int32_t GetType() const override { return 21; }
    // Replaces the common press handling: hands the press to its hands (or a tool to the
    // first hand that takes it) and completes once every hand is set.
    bool OnMouseDown(const SceneMouseEvent& event) override;
    bool OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) override;
    bool OnMouseUp(const SceneMouseEvent& event) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    bool HitTest(int32_t x, int32_t y, bool respectLock) override;
    bool AcceptsTools() const override;
    // With "keeporder", a hand that takes tools and has not had one yet must come first.
    bool AcceptsTool(TTool* tool) override;

    // Hands the object's "etasksr" lists to the listener to remove.
    virtual void RemoveEventTasks();

    bool AllHandsSet() const;

    uint8_t mClickMode = 1;  // "onclick"
    uint8_t mKeepOrder = 0;

private:
    void Complete(const SceneMouseEvent& event);
    void RefuseTool();
};
