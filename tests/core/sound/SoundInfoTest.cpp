// Sound entries and the delay timer over a recording back end, with time given as dt.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "FakeSoundBackend.h"
#include "core/BufferBin.h"
#include "core/sound/SoundInfo.h"

using testsupport::FakeSoundBackend;

namespace {

// Keeps the callbacks in the order they arrive, so one comparison checks both how often each came
// and their sequence.
struct CountingTimerListener : TTimerListener {
    std::vector<std::string> calls;
    void OnTimerStart() override { calls.push_back("start"); }
    void OnTimer() override { calls.push_back("timer"); }
    void OnTimerEnd() override { calls.push_back("end"); }
};

// Stands in for a play list as the owner of an entry and counts the ends reported to it.
struct CountingOwner : TSoundInfoListener {
    int finished = 0;
    void OnSoundFinished() override { ++finished; }
};

TEST(TTimer, FiresOnceWhenTheIntervalIsReached) {
    CountingTimerListener listener;
    TTimer timer;
    timer.mListener = &listener;
    EXPECT_TRUE(timer.Update(0.1f));  // inactive
    timer.Start(1.0f);
    EXPECT_FALSE(timer.Update(0.6f));
    // 0.6 + 0.4 just reaches the interval of 1.0, which is enough to fire. The update after it
    // still answers true but adds no calls, since the timer has switched itself off.
    EXPECT_TRUE(timer.Update(0.4f));
    EXPECT_TRUE(timer.Update(0.4f));
    EXPECT_FALSE(timer.mActive);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"start", "timer", "end"}));
}

TEST(TTimer, LoadsIntervalInThousandthsAndTheActiveByte) {
    TBaseBuffer stream;
    // Two records lie back to back, each an interval followed by its active byte. The second Load
    // must therefore begin exactly where the first stopped reading.
    for (uint8_t b : {0xE8, 0x03, 0x00, 0x00, 0x01, 0x18, 0xFC, 0xFF, 0xFF, 0x00}) stream.PutByte(b);
    TTimer timer;
    timer.mElapsed = 0.25f;
    timer.Load(stream);
    EXPECT_FLOAT_EQ(timer.mInterval, 1.0f);
    EXPECT_TRUE(timer.mActive);
    EXPECT_FLOAT_EQ(timer.mElapsed, 0.25f);  // not part of the stream
    timer.Load(stream);
    EXPECT_FLOAT_EQ(timer.mInterval, -1.0f);
    EXPECT_FALSE(timer.mActive);
}

class SoundInfoTest : public ::testing::Test {
protected:
    // Each call reuses the document, so an entry made earlier must not depend on its XML element
    // any more. The owner is set after creation and is held by the fixture, which outlives the
    // entries local to a test.
    SharedPtr<TAlSoundInfo> Entry(const std::string& xml, bool preload = true) {
        mDoc.Clear();
        mDoc.Parse(xml.c_str());
        SharedPtr<TAlSoundInfo> entry = CreateSoundInfo(mDoc.RootElement(), preload);
        entry->mOwner = &mOwner;
        return entry;
    }
    // Frames of dt until the entry has no source any more, ending each play it starts.
    int PlayOut(TAlSoundInfo& entry, float dt = 0.1f) {
        // With loop="3", Play has already begun the first play. Frames 1 to 3 each find a sounding
        // source, count it and end it, and the Update of frame 4 finds no play left and drops the
        // source, so the result is 3. The limit of 100 frames keeps an endless entry from hanging
        // the test.
        int plays = 0;
        for (int frame = 0; frame < 100; ++frame) {
            entry.Update(dt);
            if (entry.mSource != 0 && mFake.IsPlaying(entry.mSource)) {
                ++plays;
                mFake.Finish(entry.mSource);
            } else if (entry.mSource == 0 && !entry.mTimer.mActive) {
                // No source alone is not the end: an entry waiting out its delay has none either,
                // so the timer must be inactive too.
                break;
            }
        }
        return plays;
    }
    FakeSoundBackend mFake;
    TiXmlDocument mDoc;
    CountingOwner mOwner;
};

