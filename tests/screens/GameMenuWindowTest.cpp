// The game menu on the shipped description: the buttons spread over the box, the tileset
// chooser and what closing does with a new tileset, and the popups it opens over itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "mahjong/StageCatalog.h"
#include "mahjong/Tileset.h"
#include "screens/GameMenuWindow.h"
#include "screens/HelpWindow.h"
#include "screens/OptionsWindow.h"
#include "ui/Button.h"

namespace {

// Plays both parts the menu needs from a board: it tells the game type, by which the tileset rule
// is found, and counts the reshuffle and re-texture calls. Close results are collected in order,
// so a test can also see that the menu has not closed or closed just once.
struct FakeBoard : TFlyWindowListener, GameMenuBoard {
    int gameType = 0;
    int shuffles = 0;
    int retextures = 0;
    std::vector<int> results;
    int GetMenuGameType() const override { return gameType; }
    void ShuffleForNewTileset() override { ++shuffles; }
    void RetextureForNewTileset() override { ++retextures; }
    void OnFlyWindowClosed(TMyWindow*, int id, int result) override {
        // Results of windows with another id are ignored, so the list speaks for the menu alone.
        if (id == kGameMenuWindowId) results.push_back(result);
    }
};

class GameMenuWindowTest : public testsupport::MenuScreenTest {
protected:
    // Builds a small world of three tilesets with "b" current, so the chooser can move both ways,
    // and one tileset rule for each of the game types 0, 9 and 4.
    void SetUp() override {
        MenuScreenTest::SetUp();
        for (const char* name : {"ui/gamemenu.xml", "ui/quitgame.xml", "ui/options.xml", "ui/help.xml", "help.txt"})
            Ship(name);
        dir.Write("assets/tilesets/list.xml",
                  "<tilesets><tileset name='a'/><tileset name='b'/><tileset name='c'/></tilesets>");
        gTilesetCatalog.Clear();
        ASSERT_TRUE(gTilesetCatalog.Load("tilesets/list.xml"));
        gTilesetCatalog.SelectByName("b");
        gStageCatalog.mGameTypeTilesets.clear();
        // One object is reused for the three rules, and push_back copies it each time, so later
        // rules inherit earlier settings. Type 9 is type 0 plus the reshuffle; type 4 keeps the
        // reshuffle flag but has a single tileset. Reordering these lines changes the rules.
        GameTypeTilesets rule;
        rule.mGameType = 0;
        rule.mCanChange = true;
        rule.mTilesetNames = {"a", "b", "c"};
        gStageCatalog.mGameTypeTilesets.push_back(rule);
        rule.mGameType = 9;
        rule.mNeedReshuffle = true;
        gStageCatalog.mGameTypeTilesets.push_back(rule);
        rule.mGameType = 4;
        rule.mTilesetNames = {"a"};
        gStageCatalog.mGameTypeTilesets.push_back(rule);
    }
    // Both catalogs are globals that outlive the test, so they are emptied for the next one.
    void TearDown() override {
        gStageCatalog.mGameTypeTilesets.clear();
        gTilesetCatalog.Clear();
        MenuScreenTest::TearDown();
    }
    // Runs at most 200 frames of 0.016 s, about 3.2 s of window time, and returns the menu even if
    // it is not shown by then.
    TGameMenuWindow* Open() {
        auto* menu = new TGameMenuWindow("ui/gamemenu.xml", &board);
        GetWindowManager()->ShowPopup(menu);
        for (int i = 0; i < 200 && menu->GetState() != TFlyWindow::kShown; ++i) GetWindowManager()->Update(0.016f);
        return menu;
    }
    // Hands the button id straight to the menu's handler, past any hidden or disabled state, so
    // tests can also send clicks a player could not make.
    void Click(TGameMenuWindow* menu, int id) { menu->OnButtonClick(menu->mId, menu, id, nullptr); }
    // Has no stop condition: it runs all 200 frames so that opening and closing windows come to
    // rest.
    void Settle() {
        for (int i = 0; i < 200; ++i) GetWindowManager()->Update(0.016f);
    }
    FakeBoard board;
};

TEST_F(GameMenuWindowTest, ArrangeSpreadsTheButtonsOverTheBox) {
    std::vector<TMyWindow*> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons.push_back(new TMyWindow());
        buttons.back()->SetRect(0, 0, 100, 40);
    }
    // Room down and across: gaps of (200 - 120) / 4 = 20 and (400 - 300) / 4 = 25.
    TGameMenuWindow::ArrangeMenuButtons(10, 20, 400, 200, buttons);
    // Each step is a button plus a gap: down 40 + 20 = 60 from 20 + 20 = 40, across 100 + 25 = 125
    // from 10 + 25 = 35.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[i]->GetY(), 40 + i * 60);
        EXPECT_EQ(buttons[i]->GetX(), 35 + i * 125);
    }
    // Too narrow: centred on the first button's width; too low: no gap, and the last step
    // that would leave the box is not taken.
    TGameMenuWindow::ArrangeMenuButtons(10, 20, 250, 70, buttons);
    // The box ends at 20 + 70 = 90. With no gap the steps are 20 and 60; the next would be 100,
    // past the end, so the third button stays at 60. Across, 10 + (250 - 100) / 2 = 85.
    EXPECT_EQ(buttons[0]->GetY(), 20);
    EXPECT_EQ(buttons[1]->GetY(), 60);
    EXPECT_EQ(buttons[2]->GetY(), 60);
    for (TMyWindow* b : buttons) EXPECT_EQ(b->GetX(), 85);
    // The buttons were never given to a parent window, so the test deletes them.
    for (TMyWindow* b : buttons) delete b;
}

