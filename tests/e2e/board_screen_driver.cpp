// The driver of the board screenshots: starts the game as WinMain does, picks the first
// level as the map does and lets the board screen play it out in real time. It prints
// "shown levelname" once the level-name popup rests over the board screen, and, once the
// tiles are dealt and have appeared, puts a level-name popup over the dealt board and
// prints "shown board" when it rests; then it takes the popup away ("shown tiles") and
// presses the hint ("shown hint X,Y X,Y" with the canvas centres of the two hinted
// tiles); then it charges the hint again ("shown charged") and, once the script has
// pressed the hint button and left the pointer there, prints "shown cost" while the cost
// holds over it. After each it waits for the script to
// ask for the next step (a file named by BOARD_NEXT_FILE), and prints "done" at the end.
#include <algorithm>
#include <string>

#include "DriverStart.h"
#include "board/RechargeButton.h"
#include "screens/LevelNameWindow.h"
#include "ui/BonusText.h"
#include "tools/drive/StepScript.h"

namespace {

bool Resting(TMyWindow* window) {
    auto* fly = dynamic_cast<TFlyWindow*>(window);
    return fly && fly->GetState() == TFlyWindow::kShown && fly->GetFade().IsFinished();
}

// The level-name popup rests (the one expected, when one is).
bool NameRests(TMyWindow* expected) {
    TMyWindow* popup = GetWindowManager()->FindWindow(kLevelNameWindowId);
    return popup && (!expected || popup == expected) && Resting(popup);
}

// The canvas centres of the hinted pair's tiles, "X,Y X,Y".
std::string HintedCentres(TBoardMahjong* board) {
    Layout_t* layout = board->GetCurrentLayout();
    const LayoutMove move = layout->GetHintMove();
    std::string centres;
    for (size_t i = 0; i < move.size() && i < 2; ++i)
        if (move[i] >= 0 && move[i] < layout->mTileCount)
            centres += " " + std::to_string(static_cast<int>(layout->First(move[i]).mImageX)) + "," +
                       std::to_string(static_cast<int>(layout->First(move[i]).mImageY));
    return centres;
}

// An aid's cost has faded in and holds over its button.
bool CostHolds(TBoardMahjong* board) {
    for (size_t i = 0; i < board->mMessageEffects.GetCount(); ++i)
        if (auto* cost = dynamic_cast<TBonusText*>(board->mMessageEffects.GetAt(i)))
            if (cost->mPhase == TBonusText::kHolding) return true;
    return false;
}

bool PointerOnHint(TBoardMahjong* board) { return board->mHintButton && board->mHintButton->mHovered; }

}  // namespace

int main() {
    if (!StartGame()) return 1;
    // The first start's questions over the main menu (the profile's name, the difficulty)
    // are answered by going straight to the map's pick: they are taken away. No help page
    // over the board: the photographs show the board itself.
    TBoardMahjong* board = OpenFirstLevel();
    TLevelNameWindow* overlay = nullptr;
    drive::StepScript script("BOARD_NEXT_FILE");
    script.Shot("levelname", [] { return NameRests(nullptr); }, 300)
        // The board dealt: a level-name popup over it.
        .Then([&] { return board->GetState() == kBoardPlaying && !GetWindowManager()->FindWindow(kLevelNameWindowId); },
              0,
              [&] {
                  overlay = new TLevelNameWindow(nullptr);
                  overlay->SetLevelInfo(board->GetStageIndex() + 1, board->GetLevelIndex() + 1,
                                        GetGameTypeName(board->GetGameType()));
                  GetWindowManager()->PushWindow(overlay, false, 0);
              })
        .Shot("board", [&] { return NameRests(overlay); }, 300,
              [] { delete GetWindowManager()->CloseWindow(kLevelNameWindowId); })
        // The bare board for a moment, then the hint over it while its marks spin.
        .Shot("tiles", [] { return true; }, 300, [board] { board->GiveHint(); })
        .Shot([board] { return "hint" + HintedCentres(board); }, [] { return true; }, 500,
              // The hint charged again, for the player's press on the button; the cost of the
              // hint just given goes.
              [board] {
                  board->mMessageEffects.Clear();
                  board->SetAidButtonsCharged();
              })
        .Shot("charged", [] { return true; }, 100)
        // The script has pressed the hint button and left the pointer on it: its cost rises.
        .Shot("cost", [board] { return CostHolds(board) && PointerOnHint(board); }, 100);
    // The cost, once it holds under the pointer, holds (and its button's name keeps giving
    // way) until the photograph is taken, however slowly the script comes to take it.
    script.Run([board] {
        if (!PointerOnHint(board)) return;
        for (size_t i = 0; i < board->mMessageEffects.GetCount(); ++i)
            if (auto* cost = dynamic_cast<TBonusText*>(board->mMessageEffects.GetAt(i)))
                if (cost->mPhase == TBonusText::kHolding) {
                    cost->mHold.Start(1.0f, 0.0f, 0.7f);
                    board->mHintCostShowing = std::max(board->mHintCostShowing, 1.0f);
                }
    });
    ShutdownApplication();
    return 0;
}
