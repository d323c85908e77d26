/*
 * Steps through a list of frame numbers read from an INI file and answers with the number, scale
 * and angle for the current place in it. ReadSprite fills parallel lists indexed by position in
 * mFrames, not by frame number. Loading does not start playback: Restart sets the start position
 * and clears the paused and finished flags, after which each Tick counts towards the current
 * frame's delay. The getters check their index, so they may be called before anything is loaded.
 */
#include "graphics/AnimObject2.h"

#include <cstdlib>

#include "core/IniFile.h"
#include "core/Random.h"
#include "core/TextUtils.h"

namespace {

constexpr float kDegreesToRadians = 3.1415927f / 180.0f;

std::vector<std::string> Pieces(const IniSection_t& section, const char* key) {
    std::string text;
    section.GetString(key, "", text);
    std::vector<std::string> pieces;
    SplitString(text.c_str(), ',', pieces);
    return pieces;
}

// One entry per frame: the plural key's pieces in order (extra pieces ignored), else the
// singular key's value everywhere.
void ReadIntList(const IniSection_t& section, const char* plural, const char* singular, int32_t count,
                 std::vector<int32_t>& out) {
    out.assign(static_cast<size_t>(count), 0);
    std::vector<std::string> pieces = Pieces(section, plural);
    if (!pieces.empty()) {
        // Frames beyond the last piece keep the 0 from above: "5,3" for four frames gives 5, 3, 0,
        // 0.
        for (size_t i = 0; i < pieces.size() && i < out.size(); ++i) out[i] = std::atoi(pieces[i].c_str());
    } else {
        const int32_t value = section.GetInt(singular, 0);
        for (int32_t& v : out) v = value;
    }
}

// As many entries as pieces or frames, whichever is more; the singular key fills a list
// given no pieces.
void ReadFloatList(const IniSection_t& section, const char* plural, const char* singular, int32_t count, float def,
                   std::vector<float>& out) {
    std::vector<std::string> pieces = Pieces(section, plural);
    if (!pieces.empty()) {
        // With a default of 1.0 and four frames, "0.5,0.8" gives 0.5, 0.8, 1, 1.
        out.assign(pieces.size() > static_cast<size_t>(count) ? pieces.size() : static_cast<size_t>(count), def);
        for (size_t i = 0; i < pieces.size(); ++i) out[i] = static_cast<float>(std::atof(pieces[i].c_str()));
    } else {
        out.assign(static_cast<size_t>(count), section.GetFloat(singular, def));
    }
}

}  // namespace

AnimObject2::AnimObject2() { mFinished = 1; }

void AnimObject2::Load(const std::string& path) {
    IniFile_t ini;
    ini.Load(path);
    if (ini.GetSectionCount() == 0) return;
    const IniSection_t& main = ini.GetSection("Main");
    std::string spriteName;
    main.GetString("Sprite", "", spriteName);
    IniSectionIter sprite = ini.FindSection(spriteName);
    ReadSprite(main, sprite != ini.SectionsEnd() ? &sprite.Section() : nullptr, path);
}

void AnimObject2::ReadSprite(const IniSection_t& main, const IniSection_t* /*sprite*/, const std::string& /*path*/) {
    mFrames.clear();
    mDelays.clear();
    mPosX = main.GetFloat("X", 0.0f);
    mPosY = main.GetFloat("Y", 0.0f);
    mNeverEnding = main.GetInt("NeverEnding", 1) == 1 ? 1 : 0;
    mStayOnLast = main.GetInt("StayOnLast", 0) == 1 ? 1 : 0;

    for (const std::string& piece : Pieces(main, "Frames")) mFrames.push_back(std::atoi(piece.c_str()));
    mFrameCount = static_cast<int32_t>(mFrames.size());

    ReadIntList(main, "FrameDelays", "FrameDelay", mFrameCount, mDelays);
    ReadFloatList(main, "Scales", "Scale", mFrameCount, 1.0f, mScales);

    // The key's presence is enough, its value is not read. A remainder of 50000 gives 3.14, half a
    // turn.
    if (main.HasKey("RandomAngle")) mRandomAngle = static_cast<float>(Rand() % 100000) / 100000.0f * 6.28f;

    if (main.HasKey("UseDeltaAngle")) {
        mDeltaAngle = main.GetInt("UseDeltaAngle", 1);
        const float sign = mDeltaAngle > 0 ? 1.0f : (mDeltaAngle < 0 ? -1.0f : 0.0f);
        mAngles.assign(static_cast<size_t>(mFrameCount), 0.0f);
        for (int32_t i = 0; i < mFrameCount; ++i) {
            if (i == 0) {
                mAngles[0] = main.GetFloat("Angle", 0.0f);
                continue;
            }
            // One full turn is shared among the frames: eight of them step by 45 degrees, and a
            // start at 330 goes on to 15, not 375. A negative direction is not wrapped and runs
            // below 0.
            float angle = mAngles[static_cast<size_t>(i - 1)] + sign * 360.0f / static_cast<float>(mFrameCount);
            if (angle > 360.0f) angle -= 360.0f;
            mAngles[static_cast<size_t>(i)] = angle;
        }
    } else {
        ReadFloatList(main, "Angles", "Angle", mFrameCount, 0.0f, mAngles);
    }
    // Both branches above leave degrees, so the conversion waits until here; 90 becomes about
    // 1.571.
    for (float& a : mAngles) a *= kDegreesToRadians;

    mDrawAdditive = main.GetInt("DrawAdditive", 0) == 1 ? 1 : 0;

    mColors.clear();
    if (main.HasKey("StartColor")) {
        mStartColor = main.GetHex("StartColor", 0);
        mEndColor = main.GetHex("EndColor", 0);
        // The start colour closes the list as well, so a run through it ends on the colour it
        // began with.
        mColors = {mStartColor, mEndColor, mStartColor};
        mColorDelay = main.GetInt("ColorDelay", 0);
    } else if (!Pieces(main, "Colors").empty()) {
        // Listed colours are sized to the frames but not taken over.
        mColors.assign(static_cast<size_t>(mFrameCount), 0u);
    } else if (uint32_t color = main.GetHex("Color", 0)) {
        // Reached with a colour other than 0; a 0 counts as no colour and leaves the list empty.
        mColors.assign(static_cast<size_t>(mFrameCount), color);
    }

    mStartFrame = main.GetInt("StartFrame", 0);
    Apply();
}

