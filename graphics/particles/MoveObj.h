// A drawable that travels along a SplinePath at a constant speed and reports where it is:
// the base position, an angle along the curve (unless the angle is fixed) and a scale
// between the points' scales. It draws nothing; its owner places an image with its outputs.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/DrawObject.h"
#include "graphics/particles/NaturalCubicSpline.h"

class SplinePath;

class MoveObj_t : public DrawObject {
public:
    // speed in path pixels per second. The path is not owned and must outlive the mover.
    // block: four values kept for the creator, never read by the mover (may be null).
    MoveObj_t(float speed, SplinePath* path, const int32_t* block = nullptr);

    bool Update(float dt) override;
    // Back to the first point, not arrived.
    void Restart() override;
    virtual bool IsArrived() const { return mArrived != 0; }
    virtual bool IsMoving() const { return mArrived == 0; }
    // A hook for subclasses; the mover does not call it.
    virtual void OnArrived() {}
    virtual void Move(float dt);

    // Takes the path's points and coefficients and puts the mover on its first point; the
    // clock and the arrived flag stay.
    void SetPath(SplinePath* path);

    // While set, the angle is left alone; clear it to turn the mover along the curve.
    uint8_t mFixedAngle = 1;
    float mElapsed = 0.0f;
    float mSpeed = 0.0f;
    int32_t mBlock[4] = {0, 0, 0, 0};

private:
    void PlaceOnFirstPoint();

    SplinePath* mPath = nullptr;
    int32_t mPointCount = 0;
    std::vector<CubicSegment> mXCoefficients;
    std::vector<CubicSegment> mYCoefficients;
    uint8_t mArrived = 0;
};
