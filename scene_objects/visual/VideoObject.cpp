/*
 * Paces one clip per object: loading or activation opens a player and a streaming texture, Update
 * advances the clip time and decodes a frame when the frame interval has passed, and DrawTree
 * draws the texture. A valid texture is the mark of an open clip, so player and texture are
 * dropped together. The end of a clip, natural or forced by StopClip, goes through
 * OnVideoFinished, which posts the interface events, tells the video listener and then behaves
 * like a click. The wrapper at the bottom is such a listener: it notes the end when armed and runs
 * its own lists from Update.
 */
#include "scene_objects/visual/VideoObject.h"

#include <tinyxml.h>

#include <cmath>

#include "core/BufferBin.h"
#include "core/Random.h"
#include "core/TextUtils.h"
#include "core/Ticks.h"
#include "core/Xml.h"
#include "render/Display.h"
#include "graphics/Texture.h"
#include "scene/Executer.h"
#include "scene/ObjectListener.h"
#include "scene/SceneEvents.h"

namespace {

void Post(const char* name, const std::string& argument = std::string()) {
    PostEvent(EventRecord(name, 0, argument));
}

}  // namespace

// Splits at semicolons, then demands exactly one comma per item: " boom , 2.5 " gives the name
// "boom" at 2.5 seconds, while "boom,1,2" or an unreadable time keeps the default cue. Such a cue
// still takes its place in the list and is posted with an empty name when its turn comes.
std::vector<VideoCue> ParseVideoCues(const std::string& text) {
    std::vector<VideoCue> cues;
    std::vector<std::string> items;
    SplitString(text.c_str(), ';', items);
    for (const std::string& item : items) {
        VideoCue cue;
        const size_t comma = item.find(',');
        if (comma != std::string::npos && item.find(',', comma + 1) == std::string::npos) {
            // Name and time are copied out because trimming works on a writable buffer; both
            // copies must outlive the pointers taken from them.
            std::string name = item.substr(0, comma);
            std::string time = item.substr(comma + 1);
            // Spaces around the parts are the writer's layout, not part of the name.
            char* trimmedTime = TrimSpaces(time.data());
            float seconds = 0.0f;
            if (ParseFloat(trimmedTime ? trimmedTime : "", seconds)) {
                cue.mName = TrimSpaces(name.data());
                cue.mTime = seconds;
            }
        }
        cues.push_back(cue);
    }
    return cues;
}

TVideoObject::TVideoObject() {
    // The replay pause stands still until a clip has played.
    mRepeatTimer.Set(0.0f);
}

TVideoObject::~TVideoObject() { DeletePlayer(); }

// Resetting the texture is what lets OpenPlayer work again, since it returns at once while the
// texture is valid.
void TVideoObject::DeletePlayer() {
    delete mPlayer;
    mPlayer = nullptr;
    mTexture.Reset();
}

void TVideoObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    if (!e) return;
    mClipName = GetXmlString(e, "name");
    mMaxCountActive = GetXmlInt(e, "maxcountactive", -1);
    mLoops = GetXmlInt(e, "loop", 1);
    mWithAlpha = GetXmlBool(e, "withalpha", false);
    mStretch = GetXmlBool(e, "stretch", false);
    mFps = GetXmlFloat(e, "fps", 0.0f);
    mFirstFrameOnLoad = GetXmlBool(e, "getfirstframeonload", true);
    // Read before "showframe", whose default is this value: a clip that hides the interface also
    // shows the frame unless told otherwise. Defaults that name the member itself keep its initial
    // value when the attribute is absent.
    mHideInterf = GetXmlBool(e, "hideinterf", false);
    mRestoreInterf = GetXmlBool(e, "restoreinterf", mRestoreInterf != 0);
    mShowFrame = GetXmlBool(e, "showframe", mHideInterf != 0);
    mHideFrame = GetXmlBool(e, "hideframe", mHideFrame != 0);
    mLoadIfPlayed = GetXmlBool(e, "loadifplayed", true);
    mLockLocation = GetXmlBool(e, "locklocation", false);
    mUnlockLocation = GetXmlBool(e, "unlocklocation", mUnlockLocation != 0);
    mRepeatTime = GetXmlFloat(e, "repeattime", 0.0f);
    mRepeatRand = GetXmlFloat(e, "repeatrand", 0.0f);
    mCheckCoords = GetXmlBool(e, "checkcoords", mCheckCoords != 0);
    mMonologs = ParseVideoCues(GetXmlString(e, "monologs"));
    mSounds = ParseVideoCues(GetXmlString(e, "sounds"));
    if (!e->Attribute("testalpha"))
        mTestAlpha = 0;
    else
        mCheckCoords = 1;
}

