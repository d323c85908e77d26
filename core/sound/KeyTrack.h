// A keyed value curve: one float driven through (time, value) keys by linear
// interpolation, one segment after the other, for a number of passes or endlessly. The
// play lists use one as their volume envelope; the scene layer's effectors use them too.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ValueAnimators.h"

class TBaseBuffer;

class KeyTrack {
public:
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
    void Save(TBaseBuffer& buffer) const;
    // False, with the track left idle and without keys, when the stream does not hold a
    // whole track: counts that do not fit what is left of it, value and time lists of
    // different lengths, or a segment beyond the keys.
    bool Load(TBaseBuffer& buffer);

    std::vector<float> mValues;
    std::vector<float> mTimes;  // seconds; only the distance between neighbours matters
    bool mFinished = true;
    IncValue mValue;
    int32_t mSegment = 0;
    int32_t mLoops = 1;  // passes still to play; -1 endless

private:
    // Keys usable as pairs: a stream may bring lists of different lengths.
    int32_t KeyCount() const;
    static bool LoadList(TBaseBuffer& buffer, std::vector<float>& list);
};
