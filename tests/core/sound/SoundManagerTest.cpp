// The sound manager over a recording back end: the lists of "sounds.xml", play by id in
// list-name order, the three volumes, pause, and the audio thread's start and join.
#include <gtest/gtest.h>

#include <SDL.h>
#include <tinyxml.h>

#include "FakeSoundBackend.h"
#include "TestSupport.h"
#include "core/Xml.h"
#include "core/sound/SoundManager.h"

using testsupport::FakeSoundBackend;

namespace {

// "both" stands under two tags to show which list wins, and "effect" is a tag for which no list is
// made. The four known tags hold seven entries in all: two music, one music1, two sound and two
// voice.
const char* kSoundsXml = R"(<sounds>
  <music id="theme" name="music/theme"/>
  <music id="calm" name="music/calm"/>
  <music1 id="other" name="music/other"/>
  <sound id="click" name="click" volume="0.5"/>
  <sound id="both" name="both_sound"/>
  <voice id="both" name="both_voice"/>
  <voice id="hello" name="hello"/>
  <effect id="ignored" name="ignored"/>
</sounds>)";

// Gives each test a fresh manager over the fake and its own working directory.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The description is written before the manager is fetched, so LoadSounds finds it in the
        // work directory.
        mWork.Write("assets/sounds.xml", kSoundsXml);
        mManager = GetSoundManager();
    }
    // TearDown runs before the fixture's members are destroyed, so the manager can still close its
    // streams and stop its thread while the fake exists. It also keeps lists and volumes from
    // leaking into the next test.
    void TearDown() override { DestroySoundManager(); }
    // The element is valid only until the next call, which clears the document, so it goes
    // straight into AddSoundList.
    const TiXmlElement* Root(const std::string& xml) {
        mDoc.Clear();
        mDoc.Parse(xml.c_str());
        return mDoc.RootElement();
    }
    float Gain(const std::string& file) { return mFake.VolumeOf(mFake.LastSourceOf(file)); }

    FakeSoundBackend mFake;  // installed before the manager exists
    testsupport::ScopedWorkDir mWork;
    TiXmlDocument mDoc;
    TSoundManager* mManager = nullptr;
};

TEST_F(SoundManagerTest, LoadsTheFourListsWithTheirStreamsOpen) {
    mManager->LoadSounds("sounds.xml");
    // The shared document must be gone once loading is done; the lists are used below without it.
    EXPECT_EQ(gSharedXmlDocument, nullptr);
    ASSERT_TRUE(mManager->GetMusicList("music"));
    ASSERT_TRUE(mManager->GetMusicList("music1"));
    ASSERT_TRUE(mManager->GetSoundList("sound"));
    ASSERT_TRUE(mManager->GetSoundList("voice"));
    EXPECT_FALSE(mManager->GetSoundList("effect"));
    EXPECT_EQ(mManager->GetMusicList("music")->mEntries.size(), 2u);
    EXPECT_EQ(mManager->GetMusicList("music")->mEntries[1]->mId, "calm");
    EXPECT_EQ(mManager->GetSoundList("sound")->mType, 0);
    EXPECT_EQ(mManager->GetSoundList("voice")->mType, 1);
    // One stream for each entry of the four lists; the "effect" entry adds none.
    EXPECT_EQ(mFake.mStreams.size(), 7u);
    EXPECT_TRUE(mFake.IsOpen("assets/music/theme.ogg"));

    mManager->PlaySound("click");
    // The id stands in the file but belongs to no list, so the request is dropped and the count
    // below stays at one.
    mManager->PlaySound("ignored");
    mManager->PlaySound("");
    ASSERT_EQ(mFake.mPlays.size(), 1u);
    EXPECT_TRUE(mManager->IsSoundPlaying("click"));
    EXPECT_FALSE(mManager->IsSoundPlaying("hello"));
}

TEST_F(SoundManagerTest, MissingDescriptionLeavesNoLists) {
    // With no description there are no lists, and each later request has to pass quietly without
    // reaching the back end.
    mManager->LoadSounds("nothere.xml");
    EXPECT_FALSE(mManager->GetSoundList("sound"));
    mManager->PlaySound("click");
    mManager->PlayMusic("theme");
    mManager->PlayMusicList("music", true);
    mManager->Update(0.1f);
    EXPECT_TRUE(mFake.mPlays.empty());
}

