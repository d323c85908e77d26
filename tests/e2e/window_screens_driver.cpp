// The driver of the window-mode photographs: starts the game as WinMain does, takes the
// first start's questions away and shows the main menu, the map, the board of the first
// level and the board of the first logical-pairs level one after the other, for a player
// made at the start. It prints "shown <name>" once a screen has settled and waits
// for the script to ask for the next one (a file named by SCREENS_NEXT_FILE); "done" at
// the end.
#include "DriverStart.h"
#include "core/Settings.h"
#include "screens/LevelNameWindow.h"
#include "tools/drive/StepScript.h"

namespace {

constexpr uint32_t kSettleMs = 1500;
// The first stage's second level plays logical pairs.
constexpr int kFirstLogicalPairsLevel = 1;

bool NoFader() { return !GetWindowManager()->GetCurrentFader(); }

// The board plays, with nothing over it and no fade.
bool BoardSettled() {
    TBoardMahjong* board = GetBoardMahjong();
    return board && board->GetState() == kBoardPlaying && !GetWindowManager()->FindWindow(kLevelNameWindowId) &&
           NoFader();
}

}  // namespace

int main() {
    if (!StartApplication(nullptr)) return 1;
    // A player, so that the main menu greets someone: it is made afresh for them. The name
    // is ten of the widest letter, the longest a name can be.
    static_cast<TMySettings*>(gAppState.mSettings)->AddProfile("WWWWWWWWWW");
    GoToMainMenuScreen();
    gAppState.mLastTicks = SDL_GetTicks();
    // No tips: the photographs show the screens themselves.
    UserProgress& progress = PickLevel(0, 0);
    drive::StepScript script("SCREENS_NEXT_FILE");
    script.Shot("mainmenu", NoFader, kSettleMs, GoToMapScreen)
        .Shot("map", NoFader, kSettleMs, OpenBoardScreen)
        // Back to the map, where a player picks the next level.
        .Shot("board", BoardSettled, kSettleMs, GoToMapScreen)
        .Then(NoFader, kSettleMs,
              [&] {
                  progress.mLevel = kFirstLogicalPairsLevel;
                  OpenBoardScreen();
              })
        .Shot("pairs", BoardSettled, kSettleMs);
    script.Run(TakePopupsAway);
    ShutdownApplication();
    return 0;
}
