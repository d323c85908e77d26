#include "core/Settings.h"

#include <SDL.h>

#include "core/Display.h"
#include "core/Log.h"
#include "core/Platform.h"

TSettings* CreateSettings(const std::string&) { return new TMySettings(); }

bool TSettings::LoadSettings() { return false; }
bool TSettings::SaveSettings() { return false; }
bool TSettings::LoadProfile() { return false; }

void TSettings::InitGameToSettings() { SetDisplayMode(mFullscreen, true); }

void TSettings::ReadFullscreen() {
    SDL_Window* window = GetPlatform()->GetWindow();
    if (window) mFullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void TMySettings::SetDisplayMode(bool fullscreen, bool apply) {
    ChooseRealResolution();
    GetLog()->Write("mWidthBeforeStart %d  mHeightBeforeStart %d", mWidthBeforeStart, mHeightBeforeStart);
    DisplaySize size = ComputeDisplayMode(fullscreen, apply);
    if (apply) GetPlatform()->SetDisplayMode(size.width, size.height, fullscreen);
    LogDisplayMode(fullscreen);
    if (apply) ReadFullscreen();
}