TEST_F(SoundManagerTest, ListsAreAskedInNameOrder) {
    mManager->LoadSounds("sounds.xml");
    // Both "sound" and "voice" hold this id. "sound" sorts first, so its file plays and the search
    // stops there.
    mManager->PlaySound("both");
    ASSERT_EQ(mFake.mPlays.size(), 1u);
    EXPECT_EQ(mFake.mPlays[0].path, "assets/both_sound.ogg");
    // A game space's list named before "sound" is asked first.
    mManager->AddSoundList("ambient", Root(R"(<r><sound id="both" name="both_ambient"/></r>)"), "sound", true, 0);
    mManager->PlaySound("both");
    EXPECT_EQ(mFake.mPlays.back().path, "assets/both_ambient.ogg");
    mManager->AddSoundList("", Root(R"(<r><sound id="x" name="x"/></r>)"), "sound", true, 0);
    mManager->PlaySound("x");
    EXPECT_EQ(mFake.mPlays.size(), 2u);
}

TEST_F(SoundManagerTest, ClosedListsAreSkippedForPlayButStillSearchedForStop) {
    // The list is added with its streams closed, so PlaySound passes over it although it holds the
    // id.
    mManager->AddSoundList("room", Root(R"(<r><sound id="door" name="door"/></r>)"), "sound", false, 0);
    mManager->PlaySound("door");
    EXPECT_TRUE(mFake.mPlays.empty());
    SharedPtr<TSoundPlayList> room = mManager->GetSoundList("room");
    room->OpenStreams();
    mManager->PlaySound("door");
    ASSERT_EQ(mFake.mPlays.size(), 1u);
    // Only the flag is cleared. CloseStreams would also end the running play, and then there would
    // be nothing left for StopSound to find.
    room->mStreamsOpen = false;  // closed for playing, the play goes on
    EXPECT_TRUE(mManager->IsSoundPlaying("door"));
    mManager->StopSound("door");
    EXPECT_FALSE(mManager->IsSoundPlaying("door"));
    EXPECT_EQ(room->Find("door")->mSource, 0u);
}

TEST_F(SoundManagerTest, StopSoundStopsOnlyTheFirstListHoldingTheId) {
    mManager->LoadSounds("sounds.xml");
    SharedPtr<TSoundPlayList> voice = mManager->GetSoundList("voice");
    // Played through the list itself, because the manager would choose the "sound" entry for this
    // id. Both are now sounding, and StopSound must end just the first one in name order.
    voice->Play("both");
    mManager->PlaySound("both");
    mManager->StopSound("both");
    EXPECT_FALSE(mFake.IsPlaying(mFake.LastSourceOf("both_sound.ogg")));
    EXPECT_TRUE(mFake.IsPlaying(mFake.LastSourceOf("both_voice.ogg")));
}

TEST_F(SoundManagerTest, VolumesAreClampedForListsAndStoredAsGiven) {
    mManager->LoadSounds("sounds.xml");
    mManager->PlaySound("click");
    // The second argument chooses the group: 0 for sounds, 1 for voices. The getter returns 1.5 as
    // given, while the list gets it clamped to 1, so the gain of "click" is 1 x 0.5.
    mManager->SetSoundVolume(1.5f, 0);
    EXPECT_EQ(mManager->GetSoundVolume(), 1.5f);
    EXPECT_EQ(mManager->GetSoundList("sound")->mVolume, 1.0f);
    EXPECT_FLOAT_EQ(Gain("click.ogg"), 0.5f);

    mManager->SetSoundVolume(0.5f, 1);
    EXPECT_EQ(mManager->GetVoiceVolume(), 0.5f);
    EXPECT_EQ(mManager->GetSoundVolume(), 1.5f);
    EXPECT_EQ(mManager->GetSoundList("voice")->mVolume, 0.5f);
    EXPECT_EQ(mManager->GetSoundList("sound")->mVolume, 1.0f);

    mManager->SetSoundVolume(-2.0f, 0);
    EXPECT_EQ(mManager->GetSoundList("sound")->mVolume, 0.0f);
    EXPECT_FLOAT_EQ(Gain("click.ogg"), 0.0f);
    // Puts an out-of-range value back into store, so that the list added next shows the clamping
    // happens when a list is added as well as when a volume is set.
    mManager->SetSoundVolume(1.5f, 0);

    // Lists added later take the stored volume, clamped.
    mManager->AddSoundList("late", Root("<r/>"), "sound", true, 0);
    EXPECT_EQ(mManager->GetSoundList("late")->mVolume, 1.0f);
    // Type 3 takes the voice volume just as type 1 does, so the sound volume is not used for it.
    mManager->AddSoundList("late voice", Root("<r/>"), "voice", true, 3);
    EXPECT_EQ(mManager->GetSoundList("late voice")->mVolume, 0.5f);

    mManager->SetMusicVolume(0.25f);
    EXPECT_EQ(mManager->GetMusicVolume(), 0.25f);
    EXPECT_EQ(mManager->GetMusicList("music")->mVolume, 0.25f);
    mManager->PlayMusic("theme");
    // 40 x 0.125 s = 5 s, the full fade-in, after which the gain is the music volume alone: 1 x
    // 0.25.
    for (int i = 0; i < 40; ++i) mManager->Update(0.125f);
    EXPECT_FLOAT_EQ(Gain("theme.ogg"), 0.25f);
}

