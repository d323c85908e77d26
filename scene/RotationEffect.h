// Small motion components that scene-object classes embed: a rotation that turns an image
// to a target angle and reports when it is there, the list that runs such rotations, and
// a point travelling along an ellipse inscribed in a rectangle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Uncopyable.h"
#include "core/ValueAnimators.h"

class StaticImage;
class TBaseBuffer;

// A named, updatable object with a finished flag; owned by the list that holds it.
class TSimpleObject : private TUncopyable {
public:
    TSimpleObject() = default;
    virtual ~TSimpleObject() = default;
    virtual void Update(float dt) {}

    std::string mName;
    bool mFinished = false;
};

class TRotationEffectListener {
public:
    virtual ~TRotationEffectListener() = default;
    virtual void OnRotationDone(const std::string& name) {}
};

class TRotationEffect : public TSimpleObject {
public:
    // Turns the image from its current angle to the target angle (radians) over |time|.
    TRotationEffect(float targetAngle, float time, StaticImage* image, const std::string& name,
                    TRotationEffectListener* listener);
    void Update(float dt) override;

    StaticImage* mImage = nullptr;  // not owned
    IncValue mAngle;
    TRotationEffectListener* mListener = nullptr;  // not owned
};

class RotationEffectList {
public:
    RotationEffectList() = default;
    ~RotationEffectList() { Clear(); }
    RotationEffectList(const RotationEffectList&) = delete;
    RotationEffectList& operator=(const RotationEffectList&) = delete;

    void Add(TRotationEffect* effect) { mEffects.push_back(effect); }
    TRotationEffect* Find(const std::string& name) const;
    // Updates every effect of a copy of the list, then deletes the finished ones.
    void Update(float dt);
    void Clear();
    size_t Size() const { return mEffects.size(); }

private:
    std::vector<TRotationEffect*> mEffects;
};

// A point on the ellipse inscribed in a rectangle, moving from a start angle towards an
// end angle (degrees) over a time, for one or more passes.
class ArcMotion {
public:
    void Start(int32_t x, int32_t y, int32_t width, int32_t height, float startAngle, float endAngle, float time,
               bool clockwise, bool play, int32_t loops);
    // True when the motion has ended or a pass has just ended.
    bool Update(float dt);
    // Distance from the centre to the ellipse in the direction of the angle (degrees).
    float RadiusAt(float angle) const;
    // Current angle and elapsed as thousandths, then running and done.
    void Save(TBaseBuffer& buffer) const;
    void Load(TBaseBuffer& buffer);

    int32_t mX = 0, mY = 0, mWidth = 0, mHeight = 0;
    float mStartAngle = 0.0f, mEndAngle = 0.0f, mAngle = 0.0f;
    float mElapsed = 0.0f, mTime = 0.0f;
    bool mRunning = false, mDone = false, mClockwise = false;
    int32_t mPosX = 0, mPosY = 0;
    int32_t mCentreX = 0, mCentreY = 0;
    int32_t mLoops = -1;
    int32_t mPass = 0;
};
