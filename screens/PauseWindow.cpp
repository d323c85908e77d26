/*
 * Draws the background at the current fade value, with the children disabled, and reports keys
 * other than space and escape as unhandled.
 */
#include "screens/PauseWindow.h"

#include <SDL.h>

TPauseWindow::TPauseWindow() : TClassicWindow("ui/pause.xml", true) {
    mId = kPauseWindowId;
    SetChildrenDisabled(true);
}

void TPauseWindow::DrawSelf() { mBackground.Draw(mFade.GetValue()); }

bool TPauseWindow::OnKeyDown(const KeyInfo& info) {
    if (info.key != SDLK_SPACE && info.key != SDLK_ESCAPE) return false;
    Close(0);
    return true;
}