void TVideoObject::LoadTextures() {
    // A clip already played can skip loading here; Activate calls OpenPlayer itself, so it can
    // still be played later.
    if (!mLoadIfPlayed && mPlayed) return;
    OpenPlayer(mClipName, mStretch != 0, mLoops, mWithAlpha != 0);
    if (mFirstFrameOnLoad) ShowFirstFrame();
}

void TVideoObject::UnloadTextures() { DeletePlayer(); }

void TVideoObject::OpenPlayer(const std::string& fileName, bool stretch, int32_t loops, bool withAlpha) {
    // An open clip is kept as it is, which lets both LoadTextures and Activate call this without
    // losing the first frame. After a failed opening the texture is invalid, so the next call
    // replaces the player and tries again.
    if (mTexture.IsValid()) return;
    delete mPlayer;
    mPlayer = new TVideoWindow();
    mPlayer->mListener = this;
    mPlayer->mAlphaClip = withAlpha;
    mWithAlpha = withAlpha ? 1 : 0;
    mPlayer->mLoops = loops;
    mLoops = loops;
    float rate = mPlayer->Open(fileName);
    // A clip that failed to open stays shut whatever the description's rate says; a rate
    // that is not a number (no frame-rate information) counts as 0.
    if (rate != 0.0f && mFps != 0.0f) rate = mFps;
    if (rate == 0.0f || !std::isfinite(rate)) return;
    // Seconds per frame: a rate of 25 gives 0.04. The checks above keep zero and non-finite rates
    // out of this division.
    mFrameInterval = 1.0f / rate;
    const int32_t frameWidth = mPlayer->GetFrameWidth(), frameHeight = mPlayer->GetFrameHeight();
    // A size of 0 means the description gave none, so the object takes the frame's size; a given
    // size stays and matters for stretching and hit tests.
    if (mWidth == 0.0f) mWidth = static_cast<float>(frameWidth);
    if (mHeight == 0.0f) mHeight = static_cast<float>(frameHeight);
    mTexture = CreateTexture(frameWidth, frameHeight, kTextureStreaming);
    if (mTexture.IsValid()) {
        mStretch = stretch ? 1 : 0;
        mEnded = 0;
    }
}

void TVideoObject::ConvertFrame() {
    // The alpha table serves only PointInside, which reads it just when hit tests are on and the
    // threshold is not 0.
    const bool keepTable = mCheckCoords && mTestAlpha != 0;
    if (mWithAlpha)
        mPlayer->CopyFrameWithAlpha(mTexture.Get(), keepTable);
    else
        mPlayer->CopyFrame(mTexture.Get(), keepTable);
}

void TVideoObject::ShowFirstFrame() {
    if (!mTexture.IsValid() || !mPlayer || !mPlayer->DecodeTo(0.0f)) return;
    ConvertFrame();
}

void TVideoObject::Activate(int32_t step, int32_t x, int32_t y) {
    TObject::Activate(step, x, y);
    // A limit of -1 means no limit. The base activation has already run by this point, even when
    // the clip is refused.
    if (mMaxCountActive != -1 && mActivations > mMaxCountActive) return;
    OpenPlayer(mClipName, mStretch != 0, mLoops, mWithAlpha != 0);
    if (mHideInterf) Post("hideinterf");
    if (mLockLocation) Post("locklocation");
    if (mShowFrame) Post("showframe");
    mActive = 1;
    mClipTime = 0.0f;
    mDecodeTimer = 0.0f;
    if (mPlayer) mPlayer->mPlayTicks = GetTicks();
    ++mActivations;
    // The cue positions go back to the start only here, not when the clip loops, so cues fire
    // during the first pass and stay silent in later ones.
    mMonologIndex = 0;
    mSoundIndex = 0;
}

// Posts at most one cue per call and looks only at the one at index, so a list must be in time
// order: with cues at 5 and 2 seconds, the second waits until the first has fired at 5. Two cues
// due together go out in successive updates.
void TVideoObject::FireDueCue(std::vector<VideoCue>& cues, int32_t& index, const char* event) {
    if (index < 0 || static_cast<size_t>(index) >= cues.size()) return;
    const VideoCue& cue = cues[static_cast<size_t>(index)];
    if (mClipTime < cue.mTime) return;
    ++index;
    Post(event, cue.mName);
}

