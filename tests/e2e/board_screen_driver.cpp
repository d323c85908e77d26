// The driver of the board screenshots: starts the game as WinMain does, picks the first
// level as the map does and lets the board screen play it out in real time. It prints
// "shown levelname" once the level-name popup rests over the board screen, and, once the
// tiles are dealt and have appeared, puts a level-name popup over the dealt board and
// prints "shown board" when it rests; then it takes the popup away ("shown tiles") and
// presses the hint ("shown hint X,Y X,Y" with the canvas centres of the two hinted
// tiles). After each it waits for the script to ask for the next step (a file named by
// BOARD_NEXT_FILE), and prints "done" at the end.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FirstStartPopups.h"
#include "app/GameApp.h"
#include "core/AppState.h"
#include "board/BoardMahjong.h"
#include "screens/LevelNameWindow.h"
#include "screens/RoomWindow.h"
#include "progress/UserInfo.h"
#include "ui/WindowManager.h"

namespace {

constexpr uint32_t kTimeLimitMs = 600000;

bool NextRequested() {
    const char* path = std::getenv("BOARD_NEXT_FILE");
    if (!path || access(path, F_OK) != 0) return false;
    unlink(path);
    return true;
}

bool Resting(TMyWindow* window) {
    auto* fly = dynamic_cast<TFlyWindow*>(window);
    return fly && fly->GetState() == TFlyWindow::kShown && fly->GetFade().IsFinished();
}

void Say(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

}  // namespace

int main() {
    if (!StartApplication(nullptr)) return 1;
    const uint32_t start = SDL_GetTicks();
    gAppState.mLastTicks = start;
    UserProgress& progress = GetUserInfo()->GetCurrentProgress();
    progress.mStage = 0;
    progress.mLevel = 0;
    // No help page over the board: the photographs show the board itself.
    for (bool& shown : progress.mTipShown) shown = true;
    // The first start's questions over the main menu (the profile's name, the difficulty)
    // are answered by going straight to the map's pick: they are taken away.
    CloseFirstStartPopups(RunFrame);
    OpenBoardScreen();
    TBoardMahjong* board = GetBoardMahjong();
    int step = 0;
    uint32_t restSince = 0;
    TLevelNameWindow* overlay = nullptr;
    // Steps: 0 the level name rests over the board screen; 1 the script photographed it;
    // 2 the board is dealt and a level-name popup goes over it; 3 it rests; 4 photographed;
    // 5 the popup gone, the bare board; 6 photographed, the hint pressed; 7 its marks spin;
    // 8 photographed.
    auto restingFor = [&](TMyWindow* expected) {
        TMyWindow* popup = GetWindowManager()->FindWindow(kLevelNameWindowId);
        if (!popup || (expected && popup != expected) || !Resting(popup)) {
            restSince = 0;
            return false;
        }
        // A few frames at rest, so that the last one drawn shows it.
        if (!restSince) restSince = SDL_GetTicks();
        return SDL_GetTicks() - restSince >= 300;
    };
    while (!gAppState.mQuit && SDL_GetTicks() - start < kTimeLimitMs) {
        RunFrame();
        switch (step) {
        case 0:
            if (restingFor(nullptr)) {
                Say("shown levelname");
                step = 1;
            }
            break;
        case 1:
            if (NextRequested()) step = 2;
            break;
        case 2:
            if (board->GetState() == kBoardPlaying && !GetWindowManager()->FindWindow(kLevelNameWindowId)) {
                overlay = new TLevelNameWindow(nullptr);
                overlay->SetLevelInfo(board->GetStageIndex() + 1, board->GetLevelIndex() + 1,
                                      GetGameTypeName(board->GetGameType()));
                GetWindowManager()->PushWindow(overlay, false, 0);
                step = 3;
            }
            break;
        case 3:
            if (restingFor(overlay)) {
                Say("shown board");
                step = 4;
            }
            break;
        case 4:
            if (NextRequested()) {
                delete GetWindowManager()->CloseWindow(kLevelNameWindowId);
                restSince = 0;
                step = 5;
            }
            break;
        case 5:
            // The bare board for a moment, then the hint over it.
            if (!restSince) restSince = SDL_GetTicks();
            if (SDL_GetTicks() - restSince >= 300) {
                Say("shown tiles");
                step = 6;
            }
            break;
        case 6:
            if (NextRequested() && board->GiveHint()) {
                restSince = SDL_GetTicks();
                step = 7;
            }
            break;
        case 7:
            if (SDL_GetTicks() - restSince >= 500) {
                Layout_t* layout = board->GetCurrentLayout();
                const LayoutMove move = layout->GetHintMove();
                std::printf("shown hint");
                for (size_t i = 0; i < move.size() && i < 2; ++i)
                    if (move[i] >= 0 && move[i] < layout->mTileCount)
                        std::printf(" %d,%d", static_cast<int>(layout->First(move[i]).mImageX),
                                    static_cast<int>(layout->First(move[i]).mImageY));
                Say("");
                step = 8;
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
