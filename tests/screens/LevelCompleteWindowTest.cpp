// The level-complete popup on the shipped description: the score count, the stars one by
// one with their sound, a lost level, the statistics and the buttons' results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "mahjong/StageCatalog.h"
#include "screens/LevelCompleteWindow.h"
#include "progress/Rewards.h"
#include "ui/Button.h"
#include "ui/SimpleTextImage.h"
#include "ui/UIBaseBox.h"
#include "ui/UIInfoHolder.h"

namespace {

// Collects the results that level-complete popups report on closing. Windows with other ids are
// ignored, and the results add up in order until a test clears them.
struct ResultRecorder : TFlyWindowListener {
    std::vector<int> results;
    void OnFlyWindowClosed(TMyWindow*, int id, int result) override {
        if (id == kLevelCompleteWindowId) results.push_back(result);
    }
};

// Drives the real popup through the window manager with fixed time steps. The recorder is a
// fixture member, so it is the listener of every popup Open makes in one test.
class LevelCompleteWindowTest : public testsupport::MenuScreenTest {
protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        Ship("ui/levelcomplete.xml");
        // The counters are global, so values left by an earlier test would otherwise turn up in
        // the statistics.
        gRewardConnector.ResetAll();
    }
    TLevelCompleteWindow* Open(bool won, int score, int stars) {
        LevelCompleteInfo info;
        info.mWon = won;
        info.mScore = score;
        info.mStars = stars;
        auto* window = new TLevelCompleteWindow(info, &recorder);
        GetWindowManager()->ShowPopup(window);
        return window;
    }
    // Fixed steps until the popup has arrived.
    static void FlyIn(TLevelCompleteWindow* window) {
        // The limit of 1000 steps, 16 s of popup time, turns a popup that never arrives into a
        // failure instead of a hang.
        for (int i = 0; i < 1000 && window->mPhase == TLevelCompleteWindow::kWaitingForFlyIn; ++i)
            GetWindowManager()->Update(0.016f);
        // A failed ASSERT here returns only from FlyIn; the calling test goes on.
        ASSERT_NE(window->mPhase, TLevelCompleteWindow::kWaitingForFlyIn);
    }
    // The cast is unchecked, so the label passed in must really be a TSimpleTextImage.
    static std::u16string Shown(TMyWindow* label) { return static_cast<TSimpleTextImage*>(label)->mText; }
    ResultRecorder recorder;
};

