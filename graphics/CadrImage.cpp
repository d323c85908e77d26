/*
 * Plays an image's frames by moving its source rectangle over a sheet laid out in rows. TCadrImage
 * holds each frame for one shared delay, while TTimeCadrImage takes the times from a list and
 * steps frames with its own cursor and timer. SetFrames has to come first, since Play in the base
 * does nothing without rectangles; after that Update advances and SetFrame or ApplyFrame shows the
 * result. Saved state is read whole into local values, checked, and then applied with its indexes
 * brought into range.
 */
#include "graphics/CadrImage.h"

#include <cstdlib>

#include "core/BufferBin.h"
#include "core/Log.h"
#include "core/Xml.h"

namespace {

int32_t ClampIndex(int32_t i, int32_t count) {
    if (i < 0 || count <= 0) return 0;
    return i >= count ? count - 1 : i;
}

void LogDamagedState(const std::string& name) {
    GetLog()->Write("frame strip %s: saved state is incomplete, kept as it was", name.c_str());
}

}  // namespace

// --- TCadrImage ----------------------------------------------------------------------

void TCadrImage::SetFrames(float delay, int32_t count, int32_t frameWidth, int32_t frameHeight) {
    mFrameDelay = delay;
    mFrameCount = count < 0 ? 0 : (count > kMaxFrames ? kMaxFrames : count);
    mFrameWidth = frameWidth;
    mFrameHeight = frameHeight;
    mSpare[0] = mSpare[1] = 0;
    mElapsed = 0.0f;
    mPlaying = 0;
    BuildFrameRects(mFrameCount);
    if (!mFrameRects.empty()) ApplyFrame(mCurrentFrame);
}

RectI TCadrImage::GetFrameRect(int32_t i) const {
    if (mFrameWidth == 0 || mFrameHeight == 0) return RectI{0, 0, mFrameWidth, mFrameHeight};
    const RefPtr<TTexture>& texture = mImage.mTexture;
    const int32_t sheet = texture.IsValid() && texture->GetWidth() > 0 ? texture->GetWidth() : mSheetWidth;
    // In 64 bits so the products below cannot overflow. A 256-wide sheet with 64 by 48 frames has
    // 4 columns, which puts frame 6 in column 2 of row 1, at 128, 48.
    const int64_t columns = int64_t{sheet} / mFrameWidth;
    if (columns <= 0 || i < 0) return RectI{};
    // Sizes come from descriptions: a cell beyond the 32-bit range lies in no texture and
    // stays empty, like a sheet without a whole column.
    const int64_t x = mFrameWidth * (i % columns), y = mFrameHeight * (i / columns);
    if (x > INT32_MAX || x < INT32_MIN || y > INT32_MAX || y < INT32_MIN) return RectI{};
    return RectI{static_cast<int32_t>(x), static_cast<int32_t>(y), mFrameWidth, mFrameHeight};
}

void TCadrImage::BuildFrameRects(int32_t n) {
    if (n < 0) n = 0;
    if (n > kMaxFrames) n = kMaxFrames;
    mFrameRects.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) mFrameRects[static_cast<size_t>(i)] = GetFrameRect(i);
    // Frame 0 speaks for all of them: its offset is 0, so an empty width there means the sheet has
    // no whole column.
    if (n > 0 && mFrameWidth != 0 && mFrameHeight != 0 && mFrameRects[0].w == 0)
        GetLog()->Write("frame strip %s: sheet narrower than a frame, nothing to show", mCadrName.c_str());
}

void TCadrImage::ApplyFrame(int32_t i) {
    // An index without a rectangle leaves the last shown frame in place.
    if (i < 0 || static_cast<size_t>(i) >= mFrameRects.size()) return;
    const RectI& r = mFrameRects[static_cast<size_t>(i)];
    mImage.mDrawParams.SetSourceRect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                                     static_cast<float>(r.h));
    mImage.mDirty = 1;
}

void TCadrImage::SetFrame(int32_t i) {
    mCurrentFrame = i;
    if (mFrameRects.empty()) BuildFrameRects(mFrameCount);
    ApplyFrame(i);
}

void TCadrImage::Play(int32_t loops) {
    if (mFrameRects.empty()) return;
    // Resuming keeps the frame, elapsed time and pass count, and ignores the loops argument.
    if (mPaused) {
        mPaused = 0;
    } else {
        mElapsed = 0.0f;
        SetFrame(0);
        mLoops = loops;
        mLoopCounter = 0;
    }
    mPlaying = 1;
}

void TCadrImage::Stop() { mPlaying = 0; }

bool TCadrImage::Update(float dt) {
    if (!mPlaying) return true;
    mElapsed += dt;
    if (mElapsed < mFrameDelay) return false;
    ++mCurrentFrame;
    // The surplus is dropped and one call moves one frame at most: a delay of 0.1 with a dt of
    // 0.25 still gives a single step.
    mElapsed = 0.0f;
    if (mCurrentFrame >= mFrameCount) {
        if (mLoops == -1) {
            mCurrentFrame = 0;
        } else {
            // With two loops the first wrap counts 1 and plays on, the second counts 2 and stops.
            // This call still returns false; the next one answers true.
            if (++mLoopCounter >= mLoops) {
                mLoopCounter = 0;
                mPlaying = 0;
            }
            mCurrentFrame = mStayOnLast ? mFrameCount - 1 : 0;
        }
    }
    ApplyFrame(mCurrentFrame);
    return false;
}

