// The scripted run through the board's menus, headless: starts the game as its entry point
// does on a fresh user folder, opens the board on the first level as the map's pick does
// and, with real clicks through SDL's event queue and a virtual 16 ms clock, opens the game
// menu, changes the tileset, opens the options and moves the music slider, opens the help
// and pages through it, replays the level, and quits to the main menu. It prints one line
// per step with what it saw (window ids, the board's trace, the tileset, the music volume)
// and exits with 0 only when every step held.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/GameApp.h"
#include "core/AppState.h"
#include "core/Ticks.h"
#include "core/sound/SoundManager.h"
#include "render/Display.h"
#include "board/BoardMahjong.h"
#include "mahjong/Tileset.h"
#include "screens/GameMenuWindow.h"
#include "screens/HelpWindow.h"
#include "screens/OptionsWindow.h"
#include "screens/PauseWindow.h"
#include "screens/RoomWindow.h"
#include "screens/Screens.h"
#include "screens/TipWindow.h"
#include "progress/UserInfo.h"
#include "ui/Button.h"
#include "ui/FlyWindow.h"
#include "ui/Slider.h"
#include "ui/WindowManager.h"
#include "tools/drive/SyntheticInput.h"
#include "tools/drive/VirtualClock.h"

using namespace drive;

namespace {

int gFailures = 0;
int gHelpPagesClosed = 0;

struct Trace : BoardTraceListener {
    int levelsStarted = 0;
    void OnTraceLevelStarted(int32_t stage, int32_t level, int32_t) override {
        ++levelsStarted;
        std::printf("trace level started stage=%d level=%d\n", stage, level);
    }
    void OnTraceState(int32_t state) override { std::printf("trace state %d\n", state); }
};

void Check(bool ok, const char* what) {
    std::printf("%s %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++gFailures;
}

// Frames until the condition holds; false after the limit.
bool RunUntil(const std::function<bool()>& condition, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
        if (condition()) return true;
        Frame();
    }
    return condition();
}

// Music was playing and its stream stands still.
bool MusicPaused() { return !GetSoundManager()->IsAnyMusicPlaying(); }

TMyWindow* Find(int id) { return GetWindowManager()->FindWindow(id); }

bool Resting(int id) {
    auto* fly = dynamic_cast<TFlyWindow*>(Find(id));
    return fly && fly->GetState() == TFlyWindow::kShown && fly->mVisible;
}

// Clicks a named button of a resting popup.
bool ClickButton(int windowId, const char* name) {
    if (!RunUntil([&] { return Resting(windowId); })) return false;
    TMyWindow* button = Find(windowId)->FindChildByName(name);
    if (!button) return false;
    ClickCentre(button);
    return true;
}

// The HUD's menu button when the board has one, else what that button does.
void OpenMenu(TBoardMahjong* board) {
    if (board->mMenuButton) {
        std::printf("menu button clicked\n");
        ClickCentre(board->mMenuButton);
    } else {
        std::printf("no menu button on the board: the menu opened as the button does\n");
        board->OpenGameMenu();
    }
}

// One step towards play without anything over the board: a resting help page or tip
// bubble is closed with its button; true once the board plays with neither up, no popup
// and no fade.
bool SteadyPlay() {
    if (Resting(kHelpWindowId)) {
        std::printf("help page closed\n");
        ++gHelpPagesClosed;
        ClickButton(kHelpWindowId, "help_close");
    }
    // (A bubble whose button was clicked is marked seen and fades out.)
    auto* tip = dynamic_cast<TipWindow*>(Find(kTipWindowId));
    if (tip && tip->mOk && tip->mTipShownTime > 0.5f && !GetUserInfo()->GetCurrentProgress().mTipShown[tip->mTipId]) {
        std::printf("tip %d closed\n", tip->mTipId);
        ClickCentre(tip->mOk);
    }
    return GetBoardMahjong()->GetState() == kBoardPlaying && !Find(kHelpWindowId) && !Find(kTipWindowId) &&
           !GetWindowManager()->GetTopPopup() && !GetWindowManager()->GetCurrentFader();
}

std::string CurrentTileset() {
    const Tileset* tileset = GetCurrentTileset();
    return tileset ? tileset->mName : std::string("none");
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string userDir;
    if (!PrepareHeadlessRun(userDir, "km-menus")) return 2;
    UseVirtualClock();
    if (!StartApplication(nullptr)) return 1;
    gAppState.mLastTicks = GetTicks();
    for (int i = 0; i < 5; ++i) Frame();

    Trace trace;
    TBoardMahjong* board = GetBoardMahjong();
    board->SetTraceListener(&trace);
    UserProgress& progress = GetUserInfo()->GetCurrentProgress();
    progress.mStage = 0;
    progress.mLevel = 0;
    OpenBoardScreen();
    // Play begins once the level name is gone; the first level's help page and tip bubbles
    // are closed as a player closes them, with their buttons.
    const bool playing = RunUntil(SteadyPlay, 20000);
    Check(playing, "the board plays the first level");
    Check(gHelpPagesClosed == 1, "the first level's help page came and was closed");

    // Focus lost twice (another window, then a minimise) while playing: one pause cover,
    // the board's clock and the music stand still; the gain takes the cover away and play
    // goes on.
    Check(!MusicPaused(), "the board's music plays");
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    const float clockAtLoss = board->mClock;
    for (int i = 0; i < 30; ++i) Frame();
    int covers = 0;
    for (TMyWindow* popup : GetWindowManager()->Popups()) covers += popup->mId == kPauseWindowId ? 1 : 0;
    TMyWindow* host = Find(kBoardHostWindowId);
    std::printf("focus lost: %d pause cover(s), board clock %.3f -> %.3f, music %s\n", covers, clockAtLoss,
                board->mClock, MusicPaused() ? "paused" : "playing");
    Check(covers == 1, "focus loss shows one pause cover (304)");
    Check(host && host->IsPaused() && board->mClock == clockAtLoss, "focus loss pauses the board");
    Check(MusicPaused(), "focus loss pauses the music");
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    for (int i = 0; i < 30; ++i) Frame();
    std::printf("focus gained: board clock %.3f, music %s\n", board->mClock, MusicPaused() ? "paused" : "playing");
    Check(!Find(kPauseWindowId), "focus gain takes the pause cover away");
    Check(host && !host->IsPaused() && board->mClock > clockAtLoss && !MusicPaused(),
          "focus gain lets the board and the music go on");

    // The game menu, and the next tileset.
    OpenMenu(board);
    Check(RunUntil([] { return Resting(kGameMenuWindowId); }), "the menu button opens the game menu (10)");
    auto* menu = dynamic_cast<TGameMenuWindow*>(Find(kGameMenuWindowId));
    const std::string before = CurrentTileset();
    const bool canChange = menu && menu->HasTilesetChoice();
    if (canChange) ClickButton(kGameMenuWindowId, "next");
    std::printf("tileset %s, chooser %s, index %d\n", before.c_str(), canChange ? "shown" : "hidden",
                menu ? menu->mTilesetIndex : -1);

    // The options over the hidden menu; the music slider dragged to its right end.
    Check(ClickButton(kGameMenuWindowId, "gamemenu_options"), "options clicked");
    Check(RunUntil([] { return Resting(kOptionsWindowId); }), "the options (24) open");
    Check(menu && !menu->mVisible, "the menu hides behind the options");
    auto* options = dynamic_cast<TOptionsWindow*>(Find(kOptionsWindowId));
    const float volumeBefore = GetSoundManager()->GetMusicVolume();
    if (options && options->mMusicSlider) {
        int x = 0, y = 0;
        options->mMusicSlider->GetAbsolutePosition(x, y);
        const int midY = y + options->mMusicSlider->GetHeight() / 2;
        ClickAt(x + options->mMusicSlider->GetWidth() - 20, midY);
    }
    const float volumeAfter = GetSoundManager()->GetMusicVolume();
    std::printf("music volume %.2f -> %.2f, profile %.2f\n", volumeBefore, volumeAfter,
                GetUserInfo()->mMusicVolume);
    Check(volumeAfter > volumeBefore + 0.2f && GetUserInfo()->mMusicVolume == volumeAfter,
          "the sound manager's music volume follows the slider");
    Check(ClickButton(kOptionsWindowId, "ok"), "options ok clicked");
    Check(RunUntil([] { return !Find(kOptionsWindowId) && Resting(kGameMenuWindowId); }),
          "the options close and the menu shows again");

    // The help, paged forward twice and back once.
    Check(ClickButton(kGameMenuWindowId, "gamemenu_help"), "help clicked");
    Check(RunUntil([] { return Resting(kHelpWindowId); }), "the help (333) opens");
    auto* help = dynamic_cast<THelpWindow*>(Find(kHelpWindowId));
    ClickButton(kHelpWindowId, "help_next");
    ClickButton(kHelpWindowId, "help_next");
    ClickButton(kHelpWindowId, "help_prev");
    std::printf("help page %d of %d\n", help ? help->mBook.mCurrent + 1 : 0, help ? help->mBook.PageCount() : 0);
    Check(help && help->mBook.mCurrent == 1, "the help pages forward and back");
    Check(ClickButton(kHelpWindowId, "help_close"), "help closed");
    Check(RunUntil([] { return !Find(kHelpWindowId) && Resting(kGameMenuWindowId); }),
          "the help closes and the menu shows again");

    // Replay: the menu closes, the new tileset is in force and the level starts again.
    const int startsBefore = trace.levelsStarted;
    // (The level that starts again then takes its own tileset, as every level start does.)
    Check(ClickButton(kGameMenuWindowId, "gamemenu_replay"), "replay clicked");
    const std::string after = CurrentTileset();
    std::printf("tileset as the menu closes %s\n", after.c_str());
    Check(!canChange || after != before, "the chosen tileset is put in force as the menu closes");
    Check(RunUntil([] { return !Find(kGameMenuWindowId); }), "the menu closes");
    Check(RunUntil([&] { return trace.levelsStarted > startsBefore; }), "the level starts again");
    RunUntil(SteadyPlay, 20000);

    // Quit to the main menu through the question.
    OpenMenu(board);
    Check(ClickButton(kGameMenuWindowId, "gamemenu_quit"), "quit clicked");
    Check(RunUntil([] { return Resting(kQuitQuestionWindowId); }), "the quit question (44) opens");
    Check(ClickButton(kQuitQuestionWindowId, "yes"), "yes clicked");
    // The board screen leaves for a new main menu.
    auto mainMenuShown = [] {
        const auto& stack = GetWindowManager()->Stack();
        return !stack.empty() && dynamic_cast<TMainMenu*>(stack.back()) && !GetWindowManager()->GetCurrentFader();
    };
    const bool atMenu = RunUntil(mainMenuShown);
    const auto& stack = GetWindowManager()->Stack();
    std::printf("screen on top %d\n", stack.empty() ? -1 : stack.back()->mId);
    Check(atMenu, "the main menu is the screen");
    Check(!Find(kBoardHostWindowId), "the board screen (4) is gone");

    std::printf("%s\n", gFailures ? "script failed" : "script done");
    ShutdownApplication();
    return gFailures ? 1 : 0;
}
