/*
 * Streams Ogg Vorbis files through OpenAL, decoding them piece by piece instead of loading them
 * whole. An open stream owns its file, a decoder and two buffers; Play rewinds the decoder, fills
 * the buffers and queues them on a source, and Update must then be called again and again to
 * refill the buffers the source has finished with. Streams are found by handle for opening,
 * playing and closing, and by source id for stopping, pausing and volume. The stream table, the
 * one decode buffer and the device's paused state are shared, so calls that touch them run under
 * the audio mutex. With no sound context the playing calls return 0 or do nothing, and the program
 * runs on in silence.
 */
#include "core/sound/AlStreamManager.h"

#include <cstring>

#include "core/Log.h"
#include "core/StderrCapture.h"

static TAlStreamManager* gAlStreamManager = nullptr;
// When set, it takes the place of the OpenAL manager in GetSoundBackend. It is only pointed to:
// nothing here deletes it.
static TSoundBackend* gInstalledBackend = nullptr;

TAlStreamManager* GetAlStreamManager() {
    // The first call opens the sound device, as the constructor does that work.
    if (!gAlStreamManager) gAlStreamManager = new TAlStreamManager();
    return gAlStreamManager;
}

void DestroyAlStreamManager() {
    delete gAlStreamManager;
    gAlStreamManager = nullptr;
}

TSoundBackend* GetSoundBackend() {
    // With a backend installed the manager is not even created here, so no device is opened.
    if (gInstalledBackend) return gInstalledBackend;
    return GetAlStreamManager();
}

// Null brings the OpenAL manager back.
void SetSoundBackend(TSoundBackend* backend) { gInstalledBackend = backend; }

const char* AlErrorText(ALenum code) {
    switch (code) {
        case AL_INVALID_NAME: return "The specified source name is not valid";
        case AL_INVALID_ENUM: return "The specified parameter is not valid";
        case AL_INVALID_VALUE: return "The value given is out of range";
        case AL_INVALID_OPERATION: return "There is no current context";
        default: return "Unknown OpenAL error";
    }
}

void CheckAlError() {
    // alGetError also clears the error it returns, so a check placed right after a call reports
    // that call and not an older one.
    ALenum error = alGetError();
    if (error != AL_NO_ERROR) GetLog()->Write("OpenAL error: %s", AlErrorText(error));
}

// Repeats short reads until size bytes are there, the data ends or the decoder keeps failing. With
// size 10000 and a reader that gives at most 4096 bytes, the requests are for 10000, 5904 and 1808
// bytes. A result below size is normal for the last piece, and 0 means nothing was left.
int32_t DecodePcm(char* dst, int32_t size, TPcmReader read, void* context, bool& failed) {
    failed = false;
    int32_t filled = 0;
    int errorsInRow = 0;
    while (filled < size) {
        long count = read(context, dst + filled, size - filled);
        if (count > 0) {
            filled += static_cast<int32_t>(count);
            // Only errors in an unbroken row count, so a stream with scattered damage plays on
            // past it.
            errorsInRow = 0;
        } else if (count == 0) {
            break;
        } else {
            GetLog()->Write("Error streaming audio");
            // A decoder error that does not consume input repeats forever; since the
            // caller holds the audio mutex, give up and let the stream end here.
            if (++errorsInRow >= kMaxDecodeErrors) {
                // The bytes decoded before the failure are still returned, so failed may come with
                // a result above 0.
                failed = true;
                break;
            }
        }
    }
    return filled;
}

static long ReadVorbis(void* context, char* dst, int size) {
    int bitstream = 0;
    // The constants ask for little-endian, two-byte, signed samples, which the 16-bit formats
    // chosen in OpenStream rely on. The result is a byte count, 0 at the end and negative on an
    // error, just as DecodePcm expects.
    return ov_read(static_cast<OggVorbis_File*>(context), dst, size, 0, 2, 1, &bitstream);
}

