#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WayInFixture.h"
#include "constants/GameConstants.h"
#include "screens/DifficultyWindow.h"
#include "screens/MainMenu.h"
#include "screens/MapWindow.h"
#include "screens/ProfileWindows.h"
#include "progress/UserInfo.h"
#include "graphics/FaderShadow.h"
#include "graphics/StaticImage.h"
#include "graphics/Texture.h"
#include "ui/FlyWindow.h"
#include "ui/MessageBox.h"
#include "ui/SimpleTextImage.h"
#include "ui/WindowManager.h"

using namespace testsupport;

namespace {

class MainMenuTest : public WayInFixture {
protected:
    TMainMenu* OpenMenu() {
        auto* menu = new TMainMenu();
        GetWindowManager()->PushWindow(menu, false, 0);
        return menu;
    }
    template <class T>
    T* WaitPopup(int id) {
        T* window = nullptr;
        RunUntil([&] { return (window = dynamic_cast<T*>(FindPopup(id))) != nullptr; });
        if (window) {
            EXPECT_TRUE(WaitShown(window));
        }
        return window;
    }
    void ClickChild(TMyWindow* window, const char* name) { ClickWindow(window->FindChildByName(name)); }
    // Pixels of that rectangle bright enough to be letters on the dark panels.
    static int LightPixels(const CanvasImage& image, int x, int y, int w, int h) {
        int n = 0;
        for (int py = y; py < y + h; ++py)
            for (int px = x; px < x + w; ++px) {
                const Rgba p = image.At(px, py);
                n += std::max({p.r, p.g, p.b}) > 180;
            }
        return n;
    }
    bool MapComing() {
        TMyWindowManager* manager = GetWindowManager();
        const auto& stack = manager->Stack();
        return dynamic_cast<TMapWindow*>(manager->GetPending()) ||
               (!stack.empty() && dynamic_cast<TMapWindow*>(stack.back()));
    }
};

// No player yet: the name window opens by itself; a name leads through the difficulty to
// the map, and the player's file is written.
TEST_F(MainMenuTest, FirstStartAsksForANameThenTheDifficultyThenOpensTheMap) {
    TMainMenu* menu = OpenMenu();
    auto* naming = WaitPopup<TUserNameWindow>(kNamingWindowId);
    ASSERT_NE(naming, nullptr);
    EXPECT_FALSE(menu->mFirstStartPending);
    for (char16_t c : std::u16string(u"Anna")) GetWindowManager()->OnTextInput(c);
    ClickChild(naming, "ok");

    auto* difficulty = WaitPopup<TSelectDifficultyModeWindow>(kDifficultyWindowId);
    ASSERT_NE(difficulty, nullptr);
    ASSERT_EQ(Settings().GetProfileCount(), 1);
    EXPECT_EQ(Settings().GetProfileNameAt(0), "Anna");
    EXPECT_EQ(menu->mNameLabel->mText, u"Anna");
    // The name window left as the difficulty window came: the menu stays darkened.
    ASSERT_TRUE(RunUntil([&] { return !FindPopup(kNamingWindowId); }));
    ASSERT_NE(menu->mShadow, nullptr);
    EXPECT_EQ(menu->mShadow->mPhase, TShadow::kAppearing);
    ClickChild(difficulty, "normalcb");
    ClickChild(difficulty, "ok");

    // A player who has played no level yet is not told when the difficulty applies.
    EXPECT_TRUE(RunUntil([&] { return MapComing(); }));
    EXPECT_EQ(FindPopup(kDifficultyNoticeId), nullptr);
    EXPECT_EQ(GetUserInfo()->mDifficultyMode, 1);
    EXPECT_TRUE(GetUserInfo()->HasPair(FLAG_NEW_GAME, "true"));
    EXPECT_TRUE(PathExists(UserFolder() + "/user1"));
    EXPECT_TRUE(PathExists(UserFolder() + "/settings.dat"));
}

// A box that start-up opened (a damaged save file kept aside) is read first: the name is
// asked once it has closed.
TEST_F(MainMenuTest, TheFirstStartsQuestionsWaitForABoxAlreadyUp) {
    auto* box = new TMessageBoxOkWindow(nullptr, "", "", 46);
    GetWindowManager()->ShowPopup(box);
    TMainMenu* menu = OpenMenu();
    ASSERT_TRUE(WaitShown(box));
    for (int i = 0; i < 20; ++i) Step(0.05f);
    EXPECT_EQ(FindPopup(kNamingWindowId), nullptr);
    EXPECT_TRUE(menu->mFirstStartPending);
    ClickChild(box, "ok");
    auto* naming = WaitPopup<TUserNameWindow>(kNamingWindowId);
    ASSERT_NE(naming, nullptr);
    EXPECT_EQ(GetWindowManager()->GetTopPopup(), naming);
}

TEST_F(MainMenuTest, ClosingTheNameWindowWithoutANameDoesNotAskAgain) {
    TMainMenu* menu = OpenMenu();
    auto* naming = WaitPopup<TUserNameWindow>(kNamingWindowId);
    ASSERT_NE(naming, nullptr);
    ClickChild(naming, "cancel");
    ASSERT_TRUE(RunUntil([&] { return !FindPopup(kNamingWindowId); }));
    for (int i = 0; i < 20; ++i) Step(0.05f);
    EXPECT_EQ(FindPopup(kNamingWindowId), nullptr);
    EXPECT_EQ(Settings().GetProfileCount(), 0);
    EXPECT_TRUE(menu->mNameLabel->mText.empty());

    // Play without a player asks for a name.
    ClickWindow(menu->mPlayButton);
    EXPECT_NE(FindPopup(kNamingWindowId), nullptr);
}

// A screen that takes the menu's place while the first start's name window is still up
// (a script or a later screen pushed over it): the name window goes with the menu, and
// nothing it does afterwards reaches the deleted menu.
TEST_F(MainMenuTest, LeavingTheMenuTakesItsNameWindowAlong) {
    for (bool waitUntilShown : {false, true}) {
        SCOPED_TRACE(waitUntilShown ? "name window at rest" : "name window flying in");
        SetUp();
        OpenMenu();
        ASSERT_TRUE(RunUntil([&] { return FindPopup(kNamingWindowId) != nullptr; }));
        if (waitUntilShown) {
            ASSERT_TRUE(WaitShown(dynamic_cast<TFlyWindow*>(FindPopup(kNamingWindowId))));
        }
        auto* next = new TMyWindow();
        next->mAutoDelete = true;
        GetWindowManager()->PushWindow(next, true, 1);
        ASSERT_TRUE(RunUntil([&] { return GetWindowManager()->Stack() == std::vector<TMyWindow*>{next}; }));
        EXPECT_EQ(FindPopup(kNamingWindowId), nullptr);
        EXPECT_TRUE(GetWindowManager()->Popups().empty());
        for (int i = 0; i < 40; ++i) Step(0.05f);
        TearDown();
    }
}

// A fresh game resets the progress, the chosen difficulty with it, so it always asks.
TEST_F(MainMenuTest, PlayGoesToTheMapOnceALevelWasStartedElseStartsAFreshGame) {
    struct Case {
        bool started;
        uint8_t mode;
        bool difficultyAsked;
        bool progressReset;
    } cases[] = {
        {true, 1, false, false},
        {false, 2, true, true},
        {false, kNoDifficultyChosen, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "started " << c.started << ", mode " << int(c.mode));
        SetUp();
        AddPlayers({"Anna"});
        GetUserInfo()->GetCurrentProgress().mStarted = c.started;
        GetUserInfo()->GetCurrentProgress().mScore = 500;
        GetUserInfo()->mDifficultyMode = c.mode;
        ASSERT_TRUE(Settings().SaveProfile());
        // Tips and help pages shown after the save, the first and the last of each record
        // among them, and some never shown: a fresh game keeps every one closed that was
        // closed and opens none that was not.
        auto shown = [](int i) { return i % 3 != 1; };
        const std::vector<uint8_t> laterPages = {1, 0, 1};
        UserProgress& before = GetUserInfo()->GetCurrentProgress();
        for (int i = 0; i < kTipCount; ++i) before.mTipShown[i] = shown(i);
        for (int i = 0; i < kHelpRecordPages; ++i) before.mHelpPageShown[i] = shown(i);
        before.mLaterHelpPages = laterPages;
        auto expectKept = [&](const char* where) {
            const UserProgress& now = GetUserInfo()->GetCurrentProgress();
            for (int i = 0; i < kTipCount; ++i) EXPECT_EQ(now.mTipShown[i], shown(i)) << where << ": tip " << i;
            for (int i = 0; i < kHelpRecordPages; ++i)
                EXPECT_EQ(now.mHelpPageShown[i], shown(i)) << where << ": help page " << kFirstPageOfHelpRecord + i;
            EXPECT_EQ(now.mLaterHelpPages, laterPages) << where;
        };
        TMainMenu* menu = OpenMenu();
        Step(0.05f);
        EXPECT_EQ(FindPopup(kNamingWindowId), nullptr);
        ClickWindow(menu->mPlayButton);
        EXPECT_EQ(FindPopup(kDifficultyWindowId) != nullptr, c.difficultyAsked);
        EXPECT_EQ(MapComing(), !c.difficultyAsked);
        EXPECT_EQ(GetUserInfo()->GetCurrentProgress().mScore, c.progressReset ? 0 : 500);
        expectKept("in play");
        if (c.progressReset) {
            // And so does the player's file.
            GetUserInfo()->GetCurrentProgress().SetEveryTipAndHelpPageShown(false);
            GetUserInfo()->GetCurrentProgress().mLaterHelpPages.clear();
            ASSERT_TRUE(Settings().LoadProfile());
            expectKept("read back");
        }
        TearDown();
    }
}

// A player who played levels and starts again from the beginning chooses the difficulty
// again and is told that it applies from the next level, in a box with a title.
TEST_F(MainMenuTest, APlayerWhoPlayedBeforeIsToldWhenTheNewDifficultyApplies) {
    AddPlayers({"Anna"});
    UserProgress& progress = GetUserInfo()->GetCurrentProgress();
    ASSERT_FALSE(progress.mLevelResults.empty());
    progress.mLevelResults[0].mBestScore = 800;
    progress.mLevelResults[0].mTime = 95;
    ASSERT_TRUE(Settings().SaveProfile());
    TMainMenu* menu = OpenMenu();
    Step(0.05f);
    ClickWindow(menu->mPlayButton);
    auto* difficulty = WaitPopup<TSelectDifficultyModeWindow>(kDifficultyWindowId);
    ASSERT_NE(difficulty, nullptr);
    ClickChild(difficulty, "normalcb");
    ClickChild(difficulty, "ok");
    auto* notice = WaitPopup<TMessageBoxOkWindow>(kDifficultyNoticeId);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetMessageLabel()->mTermKey, "changedifficultytext");
    EXPECT_FALSE(MapComing());
    // The title band shows the title in light letters.
    canvas.Clear({0, 0, 0, 255});
    notice->Draw();
    EXPECT_GT(LightPixels(canvas.Capture(), notice->GetX() + 20, notice->GetY() + 20, 520, 50), 150);
    ClickChild(notice, "ok");
    EXPECT_TRUE(RunUntil([&] { return MapComing(); }));
}

