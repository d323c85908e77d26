// The driver of the game-type screenshots: starts the game as WinMain does and opens, one
// after the other, the first bottom-collector, solitaire and rainbow levels of the demo
// map on the board screen. On each, once the tiles are dealt, it plays a few moves so that
// the panel under the layout holds something (collected faces, cards on their foundations,
// the first colours of the bar), prints "shown <type>" when the board has settled and
// waits for the script to ask for the next level (a file named by BOARD_NEXT_FILE); "done"
// at the end.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/GameApp.h"
#include "core/AppState.h"
#include "board/BoardMahjong.h"
#include "mahjong/LayoutRainbow.h"
#include "screens/LevelNameWindow.h"
#include "screens/RoomWindow.h"
#include "progress/UserInfo.h"
#include "ui/WindowManager.h"

namespace {

constexpr uint32_t kTimeLimitMs = 600000;
constexpr uint32_t kSettleMs = 1500;

struct Shot {
    int32_t level;
    const char* name;
};
const Shot kShots[] = {{3, "collectors"}, {4, "solitaire"}, {6, "rainbow"}};

bool NextRequested() {
    const char* path = std::getenv("BOARD_NEXT_FILE");
    if (!path || access(path, F_OK) != 0) return false;
    unlink(path);
    return true;
}

void Say(const char* what, const char* name = "") {
    std::printf("%s%s%s\n", what, *name ? " " : "", name);
    std::fflush(stdout);
}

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
    if (!StartApplication(nullptr)) return 1;
    const uint32_t start = SDL_GetTicks();
    gAppState.mLastTicks = start;
    UserProgress& progress = GetUserInfo()->GetCurrentProgress();
    progress.mStage = 0;
    progress.mLevel = kShots[0].level;
    // No help pages or tips over the board: the photographs show the board itself.
    for (bool& shown : progress.mTipShown) shown = true;
    OpenBoardScreen();
    TBoardMahjong* board = GetBoardMahjong();
    size_t shot = 0;
    int phase = 0;  // 0 waiting for the deal, 1 settling after the opening, 2 photographed
    uint32_t settleFrom = 0;
    while (!gAppState.mQuit && SDL_GetTicks() - start < kTimeLimitMs && shot < std::size(kShots)) {
        RunFrame();
        switch (phase) {
        case 0:
            if (board->GetState() == kBoardPlaying && !GetWindowManager()->FindWindow(kLevelNameWindowId) &&
                board->mBoardEffects.IsEmpty()) {
                PlayOpening(*board->GetCurrentLayout());
                settleFrom = SDL_GetTicks();
                phase = 1;
            }
            break;
        case 1:
            // Settled: the moves' effects and captions have played out.
            if (SDL_GetTicks() - settleFrom >= kSettleMs && board->mBoardEffects.IsEmpty() &&
                board->mMessageEffects.IsEmpty()) {
                Say("shown", kShots[shot].name);
                phase = 2;
            }
            break;
        default:
            if (NextRequested()) {
                if (++shot < std::size(kShots)) board->StartLevel(0, kShots[shot].level);
                phase = 0;
            }
            break;
        }
    }
    Say("done");
    ShutdownApplication();
    return 0;
}
