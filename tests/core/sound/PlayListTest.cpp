// Sound and music lists over a recording back end, with time given as dt: play by id,
// pause and stop, volumes under the audio lock, and the 5 s music cross-fades.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cmath>
#include <memory>

#include "FakeSoundBackend.h"
#include "core/Random.h"
#include "core/sound/PlayList.h"

using testsupport::FakeSoundBackend;

namespace {

// The fake is a member of the fixture, so it is in place before a test body builds its list and is
// still there when that local list is destroyed. Lists therefore open, play and close only against
// the recording back end.
class PlayListTest : public ::testing::Test {
protected:
    // The element returned belongs to mDoc, and the next call clears that document. Pass the
    // pointer straight to a constructor and do not keep it across a second call.
    const TiXmlElement* Root(const std::string& xml) {
        mDoc.Clear();
        mDoc.Parse(xml.c_str());
        return mDoc.RootElement();
    }
    FakeSoundBackend mFake;
    TiXmlDocument mDoc;
};

TEST_F(PlayListTest, SoundListPlaysEntriesById) {
    TSoundPlayList list(Root(R"(<r><sound id="a" name="a1"/><voice id="b" name="b"/><sound id="ab" name="ab"/>
                                  <sound id="a" name="a2"/></r>)"),
                        "sound", true, 0);
    ASSERT_EQ(list.mEntries.size(), 3u);
    EXPECT_EQ(list.mEntries[1]->mId, "ab");  // document order, other elements left out
    EXPECT_EQ(list.mEntries[0]->mOwner, &list);
    EXPECT_TRUE(list.mStreamsOpen);
    // "b" exists in the XML only as a voice element, which the "sound" filter leaves out, and "A"
    // differs from "a" only in case, so ids are matched exactly. Neither request may reach the
    // back end.
    EXPECT_FALSE(list.Play("b"));
    EXPECT_FALSE(list.Play("A"));
    EXPECT_TRUE(mFake.mPlays.empty());
    EXPECT_TRUE(list.Play("a"));  // the first entry of that id
    ASSERT_EQ(mFake.mPlays.size(), 1u);
    EXPECT_EQ(mFake.mPlays[0].path, "assets/a1.ogg");
    EXPECT_TRUE(list.IsPlaying("a"));
    EXPECT_FALSE(list.IsPlaying("ab"));
    EXPECT_FALSE(list.IsPlaying("zz"));
    // Several entries play at once.
    EXPECT_TRUE(list.Play("ab"));
    EXPECT_TRUE(list.IsPlaying("a"));
    EXPECT_TRUE(list.IsPlaying("ab"));

    list.Pause(true);
    EXPECT_FALSE(list.IsPlaying("a"));
    EXPECT_TRUE(mFake.IsPaused(mFake.LastSourceOf("a1.ogg")));
    // An entry's source stays set while it is paused. If Update took "not playing" for "ended", it
    // would release the source here and the resume below would have nothing to continue.
    list.Update(0.5f);  // paused plays are not ends
    EXPECT_NE(list.mEntries[0]->mSource, 0u);
    list.Pause(false);
    EXPECT_TRUE(list.IsPlaying("ab"));

    list.Stop();
    EXPECT_FALSE(list.IsPlaying("a"));
    EXPECT_FALSE(list.IsPlaying("ab"));
    for (auto& entry : list.mEntries) EXPECT_EQ(entry->mSource, 0u);
}

TEST_F(PlayListTest, SoundListVolumeChangesHappenUnderTheAudioLock) {
    TSoundPlayList list(Root(R"(<r><sound id="a" name="a" volume="0.5"/><sound id="b" name="b"/></r>)"), "sound", true,
                        0);
    list.Play("a");
    list.Play("b");
    list.SetVolume(0.8f);
    EXPECT_FLOAT_EQ(mFake.VolumeOf(mFake.LastSourceOf("a.ogg")), 0.4f);
    EXPECT_FLOAT_EQ(mFake.VolumeOf(mFake.LastSourceOf("b.ogg")), 0.8f);
    EXPECT_EQ(mFake.mLockedVolumeChanges, 2);
    EXPECT_EQ(mFake.mUnlockedVolumeChanges, 0);
}

TEST_F(PlayListTest, StreamsOpenAndCloseWithTheList) {
    // With the third argument false the list still reads its entries but opens nothing, so the
    // handles appear only after OpenStreams.
    TSoundPlayList list(Root(R"(<r><sound id="a" name="a"/><sound id="b" name="b"/></r>)"), "sound", false, 0);
    EXPECT_FALSE(list.mStreamsOpen);
    EXPECT_TRUE(mFake.mStreams.empty());
    list.OpenStreams();
    EXPECT_TRUE(list.mStreamsOpen);
    EXPECT_EQ(mFake.mStreams.size(), 2u);
    list.Play("a");
    // Closing while "a" sounds must drop its source as well as its stream; a source left behind
    // would refer to a stream that no longer exists.
    list.CloseStreams();
    EXPECT_FALSE(list.mStreamsOpen);
    EXPECT_TRUE(mFake.mStreams.empty());
    for (auto& entry : list.mEntries) {
        EXPECT_EQ(entry->mStream, 0u);
        EXPECT_EQ(entry->mSource, 0u);
    }
}

TEST_F(PlayListTest, EnvelopeWithoutKeysLeavesTheFactorAtOne) {
    TSoundPlayList list(Root("<r/>"), "sound", true, 0);
    // With no keys there is no level to rise from, so the call adds none and the factor stays
    // neutral.
    list.RaiseEnvelope();
    EXPECT_TRUE(list.mEnvelope.mValues.empty());
    EXPECT_EQ(list.EnvelopeFactor(), 1.0f);
    // With keys standing at 0.5 it would rise to 1.0 over 2.5 s.
    list.mEnvelope.AddKey(0.0f, 0.5f);
    list.mEnvelope.AddKey(1.0f, 0.5f);
    // Set places the current value at 0.5, the level the rise has to start from. RaiseEnvelope
    // then replaces both keys, as the two vectors checked below show.
    list.mEnvelope.mValue.Set(0.5f);
    list.RaiseEnvelope();
    EXPECT_EQ(list.mEnvelope.mValues, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(list.mEnvelope.mTimes, (std::vector<float>{0.0f, 2.5f}));
    EXPECT_FALSE(list.mEnvelope.mFinished);
    // Half of the 2.5 s rise: 0.5 + (1.0 - 0.5) x 1.25 / 2.5 = 0.75.
    list.Update(1.25f);
    EXPECT_FLOAT_EQ(list.EnvelopeFactor(), 0.75f);
    list.Update(1.25f);  // finished: emptied, holding its last value
    EXPECT_TRUE(list.mEnvelope.mValues.empty());
    EXPECT_EQ(list.mEnvelope.GetValue(), 1.0f);
}

// --- music ---

class MusicListTest : public PlayListTest {
protected:
    // The list lives in the derived fixture, so it is destroyed before the fake and the document
    // held by the base class.
    void SetUp() override {
        mList = std::make_unique<TMusicPlayList>(
            Root(R"(<r><music id="a" name="a"/><music id="b" name="b"/><music id="c" name="c"/></r>)"), "music");
    }
    // Steps the list with frames of 1/8 s (exact in binary, so fades end on the frame
    // they should) for the given time.
    void Advance(float seconds) {
        const float dt = 0.125f;
        // The number of frames is worked out first, so no running time can drift: 4.875 s gives 39
        // frames and 5 s gives 40. Times passed in should be multiples of 1/8 s, since others are
        // rounded to the nearest frame.
        for (long i = std::lround(seconds / dt); i > 0; --i) mList->Update(dt);
    }
    // The gain the back end holds for the newest play of a track.
    float Gain(const std::string& id) { return mFake.VolumeOf(mFake.LastSourceOf(id + ".ogg")); }
    // Asks the back end about the newest source of that file, not the list, so a test can tell a
    // track that is really silent from one the list has merely dropped as current.
    bool Sounding(const std::string& id) { return mFake.IsPlaying(mFake.LastSourceOf(id + ".ogg")); }
    std::string Current() { return mList->mCurrent ? mList->mCurrent->mId : ""; }
    std::string Pending() { return mList->mPending ? mList->mPending->mId : ""; }
    std::unique_ptr<TMusicPlayList> mList;
};

TEST_F(MusicListTest, FirstTrackFadesInOverFiveSeconds) {
    EXPECT_TRUE(mList->mStreamsOpen);
    EXPECT_FALSE(mList->Play("zz"));
    EXPECT_TRUE(mList->Play("a"));
    EXPECT_EQ(Current(), "a");
    EXPECT_TRUE(mList->IsPlaying("a"));
    EXPECT_FALSE(mList->IsPlaying("b"));
    // Half of the 5 s fade gives level 0.5, and the list volume is still 1.
    Advance(2.5f);
    EXPECT_NEAR(Gain("a"), 0.5f, 0.001f);
    // The field is written directly, without SetVolume, so the new gain can only come from Update
    // applying level times volume on each frame.
    mList->mVolume = 0.5f;
    Advance(2.5f);
    EXPECT_NEAR(Gain("a"), 0.5f, 0.001f);  // full fade times the list volume
    EXPECT_TRUE(mList->mFade.IsFinished());
}

TEST_F(MusicListTest, ChangeOfTrackFadesOutThenFadesTheNewOneIn) {
    mList->Play("a");
    Advance(5.0f);
    mList->Play("b");
    // The old track stays current for the whole fade-out; the new one only waits as pending and
    // has not been played yet.
    EXPECT_EQ(Current(), "a");
    EXPECT_EQ(Pending(), "b");
    Advance(4.875f);
    EXPECT_TRUE(Sounding("a"));
    // One frame is left of the 5 s fade: 0.125 / 5 = 0.025.
    EXPECT_NEAR(Gain("a"), 0.025f, 0.001f);
    EXPECT_TRUE(mFake.PlaysOf("b.ogg").empty());
    // The frame that ends the fade-out does the whole hand-over: "a" stops, "b" moves from pending
    // to current and starts its own fade-in from 0.
    Advance(0.125f);
    EXPECT_FALSE(Sounding("a"));
    EXPECT_EQ(Current(), "b");
    EXPECT_EQ(Pending(), "");
    EXPECT_TRUE(Sounding("b"));
    Advance(2.5f);
    EXPECT_NEAR(Gain("b"), 0.5f, 0.001f);
}

TEST_F(MusicListTest, SwitchDuringAFadeInFadesOutFromItsLevel) {
    mList->Play("a");
    Advance(2.0f);  // level 0.4
    mList->Play("b");
    // One frame short of the 2 s fade-out, so the old track must still be current. A fade-out of
    // fixed 5 s length would fail at the next frame.
    Advance(1.875f);
    EXPECT_EQ(Current(), "a");
    Advance(0.125f);  // 0.4 x 5 s = 2 s
    EXPECT_EQ(Current(), "b");
}

TEST_F(MusicListTest, AskingForTheFadingTrackBringsItBackFromWhereItIs) {
    mList->Play("a");
    Advance(5.0f);
    mList->Play("b");
    Advance(2.0f);  // level 0.6
    EXPECT_TRUE(mList->Play("a"));
    // Asking for the current track again cancels the waiting one. Were "b" kept as pending, it
    // would start after the fade and the final checks would fail.
    EXPECT_EQ(Pending(), "");
    EXPECT_NEAR(mList->FadeLevel(), 0.6f, 0.001f);
    Advance(1.875f);  // back up over (1 - 0.6) x 5 s = 2 s
    EXPECT_FALSE(mList->mFade.IsFinished());
    Advance(0.125f);
    EXPECT_TRUE(mList->mFade.IsFinished());
    EXPECT_FLOAT_EQ(mList->FadeLevel(), 1.0f);
    Advance(10.0f);
    EXPECT_EQ(Current(), "a");
    EXPECT_TRUE(mFake.PlaysOf("b.ogg").empty());
    // At full level a repeat request still runs a 0.1 s fade and keeps the track.
    mList->Play("a");
    EXPECT_TRUE(mList->mFade.IsRunning());
    // One frame of 0.125 s covers the 0.1 s fade. The single recorded play shows that the track
    // was never restarted.
    Advance(0.125f);
    EXPECT_EQ(mFake.PlaysOf("a.ogg").size(), 1u);
}

TEST_F(MusicListTest, OnlyTheLastRequestStartsAfterTheFadeOut) {
    mList->Play("a");
    Advance(5.0f);
    mList->Play("b");
    Advance(1.0f);
    // There is one pending place, so "c" takes it from "b". The fade of "a" has 4 s left at this
    // point, which the 10 s below cover.
    mList->Play("c");
    EXPECT_EQ(Pending(), "c");
    Advance(10.0f);
    EXPECT_EQ(Current(), "c");
    EXPECT_TRUE(mFake.PlaysOf("b.ogg").empty());
}

TEST_F(MusicListTest, StopFadesOutOverTheLevelAndLeavesTheListIdle) {
    mList->Play("a");
    Advance(3.0f);  // level 0.6: 3 s to fade out
    mList->Stop();
    Advance(2.875f);
    EXPECT_EQ(Current(), "a");
    Advance(0.125f);
    EXPECT_EQ(Current(), "");
    EXPECT_FALSE(Sounding("a"));
    mList->Stop();  // idle: nothing happens
    EXPECT_FALSE(mList->mFade.IsRunning());

    // A stop at level 0 still takes 0.1 s.
    mList->Play("b");
    mList->Stop();
    // Level 0 x 5 s would give a fade of no length, so the minimum time applies. The two steps of
    // 0.05 s then show the track being kept until that time is reached.
    EXPECT_FLOAT_EQ(mList->mFade.mDuration, kMusicMinFadeTime);
    mList->Update(0.05f);
    EXPECT_EQ(Current(), "b");
    mList->Update(0.05f);
    EXPECT_EQ(Current(), "");
}

TEST_F(MusicListTest, TheEndOfATrackStartsTheNextAndTheLastWrapsToTheFirst) {
    mList->Play("b");
    Advance(5.0f);
    // Finish makes the back end report a natural end; the list notices it in its next Update and
    // moves on in document order.
    mFake.Finish(mFake.LastSourceOf("b.ogg"));
    mList->Update(0.1f);
    EXPECT_EQ(Current(), "c");
    // The new track stands at level 0 even though this frame had 0.1 s, so the frame that starts a
    // track does not also advance its fade.
    EXPECT_FLOAT_EQ(mList->FadeLevel(), 0.0f);  // a fresh fade-in
    Advance(1.0f);
    mFake.Finish(mFake.LastSourceOf("c.ogg"));
    mList->Update(0.1f);
    EXPECT_EQ(Current(), "a");
}

TEST_F(MusicListTest, PausedListHoldsItsFadeAndItsTrack) {
    mList->Pause(true);  // nothing current: no change
    EXPECT_FALSE(mList->mPaused);
    mList->Play("a");
    Advance(1.0f);
    mList->Pause(true);
    EXPECT_TRUE(mList->mPaused);
    EXPECT_TRUE(mFake.IsPaused(mFake.LastSourceOf("a.ogg")));
    float level = mList->FadeLevel();
    mFake.Finish(mFake.LastSourceOf("a.ogg"));  // even an end waits for the resume
    // Without the pause these 3 s would both advance the fade and move the list on to "b", because
    // the back end already reports the end of "a".
    Advance(3.0f);
    EXPECT_EQ(mList->FadeLevel(), level);
    EXPECT_EQ(Current(), "a");
    mList->Pause(false);
    mList->Update(0.1f);
    EXPECT_EQ(Current(), "b");
}

TEST_F(MusicListTest, FirstOrRandomPick) {
    TMusicPlayList empty(Root("<r/>"), "music");
    EXPECT_FALSE(empty.PlayFirstOrRandom(false));
    EXPECT_FALSE(empty.PlayFirstOrRandom(true));

    EXPECT_TRUE(mList->PlayFirstOrRandom(false));
    EXPECT_EQ(Current(), "a");
    // The pick is predicted by drawing once from the same seed, then seeding again. Nothing
    // between the second SRand and the pick may draw from Rand, or the two sequences no longer
    // match; this includes building the list.
    SRand(77);
    int expected = Rand() % 3;
    SRand(77);
    TMusicPlayList other(Root(R"(<r><music id="a" name="a"/><music id="b" name="b"/><music id="c" name="c"/></r>)"),
                         "music");
    EXPECT_TRUE(other.PlayFirstOrRandom(true));
    // The ids are consecutive letters in document order, so an index maps straight to an id: 2
    // gives "c".
    EXPECT_EQ(other.mCurrent->mId, std::string(1, static_cast<char>('a' + expected)));
}

TEST_F(MusicListTest, VolumeFollowsFadeListVolume) {
    mList->SetVolume(0.5f);  // nothing current: nothing to set
    mList->Play("a");
    Advance(5.0f);
    mList->SetVolume(0.5f);
    EXPECT_NEAR(Gain("a"), 0.5f, 1e-5f);
    // As the field is set without SetVolume, only the next Update can carry it to the back end:
    // full level 1 x 0.25.
    mList->mVolume = 0.25f;
    mList->Update(0.1f);
    EXPECT_NEAR(Gain("a"), 0.25f, 1e-5f);
}

}  // namespace