// vorbisfile reads through these so that the file stays ours to close.
static size_t ReadFileCallback(void* ptr, size_t size, size_t count, void* file) {
    return std::fread(ptr, size, count, static_cast<FILE*>(file));
}
static int SeekFileCallback(void* file, ogg_int64_t offset, int whence) {
    return fseeko(static_cast<FILE*>(file), static_cast<off_t>(offset), whence);
}
static long TellFileCallback(void* file) { return static_cast<long>(ftello(static_cast<FILE*>(file))); }

TAlStreamManager::TAlStreamManager() {
    // On a machine without a sound device, ALSA and OpenAL Soft print their failures on
    // standard error as the device is opened (nine lines for a start that prints none):
    // they go to the log.
    TStderrCapture opening;
    // Windows OpenAL offered a device of this name; OpenAL Soft does not, so fall back
    // to the default device.
    mDevice = alcOpenDevice("Generic Software");
    if (!mDevice) mDevice = alcOpenDevice(nullptr);
    if (mDevice) {
        mContext = alcCreateContext(mDevice, nullptr);
        // Both a missing context and one that cannot be made current undo everything, so device
        // and context end up null together.
        if (!mContext || !alcMakeContextCurrent(mContext)) {
            if (mContext) alcDestroyContext(mContext);
            mContext = nullptr;
            alcCloseDevice(mDevice);
            mDevice = nullptr;
            opening.EndIntoLog("opening the sound device");
            GetLog()->Write("OpenAL: no sound context, playing silent");
            return;
        }
    }
    opening.EndIntoLog("opening the sound device");
    if (!mDevice) {
        GetLog()->Write("OpenAL: no sound device, playing silent");
        return;
    }
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    CheckAlError();
    mMutex = SDL_CreateMutex();
    // Without this extension the two functions stay unset and SettleDevice leaves the device
    // running.
    if (alcIsExtensionPresent(mDevice, "ALC_SOFT_pause_device")) {
        mPauseDevice = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(mDevice, "alcDevicePauseSOFT"));
        mResumeDevice = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(mDevice, "alcDeviceResumeSOFT"));
    }
    // The plain device specifier may name the library; the full one names the output.
    const bool named = alcIsExtensionPresent(mDevice, "ALC_ENUMERATE_ALL_EXT");
    const ALCchar* output = alcGetString(mDevice, named ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER);
    // A device that gives no name counts as heard, so it is never paused by mistake.
    mOutputHeard = !output || std::strcmp(output, "No Output") != 0;
    // Nothing plays yet.
    SettleDevice();
}

// A one-shot stream needs a running device even when nobody hears it: on a paused device it would
// never reach its end and would count as playing for ever. A looping stream has no end to wait
// for.
bool TAlStreamManager::StreamNeedsDevice(const TAlStream& stream) const {
    return stream.state == kStreamPlaying && stream.source != 0 && !stream.loop;
}

// Rests a device without audible output while no one-shot stream plays. It walks mStreams without
// locking, so callers hold the mutex; the constructor may call it bare because nothing else can
// reach the object yet.
void TAlStreamManager::SettleDevice() {
    if (!mDevice || !mPauseDevice || !mResumeDevice || mOutputHeard) return;
    bool needed = false;
    for (const auto& [handle, stream] : mStreams) needed = needed || StreamNeedsDevice(*stream);
    // The device is already as wanted. For example, with one looping stream needed is false: the
    // first call pauses the device, later ones return here until a one-shot starts.
    if (needed == !mDevicePaused) return;
    if (needed)
        mResumeDevice(mDevice);
    else
        mPauseDevice(mDevice);
    mDevicePaused = !needed;
}

bool TAlStreamManager::IsDevicePaused() {
    TAudioLock lock(this);
    return mDevicePaused;
}

TAlStreamManager::~TAlStreamManager() {
    // Sources and buffers can only be deleted while their context is current, so the streams go
    // first, then the context, then the device. No lock is taken: no other thread may still be
    // using the manager.
    for (auto& [handle, stream] : mStreams) ReleaseStream(*stream);
    mStreams.clear();
    if (mContext) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(mContext);
        mContext = nullptr;
    }
    if (mDevice) {
        alcCloseDevice(mDevice);
        mDevice = nullptr;
    }
    if (mMutex) SDL_DestroyMutex(mMutex);
    mMutex = nullptr;
}