TEST_F(SoundInfoTest, ReadsItsAttributesWithDefaults) {
    // Without preload the entry is only described; the stream handle stays 0.
    auto plain = Entry("<sound/>", false);
    EXPECT_EQ(plain->mId, "");
    EXPECT_EQ(plain->mFile, "assets/.ogg");
    EXPECT_EQ(plain->mLoop, 1);
    EXPECT_EQ(plain->mRemaining, 1);
    EXPECT_EQ(plain->mBaseVolume, 1.0f);
    EXPECT_EQ(plain->mDelay, 0.0f);
    EXPECT_TRUE(plain->mStreamed);
    EXPECT_EQ(plain->mStream, 0u);

    auto full = Entry(R"(<sound id="click" name="ui/click" loop="-1" volume="0.5" delay="1.5" streamed="0"/>)");
    EXPECT_EQ(full->mId, "click");
    EXPECT_EQ(full->mFile, "assets/ui/click.ogg");
    EXPECT_EQ(full->mLoop, -1);
    EXPECT_EQ(full->mBaseVolume, 0.5f);
    EXPECT_EQ(full->mDelay, 1.5f);
    EXPECT_FALSE(full->mStreamed);
    EXPECT_NE(full->mStream, 0u);
    TStreamHandle stream = full->mStream;
    // A second Open must keep the handle it has. Opening again would leave two streams in the
    // fake, with only one known to the entry.
    full->Open();  // opened once only
    EXPECT_EQ(full->mStream, stream);
    EXPECT_EQ(mFake.mStreams.size(), 1u);
    full = nullptr;  // the last holder goes: the stream closes
    EXPECT_TRUE(mFake.mStreams.empty());
}

TEST_F(SoundInfoTest, PlayCountsAndTheOwnerHearsOnceAfterTheLast) {
    struct Case {
        const char* loop;
        // A count of 0 plays once, just like 1. The owner is told once per entry whatever the
        // count, not once per play.
        int plays;
    } cases[] = {{"3", 3}, {"1", 1}, {"0", 1}, {"2", 2}};
    for (const Case& c : cases) {
        mOwner.finished = 0;
        auto entry = Entry(std::string("<sound id=\"s\" name=\"s\" loop=\"") + c.loop + "\"/>");
        entry->Play();
        EXPECT_EQ(PlayOut(*entry), c.plays) << c.loop;
        EXPECT_EQ(mOwner.finished, 1) << c.loop;
        EXPECT_EQ(entry->mSource, 0u);
    }
}

TEST_F(SoundInfoTest, EndlessEntryLoopsInTheBackEndAndNeverFinishes) {
    auto entry = Entry(R"(<sound id="s" name="s" loop="-1"/>)");
    entry->Play();
    ASSERT_EQ(mFake.mPlays.size(), 1u);
    EXPECT_TRUE(mFake.mPlays[0].loop);
    // The loop is left to the back end, so ten updates must neither start a second play nor report
    // an end.
    for (int i = 0; i < 10; ++i) entry->Update(1.0f);
    EXPECT_EQ(mFake.mPlays.size(), 1u);
    EXPECT_TRUE(entry->IsPlaying());
    EXPECT_EQ(mOwner.finished, 0);
    // Any other negative count restarts after each end.
    auto odd = Entry(R"(<sound id="o" name="o" loop="-3"/>)");
    odd->Play();
    EXPECT_FALSE(mFake.PlaysOf("o.ogg")[0].loop);
    // One play from Play plus a restart after each of three ends makes four. Only -1 is handed to
    // the back end as a loop; -3 is repeated by Update.
    for (int i = 0; i < 3; ++i) {
        mFake.Finish(odd->mSource);
        odd->Update(0.1f);
    }
    EXPECT_EQ(mFake.PlaysOf("o.ogg").size(), 4u);
    EXPECT_EQ(mOwner.finished, 0);
}

