// core/: the platform and services layer (files and paths, log, buffers, XML and INI
// readers, settings, the profile base, timers and animators, sound through OpenAL). It may
// use the bottom floor (OrvaneCommon/, constants/) and outside libraries, and must not know
// anything drawn, any window, scene, rule or screen; the game reaches down, core never up.
//
// The application record: app-wide pointers and flags, all zero at program load.
// Only forward declarations of this floor's classes and outside libraries' here, so every
// floor may read it. The higher floors keep their own singletons: the application object
// (app/GameApp.h), the rule presets (mahjong/MahjongSettings.h), the board
// (board/BoardMahjong.h).
#pragma once

#include <cstdint>

class TiXmlDocument;
class TSettings;
struct SDL_Window;

using WindowAttributeHook = void (*)(void* handle, uint32_t attribute, int32_t* value, uint32_t size);

struct AppState {
    TiXmlDocument* mMainXmlDocument = nullptr;
    WindowAttributeHook mWindowAttributeHook = nullptr;
    void* mWindowAttributeHandle = nullptr;
    SDL_Window* mWindow = nullptr;
    void* mInstance = nullptr;
    bool mQuit = false;
    uint32_t mLastTicks = 0;
    TSettings* mSettings = nullptr;
};

extern AppState gAppState;

// Tells the platform's window-attribute hook the window's style and whether it is full
// screen now; nothing when no hook is installed.
void ApplyWindowAttributes();
