// How the desktop drivers start: the game as WinMain starts it, as on a first start. Its
// questions over the main menu (the profile's name, the difficulty) would sit in front of
// what they photograph or measure: these take them away, as a player answers them before
// going on. A level is opened as the map's pick opens it, with every tip marked seen so
// that no help page or bubble covers the board.
#pragma once

#include <SDL.h>

#include <vector>

#include "app/GameApp.h"
#include "board/BoardMahjong.h"
#include "core/AppState.h"
#include "progress/UserInfo.h"
#include "screens/RoomWindow.h"
#include "ui/WindowManager.h"

// The game started; its clock counts from now.
inline bool StartGame() {
    if (!StartApplication(nullptr)) return false;
    gAppState.mLastTicks = SDL_GetTicks();
    return true;
}

// Removes every popup, shown or waiting to be shown.
inline void TakePopupsAway() {
    TMyWindowManager* manager = GetWindowManager();
    std::vector<TMyWindow*> popups = manager->Popups();
    for (TMyWindow* popup : manager->DelayedPopups()) popups.push_back(popup);
    for (TMyWindow* popup : popups)
        if (TMyWindow* out = manager->Remove(popup)) delete out;
}

// A few frames apart, since one question may only be queued when another closes.
inline void CloseFirstStartPopups() {
    for (int i = 0; i < 5; ++i) {
        TakePopupsAway();
        RunFrame();
    }
}

// The profile's pick set to a level of a stage, every tip marked seen.
inline UserProgress& PickLevel(int32_t stage, int32_t level) {
    UserProgress& progress = GetUserInfo()->GetCurrentProgress();
    progress.mStage = stage;
    progress.mLevel = level;
    progress.SetEveryTipAndHelpPageShown(true);
    return progress;
}

// The first level's board screen, opened from the main menu once the first start's
// questions are taken away.
inline TBoardMahjong* OpenFirstLevel() {
    PickLevel(0, 0);
    CloseFirstStartPopups();
    OpenBoardScreen();
    return GetBoardMahjong();
}
