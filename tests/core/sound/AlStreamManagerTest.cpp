// The OpenAL back end on OpenAL Soft's null output (real time, no sound card): streams
// open, play, pause, loop, end and close as the play lists expect.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include "OggWriter.h"
#include "TestSupport.h"
#include "core/Log.h"
#include "core/Platform.h"
#include "core/sound/AlStreamManager.h"

using namespace testsupport;

namespace {

class AlStreamManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetPlatform()->SetCompanyName("Orvane Games");
        GetPlatform()->SetGameName("KelvaraMahjong");
        GetPlatform()->CreateUserFolders();
        mAl = GetAlStreamManager();
        ASSERT_TRUE(mAl->HasDevice());
    }
    void TearDown() override {
        DestroyAlStreamManager();
        DestroyLog();
    }
    std::string WriteTone(const std::string& name, float seconds) {
        std::string path = mDir / name;
        WriteFile(path, MakeOggTone(seconds));
        return path;
    }
    // Runs refill passes the way the audio thread does (more often, to keep tests short)
    // until the condition holds or the time runs out.
    bool PumpUntil(const std::function<bool()>& done, int maxMs) {
        auto start = std::chrono::steady_clock::now();
        while (!done()) {
            mAl->Update();
            if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(maxMs)) return false;
            SDL_Delay(10);
        }
        return true;
    }
    static std::string LogText() {
        DestroyLog();
        return ReadFile(UserFolder() + "/log.txt");
    }
    TempDir mDir;
    TAlStreamManager* mAl = nullptr;
};

size_t CountOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(AlStreamManagerTest, BadFilesGiveNoHandleAndOneMessageEach) {
    WriteFile(mDir / "text.ogg", "this is not an ogg file at all");
    struct Case {
        std::string path, message;
    } cases[] = {
        {mDir / "missing.ogg", "ERROR: Could not find file named \"" + (mDir / "missing.ogg") + "\""},
        {mDir / "text.ogg", "Cannot open og file " + (mDir / "text.ogg")},
    };
    for (const Case& c : cases) EXPECT_EQ(mAl->OpenStream(c.path), 0u) << c.path;
    EXPECT_EQ(mAl->StreamCount(), 0u);
    EXPECT_EQ(mAl->Play(0, false, 1.0f), 0u);
    EXPECT_EQ(mAl->Play(12345, false, 1.0f), 0u);
    std::string log = LogText();
    for (const Case& c : cases) EXPECT_EQ(CountOf(log, c.message), 1u) << log;
    EXPECT_EQ(CountOf(log, "\n"), 2u) << log;
}

TEST_F(AlStreamManagerTest, PlayPauseResumeStopAndClose) {
    TStreamHandle handle = mAl->OpenStream(WriteTone("tone.ogg", 1.0f));
    ASSERT_NE(handle, 0u);
    EXPECT_FALSE(mAl->IsPlaying(0));
    TSourceId source = mAl->Play(handle, false, 0.5f);
    ASSERT_NE(source, 0u);
    EXPECT_TRUE(mAl->IsPlaying(source));
    EXPECT_FALSE(mAl->IsPaused(source));

    mAl->Pause(source, true);
    EXPECT_TRUE(mAl->IsPaused(source));
    EXPECT_FALSE(mAl->IsPlaying(source));
    // A paused stream is left alone by the refill pass.
    mAl->Update();
    EXPECT_TRUE(mAl->IsPaused(source));
    mAl->Pause(source, false);
    EXPECT_TRUE(mAl->IsPlaying(source));

    // Playing again restarts on the same source.
    EXPECT_EQ(mAl->Play(handle, false, 1.0f), source);
    EXPECT_TRUE(mAl->IsPlaying(source));

    mAl->Stop(source);
    EXPECT_FALSE(mAl->IsPlaying(source));
    EXPECT_FALSE(mAl->IsPaused(source));
    {
        TAudioLock lock(mAl);
        EXPECT_EQ(mAl->FindBySource(source), nullptr);
    }
    // A stopped stream plays again on a new source.
    TSourceId again = mAl->Play(handle, false, 1.0f);
    EXPECT_NE(again, 0u);
    EXPECT_TRUE(mAl->IsPlaying(again));

    mAl->CloseStream(handle);
    EXPECT_EQ(mAl->StreamCount(), 0u);
    EXPECT_FALSE(mAl->IsPlaying(again));
    mAl->CloseStream(handle);  // unknown by now: nothing happens
}

TEST_F(AlStreamManagerTest, NonLoopingStreamPlaysOutAndStops) {
    // Longer than two buffers, so the refill pass has to queue more data.
    TStreamHandle handle = mAl->OpenStream(WriteTone("tone.ogg", 0.7f));
    TSourceId source = mAl->Play(handle, false, 1.0f);
    ASSERT_NE(source, 0u);
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(PumpUntil([&] { return !mAl->IsPlaying(source); }, 3000));
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GE(ms.count(), 550);  // it really played its whole length
    EXPECT_FALSE(mAl->IsPaused(source));
    {
        TAudioLock lock(mAl);
        TAlStream* stream = mAl->FindBySource(source);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->state, kStreamStopped);
    }
    // Focus changes do not bring a finished stream back.
    mAl->Pause(source, true);
    EXPECT_FALSE(mAl->IsPaused(source));
    mAl->Pause(source, false);
    EXPECT_FALSE(mAl->IsPlaying(source));
    EXPECT_EQ(mAl->Play(handle, false, 1.0f), source);
}

