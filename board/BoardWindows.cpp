/*
 * Keeps the single BoardWindows pointer that the board's popup code asks for.
 */
#include "board/BoardWindows.h"

namespace {
BoardWindows* gBoardWindows = nullptr;
}  // namespace

void SetBoardWindows(BoardWindows* windows) { gBoardWindows = windows; }

BoardWindows* GetBoardWindows() { return gBoardWindows; }