bool TVideoObject::Update(float dt) {
    TObject::Update(dt);
    // A hidden object stands still: neither the clip time nor the replay pause advances.
    if (!mVisible) return false;
    if (mActive && mTexture.IsValid()) {
        mClipTime += dt;
        FireDueCue(mSounds, mSoundIndex, "play_sound");
        FireDueCue(mMonologs, mMonologIndex, "videomonolog");
        mDecodeTimer += dt;
        if (mDecodeTimer < mFrameInterval) return false;
        // The timer restarts from zero instead of keeping the remainder. With an interval of 0.04
        // and updates of 0.016, decoding happens on every third update, at 0.048. The clip does
        // not slow down, because DecodeTo is given the full clip time.
        mDecodeTimer = 0.0f;
        const bool decoded = mPlayer && mPlayer->DecodeTo(mClipTime);
        if (mLockLocation) Post("locklocation");
        if (!decoded) return false;
        // The loop flag is consumed here, and the clip time restarts so that the next decode asks
        // for a moment in the new pass.
        if (mPlayer->mLooped) {
            mClipTime = 0.0f;
            mPlayer->mLooped = false;
        }
        if (!mPlayer->mReady) {
            mPlayer->mPlayTicks = GetTicks() - mPlayer->mPlayTicks;
            // The player goes before the end is reported, so that a handler that activates this
            // object again opens a fresh one instead of keeping the finished clip.
            DeletePlayer();
            mFrameShown = 0;
            mEnded = 1;
            OnVideoFinished();
            return false;
        }
        ConvertFrame();
        mFrameShown = 1;
        return false;
    }
    if (!mActive && mRepeatTime > 0.0f) {
        // The pause is drawn anew each time: a repeat time of 10 with a spread of 2 gives 8 to 12
        // seconds. It starts only after a clip has been played through OnVideoFinished.
        if (!mRepeatTimer.IsRunning() && mPlayed)
            mRepeatTimer.Start(0.0f, 1.0f, mRepeatTime + RandomFloat(-mRepeatRand, mRepeatRand));
        if (mRepeatTimer.IsRunning() && mRepeatTimer.Update(dt)) Activate(0, 0, 0);
    }
    return false;
}

float TVideoObject::GetShownClipWidth() const {
    if (!mPlayer) return 0.0f;
    // For a clip with alpha only half of the decoded frame's width counts as shown.
    const float width = static_cast<float>(mPlayer->GetFrameWidth());
    return mWithAlpha ? width / 2.0f : width;
}

float TVideoObject::GetShownClipHeight() const {
    return mPlayer ? static_cast<float>(mPlayer->GetFrameHeight()) : 0.0f;
}

// Ends playback early but leaves the player and texture open, unlike the natural end in Update.
void TVideoObject::StopClip() {
    mActive = 0;
    mEnded = 1;
    OnVideoFinished();
}

void TVideoObject::OnVideoFinished() {
    if (mHideInterf && mRestoreInterf) Post("showinterf");
    if (mLockLocation && mUnlockLocation) Post("unlocklocation");
    if (mHideFrame) Post("hideframe");
    if (mVideoListener) mVideoListener->OnVideoFinished();
    // If the step cannot advance, the click part is skipped, but the events and the listener call
    // above have already happened.
    if (!AdvanceStep(mClickStep, mMaxClicks)) return;
    // The playback state is settled before the lists and listeners run; set afterwards, it would
    // switch off a clip that one of them had just started again.
    mPlayed = 1;
    mClipTime = 0.0f;
    mDecodeTimer = 0.0f;
    mActive = 0;
    MarkToolUsed(mClickStep, mTools);
    RunEventStepLists(0);
    if (mExecuter) mExecuter->OnClick(this, SceneMouseEvent());
    if (mListener) mListener->OnObjectClicked(this);
    AdvanceStep(mClickStep, mMaxClicks);
}

void TVideoObject::OnLoopDone(int32_t count) {
    if (mVideoListener) mVideoListener->OnVideoLoopDone(count);
}