void TAlStreamManager::Lock() {
    // The mutex exists only when a device and context were opened; in silence locking does
    // nothing.
    if (mMutex) SDL_LockMutex(mMutex);
}

void TAlStreamManager::Unlock() {
    if (mMutex) SDL_UnlockMutex(mMutex);
}

void TAlStreamManager::RequestStop() {
    TAudioLock lock(this);
    // Stops no stream by itself: Update goes on serving them but answers false from now on.
    mStopFlag = true;
}

size_t TAlStreamManager::StreamCount() {
    TAudioLock lock(this);
    return mStreams.size();
}

TStreamHandle TAlStreamManager::OpenStream(const std::string& path) {
    if (!mContext) return 0;
    TAudioLock lock(this);
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        GetLog()->Write("ERROR: Could not find file named \"%s\"", path.c_str());
        return 0;
    }
    auto stream = std::make_unique<TAlStream>();
    // The null close callback makes ov_clear leave the file open, so each path that gives up a
    // decoder must also call fclose.
    ov_callbacks callbacks = {ReadFileCallback, SeekFileCallback, nullptr, TellFileCallback};
    if (ov_open_callbacks(file, &stream->decoder, nullptr, 0, callbacks) < 0) {
        GetLog()->Write("Cannot open og file %s", path.c_str());
        std::fclose(file);
        return 0;
    }
    stream->file = file;
    stream->info = ov_info(&stream->decoder, -1);
    if (!stream->info) {
        GetLog()->Write("ERROR: \"%s\" is not a valid Ogg Vorbis file.", path.c_str());
        ov_clear(&stream->decoder);
        std::fclose(file);
        return 0;
    }
    // Discards any older error, so that the check below speaks of the buffers alone.
    alGetError();
    alGenBuffers(2, stream->buffers);
    CheckAlError();
    if (stream->buffers[0] == 0 || stream->buffers[1] == 0) {
        // Nothing can play without both buffers; keeping the stream would only hold
        // its file open until shutdown.
        GetLog()->Write("Buffers Error");
        ReleaseStream(*stream);
        return 0;
    }
    stream->format = stream->info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    // The first buffer's name serves as the handle: OpenAL gives no live name twice, and 0 is
    // never a buffer, which leaves 0 free to mean failure.
    TStreamHandle handle = stream->buffers[0];
    mStreams[handle] = std::move(stream);
    return handle;
}

// Decodes the next piece into the buffer, which must not be queued on a source. False means no
// data was left or the decoder had already failed, and the buffer then keeps its old contents.
bool TAlStreamManager::FillBuffer(ALuint buffer, TAlStream& stream) {
    if (stream.broken) return false;
    bool failed = false;
    int32_t filled = DecodePcm(mDecodeBuffer, kStreamBufferBytes, ReadVorbis, &stream.decoder, failed);
    // What was decoded before the failure is still handed over; the next call stops at the test
    // above.
    if (failed) stream.broken = true;
    if (filled == 0) return false;
    // alBufferData copies the samples, so all streams can share mDecodeBuffer. Passing filled
    // keeps a short last piece from carrying leftovers of an earlier one.
    alBufferData(buffer, stream.format, mDecodeBuffer, filled, static_cast<ALsizei>(stream.info->rate));
    CheckAlError();
    return true;
}

void TAlStreamManager::UnqueueAll(ALuint source) {
    if (!alIsSource(source)) return;
    // Stopping marks every queued buffer as processed; without it the buffers still waiting could
    // not be unqueued.
    alSourceStop(source);
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
    }
    CheckAlError();
}

// Ends the play but keeps the decoder, file and buffers, so the stream can be played again by its
// handle.
void TAlStreamManager::DropSource(TAlStream& stream) {
    if (stream.source != 0 && alIsSource(stream.source)) {
        UnqueueAll(stream.source);
        alDeleteSources(1, &stream.source);
        CheckAlError();
    }
    stream.source = 0;
    stream.state = kStreamStopped;
}

