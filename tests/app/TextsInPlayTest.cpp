// What the game and its README tell a player, held against the game as it plays on the
// shipped demo assets: when Play in the main menu asks for the difficulty again, and what
// the map's next-stage tip says the button it points at needs while the next stage is still
// locked, and names that button as the player sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "ShippedGameFixture.h"
#include "TestSupport.h"
#include "TextFit.h"
#include "board/BoardMahjong.h"
#include "board/BoardWindows.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "core/Termins.h"
#include "core/TextUtils.h"
#include "mahjong/StageCatalog.h"
#include "progress/UserInfo.h"
#include "screens/DifficultyWindow.h"
#include "screens/MainMenu.h"
#include "screens/MapWindow.h"
#include "screens/ProfileWindows.h"
#include "screens/RoomWindow.h"
#include "screens/TipWindow.h"
#include "ui/Button.h"
#include "ui/EditBox.h"
#include "ui/SimpleTextImage.h"
#include "ui/WindowManager.h"

using namespace testsupport;

namespace {

// The README as one line of text: its line breaks fall inside sentences.
std::string ReadmeText() {
    std::string text = ReadFile(SourceDir() + "/README.md");
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string TermText(const std::string& key) { return WideToUtf8(GetTermins()->GetTermW(key)); }

class TextsInPlayTest : public ShippedGameTest {
protected:
    TSelectDifficultyModeWindow* DifficultyWindow() {
        return dynamic_cast<TSelectDifficultyModeWindow*>(Manager()->FindWindow(kDifficultyWindowId));
    }
    // The caption of the mode box the difficulty window shows ticked; empty with none or two.
    std::string TickedMode() {
        std::string ticked;
        int count = 0;
        for (TMyButton* box : DifficultyWindow()->mModeBoxes)
            if (box && box->mChecked && box->GetCaption()) {
                ticked = WideToUtf8(box->GetCaption()->mText);
                ++count;
            }
        return count == 1 ? ticked : std::string();
    }
    // Ticks the mode box of that name and confirms.
    void ChooseDifficulty(const char* box) {
        TSelectDifficultyModeWindow* window = DifficultyWindow();
        ASSERT_NE(window, nullptr);
        ClickChild(window, box);
        for (TMyWindow* child : window->mChildren)
            if (child->mId == TSelectDifficultyModeWindow::kConfirmId && child->mVisible) {
                Click(child);
                return;
            }
        FAIL() << "no visible confirm button";
    }
    // The open one-time tip bubble, or null.
    TipWindow* OpenTip() { return dynamic_cast<TipWindow*>(Manager()->FindWindow(kTipWindowId)); }
    void CloseTip() {
        if (TipWindow* tip = OpenTip()) ClickChild(tip, "ok");
        ASSERT_TRUE(RunUntil([this] { return OpenTip() == nullptr; }));
    }
};

}  // namespace

// The README says when Play leads to the map and when it asks for the difficulty again, and
// which mode is ticked then. Walked through the game from its first start: the difficulty
// chosen at the first start, the map, back to the main menu without opening a level, Play;
// then a level opened, back to the main menu, Play.
TEST_F(TextsInPlayTest, PlayAsksForTheDifficultyUntilALevelIsOpenedAsTheReadmeSays) {
    const std::regex said(
        "Once you have opened a level, Play in the main menu leads to the map; until then it starts afresh and asks for "
        "the difficulty again, with (\\w+) ticked \\(the choice made before is not kept\\)");
    std::smatch claim;
    const std::string readme = ReadmeText();
    ASSERT_TRUE(std::regex_search(readme, claim, said))
        << "README.md does not say when Play asks for the difficulty again (in the words this test reads)";
    const std::string tickedInReadme = claim[1];

    // The first start: a name, the difficulty, the map.
    ASSERT_TRUE(RunUntil([] { return Manager()->FindWindow(kNamingWindowId) != nullptr; }));
    Settle();
    auto* naming = dynamic_cast<TUserNameWindow*>(Manager()->FindWindow(kNamingWindowId));
    ASSERT_NE(naming, nullptr);
    naming->mEdit->SetText(u"Anna", true);
    ClickChild(naming, "ok");
    ASSERT_TRUE(RunUntil([this] { return DifficultyWindow() != nullptr && AtRest(); }));
    ChooseDifficulty("expertcb");
    ASSERT_TRUE(Reached<TMapWindow>());
    EXPECT_EQ(GetUserInfo()->mDifficultyMode, TSelectDifficultyModeWindow::kExpert);
    CloseTip();

    // Back to the main menu with no level opened: Play asks again, the README's mode ticked.
    ClickChild(Screen<TMapWindow>(), "menu");
    ASSERT_TRUE(Reached<TMainMenu>());
    ClickChild(Screen<TMainMenu>(), "main_play");
    ASSERT_TRUE(RunUntil([this] { return DifficultyWindow() != nullptr && AtRest(); }))
        << "Play led on without asking for the difficulty";
    EXPECT_EQ(TickedMode(), tickedInReadme);
    EXPECT_EQ(GetUserInfo()->mDifficultyMode, kNoDifficultyChosen) << "the choice made before was kept";
    ChooseDifficulty("normalcb");
    ASSERT_TRUE(Reached<TMapWindow>());
    CloseTip();

    // A level opened: its board plays.
    TMapWindow* map = Screen<TMapWindow>();
    ASSERT_FALSE(map->mLevelButtons.empty());
    const MapLevelButton& first = *map->mLevelButtons.front();
    ClickAt(first.mX + first.mW / 2, first.mY + first.mH / 2);
    TBoardMahjong* board = GetBoardMahjong();
    ASSERT_TRUE(RunUntil([&] { return board->GetState() == kBoardPlaying && AtRest(); })) << "no level opened";
    Run(2.0f);
    RemovePopups();
    Settle();

    // Back to the main menu through the game menu: Play now leads to the map, the choice kept.
    TMyWindow* host = Manager()->FindWindow(kBoardHostWindowId);
    ASSERT_NE(host, nullptr);
    ClickChild(host, "menubtn");
    Settle();
    ClickChild(TopPopup(), "gamemenu_quit");
    Settle();
    ClickChild(TopPopup(), "yes");
    ASSERT_TRUE(Reached<TMainMenu>());
    ClickChild(Screen<TMainMenu>(), "main_play");
    ASSERT_TRUE(Reached<TMapWindow>());
    EXPECT_EQ(DifficultyWindow(), nullptr);
    EXPECT_EQ(GetUserInfo()->mDifficultyMode, TSelectDifficultyModeWindow::kNormal);
}

// The map's next-stage tip comes once five levels of the first stage are done, while the
// next stage is still locked (a click on the next-stage button then only says what is
// missing). The tip must say what the button needs, in the words of that locked-stage tip,
// and call the button by the caption the player reads on it; once every level of the first
// stage is finished, the button does take the player on.
TEST_F(TextsInPlayTest, TheNextStageTipSaysWhatTheButtonNeedsWhileTheStageIsLocked) {
    std::smatch need;
    const std::string locked = TermText(TipTermName(kTipLockedStages));
    ASSERT_TRUE(std::regex_search(locked, need, std::regex("^Finish (.+) to travel further\\.$"))) << locked;
    const std::string condition = need[1];

    static_cast<TMySettings*>(gAppState.mSettings)->AddProfile("Anna");
    TUserInfo* user = GetUserInfo();
    user->mDifficultyMode = 1;
    UserProgress& progress = user->GetCurrentProgress();
    progress.mTipShown[kTipClickToPlay] = true;
    const int firstStage = gStageCatalog.LevelCount(0);
    ASSERT_GT(firstStage, 5);
    for (int i = 0; i < 5; ++i) user->GetLevelResult(i)->mBestScore = 500;
    RemovePopups();
    ASSERT_TRUE(GoToMapScreen());
    ASSERT_TRUE(RunUntil([this] { return OpenTip() != nullptr; })) << "no tip on the map";
    Settle();
    TMapWindow* map = Screen<TMapWindow>();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(OpenTip()->mTipId, kTipNextStage);
    ASSERT_TRUE(map->IsStageLocked());
    const std::string tip = TermText(TipTermName(kTipNextStage));
    EXPECT_NE(tip.find(condition), std::string::npos)
        << "the tip \"" << tip << "\" shows while the next stage is locked and does not say that it needs "
        << condition;
    auto* button = dynamic_cast<TMyButton*>(map->FindChildByName("nextcity"));
    ASSERT_TRUE(button && button->GetCaption());
    const std::string caption = WideToUtf8(button->GetCaption()->mText);
    ASSERT_FALSE(caption.empty());
    EXPECT_NE(tip.find("\"" + caption + "\" button"), std::string::npos)
        << "the tip \"" << tip << "\" does not name the button it points at, \"" << caption << "\"";
    const std::string fault = FirstTextFault(OpenTip());
    EXPECT_TRUE(fault.empty()) << fault;

    // The button, as the tip says: locked for now...
    CloseTip();
    ClickChild(map, "nextcity");
    Run(0.2f);
    ASSERT_NE(OpenTip(), nullptr);
    EXPECT_EQ(OpenTip()->mTipId, kTipLockedStages);
    EXPECT_EQ(map->mShownStage, 0);
    CloseTip();
    // ...and on to the next stage once every level of the first stage is finished.
    for (int i = 0; i < firstStage; ++i) user->GetLevelResult(i)->mBestScore = 500;
    ClickChild(map, "nextcity");
    Run(0.2f);
    EXPECT_EQ(map->mShownStage, 1);
    EXPECT_EQ(OpenTip(), nullptr);
}
