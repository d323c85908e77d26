#include "scene/Effector.h"

#include <tinyxml.h>

#include "core/BufferBin.h"
#include "core/Xml.h"
#include "graphics/DrawObject.h"
#include "scene/Object.h"
#include "scene/Repeater.h"

EffectorChannel::EffectorChannel() { mTrack.mValue.mFinishWhenEqual = 0; }

TEffector::TEffector() = default;

TEffector::~TEffector() = default;

int32_t TEffector::ChannelByName(const std::string& id) {
    static const char* const kNames[kChannelCount] = {"x", "y", "a", "o", "s", "sx", "sy"};
    for (int32_t i = 0; i < kChannelCount; ++i) {
        if (id == kNames[i]) return i;
    }
    return -1;
}

// A scene object reports its drawn position (anchor, pivot and the space's offset
// included) but takes a stored one: writing one coordinate while passing the other back
// through the getter would shift the other by their difference at every update. The
// coordinate a channel does not animate keeps its stored value instead.
float TEffector::StoredX() const {
    if (const TObject* object = dynamic_cast<const TObject*>(mTarget)) return object->mX;
    return mTarget->GetX();
}

float TEffector::StoredY() const {
    if (const TObject* object = dynamic_cast<const TObject*>(mTarget)) return object->mY;
    return mTarget->GetY();
}

float TEffector::ReadChannel(int32_t channel) const {
    if (!mTarget) return 0.0f;
    switch (channel) {
        case kX: return StoredX();
        case kY: return StoredY();
        case kAngle: return mTarget->mAngle;
        case kAlpha: return mTarget->mAlpha;
        case kScale:
        case kScaleX: return mTarget->GetScaleX();
        case kScaleY: return mTarget->GetScaleY();
        default: return 0.0f;
    }
}

void TEffector::Update(float dt) {
    if (!mPlaying || !mTarget) return;
    // The x channel writes the value of the previous update before stepping, so it lags
    // one update behind the others.
    EffectorChannel& x = mChannels[kX];
    if (x.mActive) {
        mTarget->SetPosition(x.mTrack.GetValue(), StoredY(), true);
        if (x.mUsed) {
            x.mActive = !x.mTrack.Update(dt);
            if (!x.mActive) OnChannelFinished(kX);
        }
    }
    for (int32_t i = kY; i < kChannelCount; ++i) {
        EffectorChannel& channel = mChannels[i];
        if (!channel.mActive) continue;
        if (channel.mUsed) channel.mActive = !channel.mTrack.Update(dt);
        const float v = channel.mTrack.GetValue();
        switch (i) {
            case kY: mTarget->SetPosition(StoredX(), v, true); break;
            case kAngle: mTarget->mAngle = v; break;
            case kAlpha: mTarget->mAlpha = v; break;
            case kScale: mTarget->SetScale(v); break;
            case kScaleX: mTarget->SetScale(v, mTarget->GetScaleY()); break;
            case kScaleY: mTarget->SetScale(mTarget->GetScaleX(), v); break;
            default: break;
        }
        if (!channel.mActive) OnChannelFinished(i);
    }
    if (mRepeater) mRepeater->Update(dt);
}

void TEffector::Load(const TiXmlElement* element) {
    if (!element) return;
    mName = GetXmlString(element, "name", mName);
    mPlaying = GetXmlBool(element, "play", mPlaying);
    mLoops = GetXmlInt(element, "loop", mLoops);
    for (const TiXmlElement* key = element->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        const int32_t channel = ChannelByName(GetXmlString(key, "id"));
        if (channel < 0) continue;
        mChannels[channel].mTrack.AddKey(GetXmlFloat(key, "time"), GetXmlFloat(key, "value"));
        mChannels[channel].mUsed = true;
    }
    if (const TiXmlElement* repeaterElement = element->FirstChildElement("repeater")) {
        TRepeater* repeater = CreateRepeater(repeaterElement, this);
        if (repeater && repeater != mRepeater.Get()) mRepeater = repeater;
    }
    if (mPlaying && !mRepeater) Start();
}

void TEffector::Start() {
    for (EffectorChannel& channel : mChannels) {
        if (!channel.mUsed) continue;
        channel.mTrack.Play(mLoops);
        channel.mActive = true;
    }
    mPlaying = true;
}

void TEffector::Stop() {
    for (EffectorChannel& channel : mChannels) {
        KeyTrack& track = channel.mTrack;
        track.mFinished = true;
        IncValue& value = track.mValue;
        value.mFrom = value.mTo = value.mCurrent;
        value.mElapsed = 0.0f;
        value.mFinished = 1;
        value.mRunning = 0;
    }
    mPlaying = false;
}

void TEffector::OnChannelFinished(int32_t channel) {
    if (TObject* object = dynamic_cast<TObject*>(mTarget)) object->OnEffectorFinished(channel);
}

void TEffector::Clear() {
    for (EffectorChannel& channel : mChannels) {
        channel.mTrack.Clear();
        channel.mUsed = false;
        channel.mActive = false;
    }
}

void TEffector::CopyBaseTo(TEffector& other) const {
    other.mName = mName;
    other.mTarget = mTarget;
    other.mLoops = mLoops;
    other.mPlaying = mPlaying;
    for (int32_t i = 0; i < kChannelCount; ++i) other.mChannels[i] = mChannels[i];
    // A shared repeater would restart only the effector it was read for while every
    // sharer advanced it: the copies would never start. Each copy gets its own.
    other.mRepeater = mRepeater ? mRepeater->CloneFor(&other) : nullptr;
}

TEffector* TEffector::Clone() const {
    TEffector* copy = new TEffector();
    CopyBaseTo(*copy);
    return copy;
}

void TEffector::SaveState(TBaseBuffer& buffer) const {
    buffer.WriteBool(mPlaying);
    for (const EffectorChannel& channel : mChannels) {
        buffer.WriteBool(channel.mActive);
        buffer.WriteBool(channel.mUsed);
        channel.mTrack.Save(buffer);
    }
    if (mRepeater) mRepeater->SaveState(buffer);
}

void TEffector::LoadState(TBaseBuffer& buffer) {
    mPlaying = buffer.ReadBool();
    for (EffectorChannel& channel : mChannels) {
        channel.mActive = buffer.ReadBool();
        channel.mUsed = buffer.ReadBool();
        // A track the stream cannot hold is left idle rather than half read.
        if (!channel.mTrack.Load(buffer)) channel.mActive = false;
    }
    if (mRepeater) mRepeater->LoadState(buffer);
}
