// The driver of the window-mode photographs: starts the game as WinMain does, takes the
// first start's questions away and shows the main menu, the map, the board of the first
// level and the board of the first logical-pairs level one after the other, for a player
// made at the start. It prints "shown <name>" once a screen has settled and waits
// for the script to ask for the next one (a file named by SCREENS_NEXT_FILE); "done" at
// the end.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FirstStartPopups.h"
#include "app/GameApp.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "board/BoardMahjong.h"
#include "screens/LevelNameWindow.h"
#include "screens/RoomWindow.h"
#include "progress/UserInfo.h"
#include "ui/WindowManager.h"

namespace {

constexpr uint32_t kTimeLimitMs = 600000;
constexpr uint32_t kSettleMs = 1500;
// The first stage's second level plays logical pairs.
constexpr int kFirstLogicalPairsLevel = 1;

bool NextRequested() {
    const char* path = std::getenv("SCREENS_NEXT_FILE");
    if (!path || access(path, F_OK) != 0) return false;
    unlink(path);
    return true;
}

void Say(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

}  // namespace

int main() {
    if (!StartApplication(nullptr)) return 1;
    // A player, so that the main menu greets someone: it is made afresh for them.
    static_cast<TMySettings*>(gAppState.mSettings)->AddProfile("Anna");
    GoToMainMenuScreen();
    const uint32_t start = SDL_GetTicks();
    gAppState.mLastTicks = start;
    UserProgress& progress = GetUserInfo()->GetCurrentProgress();
    progress.mStage = 0;
    progress.mLevel = 0;
    // No tips: the photographs show the screens themselves.
    for (bool& shown : progress.mTipShown) shown = true;
    // Steps: 0 main menu, 2 map, 4 board, 6 the map again, 7 logical-pairs board; steps 1,
    // 3, 5 and 8 wait for the script.
    int step = 0;
    uint32_t since = SDL_GetTicks();
    auto settled = [&] { return SDL_GetTicks() - since >= kSettleMs && !GetWindowManager()->GetCurrentFader(); };
    while (!gAppState.mQuit && SDL_GetTicks() - start < kTimeLimitMs) {
        RunFrame();
        TakePopupsAway();
        switch (step) {
        case 0:
            if (settled()) {
                Say("shown mainmenu");
                step = 1;
            }
            break;
        case 1:
            if (NextRequested()) {
                GoToMapScreen();
                since = SDL_GetTicks();
                step = 2;
            }
            break;
        case 2:
            if (settled()) {
                Say("shown map");
                step = 3;
            }
            break;
        case 3:
            if (NextRequested()) {
                OpenBoardScreen();
                since = SDL_GetTicks();
                step = 4;
            }
            break;
        case 4:
        case 7: {
            TBoardMahjong* board = GetBoardMahjong();
            const bool playing = board && board->GetState() == kBoardPlaying &&
                                 !GetWindowManager()->FindWindow(kLevelNameWindowId);
            if (!playing) since = SDL_GetTicks();
            if (playing && settled()) {
                Say(step == 4 ? "shown board" : "shown pairs");
                ++step;
            }
            break;
        }
        case 5:
            // Back to the map, where a player picks the next level.
            if (NextRequested()) {
                GoToMapScreen();
                since = SDL_GetTicks();
                step = 6;
            }
            break;
        case 6:
            if (settled()) {
                progress.mLevel = kFirstLogicalPairsLevel;
                OpenBoardScreen();
                since = SDL_GetTicks();
                step = 7;
            }
            break;
        case 8:
            if (NextRequested()) {
                Say("done");
                step = 9;
            }
            break;
        default: break;
        }
    }
    ShutdownApplication();
    return 0;
}