// The longest name of the widest letter stays clear of the game's title: drawn alone, the
// two labels' pixels share no columns, or lie some rows apart.
TEST_F(MainMenuTest, AWideNameStaysClearOfTheTitle) {
    AddPlayers({"WWWWWWWWWW"});
    TMainMenu* menu = OpenMenu();
    Step(0.05f);
    ASSERT_EQ(menu->mNameLabel->mText, u"WWWWWWWWWW");
    int box[2][4];
    const char* names[2] = {"namelbl", "title"};
    for (int i = 0; i < 2; ++i) {
        TMyWindow* label = menu->FindChildByName(names[i]);
        ASSERT_NE(label, nullptr) << names[i];
        canvas.Clear({0, 0, 0, 255});
        label->Draw();
        ASSERT_TRUE(canvas.Capture().Bounds({0, 0, 0, 255}, box[i][0], box[i][1], box[i][2], box[i][3])) << names[i];
    }
    // A few rows of night between them, so that the name does not read as lying on the title.
    constexpr int kGap = 8;
    const bool rowsMeet = box[0][1] <= box[1][3] + kGap && box[1][1] <= box[0][3] + kGap;
    const bool columnsMeet = box[0][0] <= box[1][2] && box[1][0] <= box[0][2];
    EXPECT_FALSE(rowsMeet && columnsMeet) << "name " << box[0][0] << "," << box[0][1] << "-" << box[0][2] << ","
                                          << box[0][3] << " title " << box[1][0] << "," << box[1][1] << "-"
                                          << box[1][2] << "," << box[1][3];
}