// The audio thread ends streams on its own. Were it to delete the source, OpenAL would
// give its name to the next source made, and the entry still holding that name would
// take the new stream's play for its own (and could stop it or change its volume).
TEST_F(AlStreamManagerTest, AnEndedStreamsSourceIsNotGivenToAnotherStream) {
    TStreamHandle shortOne = mAl->OpenStream(WriteTone("short.ogg", 0.1f));
    TStreamHandle other = mAl->OpenStream(WriteTone("other.ogg", 1.0f));
    TSourceId ended = mAl->Play(shortOne, false, 1.0f);
    ASSERT_NE(ended, 0u);
    ASSERT_TRUE(PumpUntil([&] { return !mAl->IsPlaying(ended); }, 3000));
    TSourceId playing = mAl->Play(other, false, 1.0f);
    ASSERT_NE(playing, 0u);
    EXPECT_NE(playing, ended);
    EXPECT_FALSE(mAl->IsPlaying(ended));
    mAl->Stop(ended);
    EXPECT_TRUE(mAl->IsPlaying(playing));
}

TEST_F(AlStreamManagerTest, LoopingStreamPlaysOnAcrossItsEnd) {
    TStreamHandle handle = mAl->OpenStream(WriteTone("tone.ogg", 0.2f));
    // A sound that ends keeps the device running (a loop alone on the null output rests).
    TSourceId keeper = mAl->Play(mAl->OpenStream(WriteTone("keeper.ogg", 1.5f)), false, 1.0f);
    ASSERT_NE(keeper, 0u);
    TSourceId source = mAl->Play(handle, true, 1.0f);
    ASSERT_NE(source, 0u);
    ALint crossings = 0, last = 0;
    EXPECT_FALSE(PumpUntil(
        [&] {
            ALint at = 0;
            alGetSourcei(source, AL_SAMPLE_OFFSET, &at);
            if (at < last) ++crossings;
            last = at;
            return !mAl->IsPlaying(source);
        },
        800));
    EXPECT_GE(crossings, 1);
    mAl->Stop(source);
    EXPECT_FALSE(mAl->IsPlaying(source));
}

// Nobody hears OpenAL Soft's null output: the device rests while only loops play (its
// mixer then costs nothing) and runs whenever a sound that ends plays, so that the sound
// ends in its own time.
TEST_F(AlStreamManagerTest, DeviceRestsWhileOnlyUnheardLoopsPlay) {
    if (!alcIsExtensionPresent(alcGetContextsDevice(alcGetCurrentContext()), "ALC_SOFT_pause_device"))
        GTEST_SKIP() << "this OpenAL cannot pause its device";
    TStreamHandle loop = mAl->OpenStream(WriteTone("loop.ogg", 0.2f));
    TStreamHandle shot = mAl->OpenStream(WriteTone("shot.ogg", 0.4f));
    EXPECT_TRUE(mAl->IsDevicePaused());
    TSourceId looping = mAl->Play(loop, true, 1.0f);
    ASSERT_NE(looping, 0u);
    EXPECT_TRUE(mAl->IsDevicePaused());
    const auto offset = [&] {
        ALint at = 0;
        alGetSourcei(looping, AL_SAMPLE_OFFSET, &at);
        return at;
    };
    const ALint still = offset();
    EXPECT_FALSE(PumpUntil([&] { return offset() != still; }, 300));
    EXPECT_TRUE(mAl->IsPlaying(looping));

    TSourceId once = mAl->Play(shot, false, 1.0f);
    ASSERT_NE(once, 0u);
    EXPECT_FALSE(mAl->IsDevicePaused());
    const auto start = std::chrono::steady_clock::now();
    bool moved = false;
    ASSERT_TRUE(PumpUntil(
        [&] {
            moved = moved || offset() != still;
            return !mAl->IsPlaying(once);
        },
        3000));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GE(ms.count(), 300);  // it played its length
    EXPECT_TRUE(moved);          // and the loop went on beside it
    // The pass that saw the sound end lets the device rest again; the loop still plays.
    EXPECT_TRUE(mAl->IsDevicePaused());
    EXPECT_TRUE(mAl->IsPlaying(looping));
}

// Whether this process holds the file open.
bool ProcessHasOpen(const std::string& path) {
    std::error_code ec;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkError;
        if (std::filesystem::read_symlink(fd.path(), linkError).string() == path) return true;
    }
    return false;
}

