// The pause cover and the more-games links, and the reward places of the map: their
// flights one after the other, the sound, and a flight that starts where it ends.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "core/InputEvent.h"
#include "board/LevelEnd.h"
#include "mahjong/StageCatalog.h"
#include "screens/MoreGamesWindow.h"
#include "screens/PauseWindow.h"
#include "screens/RewardPlace.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"
#include "ui/Button.h"

namespace {

// The fixture fills the global reward list by hand, so a place's index in a map matches the order
// in which a test added its reward.
class PauseAndRewardPlacesTest : public testsupport::MenuScreenTest {
protected:
    // The list holds raw pointers made with new, so they are deleted and the list emptied here, or
    // the next test would start with stale rewards. The maps are locals of the test bodies and are
    // already gone by now.
    void TearDown() override {
        for (TReward* reward : gRewardList) delete reward;
        gRewardList.clear();
        MenuScreenTest::TearDown();
    }
    // The returned pointer stays owned by gRewardList. An empty picture name skips the load, which
    // gives a place of size 0 x 0.
    TReward* AddReward(int x, int y, bool got, bool isNew, const char* picture = "reward") {
        auto* reward = new TReward();
        reward->mX = x;
        reward->mY = y;
        reward->mGot = got;
        reward->mNew = isNew;
        if (*picture) reward->mImage.Load(picture);
        gRewardList.push_back(reward);
        return reward;
    }
    // The cast is unchecked: it holds only while the map's children are all reward places.
    static TRewardPlace* Place(TMyWindow& map, size_t index) {
        return static_cast<TRewardPlace*>(map.mChildren.at(index));
    }
    // Steps are whole frames, so a run may overshoot by up to one: 1.0 s takes 63 steps, 1.008 s.
    static void Run(TMyWindow& map, float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.016f) map.Update(0.016f);
    }
};

// Keys reach the cover as the keyboard gives them: SDL key events through the engine's
// translation and routing, with text input on or turned off (a name window does that).
TEST_F(PauseAndRewardPlacesTest, ThePauseCoverWaitsForSpaceOrEscape) {
    Ship("ui/pause.xml");
    // Queues a press and its release, drains the whole SDL queue through the translation, then
    // runs one frame before the caller looks for the window.
    auto press = [](SDL_Keycode key) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e;
            SDL_zero(e);
            e.type = type;
            e.key.keysym.sym = key;
            SDL_PushEvent(&e);
        }
        SDL_Event e;
        InputEvent input;
        while (SDL_PollEvent(&e))
            if (TranslateSdlEvent(e, input)) input.Dispatch();
        GetWindowManager()->Update(0.016f);
    };
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_SPACE}) {
        // A fresh cover is made for each of the four pairs of key and text input state, since the
        // key under test closes the one before.
        for (bool textInput : {true, false}) {
            textInput ? SDL_StartTextInput() : SDL_StopTextInput();
            auto* pause = new TPauseWindow();
            EXPECT_EQ(pause->mId, kPauseWindowId);
            for (TMyWindow* child : pause->mChildren) EXPECT_TRUE(child->mDisabled);
            GetWindowManager()->ShowPopup(pause);
            // Keys other than the two must leave the cover up, so a later close is the work of the
            // tested key.
            press(SDLK_a);
            press(SDLK_RETURN);
            EXPECT_NE(GetWindowManager()->FindWindow(kPauseWindowId), nullptr) << SDL_GetKeyName(key);
            press(key);
            EXPECT_EQ(GetWindowManager()->FindWindow(kPauseWindowId), nullptr)
                << SDL_GetKeyName(key) << (textInput ? " with" : " without") << " text input";
        }
    }
    // Text input is global SDL state, so it is left off for the tests that follow.
    SDL_StopTextInput();
}

