// The in-game menu the board's menu button opens: seven stacked buttons (options, help,
// quit, continue, replay, change difficulty, select level) and, for game types that allow
// it, a tileset chooser with a preview. Options, help, the quit question and the
// difficulty choice open over it; continue (4), replay (5), select level (9) and a
// confirmed quit (3) close it with that result for the board. A new tileset is applied
// to the board when the menu closes.
#pragma once

#include <cstdint>
#include <vector>

#include "board/BoardWindows.h"
#include "ui/FlyWindow.h"

struct GameTypeTilesets;

constexpr int kQuitQuestionWindowId = 44;

class TGameMenuWindow : public TFlyWindow, public TFlyWindowListener {
public:
    // board may be null: then the listener is asked whether it is one.
    TGameMenuWindow(const std::string& path, TFlyWindowListener* listener, GameMenuBoard* board = nullptr);

    void OnButtonClick(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) override;
    void OnFlyWindowClosed(TMyWindow* window, int id, int result) override;
    void Close(int result) override;
    void DrawSelf() override;
    void ChangeTileset(int delta);

    // Spreads the buttons over the box: evenly down its height, and across its width when
    // they fit side by side, else centred on the first button's width.
    static void ArrangeMenuButtons(int x, int y, int w, int h, const std::vector<TMyWindow*>& buttons);

    bool HasTilesetChoice() const;

    TMyButton* mNextButton = nullptr;
    TMyButton* mPrevButton = nullptr;
    const GameTypeTilesets* mTilesetRule = nullptr;
    int32_t mTilesetIndex = 0;
    int32_t mInitialTilesetIndex = 0;
    int32_t mPreviewX = 0;
    int32_t mPreviewY = 0;
    GameMenuBoard* mBoard = nullptr;

private:
    void HideMenu();
    void UpdateTilesetButtons();
};
