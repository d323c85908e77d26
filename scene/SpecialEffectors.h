// Effectors that change one aspect of the base: channel ends told to the target's parent,
// a frame strip set up at binding, and the zoom that shows and hides pockets.
#pragma once

#include "core/ValueAnimators.h"
#include "scene/Effector.h"

class TCadrImage;

// Channel ends go to the parent object of the target instead of the target itself.
class TParentSignalEffector : public TEffector {
public:
    void OnChannelFinished(int32_t channel) override;
    TEffector* Clone() const override;
};

// What a frame-animation scene object offers a frame effector: its frame strip.
class TFrameStripOwner {
public:
    virtual ~TFrameStripOwner() = default;
    virtual TCadrImage* GetFrameStrip() = 0;
};

// Sets up the frame strip of a frame-animation object when bound to one.
class TCadrEffector : public TEffector {
public:
    void Load(const TiXmlElement* element) override;
    void SetTarget(DrawObject* target) override;
    TEffector* Clone() const override;

    int32_t mFrameWidth = -1;
    int32_t mFrameHeight = -1;
    int32_t mFrameCount = -1;
    int32_t mStripWidth = 0;
    int32_t mStripHeight = 0;
    float mFrameDelay = 0.0f;  // seconds per frame
};

class TShowPocketEffector;

class TShowPocketEffectorListener {
public:
    virtual ~TShowPocketEffectorListener() = default;
    virtual void OnShowPocketEffectorListenerDone(TShowPocketEffector* effector) {}
};

// Scales a drawable between two scales while holding a moving anchor point in place.
class TShowPocketEffector : public TEffector {
public:
    TShowPocketEffector();

    void Update(float dt) override;
    void Load(const TiXmlElement* element) override { TEffector::Load(element); }
    void Start() override;
    // Jumps to the end position and scales; done.
    void Stop() override;
    void Clear() override {}
    TEffector* Clone() const override;

    int32_t mMode = 0;  // 0 appears, 1 disappears
    IncPoint mAnchor;
    IncValue mScaleXValue;
    IncValue mScaleYValue;
    float mStartX = 0.0f, mStartY = 0.0f;
    float mEndX = 0.0f, mEndY = 0.0f;
    float mStartScaleX = 0.2f, mStartScaleY = 0.2f;
    float mEndScaleX = 1.0f, mEndScaleY = 1.0f;
    float mDuration = 0.3f;
    bool mDone = false;
    TShowPocketEffectorListener* mListener = nullptr;  // not owned
};
