// Objects that travel: the path mover steps along its points one segment per activation or
// click (looping or stopping at the last), the target shakes around its place and knows
// whether it is still near it, the finder mover is a path mover with a "%d/%d" counter
// label, and the arc mover runs along an elliptic arc. All save their position.
#pragma once

#include <string>
#include <vector>

#include "core/ValueAnimators.h"
#include "core/ValueTypes.h"
#include "scene/Object.h"
#include "scene/RotationEffect.h"

class TTextObject;

class TMoverObject : public TObject {
public:
    // More points than this is not a path any room describes.
    static constexpr int32_t kMaxPoints = 65536;

    ~TMoverObject() override = default;

    bool Update(float dt) override;
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void Activate(int32_t step, int32_t x, int32_t y) override;
    void OnClicked(int32_t step, int32_t x, int32_t y) override;
    // Moves the points along with the object.
    void MoveBy(int32_t dx, int32_t dy) override;
    bool IsMovable() const override { return true; }

    // Slides to the next point, or jumps there when the segment has no time. A mover
    // without points does nothing.
    void StartStep();
    void TakeNextIndex();

    int32_t mLooped = 1;
    std::vector<IntPoint> mPoints;
    IncPoint mSlide;
    int32_t mMoving = 0;
    int32_t mFrom = 0;
    int32_t mTo = 0;
    int32_t mPointCount = 0;
    uint8_t mStepOnClick = 1;  // "onclick"
    uint8_t mContinueSteps = 0;
    std::vector<float> mTimes;  // seconds of the segment that starts at each point

protected:
    void JumpTo(int32_t index);
};

// Shakes around its place along eight points at "maxradius" and is in place while within
// "targetradius" of where it was loaded.
class TTargetObject : public TMoverObject {
public:
    int32_t GetType() const override { return 85; }
    void Load(const TiXmlElement* element, const std::string& folder) override;
    bool IsInPlace() const override;

    int32_t mTargetRadius = 25;
    int32_t mShakeRadius = 45;
};

// A path mover moved only by activation, with a label child showing "current/count".
class TFinderMoverObject : public TMoverObject {
public:
    bool Update(float dt) override;
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // Saves the common record and the current count only.
    void SaveState(TBaseBuffer& buffer) override;
    void OnFirstShow() override;

    void ShowCount();

    TTextObject* mLabel = nullptr;  // a child, not owned
    int32_t mLabelX = 0;
    int32_t mLabelY = 0;
    int32_t mCount = 0;
    int32_t mCurrentCount = 0;

private:
    void PlaceLabel();
};

class TArcMoverObject : public TObject {
public:
    bool Update(float dt) override;
    int32_t GetType() const override { return 13; }
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Replaces the base: the arc plays from the angle where it stands, with its sound.
    void Activate(int32_t step, int32_t x, int32_t y) override;
    void Deactivate(int32_t step, int32_t x, int32_t y) override;
    bool IsMovable() const override { return true; }

    ArcMotion mArc;
    std::string mPlaySound;
};
