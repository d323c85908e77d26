// Repeaters restart an effector again and again at intervals of random length: the first
// start after a start delay, every later one a repeat interval after the previous start.
// An effector holds its repeater through a SharedPtr; a clone of the effector gets a copy
// of its own (CloneFor), in the same state, that restarts the clone.
#pragma once

#include "core/sound/SoundInfo.h"

class TBaseBuffer;
class TEffector;
class TiXmlElement;

class TRepeater {
public:
    virtual ~TRepeater() = default;
    // Called by the effector's update after its channels (only while it plays and has a target).
    virtual void Update(float dt) = 0;
    virtual void SaveState(TBaseBuffer& buffer) const = 0;
    virtual void LoadState(TBaseBuffer& buffer) = 0;
    // A repeater in the same state that restarts the given effector.
    virtual TRepeater* CloneFor(TEffector* effector) const = 0;
};

// Intervals drawn between time - spread and time + spread.
class TVariousTimeRepeater : public TRepeater {
public:
    // Reads the times and arms the first interval from "stime" and "soffset".
    TVariousTimeRepeater(const TiXmlElement* element, TEffector* effector);

    void Load(const TiXmlElement* element);
    // While armed the timer counts; once it has run out (or when it was never armed) the
    // effector is started and the next interval drawn.
    void Update(float dt) override;
    // The interval in thousandths (int32), then the armed flag; elapsed is not saved.
    void SaveState(TBaseBuffer& buffer) const override;
    void LoadState(TBaseBuffer& buffer) override;
    TRepeater* CloneFor(TEffector* effector) const override;

    TEffector* mEffector = nullptr;  // the effector whose element made this one; not owned
    TTimer mTimer;
    float mTime = 0.0f;
    float mOffset = 0.0f;
    float mStartTime = 0.0f;
    float mStartOffset = 0.0f;

private:
    TVariousTimeRepeater() = default;
    void Arm(float time, float spread);
};

// A repeater for the element: "type" absent or "vartime" makes one; any other type null.
TRepeater* CreateRepeater(const TiXmlElement* element, TEffector* effector);
