/*
 * Wires the menu's buttons and tileset chooser to their actions and lays the buttons out in a box.
 * Clicks arrive in OnButtonClick, which opens a popup with the menu as its listener, steps the
 * tileset index or closes the menu. Popups that hide the menu rely on OnFlyWindowClosed to bring
 * it back. The chooser moves only mTilesetIndex; Close compares it with mInitialTilesetIndex and,
 * if they differ, selects the tileset and tells the board. The board and the tileset rule may both
 * be null, so each use is guarded.
 */
#include "screens/GameMenuWindow.h"

#include "core/Log.h"
#include "mahjong/StageCatalog.h"
#include "mahjong/Tileset.h"
#include "screens/HelpWindow.h"
#include "screens/MenuHooks.h"
#include "screens/OptionsWindow.h"
#include "ui/Button.h"
#include "ui/UIBaseBox.h"
#include "ui/UIInfoHolder.h"
#include "ui/WindowManager.h"

FlyWindowMaker gMakeDifficultyWindow = nullptr;

namespace {

// The order here is the order on screen: ArrangeMenuButtons places the buttons first to last. A
// name the layout lacks is logged and left out, and the remaining buttons share the space.
const char* const kMenuButtons[] = {"gamemenu_options",  "gamemenu_help",   "gamemenu_quit",
                                    "gamemenu_continue", "gamemenu_replay", "gamemenu_changedifficulty",
                                    "gamemenu_selectlevel"};

// Sets visibility both ways, despite its name. Hiding also clears the hover flag, which would
// otherwise stay set while the button cannot be seen.
void HideButton(TMyButton* button, bool visible) {
    if (!button) return;
    button->mVisible = visible;
    if (!visible) button->mHovered = false;
}

}  // namespace

TGameMenuWindow::TGameMenuWindow(const std::string& path, TFlyWindowListener* listener, GameMenuBoard* board)
    : TFlyWindow(listener, true, path), mBoard(board) {
    mId = kGameMenuWindowId;
    if (!mBoard) mBoard = dynamic_cast<GameMenuBoard*>(listener);
    TUIInfoHolder* holder = GetInfoHolder();
    std::vector<TMyWindow*> buttons;
    for (const char* name : kMenuButtons) {
        TMyWindow* button = FindChildByName(name);
        if (button) buttons.push_back(button);
        else GetLog()->Write("gamemenu: no button %s", name);
    }
    SetButtonsListener(this);
    if (TUIBaseBox* box = holder ? holder->FindInfo("gamemenu_box") : nullptr)
        ArrangeMenuButtons(box->mX, box->mY, box->mW, box->mH, buttons);
    else
        GetLog()->Write("gamemenu: no gamemenu_box");

    // Without a board, the rule for game type 0 is looked up. A null rule leaves the chooser
    // hidden and both indices at 0.
    mTilesetRule = FindGameTypeTilesets(mBoard ? mBoard->GetMenuGameType() : 0);
    if (TUIBaseBox* preview = holder ? holder->FindInfo("preview") : nullptr) {
        mPreviewX = preview->mX;
        mPreviewY = preview->mY;
    }
    mNextButton = dynamic_cast<TMyButton*>(FindChildByName("next"));
    mPrevButton = dynamic_cast<TMyButton*>(FindChildByName("prev"));
    mTilesetIndex = 0;
    const bool choice = HasTilesetChoice();
    HideButton(mNextButton, choice);
    HideButton(mPrevButton, choice);
    // The chooser's caption goes with it.
    if (TMyWindow* caption = FindChildByName("tilestitle")) caption->mVisible = choice;
    // Starts the chooser on the tileset in use. If that one is not in the rule's list, the index
    // stays 0 and so does the initial index, so closing without a choice changes nothing.
    if (mTilesetRule) {
        const Tileset* current = GetCurrentTileset();
        if (current) {
            const std::vector<std::string>& names = mTilesetRule->mTilesetNames;
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == current->mName) {
                    mTilesetIndex = static_cast<int32_t>(i);
                    break;
                }
        }
        mInitialTilesetIndex = mTilesetIndex;
        UpdateTilesetButtons();
    }
}

bool TGameMenuWindow::HasTilesetChoice() const {
    return mTilesetRule && mTilesetRule->mTilesetNames.size() > 1 && mTilesetRule->mCanChange;
}

// Greys out the direction that has no further tileset. With three names last is 2: index 0
// disables "prev", index 2 disables "next", index 1 neither.
void TGameMenuWindow::UpdateTilesetButtons() {
    const int last = mTilesetRule ? static_cast<int>(mTilesetRule->mTilesetNames.size()) - 1 : 0;
    if (mNextButton) mNextButton->mDisabled = mTilesetIndex >= last;
    if (mPrevButton) mPrevButton->mDisabled = mTilesetIndex <= 0;
}

