/*
 * Runs a frame strip along segments read from XML, alternating a randomised pause with a timed
 * move. Load sets up the strip, reads the segments and starts the path; after that Update drives
 * it. The flags mPausing and mMoving hold the state: NextSegment begins a pause, the end of the
 * pause timer hands over to MoveTo, and the line mover's Move calls NextSegment again when the
 * line is done. Strip frames advance in the same Update, so both picture and path stand still
 * while mActive is 0.
 */
#include "scene_objects/visual/PathAnimations.h"

#include <cmath>

#include "core/BufferBin.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Xml.h"
#include <tinyxml.h>
#include "graphics/Texture.h"
#include "scene_objects/visual/FrameAnimations.h"

// --- TAnimObject ------------------------------------------------------------------------

TAnimObject::TAnimObject() { mPauseTimer.mFinishWhenEqual = 1; }

void TAnimObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    const bool play = GetXmlBool(e, "play", false);
    mFileName = folder + GetXmlString(e, "filename");
    const int32_t frameWidth = GetXmlInt(e, "cadr_width", -1);
    const int32_t frameHeight = GetXmlInt(e, "cadr_height", -1);
    const int32_t frames = GetXmlInt(e, "frames", -1);
    const float speed = GetXmlFloat(e, "speed", 0.0f);
    mStrip.mSheetWidth = GetXmlInt(e, "tw", 0);
    mStrip.mSheetHeight = GetXmlInt(e, "th", 0);
    const bool test = GetXmlBool(e, "test", false);

    mStrip.mCadrName = mFileName;
    mGridFromTexture = SetUpFrameGrid(mStrip, "anim " + GetName(), speed, frames, frameWidth, frameHeight);
    SetStripPosition(static_cast<float>(TruncToInt32(GetX())), static_cast<float>(TruncToInt32(GetY())));
    mStrip.mImage.SetScale(mScaleX);
    mStrip.SetVisible(mVisible != 0);

    // With "test" set the object is active at once but its strip is not started here; otherwise
    // the strip plays, and is stopped again straight away unless "play" is set.
    if (test) {
        mPlaying = 0;
        mActive = 1;
    } else {
        mStrip.Play(-1);
        mPlaying = 1;
        if (!play) PauseStrip();
    }
    // Must follow SetStripPosition: a first segment marked "sflp" takes its start from where the
    // strip's picture stands now.
    ReadPath(e);
    StartPath();
}

// The name is used as given, without the folder that Load puts in front. The old texture is
// dropped here, and LoadTextures later loads the picture from mCadrName.
void TAnimObject::SetAnimation(const std::string& name, int32_t frames, float delay, int32_t frameWidth,
                               int32_t frameHeight) {
    mStrip.mImage.UnloadTexture();
    mFileName = name;
    mStrip.mCadrName = name;
    mGridFromTexture = SetUpFrameGrid(mStrip, "anim " + GetName(), delay, frames, frameWidth, frameHeight);
}

void TAnimObject::PauseStrip() {
    mPlaying = 0;
    mStrip.Stop();
}

void TAnimObject::Restart() {
    mPlaying = 1;
    mStrip.Play(-1);
}

void TAnimObject::SetStripPosition(float x, float y) { mStrip.mImage.SetPosition(x, y, false); }

void TAnimObject::ReadPath(const TiXmlElement* e) {
    mPath.clear();
    if (!e) return;
    for (const TiXmlElement* m = e->FirstChildElement("movedat"); m; m = m->NextSiblingElement("movedat")) {
        if (mPath.size() >= kMaxSegments) {
            GetLog()->Write("anim %s: more than %d path segments, the rest ignored", GetName().c_str(),
                            static_cast<int>(kMaxSegments));
            break;
        }
        AnimPathSegment s;
        s.mPause = GetXmlFloat(m, "pause", 0.0f);
        s.mSpread = GetXmlFloat(m, "diff", 0.0f);
        // The segment continues from the last point: after one that ends at 300,200 it starts at
        // 300,200, and "startX" and "startY" are not read.
        if (GetXmlBool(m, "sflp", false)) {
            if (mPath.empty()) {
                s.mStartX = TruncToInt32(mStrip.mImage.GetX());
                s.mStartY = TruncToInt32(mStrip.mImage.GetY());
            } else {
                s.mStartX = mPath.back().mEndX;
                s.mStartY = mPath.back().mEndY;
            }
        } else {
            s.mStartX = GetXmlInt(m, "startX", 0);
            s.mStartY = GetXmlInt(m, "startY", 0);
        }
        s.mEndX = GetXmlInt(m, "endX", 0);
        s.mEndY = GetXmlInt(m, "endY", 0);
        s.mMoveTime = GetXmlFloat(m, "time", 0.0f);
        s.mHoldStrip = GetXmlBool(m, "dont_move", true) ? 1 : 0;
        mPath.push_back(s);
    }
}

// Does nothing while a path is under way, so a second call cannot cut a pause or move short. The
// index goes to -1 because NextSegment increments it before use, which makes segment 0 the first.
void TAnimObject::StartPath() {
    if (mPath.empty() || mMoving || mPausing) return;
    mSegment = -1;
    NextSegment();
}

const AnimPathSegment* TAnimObject::CurrentSegment() const {
    if (mSegment < 0 || static_cast<size_t>(mSegment) >= mPath.size()) return nullptr;
    return &mPath[static_cast<size_t>(mSegment)];
}