// The source goes first, because a buffer still attached to one cannot be deleted. Each field is
// cleared once freed, so a second call finds nothing to do. The table entry is left to the caller.
void TAlStreamManager::ReleaseStream(TAlStream& stream) {
    DropSource(stream);
    for (ALuint& buffer : stream.buffers) {
        if (buffer != 0 && alIsBuffer(buffer)) alDeleteBuffers(1, &buffer);
        buffer = 0;
    }
    CheckAlError();
    if (stream.file) {
        ov_clear(&stream.decoder);
        std::fclose(stream.file);
        stream.file = nullptr;
    }
    stream.info = nullptr;
}

// The source must not be 0: streams without a source hold 0 and would match. Null means the source
// belongs to no stream, and callers then deal with OpenAL directly.
TAlStream* TAlStreamManager::FindBySource(ALuint source) {
    for (auto& [handle, stream] : mStreams)
        if (stream->source == source) return stream.get();
    return nullptr;
}

// Starts the stream from its beginning. A stream has one source, so playing it again cuts off its
// current play and returns the same id while that source lives. 0 means nothing is playing.
TSourceId TAlStreamManager::Play(TStreamHandle handle, bool loop, float volume) {
    if (!mContext || handle == 0) return 0;
    TAudioLock lock(this);
    auto it = mStreams.find(handle);
    if (it == mStreams.end()) return 0;
    TAlStream& stream = *it->second;
    ov_raw_seek(&stream.decoder, 0);
    // A stream given up after decoder errors gets a fresh try with each play.
    stream.broken = false;
    if (stream.source != 0 && alIsSource(stream.source)) {
        // Frees both buffers for the refill below, as a queued buffer cannot take new data.
        UnqueueAll(stream.source);
    } else {
        ALuint source = 0;
        alGenSources(1, &source);
        CheckAlError();
        if (source == 0) {
            stream.source = 0;
            stream.state = kStreamStopped;
            return 0;
        }
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        CheckAlError();
        stream.source = source;
    }
    if (!FillBuffer(stream.buffers[0], stream)) {
        DropSource(stream);
        return 0;
    }
    // A sound that fits into one buffer leaves nothing for the second, so only the first is
    // queued.
    ALsizei queued = FillBuffer(stream.buffers[1], stream) ? 2 : 1;
    stream.loop = loop;
    stream.volume = volume;
    stream.state = kStreamPlaying;
    alSourcef(stream.source, AL_GAIN, volume);
    CheckAlError();
    alSourceQueueBuffers(stream.source, queued, stream.buffers);
    CheckAlError();
    alSourcePlay(stream.source);
    CheckAlError();
    // Comes after the state is set, since SettleDevice judges by it; a resting device wakes here
    // for a one-shot.
    SettleDevice();
    return stream.source;
}

// Must run often enough that a stream's two buffers do not both play out between calls. Returns
// false once a stop was requested.
bool TAlStreamManager::Update() {
    TAudioLock lock(this);
    if (mContext) {
        for (auto& [handle, streamPtr] : mStreams) {
            TAlStream& stream = *streamPtr;
            if (stream.source == 0 || !alIsSource(stream.source) || stream.state != kStreamPlaying) continue;
            ALuint source = stream.source;
            alSourcef(source, AL_GAIN, stream.volume);
            CheckAlError();
            ALint processed = 0;
            alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
            CheckAlError();
            bool ended = false;
            for (ALint i = 0; i < processed && !ended; ++i) {
                ALuint buffer = 0;
                alSourceUnqueueBuffers(source, 1, &buffer);
                CheckAlError();
                // Say a one-shot holds two and a half buffers of data. Play queues two; the first
                // to come back takes the remaining half and is queued again; the second finds no
                // data and stays off the queue while the source still plays. When the half has
                // played out too, the refill fails with the source stopped, and the stream becomes
                // stopped.
                bool refilled = FillBuffer(buffer, stream);
                if (!refilled && stream.loop && !stream.broken) {
                    // A loop has run out of data: rewind and fill the same buffer from the
                    // beginning. A broken stream is left out, so a loop whose decoder failed ends
                    // as a one-shot would.
                    ov_raw_seek(&stream.decoder, 0);
                    refilled = FillBuffer(buffer, stream);
                }
                if (refilled) {
                    alSourceQueueBuffers(source, 1, &buffer);
                    CheckAlError();
                    continue;
                }
                // End of data: let the queued buffer play out, then stop. The stream keeps
                // its source until Stop, Close or its next Play: its entry may still hold
                // the name, and OpenAL gives a deleted name to the next source it makes,
                // which would let the entry take another stream's play for its own.
                ALint state = AL_STOPPED;
                alGetSourcei(source, AL_SOURCE_STATE, &state);
                if (state == AL_PLAYING) continue;
                UnqueueAll(source);
                stream.state = kStreamStopped;
                ended = true;
            }
            if (!ended && stream.state == kStreamPlaying && alIsSource(source)) {
                ALint state = AL_STOPPED;
                alGetSourcei(source, AL_SOURCE_STATE, &state);
                ALint queued = 0;
                alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
                // The queue ran dry before the refill came: start it again.
                if (state != AL_PLAYING && queued > 0) alSourcePlay(source);
                CheckAlError();
            }
        }
        // Streams that ended, stopped, paused or went quiet let the device rest from here.
        SettleDevice();
    }
    return !mStopFlag;
}