void TCadrImage::SaveState(TBaseBuffer& stream) const {
    // ReadSavedState reads these five fields in the same order, so change both together.
    stream.WriteBool(mPlaying != 0);
    stream.WriteFixed(mElapsed);
    stream.WriteInt(mCurrentFrame);
    stream.WriteInt(mLoopCounter);
    stream.WriteInt(mLoops);
}

void TCadrImage::ReadSavedState(TBaseBuffer& stream, SavedState& state) {
    state.playing = stream.ReadBool() ? 1 : 0;
    state.elapsed = stream.ReadFixed();
    state.frame = stream.ReadInt();
    state.loopCounter = stream.ReadInt();
    state.loops = stream.ReadInt();
}

void TCadrImage::ApplySavedState(const SavedState& s) {
    mPlaying = s.playing;
    mElapsed = s.elapsed > 0.0f ? s.elapsed : 0.0f;
    mCurrentFrame = ClampIndex(s.frame, mFrameCount);
    mLoops = s.loops;
    // The counter only decides whether the next wrap is the last: a count at or past the
    // passes is the last pass, kept one below them so that counting on cannot overflow.
    if (s.loopCounter < 0 || mLoops <= 0)
        mLoopCounter = 0;
    else
        mLoopCounter = s.loopCounter < mLoops ? s.loopCounter : mLoops - 1;
    if (mPlaying) SetFrame(mCurrentFrame);
}

void TCadrImage::LoadState(TBaseBuffer& stream) {
    SavedState state;
    ReadSavedState(stream, state);
    if (stream.ReadFailed()) {
        LogDamagedState(mCadrName);
        return;
    }
    ApplySavedState(state);
}

// --- TTimeCadrImage ------------------------------------------------------------------

void TTimeCadrImage::ReadTimes(const TiXmlElement* element) {
    std::vector<std::string> pieces;
    GetXmlList(element, "ctime", ',', pieces);
    // Text that is not a number reads as 0, which makes that frame last one update.
    for (const std::string& piece : pieces) mDurations.push_back(static_cast<float>(std::atof(piece.c_str())));
    mCursor = 0;
}

void TTimeCadrImage::StartTimerAtCursor() {
    // Switched off first, so a frame without a positive duration does not inherit a running timer.
    mTimer.mActive = false;
    if (mCursor < 0 || static_cast<size_t>(mCursor) >= mDurations.size()) return;
    const float duration = mDurations[static_cast<size_t>(mCursor)];
    if (duration > 0.0f) mTimer.Start(duration);
}

void TTimeCadrImage::Play(int32_t loops) {
    if (mDurations.empty()) return;
    mCursor = 0;
    mFrameIndex = 0;
    mLoopsLeft = loops;
    mTimePlaying = 1;
    SetFrame(0);
    StartTimerAtCursor();
}

bool TTimeCadrImage::Update(float dt) {
    if (!mTimePlaying) return true;
    if (mTimer.mActive && !mTimer.Update(dt)) return false;
    // A frame whose duration is 0 or less never starts the timer: it lasts one update.
    if (static_cast<size_t>(++mCursor) >= mDurations.size()) {
        // With two loops the first end leaves 1, and the second finds 1 and stops, answering true
        // in the same call. The first test keeps -1 from being counted down, so it plays on.
        if (mLoopsLeft != -1 && mLoopsLeft-- == 1) {
            Stop();
            return true;
        }
        mCursor = 0;
    }
    // The frame wraps apart from the cursor: with three durations and four frames the second pass
    // begins on frame 3.
    if (static_cast<size_t>(++mFrameIndex) >= mFrameRects.size()) mFrameIndex = 0;
    SetFrame(mFrameIndex);
    StartTimerAtCursor();
    return false;
}

void TTimeCadrImage::SaveState(TBaseBuffer& stream) const {
    TCadrImage::SaveState(stream);
    stream.WriteInt(mFrameIndex);
    stream.WriteInt(mLoopsLeft);
    stream.WriteBool(mTimePlaying != 0);
    stream.WriteInt(mCursor);
}

void TTimeCadrImage::LoadState(TBaseBuffer& stream) {
    // Both records are read before anything is applied, so a cut-off stream changes nothing.
    SavedState base;
    ReadSavedState(stream, base);
    const int32_t frameIndex = stream.ReadInt();
    const int32_t loopsLeft = stream.ReadInt();
    const bool playing = stream.ReadBool();
    const int32_t cursor = stream.ReadInt();
    if (stream.ReadFailed()) {
        LogDamagedState(mCadrName);
        return;
    }
    // Applied first, so that when both parts are playing the frame set below is the one shown.
    ApplySavedState(base);

    mFrameIndex = ClampIndex(frameIndex, static_cast<int32_t>(mFrameRects.size()));
    // Below -1 the count would only run down towards the integer's end: that is endless.
    mLoopsLeft = loopsLeft < -1 ? -1 : loopsLeft;
    mCursor = ClampIndex(cursor, static_cast<int32_t>(mDurations.size()));
    // Without durations there is nothing to time.
    mTimePlaying = playing && !mDurations.empty() ? 1 : 0;
    mTimer.mActive = false;
    if (mTimePlaying) {
        SetFrame(mFrameIndex);
        // The time already spent in the frame is not saved, so the frame begins its full duration
        // again.
        StartTimerAtCursor();
    }
}
