// The trajectory effector moves its target along one spline path - a path of a path-set
// file or a closed loop built from a rectangle - turning it along the tangent when asked,
// and hides it at the end of a one-shot run. TTrajectoryMover is the path motion it embeds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/particles/MoveObj.h"
#include "graphics/particles/SplinePath.h"
#include "scene/Effector.h"

class TTrajectoryMover {
public:
    TTrajectoryMover() = default;
    TTrajectoryMover(const TTrajectoryMover&) = delete;
    TTrajectoryMover& operator=(const TTrajectoryMover&) = delete;

    // "trajfile", "calc_angle", "trajindex", the loop or file, "normalize", "time".
    void Load(const TiXmlElement* element);
    void Update(float dt);
    // Starts a motion on the indexed path unless one runs; an index that names no path
    // of the set starts nothing.
    void Start();
    bool IsRunning() const { return mRunning; }
    float GetX() const;
    float GetY() const;
    float GetAngle() const;
    void Stop();
    // Stops and empties the path set.
    void Clear();
    void Restart() { Start(); }
    // The same file name, paths, index, calc_angle and durations; started from the
    // beginning of its path when the other runs.
    void CopyFrom(const TTrajectoryMover& other);

    SplinePathSet mPaths;
    std::unique_ptr<MoveObj_t> mMotion;
    int32_t mPathIndex = 0;
    std::string mFileName;
    std::vector<float> mDurations;  // seconds, one per path
    bool mRunning = false;
    bool mCalcAngle = true;
};

class TTrajectoryEffector : public TEffector {
public:
    TTrajectoryEffector() = default;

    void Update(float dt) override;
    void Load(const TiXmlElement* element) override;
    // Starts the path motion (its channels are never played) and shows the target when
    // it hides at the end.
    void Start() override;
    void Stop() override { mMover.Stop(); }
    void Clear() override {}
    TEffector* Clone() const override;

    TTrajectoryMover mMover;
    bool mHide = true;
};