TEST_F(LevelCompleteWindowTest, TheScoreCountsUpInSteps) {
    struct Case {
        int score;
        int updates;  // to reach the score
        std::u16string first;
    };
    // Long counts take 75 updates: 7500 / 75 = 100 a step and 150 / 75 = 2 a step. The scores 50
    // and 0 are reached by the very first update.
    const Case cases[] = {{7500, 75, u"100"}, {50, 1, u"50"}, {150, 75, u"2"}, {0, 1, u"0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        TLevelCompleteWindow* window = Open(true, c.score, 0);
        EXPECT_EQ(window->mScoreLabel->mText, u"0");
        // The update that ends the fly-in counts once already.
        FlyIn(window);
        int updates = 1;
        EXPECT_EQ(window->mScoreLabel->mText, c.first);
        while (window->mPhase == TLevelCompleteWindow::kCounting && updates < 1000) {
            GetWindowManager()->Update(0.016f);
            ++updates;
        }
        EXPECT_EQ(updates, c.updates);
        EXPECT_EQ(window->mShownScore, c.score);
        EXPECT_EQ(window->mPhase, TLevelCompleteWindow::kStars);
        // No stars earned: it stays in the star phase.
        GetWindowManager()->Update(1.0f);
        EXPECT_EQ(window->mPhase, TLevelCompleteWindow::kStars);
        // Remove hands the window back and the test deletes it, so the next case has the only
        // popup.
        delete GetWindowManager()->Remove(window);
    }
}

TEST_F(LevelCompleteWindowTest, StarsComeEveryHalfSecondWithTheirSound) {
    // A score of 50 needs a single counting step, which brings the star phase on quickly.
    TLevelCompleteWindow* window = Open(true, 50, 3);
    FlyIn(window);
    GetWindowManager()->Update(0.016f);  // the count ends
    ASSERT_EQ(window->mPhase, TLevelCompleteWindow::kStars);
    // The plays so far are subtracted below, so only sounds made from here on count as stars.
    const size_t before = Plays("gotstar");
    float t = 0.0f;
    std::vector<float> starTimes;
    while (window->mPhase != TLevelCompleteWindow::kDone && t < 3.0f) {
        GetWindowManager()->Update(0.01f);
        t += 0.01f;
        // At most one time is noted per update, at the end of its 0.01 s step; the tolerance of
        // 0.02 s below allows for two such steps.
        if (Plays("gotstar") - before > starTimes.size()) starTimes.push_back(t);
    }
    ASSERT_EQ(starTimes.size(), 3u);
    EXPECT_NEAR(starTimes[0], 0.5f, 0.02f);
    EXPECT_NEAR(starTimes[1], 1.0f, 0.02f);
    EXPECT_NEAR(starTimes[2], 1.5f, 0.02f);
    for (const StaticImage& star : window->mGoldStars) EXPECT_TRUE(star.IsVisible());
    EXPECT_EQ(window->mPhase, TLevelCompleteWindow::kDone);
}

// The gold stars the popup lights, read off the canvas once it has flown in, counted and
// had time for three stars: exactly those earned (none when none were), none for a lost
// level whatever its record holds.
TEST_F(LevelCompleteWindowTest, ItsPixelsLightExactlyTheStarsEarned) {
    // The two colours lie far apart, so a tolerance of 8 per channel cannot take one for the
    // other.
    const testsupport::Rgba gold{250, 200, 40, 255}, gray{90, 90, 90, 255};
    for (int i = 1; i <= 3; ++i) {
        Solid("textures/gui/levelcomplete/star" + std::to_string(i) + ".png", 24, 24, gold);
        Solid("textures/gui/levelcomplete/graystar" + std::to_string(i) + ".png", 24, 24, gray);
    }
    struct Case {
        bool won;
        int stars, lit;
    };
    // The last case is a lost level with two stars in its record, none of which may light.
    for (const Case& c : {Case{true, 0, 0}, Case{true, 1, 1}, Case{true, 2, 2}, Case{true, 3, 3}, Case{false, 2, 0}}) {
        SCOPED_TRACE(std::string(c.won ? "won" : "lost") + " with " + std::to_string(c.stars) + " stars");
        TLevelCompleteWindow* window = Open(c.won, 250, c.stars);
        // This makes 7.5 s in all; at one star every half second, three stars need 1.5 s of it.
        for (int i = 0; i < 150; ++i) GetWindowManager()->Update(0.05f);
        canvas.Clear(testsupport::kClear);
        window->Draw();
        int x = 0, y = 0;
        window->GetAbsolutePosition(x, y);
        std::string seen;
        int lit = 0;
        for (int i = 1; i <= 3; ++i) {
            const TUIBaseBox* star = window->GetInfoHolder()->FindInfo("Star" + std::to_string(i));
            ASSERT_NE(star, nullptr);
            // The layout holds positions relative to the window, so the window's absolute position
            // is added. One pixel per star is enough, as the pictures are a single solid colour.
            const testsupport::Rgba pixel = canvas.At(x + star->mX, y + star->mY);
            // A pixel of neither colour means that no star picture was drawn there; it must fail
            // here rather than pass for a gray star.
            ASSERT_TRUE(pixel.Near(gold, 8) || pixel.Near(gray, 8)) << "star " << i << ": " << testsupport::ToString(pixel);
            seen += pixel.Near(gold, 8) ? "*" : ".";
            lit += pixel.Near(gold, 8) ? 1 : 0;
        }
        EXPECT_EQ(lit, c.lit) << seen;
        // Two stars of three read "**."; a gray star before a gold one, as in ".**", contains ".*"
        // and fails.
        EXPECT_EQ(seen.find(".*"), std::string::npos) << "the lit stars come first: " << seen;
        delete GetWindowManager()->Remove(window);
    }
}

TEST_F(LevelCompleteWindowTest, ALostLevelShowsNoCountAndNoStars) {
    TLevelCompleteWindow* window = Open(false, 100, 2);
    FlyIn(window);
    EXPECT_EQ(window->mPhase, TLevelCompleteWindow::kIdle);
    EXPECT_EQ(Shown(window->FindChildByName("caption")), u"levelfailedcaption");
    // 3.2 s is more than three stars would need, so a star phase started by mistake would show.
    for (int i = 0; i < 200; ++i) GetWindowManager()->Update(0.016f);
    EXPECT_EQ(window->mScoreLabel->mText, u"0");
    EXPECT_EQ(Plays("gotstar"), 0u);
    for (const StaticImage& star : window->mGoldStars) EXPECT_FALSE(star.IsVisible());
}

TEST_F(LevelCompleteWindowTest, StatisticsFromTheRunningCounters) {
    gStageCatalog.Clear();
    auto* stage = new StageInfo();
    // Three levels in the catalogue make the total against which the completed ones are measured.
    for (int i = 0; i < 3; ++i) stage->mLevels.push_back(new TLevelInfoMahjong());
    gStageCatalog.mStages.push_back(stage);
    gRewardConnector.mTotalScore = 1234567;
    gRewardConnector.m3StarLevels = 2;
    gRewardConnector.mLevelsCompleted = 1;
    gRewardConnector.mRemovedColls = 88;
    gRewardConnector.mLevelsWithoutHint = 4;
    gRewardConnector.mLevelsWithoutShuffle = 5;
    TLevelCompleteWindow* window = Open(true, 100, 1);
    // The order is total score, three-star levels, per cent of levels done, removed collections,
    // levels without hint and levels without shuffle. One level of three is 33.3 per cent, shown
    // as 33.
    const std::u16string expected[6] = {u"1,234,567", u"2", u"33", u"88", u"4", u"5"};
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(window->mStatValues[i], nullptr) << i;
        EXPECT_EQ(Shown(window->mStatValues[i]), expected[i]) << i;
    }
    // The columns share their box's left edge and width, spread from the box's top.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(window->mStatNames[i]->GetX(), 90);
        EXPECT_EQ(window->mStatNames[i]->GetWidth(), 340);
        EXPECT_EQ(window->mStatValues[i]->GetX(), 440);
        // Six labels of 24 fill 144 of 180, so each step is 24 + 6 = 30 and the tops run from 276
        // to 426.
        EXPECT_EQ(window->mStatValues[i]->GetY(), 276 + i * 30);  // 24 high, gap (180 - 144) / 6
    }
    // The share of levels done is cut to whole per cent, never rounded up.
    gRewardConnector.mLevelsCompleted = 2;
    // Two levels of three are 66.7 per cent, which gives 66. A new popup is opened to show the
    // changed counter.
    EXPECT_EQ(Shown(Open(true, 100, 1)->mStatValues[2]), u"66");
    gStageCatalog.Clear();
}

