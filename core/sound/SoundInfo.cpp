/*
 * Plays one sound entry as a counted run of back-to-back plays on a single stream. Play resets the
 * count and either starts at once or arms the countdown, whose end comes back through OnTimerEnd
 * to PlayNow. Update then watches the source frame by frame and either starts the next play or
 * tells the owner that the run is over. The stream has to be open before Play.
 */
#include "core/sound/SoundInfo.h"

#include "core/BufferBin.h"
#include "core/Log.h"
#include "core/Xml.h"

void TTimer::Start(float interval) {
    mInterval = interval;
    mElapsed = 0.0f;
    mActive = true;
    if (mListener) mListener->OnTimerStart();
}

bool TTimer::Update(float dt) {
    if (!mActive) return true;
    mElapsed += dt;
    if (mElapsed < mInterval) return false;
    // Cleared before the callbacks, so a listener that calls Start from one of them leaves the
    // timer running.
    mActive = false;
    if (mListener) {
        mListener->OnTimer();
        mListener->OnTimerEnd();
    }
    return true;
}

void TTimer::Load(TBaseBuffer& buffer) {
    mInterval = buffer.ReadFixed();
    mActive = buffer.ReadBool();
}

TAlSoundInfo::TAlSoundInfo() { mTimer.mListener = this; }

TAlSoundInfo::~TAlSoundInfo() { Close(); }

SharedPtr<TAlSoundInfo> CreateSoundInfo(const TiXmlElement* element, bool preload) {
    SharedPtr<TAlSoundInfo> info(new TAlSoundInfo());
    info->Read(element, preload);
    return info;
}

void TAlSoundInfo::Read(const TiXmlElement* element, bool preload) {
    mId = GetXmlString(element, "id");
    mLoop = mRemaining = GetXmlInt(element, "loop", 1);
    mBaseVolume = GetXmlFloat(element, "volume", 1.0f);
    mDelay = GetXmlFloat(element, "delay", 0.0f);
    mStreamed = GetXmlBool(element, "streamed", true);
    mFile = "assets/" + GetXmlString(element, "name") + ".ogg";
    if (preload) Open();
}

void TAlSoundInfo::Open() {
    if (mStream == 0) mStream = GetSoundBackend()->OpenStream(mFile);
}

void TAlSoundInfo::Close() {
    if (mStream != 0) GetSoundBackend()->CloseStream(mStream);
    mStream = 0;
    mSource = 0;
}

void TAlSoundInfo::Play() {
    if (mStream == 0) {
        DebugLog("Cannot play sound %s", mId.c_str());
        return;
    }
    mRemaining = mLoop;
    if (mDelay > 0.0f)
        mTimer.Start(mDelay);
    else
        PlayNow();
}

void TAlSoundInfo::PlayNow() {
    mSource = GetSoundBackend()->Play(mStream, mLoop == -1, mVolume);
    // A loop of 3 goes 3, 2, 1, 0 over three plays; -1 is left alone and so never reaches the 0
    // that ends the run.
    if (mRemaining > 0) --mRemaining;
}

void TAlSoundInfo::OnTimerEnd() { PlayNow(); }

void TAlSoundInfo::Stop() {
    GetSoundBackend()->Stop(mSource);
    mSource = 0;
}

void TAlSoundInfo::SetVolume(float value) {
    if (value < 0.0f || value > 1.0f) {
        DebugLog("Wrong volume value(%f) on sound %s", value, mId.c_str());
        value = value < 0.0f ? 0.0f : 1.0f;
    }
    mVolume = mBaseVolume * value;
    if (IsPlaying()) GetSoundBackend()->SetVolume(mSource, mVolume);
}

void TAlSoundInfo::Update(float dt) {
    // Without the pause test, a paused source that reports as not playing would be replaced by the
    // next play.
    if (mSource != 0 && !IsPlaying() && !IsPaused()) {
        // The play ended, was stopped, or the audio thread took its source away.
        if (mRemaining != 0) {
            PlayNow();
        } else {
            // Cleared before the call, so the end is reported once and a Play from inside the
            // callback keeps its new source.
            mSource = 0;
            if (mOwner) mOwner->OnSoundFinished();
        }
    }
    mTimer.Update(dt);
}

bool TAlSoundInfo::IsPlaying() const { return mSource != 0 && GetSoundBackend()->IsPlaying(mSource); }

bool TAlSoundInfo::IsPaused() const { return mSource != 0 && GetSoundBackend()->IsPaused(mSource); }
