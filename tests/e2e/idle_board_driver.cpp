// A board waiting for the player, for measuring what an idle board costs: starts the game
// as WinMain does, picks the first level as the map does, and once the tiles are dealt and
// no popup is left over the board prints "board waiting" and goes on running frames
// untouched until it is asked to quit.
#include "DriverStart.h"
#include "screens/LevelNameWindow.h"
#include "tools/drive/StepScript.h"

int main() {
    if (!StartGame()) return 1;
    // The first start's questions over the main menu are answered by going to the board.
    TBoardMahjong* board = OpenFirstLevel();
    drive::StepScript script("");
    script.Then(
        [board] {
            return board->GetState() == kBoardPlaying && !GetWindowManager()->FindWindow(kLevelNameWindowId) &&
                   GetWindowManager()->Popups().empty();
        },
        0, [] { drive::Say("board waiting"); });
    script.Run({}, UINT32_MAX);
    ShutdownApplication();
    return 0;
}