void TAnimObject::NextSegment() {
    if (mPath.empty()) return;
    mPausing = 1;
    // Wraps to the beginning: with three segments, index 2 becomes 3 and then 0.
    if (++mSegment >= static_cast<int32_t>(mPath.size())) mSegment = 0;
    const AnimPathSegment& s = mPath[static_cast<size_t>(mSegment)];
    // A pause of 2 with a spread of 0.5 lasts between 1.5 and 2.5 seconds. A spread larger than
    // the pause can draw a negative number, whose sign is dropped: -1.5 waits 1.5 seconds.
    const float pause = std::fabs(RandomFloat(s.mPause - s.mSpread, s.mPause + s.mSpread));
    mPauseTimer.StartUnit(pause);
    if (s.mHoldStrip) PauseStrip();
}

bool TAnimObject::Update(float dt) {
    if (!mActive) return false;
    if (mPausing) {
        const AnimPathSegment* s = CurrentSegment();
        // Pausing without a valid segment clears the flags, so the object does not stay in a pause
        // that has no move to follow.
        if (!s) {
            ResetPath();
        } else if (mPauseTimer.Update(dt)) {
            mMoving = 1;
            mPausing = 0;
            // Only a strip that was held for this pause is restarted; one that kept playing goes
            // on from its current frame.
            if (s->mHoldStrip) Restart();
            MoveTo(s->mStartX, s->mStartY, s->mEndX, s->mEndY, s->mMoveTime);
        }
    }
    // Runs in the same update that ended the pause, so the move already receives this dt. When
    // Move has called NextSegment, mPausing is set again and the false it returns clears mMoving,
    // which leaves one of the two flags set.
    if (mMoving) mMoving = Move(dt) ? 1 : 0;
    mStrip.Update(dt);
    return false;
}

void TAnimObject::Activate(int32_t, int32_t, int32_t) {
    mActive = 1;
    Restart();
}

void TAnimObject::DrawTree() {
    if (mActive) mStrip.Draw(1.0f);
}

void TAnimObject::SetVisible(bool visible) {
    TObject::SetVisible(visible);
    mStrip.SetVisible(visible);
}

void TAnimObject::LoadTextures() {
    // The flag is shared with other picture loading, so it is switched off only around this load
    // and then set back to true. The grid is rebuilt afterwards because it depends on the loaded
    // texture.
    BuildAlphaMaps = mCheckOnlyBounds == 0;
    mStrip.mImage.Load(mStrip.mCadrName);
    BuildAlphaMaps = true;
    if (mGridFromTexture) RebuildFrameGrid(mStrip);
}

void TAnimObject::UnloadTextures() { mStrip.mImage.UnloadTexture(); }

void TAnimObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteShort(mSegment);
    buffer.WriteBool(mPlaying != 0);
    buffer.WriteBool(mMoving != 0);
    buffer.WriteBool(mPausing != 0);
    buffer.WriteBool(mActive != 0);
}

void TAnimObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    // The mask makes the index non-negative. A saved -1 becomes 65535, far above the kMaxSegments
    // limit of 4096, so it can never match a real segment.
    const int32_t segment = buffer.ReadShort() & 0xFFFF;
    const bool playing = buffer.ReadBool();
    const bool moving = buffer.ReadBool();
    const bool pausing = buffer.ReadBool();
    const bool active = buffer.ReadBool();
    // Everything is read into locals first, so a buffer that ends early leaves the path's flags
    // and index unchanged.
    if (buffer.ReadFailed()) return;
    mPlaying = playing ? 1 : 0;
    mMoving = moving ? 1 : 0;
    mPausing = pausing ? 1 : 0;
    mActive = active ? 1 : 0;
    mSegment = segment;
    // A segment this path does not have (an older room file, or -1 stored as 0xFFFF) starts
    // the path over instead of reading past it.
    if (!CurrentSegment()) {
        ResetPath();
        StartPath();
    }
}

// --- TLineMovingAnimObject --------------------------------------------------------------

void TLineMovingAnimObject::MoveTo(int32_t startX, int32_t startY, int32_t endX, int32_t endY, float time) {
    mMover.Start(startX, startY, endX, endY, time);
}

bool TLineMovingAnimObject::Move(float dt) {
    if (mMover.IsRunning()) mMover.Update(dt);
    const float x = static_cast<float>(TruncToInt32(mMover.mCurrentX));
    const float y = static_cast<float>(TruncToInt32(mMover.mCurrentY));
    if (mMover.IsDone()) {
        // Only begins the next pause and leaves the mover alone; x and y, taken above, still place
        // the picture at the end of the finished line.
        NextSegment();
        SetStripPosition(x, y);
        return false;
    }
    SetStripPosition(x, y);
    return true;
}

void TLineMovingAnimObject::SaveState(TBaseBuffer& buffer) {
    TAnimObject::SaveState(buffer);
    mMover.Save(buffer);
}

void TLineMovingAnimObject::LoadState(TBaseBuffer& buffer) {
    // The base reads first, as its fields were written first. If it starts the path over, that
    // only begins a pause, so no newly started move is overwritten by the mover's saved values.
    TAnimObject::LoadState(buffer);
    mMover.Load(buffer);
}
