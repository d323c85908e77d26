/*
 * Runs the first-show hook while mShowCount is still 0, then counts.
 */
#include "board/GameBase.h"

void TGameBase::Show() {
    if (mShowCount == 0) OnFirstShow();
    ++mShowCount;
}