TEST_F(GameMenuWindowTest, TheShippedMenuHasSevenButtonsInItsBox) {
    TGameMenuWindow* menu = Open();
    // Starts below any valid place, so the strict comparison also holds for the first button; the
    // names are listed from top to bottom.
    int lastY = -1;
    for (const char* name : {"gamemenu_options", "gamemenu_help", "gamemenu_quit", "gamemenu_continue",
                             "gamemenu_replay", "gamemenu_changedifficulty", "gamemenu_selectlevel"}) {
        TMyWindow* button = menu->FindChildByName(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_GT(button->GetY(), lastY) << name;
        EXPECT_GE(button->GetY(), 80);
        EXPECT_LE(button->GetY() + button->GetHeight(), 510);
        lastY = button->GetY();
    }
}

TEST_F(GameMenuWindowTest, TheChooserStartsAtTheCurrentTilesetAndStopsAtTheEnds) {
    TGameMenuWindow* menu = Open();
    // The index counts from 0 in the rule's list, where "b" is second.
    EXPECT_EQ(menu->mTilesetIndex, 1);
    ASSERT_TRUE(menu->mNextButton && menu->mPrevButton);
    EXPECT_TRUE(menu->mNextButton->mVisible);
    ASSERT_NE(menu->FindChildByName("tilestitle"), nullptr);
    EXPECT_TRUE(menu->FindChildByName("tilestitle")->mVisible);
    Click(menu, 7);
    EXPECT_EQ(menu->mTilesetIndex, 2);
    EXPECT_TRUE(menu->mNextButton->mDisabled);
    // A click past the end must leave the index alone, even though the handler receives it despite
    // the disabled button.
    Click(menu, 7);
    EXPECT_EQ(menu->mTilesetIndex, 2);
    // Three steps back from 2 give 1, 0 and 0 again: the lower end holds as well.
    Click(menu, 6);
    Click(menu, 6);
    Click(menu, 6);
    EXPECT_EQ(menu->mTilesetIndex, 0);
    EXPECT_TRUE(menu->mPrevButton->mDisabled);
    EXPECT_FALSE(menu->mNextButton->mDisabled);
}

TEST_F(GameMenuWindowTest, ANewTilesetIsAppliedWhenTheMenuCloses) {
    // The id in closeWith is both the button clicked and the result the board must receive.
    struct Case {
        int gameType;
        std::vector<int> clicks;
        int closeWith;
        const char* tileset;
        int shuffles, retextures;
    };
    const Case cases[] = {
        {0, {7}, 4, "c", 0, 1},        // re-textured
        {9, {6}, 5, "a", 1, 0},        // reshuffled, also when the level is replayed
        {0, {7, 6}, 4, "b", 0, 0},     // paged there and back: nothing changes
        {4, {7}, 9, "b", 0, 0},        // a single tileset: no choice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameType);
        // The previous case may have left another tileset current, so each case starts from "b"
        // again.
        gTilesetCatalog.SelectByName("b");
        // Resets the counters in place; the board keeps its address, which Open passes to the
        // menu.
        board = FakeBoard();
        board.gameType = c.gameType;
        TGameMenuWindow* menu = Open();
        if (c.gameType == 4) {
            EXPECT_FALSE(menu->mNextButton->mVisible);
            EXPECT_FALSE(menu->mPrevButton->mVisible);
            EXPECT_FALSE(menu->FindChildByName("tilestitle")->mVisible);  // no caption over nothing
        }
        // For game type 4 the click on 7 is still delivered although the button is hidden, and it
        // must have no effect.
        for (int id : c.clicks) Click(menu, id);
        Click(menu, c.closeWith);
        Settle();
        EXPECT_EQ(board.results, std::vector<int>{c.closeWith});
        EXPECT_EQ(GetCurrentTileset()->mName, c.tileset);
        EXPECT_EQ(board.shuffles, c.shuffles);
        EXPECT_EQ(board.retextures, c.retextures);
    }
}

TEST_F(GameMenuWindowTest, TheQuitQuestionHidesTheMenuUntilItIsAnswered) {
    TGameMenuWindow* menu = Open();
    Click(menu, 7);
    Click(menu, 3);
    // The menu is only hidden, not closed, so it can return with its state.
    EXPECT_FALSE(menu->mVisible);
    TMyWindow* question = GetWindowManager()->FindWindow(kQuitQuestionWindowId);
    ASSERT_NE(question, nullptr);
    // "no" (2): the menu comes back with its choice kept.
    menu->OnFlyWindowClosed(question, kQuitQuestionWindowId, 2);
    EXPECT_TRUE(menu->mVisible);
    EXPECT_EQ(menu->mTilesetIndex, 2);
    // Running on shows that "no" does not close the menu a little later.
    Settle();
    EXPECT_TRUE(board.results.empty());
    // "yes" (1): the menu closes with 3 for the board.
    Click(menu, 3);
    Settle();
    auto* again = static_cast<TFlyWindow*>(GetWindowManager()->FindWindow(kQuitQuestionWindowId));
    ASSERT_NE(again, nullptr);
    // This time the answer goes through the question's own handler: its close reports 1 to the
    // menu, which then closes with 3.
    again->OnButtonClick(again->mId, again, 1, nullptr);
    Settle();
    EXPECT_EQ(board.results, std::vector<int>{3});
}

TEST_F(GameMenuWindowTest, OptionsAndHelpOpenOverTheHiddenMenu) {
    TGameMenuWindow* menu = Open();
    Click(menu, 1);
    EXPECT_FALSE(menu->mVisible);
    // The cast checks the window's type and gives access to the OK button passed below.
    auto* options = dynamic_cast<TOptionsWindow*>(GetWindowManager()->FindWindow(kOptionsWindowId));
    ASSERT_NE(options, nullptr);
    // Lets the options window finish opening before its button is clicked.
    Settle();
    options->OnButtonClick(options->mId, options, 1, options->mOkButton);
    Settle();
    EXPECT_EQ(GetWindowManager()->FindWindow(kOptionsWindowId), nullptr);
    EXPECT_TRUE(menu->mVisible);
    Click(menu, 2);
    EXPECT_FALSE(menu->mVisible);
    ASSERT_NE(GetWindowManager()->FindWindow(kHelpWindowId), nullptr);
    // Hiding the menu behind a popup must not count as closing it.
    EXPECT_TRUE(board.results.empty());
}

}  // namespace
