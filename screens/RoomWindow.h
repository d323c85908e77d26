// The board screen: the host window of the game that plays a level. It owns no widgets of
// its own (the board builds its heads-up display into it), starts the game on the
// profile's current level, forwards frames, drawing, the mouse and the keys, and moves the
// profile on when the game asks for the next level of the stage.
#pragma once

#include "board/GameBase.h"
#include "ui/ClassicWindow.h"

class TRoomWindow : public TClassicWindow, public TGameBaseListener {
public:
    // From the object "board" of the global UI descriptions; window id 4, auto-delete.
    TRoomWindow();

    int GetKind() const override { return kWindowDescribed; }
    void Show() override;
    void Hide() override;
    // Always false: the host never finishes by itself.
    bool Update(float dt) override;
    void DrawSelf() override;
    void DrawAfterChildren() override;
    void OnMouseDown(const MouseInfo& info) override;
    void OnMouseMove(const MouseInfo& info) override;
    void OnMouseUp(const MouseInfo& info) override;
    // Always handled.
    bool OnKeyUp(const KeyInfo& info) override;

    // Plays the profile's current level. A stage or level outside the catalogue, or a level
    // that is no mahjong level, starts nothing: the screen goes back to the map. False then.
    bool StartGame();
    void OnGameFinished(TGameBase* game) override;

    TGameBase* mGame = nullptr;  // not owned
};

// Opens the board screen on the profile's level through the fader (the map's level pick).
void OpenBoardScreen();
// The screen a board leaves for when there is nothing to play; set by the map screen.
// Without one, the board screen only logs and stays.
using ScreenFactory = TMyWindow* (*)();
void SetMapScreenFactory(ScreenFactory factory);
void SetMainMenuScreenFactory(ScreenFactory factory);
// Pushes a new map (or main-menu) screen through the fader; false when none is known.
bool GoToMapScreen();
bool GoToMainMenuScreen();
