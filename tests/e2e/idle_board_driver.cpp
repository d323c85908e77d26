// A board waiting for the player, for measuring what an idle board costs: starts the game
// as WinMain does, picks the first level as the map does, and once the tiles are dealt and
// no popup is left over the board prints "board waiting" and goes on running frames
// untouched until it is asked to quit.
#include <SDL.h>

#include <cstdio>
#include <vector>

#include "FirstStartPopups.h"
#include "app/GameApp.h"
#include "board/BoardMahjong.h"
#include "core/AppState.h"
#include "progress/UserInfo.h"
#include "screens/LevelNameWindow.h"
#include "screens/RoomWindow.h"
#include "ui/WindowManager.h"

int main() {
    if (!StartApplication(nullptr)) return 1;
    gAppState.mLastTicks = SDL_GetTicks();
    UserProgress& progress = GetUserInfo()->GetCurrentProgress();
    progress.mStage = 0;
    progress.mLevel = 0;
    for (bool& shown : progress.mTipShown) shown = true;
    // The first start's questions over the main menu are answered by going to the board.
    CloseFirstStartPopups(RunFrame);
    OpenBoardScreen();
    TBoardMahjong* board = GetBoardMahjong();
    bool said = false;
    while (!gAppState.mQuit) {
        RunFrame();
        if (!said && board->GetState() == kBoardPlaying && !GetWindowManager()->FindWindow(kLevelNameWindowId) &&
            GetWindowManager()->Popups().empty()) {
            std::printf("board waiting\n");
            std::fflush(stdout);
            said = true;
        }
    }
    ShutdownApplication();
    return 0;
}
