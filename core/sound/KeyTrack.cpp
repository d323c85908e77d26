#include "core/sound/KeyTrack.h"

#include <algorithm>
#include <cmath>

#include "core/BufferBin.h"

KeyTrack::KeyTrack() {
    mValue.mFinished = 1;
    mValue.mRunning = 0;
    mValue.mPaused = 0;
    mValue.mFinishWhenEqual = 1;
}

int32_t KeyTrack::KeyCount() const { return static_cast<int32_t>(std::min(mValues.size(), mTimes.size())); }

void KeyTrack::AddKey(float time, float value) {
    mTimes.push_back(time);
    mValues.push_back(value);
}

void KeyTrack::Play(int32_t loops) {
    mLoops = loops;
    mSegment = 0;
    mFinished = false;
    if (KeyCount() >= 2) SetSegment(0);
}

void KeyTrack::SetSegment(int32_t index) {
    if (index < 0 || index + 1 >= KeyCount()) return;
    size_t i = static_cast<size_t>(index);
    mValue.Start(mValues[i], mValues[i + 1], std::fabs(mTimes[i + 1] - mTimes[i]), true);
}

bool KeyTrack::Update(float dt) {
    if (!mValue.IsRunning()) return true;
    mValue.Update(dt);
    if (!mValue.IsFinished()) return mFinished;
    ++mSegment;
    if (mSegment <= KeyCount() - 2) {
        SetSegment(mSegment);
        return mFinished;
    }
    // The pass has ended.
    if (mLoops > 0) --mLoops;
    if (mLoops <= 0 && mLoops != -1) {
        mFinished = true;
        return true;
    }
    // Back on the first key within this same update: a wrap never reports the last key.
    mSegment = 0;
    SetSegment(0);
    return mFinished;
}

void KeyTrack::Clear() {
    mValues.clear();
    mTimes.clear();
    mFinished = true;
    mValue.mFrom = mValue.mTo = mValue.mCurrent;
    mValue.mElapsed = 0.0f;
    mValue.mDuration = std::fabs(mValue.mDuration);
    mValue.mFinished = 1;
    mValue.mRunning = 0;
}

void KeyTrack::Save(TBaseBuffer& buffer) const {
    buffer.WriteInt(static_cast<int32_t>(mValues.size()));
    for (float v : mValues) buffer.WriteFixed(v);
    buffer.WriteInt(static_cast<int32_t>(mTimes.size()));
    for (float t : mTimes) buffer.WriteFixed(t);
    buffer.WriteBool(mFinished);
    buffer.WriteInt(mSegment);
    buffer.WriteInt(mLoops);
    mValue.Save(buffer);
}

bool KeyTrack::LoadList(TBaseBuffer& buffer, std::vector<float>& list) {
    list.clear();
    const int32_t count = buffer.ReadInt();
    if (buffer.ReadFailed()) return false;
    if (count <= 0) return true;
    // A count beyond what the stream holds is damage, not a list to read up to its end.
    if (static_cast<size_t>(count) > buffer.Remaining() / 4) return false;
    list.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) list.push_back(buffer.ReadFixed());
    return true;
}

bool KeyTrack::Load(TBaseBuffer& buffer) {
    bool whole = LoadList(buffer, mValues) && LoadList(buffer, mTimes) && mValues.size() == mTimes.size();
    if (whole) {
        mFinished = buffer.ReadBool();
        mSegment = buffer.ReadInt();
        mLoops = buffer.ReadInt();
        mValue.Load(buffer);
        // A segment lies within the keys (the last key once a pass has ended); counting on
        // from anything else would run past the integer range.
        const int32_t last = std::max(KeyCount() - 1, 0);
        whole = !buffer.ReadFailed() && mSegment >= 0 && mSegment <= last;
    }
    if (whole) return true;
    Clear();
    mSegment = 0;
    mLoops = 1;
    return false;
}