bool TVideoObject::PointInside(int32_t x, int32_t y) {
    if (!mCheckCoords || !mVisible || !(mAlpha > 0.0f)) return false;
    const float left = GetX(), top = GetY();
    const float px = static_cast<float>(x), py = static_cast<float>(y);
    // The left and top edges belong to the object, the right and bottom ones do not. Passing this
    // test also means width and height are above 0, so the divisions below cannot meet a zero.
    if (!(left <= px && px < left + mWidth && top <= py && py < top + mHeight)) return false;
    if (mTestAlpha == 0) return true;
    if (!mPlayer) return false;
    double column = px - left, row = py - top;
    if (mStretch) {
        // Maps the point back to frame pixels: 100 into an object 640 wide showing a 320-wide
        // frame is column 50.
        column = mPlayer->GetFrameWidth() * column / mWidth;
        row = mPlayer->GetFrameHeight() * row / mHeight;
    }
    return mPlayer->GetAlphaAt(TruncToInt32(column), TruncToInt32(row)) > mTestAlpha;
}

void TVideoObject::DrawTree() {
    // The first frame prepared at loading is not drawn until the object is active.
    if (!mVisible || !mActive || !mTexture.IsValid() || !mPlayer || !mPlayer->mFrameReady) return;
    float scaleX = 1.0f, scaleY = 1.0f;
    const int32_t frameWidth = mPlayer->GetFrameWidth(), frameHeight = mPlayer->GetFrameHeight();
    if (mStretch && frameWidth > 0 && frameHeight > 0) {
        scaleX = mWidth / static_cast<float>(frameWidth);
        scaleY = mHeight / static_cast<float>(frameHeight);
    }
    DrawParams params;
    params.Init(PointF{GetX() + static_cast<float>(gCanvasOffsetX), GetY() + static_cast<float>(gCanvasOffsetY)},
                mAlpha, 1.0f, 0);
    params.transform.Scale(scaleX, scaleY);
    mTexture->Draw(params);
}

// LoadState must read the same fields in the same order. The counters are written as shorts, and
// player and texture are not part of the record.
void TVideoObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.PutByte(mSavedFlag);
    buffer.PutByte(mEnded);
    buffer.PutByte(mPlayed);
    buffer.WriteShort(mActivations);
    buffer.WriteShort(mMonologIndex);
    buffer.WriteShort(mSoundIndex);
    buffer.WriteFixed(mClipTime);
    buffer.WriteFixed(mDecodeTimer);
    buffer.WriteFixed(mFrameInterval);
    mRepeatTimer.Save(buffer);
}

void TVideoObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mSavedFlag = buffer.GetByte();
    mEnded = buffer.GetByte();
    mPlayed = buffer.GetByte();
    mActivations = buffer.ReadShort();
    mMonologIndex = buffer.ReadShort();
    mSoundIndex = buffer.ReadShort();
    mClipTime = buffer.ReadFixed();
    mDecodeTimer = buffer.ReadFixed();
    mFrameInterval = buffer.ReadFixed();
    mRepeatTimer.Load(buffer);
}

bool TFinishVideoWrapperObject::Update(float dt) {
    TObject::Update(dt);
    if (mFinished) {
        // Cleared before the lists run, so that an end reported while they run is kept for the
        // next update.
        mFinished = 0;
        RunEventStepLists(0);
    }
    return false;
}

void TFinishVideoWrapperObject::OnLoaded() {
    // Only a video object can report its end; any other first child leaves the wrapper inert.
    TVideoObject* video = mChildren.empty() ? nullptr : dynamic_cast<TVideoObject*>(mChildren.front());
    if (video) video->mVideoListener = this;
}

void TFinishVideoWrapperObject::Activate(int32_t step, int32_t x, int32_t y) {
    TObject::Activate(step, x, y);
    mArmed = 1;
}

// Only sets a flag, because the video is still in the middle of its own end handling when it calls
// this. One activation allows one run; an end without a prior activation is ignored.
void TFinishVideoWrapperObject::OnVideoFinished() {
    if (!mArmed) return;
    mArmed = 0;
    mFinished = 1;
}

void TFinishVideoWrapperObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    // Any non-zero byte becomes 1. An end noted but not yet handled when saving is handled by the
    // first update after loading.
    mArmed = buffer.GetByte() != 0 ? 1 : 0;
    mFinished = buffer.GetByte() != 0 ? 1 : 0;
}

void TFinishVideoWrapperObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.PutByte(mArmed);
    buffer.PutByte(mFinished);
}
