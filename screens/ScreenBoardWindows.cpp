/*
 * Lets the board open windows of the screens layer through the BoardWindows interface. Each Make
 * method builds a window, configures it and returns it without keeping a pointer; the tip and
 * navigation methods forward to this layer's free functions. InstallBoardWindows registers the one
 * shared instance.
 */
#include "screens/ScreenBoardWindows.h"

#include "board/BoardWindows.h"
#include "screens/GameMenuWindow.h"
#include "screens/HelpWindow.h"
#include "screens/LevelCompleteWindow.h"
#include "screens/LevelNameWindow.h"
#include "screens/RoomWindow.h"
#include "screens/TipWindow.h"

namespace {

class ScreenBoardWindows : public BoardWindows {
public:
    TMyWindow* MakeLevelNameWindow(TFlyWindowListener* listener, int32_t stage, int32_t level,
                                   const std::string& gameTypeKey) override {
        TLevelNameWindow* window = new TLevelNameWindow(listener);
        window->SetLevelInfo(stage, level, gameTypeKey);
        return window;
    }

    TMyWindow* MakeLevelCompleteWindow(const LevelCompleteInfo& info, TFlyWindowListener* listener,
                                       bool nextLevelEnabled, bool rewardGranted) override {
        TLevelCompleteWindow* window = new TLevelCompleteWindow(info, listener);
        window->SetNextLevelEnabled(nextLevelEnabled);
        window->SetRewardGranted(rewardGranted);
        return window;
    }

    TMyWindow* MakeGameMenu(TFlyWindowListener* listener, GameMenuBoard* board) override {
        return new TGameMenuWindow("ui/gamemenu.xml", listener, board);
    }

    TMyWindow* MakeHelpPage(TFlyWindowListener* listener, int32_t page) override {
        THelpWindow* help = new THelpWindow(listener);
        // Page numbers start at 1 here, while AdvancePage takes a number of steps: page 1 advances
        // by 0, page 3 by 2.
        help->AdvancePage(page - 1);
        help->MakeSinglePage();
        help->mShowDelay = 1.5f;
        return help;
    }

    // The leading :: in the body picks the free function; without it the method would call itself
    // until the stack ran out.
    void ShowTip(int32_t tipId, int32_t x, int32_t y, bool force, bool withArrow) override {
        ::ShowTip(tipId, x, y, force, withArrow);
    }
    void CloseTip(bool onlyAfterFiveSeconds) override { CloseTipWindow(onlyAfterFiveSeconds); }
    bool GoToMap() override { return GoToMapScreen(); }
    bool GoToMainMenu() override { return GoToMainMenuScreen(); }
};

}  // namespace

void InstallBoardWindows() {
    // Static, because the board is given its address and uses it after this function returns. It
    // is built on the first call, and later calls register the same object.
    static ScreenBoardWindows windows;
    SetBoardWindows(&windows);
}