// Labels taller than their box together overlap instead of shrinking: each step is 40 - 10 = 30,
// so the tops are 200, 230 and 260. Left edge and width are replaced, the height of 40 stays.
TEST_F(LevelCompleteWindowTest, StackLabelsWithANegativeGap) {
    std::vector<TMyWindow*> labels;
    for (int i = 0; i < 3; ++i) {
        labels.push_back(new TMyWindow());
        labels.back()->SetRect(5, 5, 10, 40);
    }
    TLevelCompleteWindow::StackLabels(100, 200, 80, 90, labels);  // gap (90 - 120) / 3 = -10
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(labels[i]->GetX(), 100);
        EXPECT_EQ(labels[i]->GetY(), 200 + i * 30);
        EXPECT_EQ(labels[i]->GetWidth(), 80);
        EXPECT_EQ(labels[i]->GetHeight(), 40);
        // These labels have no parent, so the test frees them. The checks above are EXPECTs, so a
        // failed one does not skip this.
        delete labels[i];
    }
}

TEST_F(LevelCompleteWindowTest, ButtonsCloseWithTheirIdsInAnyPhase) {
    struct Case {
        const char* button;
        int result;
    };
    for (const Case& c : {Case{"nextlevel", 3}, Case{"repeat", 1}, Case{"mainmenu", 2}}) {
        SCOPED_TRACE(c.button);
        recorder.results.clear();
        // A score of 7500 counts for 75 updates, so one update after the fly-in the count is still
        // running when the button is pressed.
        TLevelCompleteWindow* window = Open(true, 7500, 3);
        FlyIn(window);
        GetWindowManager()->Update(0.016f);
        ASSERT_EQ(window->mPhase, TLevelCompleteWindow::kCounting);  // still counting
        auto* button = dynamic_cast<TMyButton*>(window->FindChildByName(c.button));
        ASSERT_NE(button, nullptr);
        window->OnButtonClick(window->mId, window, button->mId, button);
        // The result arrives only some updates after the click, so the loop waits for it, up to
        // 3.2 s.
        for (int i = 0; i < 200 && recorder.results.empty(); ++i) GetWindowManager()->Update(0.016f);
        // Comparing the whole vector also shows that the popup reported once, not twice.
        EXPECT_EQ(recorder.results, std::vector<int>{c.result});
        EXPECT_EQ(GetWindowManager()->FindWindow(kLevelCompleteWindowId), nullptr);
    }
}

TEST_F(LevelCompleteWindowTest, TheNewBestFlagIsClearedInThePopupsCopy) {
    LevelCompleteInfo info;
    info.mWon = true;
    info.mNewBest = true;
    // The popup stands on the stack and is never given to the manager, so no update runs and the
    // checks see what the constructor left.
    TLevelCompleteWindow window(info, nullptr);
    EXPECT_FALSE(window.mInfo.mNewBest);
    EXPECT_FALSE(window.mNewBestImage.IsVisible());
    window.SetNextLevelEnabled(false);
    EXPECT_TRUE(window.mNextLevelButton->mDisabled);
}

}  // namespace