// For a stream the source is deleted, so its id is void afterwards, while the handle stays good
// for another Play. A source of no stream is only stopped.
void TAlStreamManager::Stop(TSourceId source) {
    if (!mContext) return;
    TAudioLock lock(this);
    if (source == 0 || !alIsSource(source)) return;
    alSourceStop(source);
    CheckAlError();
    if (TAlStream* stream = FindBySource(source)) DropSource(*stream);
}

void TAlStreamManager::Pause(TSourceId source, bool pause) {
    if (!mContext) return;
    TAudioLock lock(this);
    if (source == 0 || !alIsSource(source)) return;
    TAlStream* stream = FindBySource(source);
    if (!stream) {
        if (pause)
            alSourcePause(source);
        else
            alSourcePlay(source);
    } else if (pause && stream->state == kStreamPlaying) {
        alSourcePause(source);
        // This state makes Update skip the stream; otherwise it would take the paused source for
        // one that ran dry and start it again.
        stream->state = kStreamPaused;
    } else if (!pause && stream->state == kStreamPaused) {
        // Only a paused stream resumes: one that played out would restart empty and
        // count as playing for ever.
        alSourcePlay(source);
        stream->state = kStreamPlaying;
        if (mDevicePaused) SettleDevice();
    }
    CheckAlError();
}

// A stream answers by its own recorded state, because its source may stop for a moment when a
// refill comes late. Other sources are asked through OpenAL.
bool TAlStreamManager::SourceIs(TSourceId source, int streamState, ALint alState) {
    if (!mContext) return false;
    TAudioLock lock(this);
    if (source == 0 || !alIsSource(source)) return false;
    if (TAlStream* stream = FindBySource(source)) return stream->state == streamState;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == alState;
}

bool TAlStreamManager::IsPlaying(TSourceId source) { return SourceIs(source, kStreamPlaying, AL_PLAYING); }

bool TAlStreamManager::IsPaused(TSourceId source) { return SourceIs(source, kStreamPaused, AL_PAUSED); }

void TAlStreamManager::SetVolume(TSourceId source, float volume) {
    if (!mContext) return;
    TAudioLock lock(this);
    if (source == 0 || !alIsSource(source)) return;
    // Update sets the gain from this field on each pass, so a change made to the source alone
    // would soon be undone.
    if (TAlStream* stream = FindBySource(source)) stream->volume = volume;
    alSourcef(source, AL_GAIN, volume);
    CheckAlError();
    if (mDevicePaused) SettleDevice();
}

// Ends any play and frees the stream; an unknown handle is ignored. The handle must be forgotten
// afterwards, as OpenAL may give the same buffer name to a stream opened later.
void TAlStreamManager::CloseStream(TStreamHandle handle) {
    if (!mContext) return;
    TAudioLock lock(this);
    auto it = mStreams.find(handle);
    if (it == mStreams.end()) return;
    ReleaseStream(*it->second);
    mStreams.erase(it);
}
