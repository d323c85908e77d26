// The driver of the game-type screenshots: starts the game as WinMain does and opens, one
// after the other, the first bottom-collector, solitaire and rainbow levels of the demo
// map on the board screen. On each, once the tiles are dealt, it plays a few moves so that
// the panel under the layout holds something (collected faces, cards on their foundations,
// the first colours of the bar), prints "shown <type>" when the board has settled and
// waits for the script to ask for the next level (a file named by BOARD_NEXT_FILE); "done"
// at the end.
#include <iterator>

#include "DriverStart.h"
#include "mahjong/LayoutRainbow.h"
#include "screens/LevelNameWindow.h"
#include "tools/drive/StepScript.h"

namespace {

constexpr uint32_t kSettleMs = 1500;

struct Shot {
    int32_t level;
    const char* name;
};
const Shot kShots[] = {{3, "collectors"}, {4, "solitaire"}, {6, "rainbow"}};

// A few moves that fill the panel: the next rainbow colours (with pairs taken to free
// them), or the tiles and cards that go alone into their slots.
void PlayOpening(Layout_t& layout) {
    int taken = 0;
    for (int step = 0; step < 40 && taken < 3; ++step) {
        if (auto* rainbow = dynamic_cast<LayoutRainbow_t*>(&layout)) {
            int32_t next = -1;
            for (int32_t i = 0; i < layout.mTileCount && next < 0; ++i)
                if (layout.IsOnBoard(i) && layout.KindOf(i) == rainbow->NextColourKind() && layout.IsTileFree(i))
                    next = i;
            if (next >= 0) {
                layout.mHovered = next;
                layout.OnPointerUp();
                ++taken;
                continue;
            }
        }
        layout.ComputeMoves();
        const LayoutMove* chosen = nullptr;
        for (const LayoutMove& move : layout.mMoves)
            if (!chosen || (move.size() > 1 && move[1] < 0)) chosen = &move;
        if (!chosen) return;
        const bool single = chosen->size() < 2 || (*chosen)[1] < 0;
        layout.mSelected = single ? -1 : (*chosen)[0];
        layout.mHovered = single ? (*chosen)[0] : (*chosen)[1];
        layout.RemoveSelectedPair();
        if (single) ++taken;
    }
}

}  // namespace

int main() {
    if (!StartGame()) return 1;
    // No help pages or tips over the board: the photographs show the board itself.
    PickLevel(0, kShots[0].level);
    OpenBoardScreen();
    TBoardMahjong* board = GetBoardMahjong();
    drive::StepScript script("BOARD_NEXT_FILE");
    for (size_t shot = 0; shot < std::size(kShots); ++shot) {
        // Dealt, and the board still: the opening is played.
        script.Then([board] {
            return board->GetState() == kBoardPlaying && !GetWindowManager()->FindWindow(kLevelNameWindowId) &&
                   board->mBoardEffects.IsEmpty();
        }, 0, [board] { PlayOpening(*board->GetCurrentLayout()); });
        // Settled: the moves' effects and captions have played out.
        const bool last = shot + 1 == std::size(kShots);
        script.Shot(kShots[shot].name, [board] { return board->mBoardEffects.IsEmpty() && board->mMessageEffects.IsEmpty(); },
                    kSettleMs, [board, shot, last] {
                        if (!last) board->StartLevel(0, kShots[shot + 1].level);
                    });
    }
    script.Run();
    ShutdownApplication();
    return 0;
}