TEST_F(AlStreamManagerTest, StreamWithoutBuffersIsClosedAtOnce) {
    std::string path = WriteTone("tone.ogg", 0.2f);
    // Without a current context OpenAL makes no buffers.
    ALCcontext* context = alcGetCurrentContext();
    alcMakeContextCurrent(nullptr);
    TStreamHandle handle = mAl->OpenStream(path);
    alcMakeContextCurrent(context);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(mAl->StreamCount(), 0u);
    EXPECT_FALSE(ProcessHasOpen(path));
    EXPECT_NE(LogText().find("Buffers Error"), std::string::npos);
    // The same file opens normally once buffers can be made.
    EXPECT_NE(mAl->OpenStream(path), 0u);
    EXPECT_TRUE(ProcessHasOpen(path));
}

TEST_F(AlStreamManagerTest, UpdateReturnsFalseOnceTheStopFlagIsSet) {
    EXPECT_TRUE(mAl->Update());
    mAl->RequestStop();
    EXPECT_FALSE(mAl->Update());
}

TEST_F(AlStreamManagerTest, RepeatedDecodingErrorsEndTheRefill) {
    struct Reader {
        int errorsFirst;
        int dataCalls;
        int calls = 0;
        static long Read(void* context, char* dst, int size) {
            auto* r = static_cast<Reader*>(context);
            ++r->calls;
            if (r->errorsFirst > 0) {
                --r->errorsFirst;
                return -3;  // OV_HOLE
            }
            if (r->dataCalls == 0) return r->errorsFirst < 0 ? -3 : 0;
            --r->dataCalls;
            int n = size < 100 ? size : 100;
            for (int i = 0; i < n; ++i) dst[i] = 1;
            return n;
        }
    };
    char buffer[1000];
    bool failed = false;

    // An error that never goes away: the refill gives up instead of spinning forever.
    Reader endless{-1, 0};
    EXPECT_EQ(DecodePcm(buffer, sizeof buffer, Reader::Read, &endless, failed), 0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(endless.calls, kMaxDecodeErrors);

    // A few errors followed by good data are read past.
    Reader passing{kMaxDecodeErrors - 1, 3};
    EXPECT_EQ(DecodePcm(buffer, sizeof buffer, Reader::Read, &passing, failed), 300);
    EXPECT_FALSE(failed);
}

// Byte offsets of the Ogg pages in a file.
std::vector<size_t> PageStarts(const std::string& ogg) {
    std::vector<size_t> pages;
    for (size_t at = ogg.find("OggS"); at != std::string::npos; at = ogg.find("OggS", at + 4)) pages.push_back(at);
    return pages;
}

TEST_F(AlStreamManagerTest, CorruptFilesNeitherHangNorCrash) {
    std::string ogg = MakeOggTone(0.4f);
    std::vector<size_t> pages = PageStarts(ogg);
    ASSERT_GE(pages.size(), 3u);  // identification, comment + setup, then audio
    const std::string headers = ogg.substr(0, pages[2]);
    std::string scrambled = ogg;
    for (size_t i = pages[2] + 40; i < scrambled.size(); i += 7) scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5A);
    struct Case {
        const char* name;
        std::string bytes;
        bool loop;
    } cases[] = {
        {"scrambled audio", scrambled, true},
        {"headers only", headers, false},
        // A second link that stops after its headers: the decoder reports an error there.
        {"broken second link", ogg + headers, false},
        {"broken second link, looping", ogg + headers, true},
    };
    for (const Case& c : cases) {
        std::string path = mDir / "corrupt.ogg";
        WriteFile(path, c.bytes);
        TStreamHandle handle = mAl->OpenStream(path);
        if (handle == 0) continue;
        TSourceId source = mAl->Play(handle, c.loop, 1.0f);
        if (source != 0) {
            bool ended = PumpUntil([&] { return !mAl->IsPlaying(source); }, c.loop ? 700 : 2000);
            EXPECT_TRUE(ended || c.loop) << c.name;
        }
        mAl->CloseStream(handle);
    }
    EXPECT_EQ(mAl->StreamCount(), 0u);
    EXPECT_TRUE(mAl->Update());
    EXPECT_NE(LogText().find("Error streaming audio"), std::string::npos);
}

}  // namespace

namespace {

// Every operation stays harmless when OpenAL has no device at all.
TEST(AlStreamManagerNoDevice, EverythingIsHarmless) {
    TempDir dir;
    // The wave writer without a file gives no device. OpenAL reads its configuration
    // once per process, which is why each test runs in a process of its own.
    WriteFile(dir / "alsoft.conf", "[general]\ndrivers = wave\n");
    setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    WriteFile(dir / "tone.ogg", MakeOggTone(0.2f));
    TAlStreamManager* al = GetAlStreamManager();
    if (al->HasDevice()) GTEST_SKIP() << "OpenAL was configured earlier in this process";
    EXPECT_EQ(al->OpenStream(dir / "tone.ogg"), 0u);
    EXPECT_EQ(al->Play(1, true, 1.0f), 0u);
    al->Stop(1);
    al->Pause(1, true);
    al->SetVolume(1, 0.5f);
    EXPECT_FALSE(al->IsPlaying(1));
    EXPECT_FALSE(al->IsPaused(1));
    al->CloseStream(1);
    EXPECT_TRUE(al->Update());
    al->RequestStop();
    EXPECT_FALSE(al->Update());
    DestroyAlStreamManager();
    DestroyLog();
}

}  // namespace
