// A keyed value curve: one float driven through (time, value) keys by linear
// interpolation, one segment after the other, for a number of passes or endlessly. The
// play lists use one as their volume envelope; the scene layer's effectors use them too.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/ValueAnimators.h"

class KeyTrack {
public:
    // Keys beyond this many in a stream are damage, not data.
    static constexpr int32_t kMaxStreamKeys = 1 << 16;

    KeyTrack();

    // Appends one key; owners add all keys first, then Play.
    void AddKey(float time, float value);
    // Starts a pass from the first key; loops -1 is endless, 0 or 1 one pass.
    void Play(int32_t loops);
    // Sets the animator up for the segment from key index to key index + 1.
    void SetSegment(int32_t index);
    // Advances by dt seconds; true when the track has nothing more to play.
    bool Update(float dt);
    float GetValue() const { return mValue.mCurrent; }
    // Drops every key and stops on the current value.
    void Clear();
    // Keys, finished flag, segment, loop count, then the animator's own form.
    template <typename Stream>
    void Save(Stream& s) const;
    template <typename Stream>
    void Load(Stream& s);

    std::vector<float> mValues;
    std::vector<float> mTimes;  // seconds; only the distance between neighbours matters
    bool mFinished = true;
    IncValue mValue;
    int32_t mSegment = 0;
    int32_t mLoops = 1;  // passes still to play; -1 endless

private:
    // Keys usable as pairs: a stream may bring lists of different lengths.
    int32_t KeyCount() const;
    template <typename Stream>
    static void LoadList(Stream& s, std::vector<float>& list);
};

template <typename Stream>
void KeyTrack::Save(Stream& s) const {
    animio::PutInt(s, static_cast<int32_t>(mValues.size()));
    for (float v : mValues) animio::PutFixed(s, v);
    animio::PutInt(s, static_cast<int32_t>(mTimes.size()));
    for (float t : mTimes) animio::PutFixed(s, t);
    animio::PutFlag(s, mFinished ? 1 : 0);
    animio::PutInt(s, mSegment);
    animio::PutInt(s, mLoops);
    mValue.Save(s);
}

template <typename Stream>
void KeyTrack::LoadList(Stream& s, std::vector<float>& list) {
    list.clear();
    int32_t count = animio::GetInt(s);
    if (count > kMaxStreamKeys) count = kMaxStreamKeys;
    for (int32_t i = 0; i < count; ++i) list.push_back(animio::GetFixed(s));
}

template <typename Stream>
void KeyTrack::Load(Stream& s) {
    LoadList(s, mValues);
    LoadList(s, mTimes);
    mFinished = animio::GetFlag(s) != 0;
    mSegment = animio::GetInt(s);
    mLoops = animio::GetInt(s);
    mValue.Load(s);
}