TEST_F(PauseAndRewardPlacesTest, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* address;
        bool web;
    };
    // The scheme counts in any letter case, but must be http or https exactly and be followed by
    // an address without spaces.
    const Case cases[] = {
        {"https://example.org/games", true}, {"http://example.org", true}, {"HTTPS://EXAMPLE.ORG", true},
        {"file:///etc/passwd", false},       {"/usr/bin/xterm", false},    {"javascript:alert(1)", false},
        {"https://", false},                 {"https://a b", false},       {"--help", false},
        {"", false},                         {"httpx://example.org", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
    // Only a refused address is passed here, so the test starts no browser.
    EXPECT_FALSE(OpenWebAddress("file:///etc/passwd"));
    Ship("ui/moregames.xml");
    TMoreGamesWindow more;
    ASSERT_EQ(more.mLinks.size(), 2u);
    EXPECT_TRUE(IsWebAddress(more.mLinks[0]));
    EXPECT_TRUE(IsWebAddress(more.mLinks[1]));
}

TEST_F(PauseAndRewardPlacesTest, NewRewardsFlyOneAfterTheOtherLastFirst) {
    Solid("reward.png", 40, 30, testsupport::kGreen);
    TReward* first = AddReward(100, 100, true, true);
    AddReward(300, 100, true, false);
    TReward* third = AddReward(500, 100, true, true);
    AddReward(700, 100, false, false);
    TMyWindow map;
    AddRewardPlaces(&map, nullptr);
    ASSERT_EQ(map.mChildren.size(), 4u);
    EXPECT_EQ(Place(map, 1)->GetWidth(), 40);
    EXPECT_EQ(Place(map, 1)->GetHeight(), 30);
    // A flight needs both flags: the second reward is got but no longer new, the fourth is
    // neither.
    ASSERT_TRUE(Place(map, 0)->mFlying && Place(map, 2)->mFlying);
    EXPECT_FALSE(Place(map, 1)->mFlying || Place(map, 3)->mFlying);
    // Delays are dealt from the end of the list: the last new reward starts at 0 s, the new one
    // before it 4 s later.
    EXPECT_FLOAT_EQ(Place(map, 0)->mFlying->mDelay, 4.0f);
    EXPECT_FLOAT_EQ(Place(map, 2)->mFlying->mDelay, 0.0f);
    EXPECT_EQ(Plays("getreward"), 1u);  // the third at once
    EXPECT_TRUE(IsRewardFlying(&map));
    // Pulse 0.3 s, pause 0.3 s, flight 0.5 s.
    Run(map, 1.2f);
    // A flight lasts 0.3 + 0.3 + 0.5 = 1.1 s, so 1.2 s ends the third's. Arrival is what clears
    // mNew, while the first still waits out its delay.
    EXPECT_FALSE(third->mNew);
    EXPECT_EQ(Place(map, 2)->mFlying, nullptr);
    EXPECT_TRUE(first->mNew);
    // About 4.2 s have passed in all, just beyond the first's 4 s delay, so its sound has played.
    Run(map, 3.0f);
    EXPECT_EQ(Plays("getreward"), 2u);
    // The total is now about 5.4 s, past the first's arrival at 4 + 1.1 = 5.1 s.
    Run(map, 1.2f);
    EXPECT_FALSE(first->mNew);
    EXPECT_FALSE(IsRewardFlying(&map));
    // Showing the map again lays the places out afresh, with nothing left to fly.
    AddRewardPlaces(&map, nullptr);
    // Still four, not eight: the old places are replaced rather than added to.
    EXPECT_EQ(map.mChildren.size(), 4u);
    EXPECT_FALSE(IsRewardFlying(&map));
}

TEST_F(PauseAndRewardPlacesTest, AFlightThatStartsWhereItEndsStillArrives) {
    // A 0 x 0 place at the canvas centre: a path of length 0.
    TReward* reward = AddReward(680, 384, true, true, "");
    TMyWindow map;
    AddRewardPlaces(&map, nullptr);
    EXPECT_EQ(Place(map, 0)->GetWidth(), 0);
    // This is less than the 1.1 s of a full flight, so a path of no length must not take the whole
    // 0.5 s of flying.
    Run(map, 1.0f);
    EXPECT_FALSE(reward->mNew);
    EXPECT_FALSE(IsRewardFlying(&map));
    EXPECT_EQ(Plays("getreward"), 1u);
}

TEST_F(PauseAndRewardPlacesTest, ARewardGrantedAtALevelEndFliesToTheMapOnce) {
    Solid("reward.png", 40, 30, testsupport::kGreen);
    gStageCatalog.Clear();
    auto* stage = new StageInfo();
    stage->mLevels.push_back(new TLevelInfoMahjong());
    gStageCatalog.mStages.push_back(stage);
    gRewardConnector.ResetAll();
    GetUserInfo()->Reset();
    auto* reward = new TRewardScores();
    reward->mValue = 500;
    reward->mX = 900;
    reward->mY = 600;
    reward->mImage.Load("reward");
    gRewardList.push_back(reward);
    // The level score of 800 lies above the reward's value of 500, and the win below is expected
    // to grant it.
    GetUserInfo()->GetCurrentProgress().mLevelScore = 800;
    LevelEndInput level;
    level.mWon = true;
    level.mTiles = 72;
    level.mClock = 20.0f;
    const LevelEndOutcome outcome = RunLevelEnd(level);
    ASSERT_TRUE(outcome.mRewardGranted);
    ASSERT_TRUE(reward->mNew);
    // Each visit builds its own map, so only mNew on the reward carries over: the first flight
    // clears it and the second visit has nothing to fly.
    for (int visit = 0; visit < 2; ++visit) {
        TMyWindow map;
        AddRewardPlaces(&map, nullptr);
        EXPECT_EQ(IsRewardFlying(&map), visit == 0);
        Run(map, 1.5f);
        EXPECT_FALSE(IsRewardFlying(&map));
        EXPECT_FALSE(reward->mNew);
    }
    // One sound over both visits together.
    EXPECT_EQ(Plays("getreward"), 1u);
    gStageCatalog.Clear();
}

TEST_F(PauseAndRewardPlacesTest, AGotRewardShowsItsPictureAtItsPlace) {
    Solid("reward.png", 40, 30, testsupport::kGreen);
    AddReward(100, 120, true, false);
    // A reward not got must draw nothing, or the bounds below would stretch to column 300 and
    // beyond.
    AddReward(300, 120, false, false);
    TMyWindow map;
    AddRewardPlaces(&map, nullptr);
    canvas.Clear(testsupport::Rgba{});
    map.Draw();
    // The bounds include the last pixel: 100 + 40 - 1 = 139 and 120 + 30 - 1 = 149.
    ExpectBounds(100, 120, 139, 149);
}

}  // namespace
