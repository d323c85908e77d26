// The windows the board opens over play (the level-name and level-complete popups, the
// game menu, a help page, the tip bubbles) and the screens play goes back to are screens,
// a floor above the board. The board asks for them through BoardWindows; the screens
// implement it and the game installs that at start-up. Without one the board opens no
// window and stays where it is.
#pragma once

#include <cstdint>
#include <string>

struct LevelCompleteInfo;
class TMyWindow;
class TFlyWindowListener;

// Ids of the popups whose closing the board acts on.
constexpr int kGameMenuWindowId = 10;
constexpr int kLevelNameWindowId = 311;
constexpr int kLevelCompleteWindowId = 314;
constexpr int kHelpWindowId = 333;

// What the game menu needs of the board it was opened over; the board implements it.
class GameMenuBoard {
public:
    virtual int GetMenuGameType() const = 0;
    // The tileset changed: shuffle the tiles (with the shuffle's cost and sound) ...
    virtual void ShuffleForNewTileset() = 0;
    // ... or give the tiles in play the new pictures.
    virtual void RetextureForNewTileset() = 0;

protected:
    ~GameMenuBoard() = default;
};

class BoardWindows {
public:
    virtual ~BoardWindows() = default;
    // The popups are made, not shown: the board shows them where it needs them. Each may
    // be null when its description cannot be read.
    // Stage and level are 1-based; gameTypeKey is the term key of the game type.
    virtual TMyWindow* MakeLevelNameWindow(TFlyWindowListener* listener, int32_t stage, int32_t level,
                                           const std::string& gameTypeKey) = 0;
    virtual TMyWindow* MakeLevelCompleteWindow(const LevelCompleteInfo& info, TFlyWindowListener* listener,
                                               bool nextLevelEnabled, bool rewardGranted) = 0;
    virtual TMyWindow* MakeGameMenu(TFlyWindowListener* listener, GameMenuBoard* board) = 0;
    // One help page alone (its close button only), shown after a short delay.
    virtual TMyWindow* MakeHelpPage(TFlyWindowListener* listener, int32_t page) = 0;
    // The tip bubble of a tip id at a point, unless the player has seen it (force shows it
    // anyway) or a bubble is up already.
    virtual void ShowTip(int32_t tipId, int32_t x, int32_t y, bool force, bool withArrow) = 0;
    // Takes the open tip bubble away; with onlyAfterFiveSeconds one shown 5 s or less stays.
    virtual void CloseTip(bool onlyAfterFiveSeconds) = 0;
    // False when there is no such screen to go to.
    virtual bool GoToMap() = 0;
    virtual bool GoToMainMenu() = 0;
};

// Not owned; null takes the windows away.
void SetBoardWindows(BoardWindows* windows);
// Null until the game installs them.
BoardWindows* GetBoardWindows();
