// Effectors: behaviours that animate one drawable (usually a scene object) through up to
// seven key tracks - position x and y, angle, opacity, uniform scale and the two scale
// axes. Owned by their game space and bound to the objects that name them; the bound
// object updates its effector once per frame.
#pragma once

#include <cstdint>
#include <string>

#include "OrvaneCommon/SharedPtr.h"
#include "core/sound/KeyTrack.h"

class DrawObject;
class TBaseBuffer;
class TiXmlElement;
class TRepeater;

// One animated value of an effector.
struct EffectorChannel {
    EffectorChannel();

    bool mActive = false;  // being applied
    bool mUsed = false;    // has received keys
    KeyTrack mTrack;       // skip-when-equal off: a segment between equal values holds
};

class TEffector {
public:
    enum Channel { kX = 0, kY, kAngle, kAlpha, kScale, kScaleX, kScaleY, kChannelCount };

    // Both made where TRepeater is complete: destroying the repeater's holder needs it.
    TEffector();
    virtual ~TEffector();
    TEffector(const TEffector&) = delete;
    TEffector& operator=(const TEffector&) = delete;

    virtual void Update(float dt);
    virtual void SetTarget(DrawObject* target) { mTarget = target; }
    virtual void LoadState(TBaseBuffer& buffer);
    // Reads "name", "play", "loop", the "key" children and the first "repeater" child,
    // then starts when playing and no repeater was made.
    virtual void Load(const TiXmlElement* element);
    // Plays every used channel from its first key.
    virtual void Start();
    // Every channel stops on its current value, its keys kept; playing becomes false.
    virtual void Stop();
    // Tells the target object (when it is a scene object) that a channel has ended.
    virtual void OnChannelFinished(int32_t channel);
    // Drops every channel's keys.
    virtual void Clear();
    // A new effector of the same class with the same settings, target and channels, and
    // a copy of the repeater that restarts the new effector.
    virtual TEffector* Clone() const;
    virtual void SaveState(TBaseBuffer& buffer) const;

    // The channel index of a key id ("x", "y", "a", "o", "s", "sx", "sy"), or -1.
    static int32_t ChannelByName(const std::string& id);

    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }
    DrawObject* GetTarget() const { return mTarget; }
    bool IsPlaying() const { return mPlaying; }
    TRepeater* GetRepeater() const { return mRepeater.Get(); }

    std::string mName;
    DrawObject* mTarget = nullptr;  // not owned
    int32_t mLoops = -1;
    bool mPlaying = true;
    EffectorChannel mChannels[kChannelCount];
    SharedPtr<TRepeater> mRepeater;

protected:
    // The base settings, channels and repeater of this effector copied into another.
    void CopyBaseTo(TEffector& other) const;
    // The target's current value of a channel, read as the channels write it.
    float ReadChannel(int32_t channel) const;
    // The target's position as SetPosition takes it (needs a target).
    float StoredX() const;
    float StoredY() const;
};