TEST_F(MainMenuTest, CancellingTheDifficultyStaysOnTheMenu) {
    AddPlayers({"Anna"});
    TMainMenu* menu = OpenMenu();
    ClickWindow(menu->mPlayButton);
    auto* difficulty = WaitPopup<TSelectDifficultyModeWindow>(kDifficultyWindowId);
    ASSERT_NE(difficulty, nullptr);
    ClickChild(difficulty, "cancel");
    ASSERT_TRUE(RunUntil([&] { return !FindPopup(kDifficultyWindowId); }));
    for (int i = 0; i < 10; ++i) Step(0.05f);
    EXPECT_EQ(FindPopup(kDifficultyNoticeId), nullptr);
    EXPECT_FALSE(MapComing());
    EXPECT_EQ(GetUserInfo()->mDifficultyMode, kNoDifficultyChosen);
}

TEST_F(MainMenuTest, ProfilesWindowSwitchesThePlayerShownByName) {
    AddPlayers({"Anna", "\xD0\x91\xD0\xBE\xD1\x80\xD0\xB8\xD1\x81"});  // Борис
    TMainMenu* menu = OpenMenu();
    Step(0.05f);
    EXPECT_EQ(menu->mNameLabel->mText, u"\u0411\u043e\u0440\u0438\u0441");
    ClickWindow(menu->mNotYouLabel);
    auto* profiles = WaitPopup<TSelectUserWindow>(kProfilesWindowId);
    ASSERT_NE(profiles, nullptr);
    ClickWindow(profiles->GetLine(0));
    ClickWindow(profiles->mOkButton);
    ASSERT_TRUE(RunUntil([&] { return !FindPopup(kProfilesWindowId); }));
    Step(0.05f);
    EXPECT_EQ(Settings().GetCurrentProfile(), 0);
    EXPECT_EQ(menu->mNameLabel->mText, u"Anna");
}