// In a list of five frames, a StartFrame of 7 starts at 4 and one of -2 at 0.
void AnimObject2::Restart() {
    // The start frame comes from the file: keep it inside the frame list.
    mCurrentFrame = mStartFrame < 0 || mFrameCount <= 0 ? 0 : (mStartFrame >= mFrameCount ? mFrameCount - 1 : mStartFrame);
    mTickCounter = 0;
    mTotalTicks = 0;
    mStayed = 0;
    mPaused = 0;
    mFinished = 0;
}

void AnimObject2::Tick() {
    if (mPaused || mFinished || mFrames.empty()) return;
    ++mTickCounter;
    ++mTotalTicks;
    const size_t current = static_cast<size_t>(mCurrentFrame);
    // A delay of 3 holds the frame for three ticks, the third one moving on; 0 and 1 both hold it
    // for one.
    if (current < mDelays.size() && mTickCounter < mDelays[current]) return;
    mTickCounter = 0;
    const int32_t last = static_cast<int32_t>(mFrames.size()) - 1;
    if (++mCurrentFrame > last) {
        // Tested before mNeverEnding, so staying wins when both are set, and mFinished stays 0.
        if (mStayOnLast) {
            mCurrentFrame = last;
            mStayed = 1;
        } else if (mNeverEnding) {
            mCurrentFrame = 0;
        } else {
            mFinished = 1;
            // Put back inside the list so that the getters still give the last frame after the
            // end.
            mCurrentFrame = last;
        }
    }
}

int32_t AnimObject2::GetFrameNumber() const {
    if (mCurrentFrame < 0 || static_cast<size_t>(mCurrentFrame) >= mFrames.size()) return 0;
    return mFrames[static_cast<size_t>(mCurrentFrame)];
}

float AnimObject2::GetFrameScale() const {
    if (mCurrentFrame < 0 || static_cast<size_t>(mCurrentFrame) >= mScales.size()) return 1.0f;
    return mScales[static_cast<size_t>(mCurrentFrame)];
}

float AnimObject2::GetFrameAngle() const {
    if (mCurrentFrame < 0 || static_cast<size_t>(mCurrentFrame) >= mAngles.size()) return 0.0f;
    return mAngles[static_cast<size_t>(mCurrentFrame)];
}

void AnimObject2::CopyFrom(const AnimObject2& other) {
    mFinished = other.mFinished;
    mPaused = other.mPaused;
    mPosX = other.mPosX;
    mPosY = other.mPosY;
    // Called once the position is in but before the frame lists, so an override sees the new
    // position with this object's old frames. mStayed, mTotalTicks, mRandomAngle, mSpriteScale and
    // mImage are not copied.
    Apply();
    mTickCounter = other.mTickCounter;
    mCurrentFrame = other.mCurrentFrame;
    mColors = other.mColors;
    mFrames = other.mFrames;
    mDelays = other.mDelays;
    mScales = other.mScales;
    mAngles = other.mAngles;
    mDrawAdditive = other.mDrawAdditive;
    mFrameCount = other.mFrameCount;
    mStartColor = other.mStartColor;
    mEndColor = other.mEndColor;
    mColorDelay = other.mColorDelay;
    mStartFrame = other.mStartFrame;
    mStayOnLast = other.mStayOnLast;
    mNeverEnding = other.mNeverEnding;
    mSpare1 = other.mSpare1;
    mSpare4 = other.mSpare4;
}