void TGameMenuWindow::ArrangeMenuButtons(int x, int y, int w, int h, const std::vector<TMyWindow*>& buttons) {
    const int n = static_cast<int>(buttons.size());
    if (n == 0) return;
    int heights = 0, widths = 0;
    for (TMyWindow* b : buttons) {
        heights += b->GetHeight();
        widths += b->GetWidth();
    }
    // One gap goes above each button and one below the last, hence n + 1. Seven buttons of height
    // 40 in a box of 400 leave 120, so the gap is 120 / 8 = 15 and the tops are y + 15, y + 70 and
    // so on.
    const int vgap = heights < h ? (h - heights) / (n + 1) : 0;
    int top = y + vgap;
    for (TMyWindow* b : buttons) {
        b->SetRect(b->GetX(), top, b->GetWidth(), b->GetHeight());
        // The top moves on only while the current button ends above the box's bottom edge. When
        // the buttons are too tall the gap is 0 and the last ones share a top: with h = 100 and
        // height 40 the tops are 0, 40, 80, 80.
        if (top + b->GetHeight() + vgap < y + vgap + h) top += b->GetHeight() + vgap;
    }
    // Buttons that fit side by side are spread across as well as down, so they form a diagonal;
    // the tops set above are kept.
    if (widths < w) {
        const int hgap = (w - widths) / (n + 1);
        int left = x + hgap;
        for (TMyWindow* b : buttons) {
            b->SetRect(left, b->GetY(), b->GetWidth(), b->GetHeight());
            left += b->GetWidth() + hgap;
        }
    } else {
        const int left = x + (w - buttons.front()->GetWidth()) / 2;
        for (TMyWindow* b : buttons) b->SetRect(left, b->GetY(), b->GetWidth(), b->GetHeight());
    }
}

void TGameMenuWindow::HideMenu() {
    mVisible = false;
    mHovered = false;
}

// The button id is stored as the result first, even for clicks that leave the menu open; Close
// sets it again. Cases 1 to 3 hide the menu while their popup is up, whereas case 8 leaves it
// visible behind the difficulty window.
void TGameMenuWindow::OnButtonClick(int, TMyWindow*, int buttonId, TMyButton*) {
    mResult = buttonId;
    TMyWindowManager* manager = GetWindowManager();
    switch (buttonId) {
        case 1:
            HideMenu();
            manager->ShowPopup(new TOptionsWindow("ui/options.xml", this));
            break;
        case 2:
            HideMenu();
            manager->ShowPopup(new THelpWindow(this));
            break;
        case 3: {
            HideMenu();
            auto* question = new TFlyWindow(this, true, "ui/quitgame.xml");
            question->mId = kQuitQuestionWindowId;
            manager->ShowPopup(question);
            break;
        }
        case 6: ChangeTileset(-1); break;
        case 7: ChangeTileset(1); break;
        case 8:
            if (TMyWindow* difficulty = MakeDifficultyWindow(this)) manager->ShowPopup(difficulty);
            break;
        case 4:
        case 5:
        case 9: Close(buttonId); break;
        default: break;
    }
}

// Only a quit question answered with 1 closes the menu, and it stays hidden as it goes. The end of
// another popup, or a different answer, shows the menu again.
void TGameMenuWindow::OnFlyWindowClosed(TMyWindow*, int id, int result) {
    if (id == kQuitQuestionWindowId && result == 1) {
        Close(3);
        return;
    }
    mVisible = true;
}

// Moves the choice without applying it, and stops at both ends instead of wrapping round. Keeping
// the index inside the list is what lets DrawSelf index the names directly.
void TGameMenuWindow::ChangeTileset(int delta) {
    if (!mTilesetRule || mTilesetRule->mTilesetNames.empty()) return;
    const int last = static_cast<int>(mTilesetRule->mTilesetNames.size()) - 1;
    mTilesetIndex += delta;
    if (mTilesetIndex > last) mTilesetIndex = last;
    if (mTilesetIndex < 0) mTilesetIndex = 0;
    UpdateTilesetButtons();
}

void TGameMenuWindow::Close(int result) {
    if (mTilesetRule && mTilesetIndex != mInitialTilesetIndex &&
        mTilesetIndex < static_cast<int>(mTilesetRule->mTilesetNames.size())) {
        // The tileset is selected before the board is told. Whether the board reshuffles or only
        // retextures is up to the rule's mNeedReshuffle.
        SelectTilesetByName(mTilesetRule->mTilesetNames[mTilesetIndex]);
        // Applied once: closing again (the fly-out is already running) changes nothing more.
        mInitialTilesetIndex = mTilesetIndex;
        if (mBoard) {
            if (mTilesetRule->mNeedReshuffle)
                mBoard->ShuffleForNewTileset();
            else
                mBoard->RetextureForNewTileset();
        }
    }
    mResult = result;
    StartFlyOut();
}

void TGameMenuWindow::DrawSelf() {
    mBackground.Draw(mFade.GetValue());
    if (!HasTilesetChoice()) return;
    Tileset* tileset = FindTileset(mTilesetRule->mTilesetNames[mTilesetIndex]);
    if (!tileset) return;
    // The preview offset is relative to the window, so the position is worked out on every draw
    // and follows the window as it moves.
    tileset->mPreview.SetPosition(static_cast<float>(mX + mPreviewX), static_cast<float>(mY + mPreviewY), true);
    tileset->mPreview.Draw(mFade.GetValue());
}