// Deleting the last player in the profiles window asks for a new name, but only once that
// window has closed.
TEST_F(MainMenuTest, NoPlayerLeftAsksForANameOnceTheProfilesWindowHasClosed) {
    AddPlayers({"Anna"});
    TMainMenu* menu = OpenMenu();
    Step(0.05f);
    ClickWindow(menu->mNotYouLabel);
    auto* profiles = WaitPopup<TSelectUserWindow>(kProfilesWindowId);
    ASSERT_NE(profiles, nullptr);
    profiles->OnFlyWindowClosed(nullptr, TSelectUserWindow::kDeleteBoxId, 1);  // "delete" confirmed
    ASSERT_EQ(Settings().GetProfileCount(), 0);
    for (int i = 0; i < 20; ++i) Step(0.05f);
    EXPECT_EQ(FindPopup(kNamingWindowId), nullptr);
    ClickWindow(profiles->mOkButton);
    EXPECT_NE(WaitPopup<TUserNameWindow>(kNamingWindowId), nullptr);
}

// The room's night lake covers the menu's whole background picture: the picture is never
// drawn, so never decoded, and the menu looks exactly as with the picture drawn under it.
TEST_F(MainMenuTest, TheBackgroundItsRoomCoversIsNeverDecodedAndTheMenuLooksTheSame) {
    AddPlayers({"Anna"});
    TMainMenu* menu = OpenMenu();
    for (int i = 0; i < 10; ++i) Step(0.05f);
    StaticImage& background = menu->GetBackground();
    ASSERT_TRUE(background.GetTexture().IsValid());
    canvas.Clear(Rgba{0, 0, 0, 255});
    GetWindowManager()->Draw();
    const CanvasImage drawn = canvas.Capture();
    EXPECT_FALSE(background.GetTexture()->IsDecoded());
    canvas.Clear(Rgba{0, 0, 0, 255});
    background.Draw(menu->mAlpha);
    GetWindowManager()->Draw();
    EXPECT_TRUE(background.GetTexture()->IsDecoded());
    EXPECT_TRUE(drawn == canvas.Capture());
}

}  // namespace

// The menu greets only a player it has: neither "Welcome," nor "Not you? Change player" is
// drawn with no player yet (a first start before a name is given) or once the current
// player was deleted, other players left or not; a current player is greeted. Judged by the
// menu's pixels against the menu drawn with the greeting's labels taken away.
TEST_F(MainMenuTest, TheMenuGreetsOnlyACurrentPlayer) {
    const struct {
        const char* name;
        std::vector<const char*> players;
        bool deleteCurrent, greeted;
    } cases[] = {
        {"no player yet", {}, false, false},
        {"the current player deleted, another left", {"Anna", "Ben"}, true, false},
        {"the only player deleted", {"Anna"}, true, false},
        {"a current player", {"Anna", "Ben"}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const char* player : c.players) Settings().AddProfile(player);
        if (c.deleteCurrent) {
            ASSERT_TRUE(Settings().DeleteProfile(Settings().GetCurrentProfile()));
        }
        TMainMenu* menu = OpenMenu();
        Step(0.05f);
        const auto drawn = [&] {
            canvas.Clear(Rgba{0, 0, 0, 255});
            menu->Draw();
            return canvas.Capture();
        };
        const CanvasImage shown = drawn();
        std::vector<std::pair<TMyWindow*, bool>> greeting;
        for (const char* name : {"welcome", "namelbl", "notyoulbl"}) {
            TMyWindow* label = menu->FindChildByName(name);
            ASSERT_NE(label, nullptr) << name;
            greeting.push_back({label, label->mVisible});
            label->mVisible = false;
        }
        const CanvasImage without = drawn();
        for (const auto& [label, visible] : greeting) label->mVisible = visible;
        EXPECT_EQ(shown == without, !c.greeted) << (c.greeted ? "nobody is greeted" : "a greeting is drawn");
        TearDown();
    }
}