TEST_F(SoundManagerTest, ReplacingAListClosesTheOldOnesStreams) {
    mManager->AddSoundList("room", Root(R"(<r><sound id="door" name="door"/></r>)"), "sound", true, 0);
    EXPECT_TRUE(mFake.IsOpen("door.ogg"));
    // The same name replaces the list. Nobody else holds the old one, so it is released at once
    // and its stream closes with it.
    mManager->AddSoundList("room", Root(R"(<r><sound id="bell" name="bell"/></r>)"), "sound", true, 0);
    EXPECT_FALSE(mFake.IsOpen("door.ogg"));
    EXPECT_TRUE(mFake.IsOpen("bell.ogg"));
    // A list someone still holds lives on until they let go.
    SharedPtr<TSoundPlayList> held = mManager->GetSoundList("room");
    // The manager lets go of the list, but "held" still shares it, so the stream of "bell" may
    // close only when that last pointer is cleared.
    mManager->AddSoundList("room", Root("<r/>"), "sound", true, 0);
    EXPECT_TRUE(mFake.IsOpen("bell.ogg"));
    held = nullptr;
    EXPECT_FALSE(mFake.IsOpen("bell.ogg"));
}

TEST_F(SoundManagerTest, MusicByIdAndByList) {
    mManager->LoadSounds("sounds.xml");
    EXPECT_FALSE(mManager->IsAnyMusicPlaying());
    // The id is found in "music1", the second music list, so the search covers more than the first
    // one.
    mManager->PlayMusic("other");
    EXPECT_TRUE(mManager->IsMusicPlaying("other"));
    EXPECT_TRUE(mManager->IsAnyMusicPlaying());
    // Starts the first entry, "theme", without random choice. The other music list is left alone,
    // so two tracks are now running and StopAllMusic has to end both.
    mManager->PlayMusicList("music", false);
    mManager->PlayMusicList("nolist", false);
    EXPECT_TRUE(mManager->IsMusicPlaying("theme"));
    mManager->StopAllMusic();
    // 8 x 0.125 s = 1 s, well beyond the minimum fade time.
    for (int i = 0; i < 8; ++i) mManager->Update(0.125f);  // both were at level 0: 0.1 s
    EXPECT_FALSE(mManager->IsAnyMusicPlaying());
    EXPECT_FALSE(mManager->IsMusicPlaying("theme"));
}

TEST_F(SoundManagerTest, PauseHoldsEverySoundAndMusicList) {
    mManager->LoadSounds("sounds.xml");
    mManager->PlaySound("click");
    mManager->PlayMusic("theme");
    mManager->Pause(true);
    EXPECT_TRUE(mFake.IsPaused(mFake.LastSourceOf("click.ogg")));
    EXPECT_TRUE(mFake.IsPaused(mFake.LastSourceOf("theme.ogg")));
    // 10 x 0.5 s = 5 s would complete the fade-in of "theme" if the pause did not hold it, so a
    // level still at 0 proves the hold.
    for (int i = 0; i < 10; ++i) mManager->Update(0.5f);
    EXPECT_NEAR(mManager->GetMusicList("music")->FadeLevel(), 0.0f, 1e-6f);
    mManager->Pause(false);
    EXPECT_TRUE(mManager->IsSoundPlaying("click"));
    EXPECT_TRUE(mManager->IsMusicPlaying("theme"));
}

TEST_F(SoundManagerTest, ShutdownReturnsOnlyAfterTheAudioThreadHasEnded) {
    mManager->LoadSounds("sounds.xml");
    EXPECT_TRUE(mManager->IsAudioThreadRunning());
    // The audio thread starts on its own time, so this waits up to 100 x 5 ms for its first update
    // and goes on as soon as one is seen.
    for (int i = 0; i < 100 && mFake.mUpdates == 0; ++i) SDL_Delay(5);
    EXPECT_GT(mFake.mUpdates.load(), 0);
    // TearDown still destroys the manager after this, so destroying one that has already been shut
    // down must work too.
    mManager->Shutdown();
    EXPECT_FALSE(mManager->IsAudioThreadRunning());
    EXPECT_TRUE(mFake.mUpdatedAfterStop);  // the thread saw the stop flag before the join returned
    EXPECT_FALSE(mManager->GetSoundList("sound"));
    EXPECT_TRUE(mFake.mStreams.empty());  // every list released, every stream closed
}

}  // namespace