TEST_F(SoundInfoTest, DelayHoldsOnlyTheFirstPlay) {
    auto entry = Entry(R"(<sound id="s" name="s" loop="2" delay="1.5"/>)");
    entry->Play();
    EXPECT_TRUE(mFake.mPlays.empty());
    // While the delay runs, Play has only started the timer, so nothing reaches the back end until
    // the fifteenth step of 0.1 s completes the 1.5 s.
    for (int i = 0; i < 14; ++i) entry->Update(0.1f);
    EXPECT_TRUE(mFake.mPlays.empty());  // 1.4 s of frame time
    entry->Update(0.1f);
    ASSERT_EQ(mFake.mPlays.size(), 1u);
    mFake.Finish(entry->mSource);
    // A step of 0.01 s is far too short for another 1.5 s delay, so the second play can only
    // appear here if repeats skip it.
    entry->Update(0.01f);  // the second play follows at once
    EXPECT_EQ(mFake.mPlays.size(), 2u);
    mFake.Finish(entry->mSource);
    entry->Update(0.01f);
    EXPECT_EQ(mOwner.finished, 1);
}

TEST_F(SoundInfoTest, MissingFileIgnoresPlay) {
    // The file is marked missing before the entry is made, because preloading tries to open it
    // during creation.
    mFake.mMissing.insert("assets/gone.ogg");
    auto entry = Entry(R"(<sound id="gone" name="gone"/>)");
    EXPECT_EQ(entry->mStream, 0u);
    entry->Play();
    entry->Update(0.1f);
    EXPECT_TRUE(mFake.mPlays.empty());
    EXPECT_FALSE(entry->IsPlaying());
    // A sound that never started has no end either, so the owner hears nothing.
    EXPECT_EQ(mOwner.finished, 0);
}

TEST_F(SoundInfoTest, VolumeIsClampedAndScaledByTheEntryVolume) {
    auto entry = Entry(R"(<sound id="s" name="s" volume="0.5"/>)");
    // Set before any play exists, the volume must be remembered and used at the start: 0.6 x 0.5 =
    // 0.3.
    entry->SetVolume(0.6f);
    entry->Play();
    EXPECT_FLOAT_EQ(mFake.mPlays[0].volume, 0.3f);
    struct Case {
        float value, gain;
    } cases[] = {{1.7f, 0.5f}, {-1.0f, 0.0f}, {0.5f, 0.25f}};
    // The value is clamped to 0..1 first and then scaled by the entry's 0.5: 1.7 becomes 1 and
    // gives 0.5, -1 becomes 0, and 0.5 gives 0.25. mVolume holds that product, not the value
    // passed in.
    for (const Case& c : cases) {
        entry->SetVolume(c.value);
        EXPECT_FLOAT_EQ(entry->mVolume, c.gain);
        EXPECT_FLOAT_EQ(mFake.VolumeOf(entry->mSource), c.gain);
    }
}

TEST_F(SoundInfoTest, PausedPlayIsNotTakenForAnEnd) {
    auto entry = Entry(R"(<sound id="s" name="s"/>)");
    entry->Play();
    // Paused directly in the back end, behind the entry's back, so Update and IsPaused have to ask
    // the back end for the state.
    mFake.Pause(entry->mSource, true);
    entry->Update(0.1f);
    EXPECT_TRUE(entry->IsPaused());
    EXPECT_NE(entry->mSource, 0u);
    EXPECT_EQ(mOwner.finished, 0);
    entry->Stop();
    EXPECT_EQ(entry->mSource, 0u);
    entry->Update(0.1f);
    EXPECT_EQ(mOwner.finished, 0);  // stopped, not ended
}

}  // namespace
