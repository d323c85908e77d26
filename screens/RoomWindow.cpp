/*
 * Hosts the mahjong board and decides which level it plays. Show leads to StartGame, which looks
 * up the profile's level and either starts the shared board object with this window as listener or
 * returns to the map. When the board reports a finished level, OnGameFinished advances and saves
 * the profile, then runs StartGame again. Screen changes go through replaceable factories.
 */
#include "screens/RoomWindow.h"

#include "core/Log.h"
#include "core/Settings.h"
#include "core/AppState.h"
#include "board/BoardMahjong.h"
#include "mahjong/StageCatalog.h"
#include "screens/Screens.h"
#include "progress/UserInfo.h"
#include "ui/WindowManager.h"

namespace {

// Null until a map screen is registered; GoToMapScreen returns false until then.
ScreenFactory gMapFactory = nullptr;
TMyWindow* MakeMainMenu() { return new TMainMenu(); }

ScreenFactory gMainMenuFactory = &MakeMainMenu;

bool PushScreen(ScreenFactory factory) {
    if (!factory) return false;
    TMyWindow* screen = factory();
    if (!screen) return false;
    GetWindowManager()->PushWindow(screen, true, 1);
    return true;
}

}  // namespace

void SetMapScreenFactory(ScreenFactory factory) { gMapFactory = factory; }
void SetMainMenuScreenFactory(ScreenFactory factory) { gMainMenuFactory = factory; }
bool GoToMapScreen() { return PushScreen(gMapFactory); }
bool GoToMainMenuScreen() { return PushScreen(gMainMenuFactory); }

void OpenBoardScreen() { GetWindowManager()->PushWindow(new TRoomWindow(), true, 1); }

TRoomWindow::TRoomWindow() : TClassicWindow(std::string("board")) {
    mId = kBoardHostWindowId;
    mAutoDelete = true;
}

void TRoomWindow::Show() {
    mVisible = true;
    TClassicWindow::OnShow();
    StartGame();
}

// Keeps mGame set, so a later Show can reuse the board; clearing mShown is what makes StartGame
// call the game's Show again.
void TRoomWindow::Hide() {
    if (mGame) {
        mGame->mShown = false;
        mGame->Hide();
    }
    mVisible = false;
    mHovered = false;
    TClassicWindow::OnHide();
}

bool TRoomWindow::StartGame() {
    UserProgress& progress = GetUserInfo()->GetCurrentProgress();
    // A negative stage counts as the first one for this lookup only; the profile itself is left
    // unchanged.
    const int stage = progress.mStage < 0 ? 0 : progress.mStage;
    StageInfo* info = gStageCatalog.GetStage(stage);
    TLevelInfo* level = nullptr;
    if (info && progress.mLevel >= 0 && progress.mLevel < info->LevelCount()) level = info->mLevels[progress.mLevel];
    if (!level) {
        GetLog()->Write("board: no level %d of stage %d in the stage list", progress.mLevel, progress.mStage);
        GoToMapScreen();
        return false;
    }
    if (level->mKind != kLevelMahjong) {
        GetLog()->Write("board: level %d of stage %d is not a mahjong level (kind %d)", progress.mLevel,
                        progress.mStage, level->mKind);
        GoToMapScreen();
        return false;
    }
    TGameBase* game = GetBoardMahjong();
    if (!game) return false;
    // A different game still on show is hidden before its pointer is replaced.
    if (mGame && mGame->mShown && mGame != game) {
        mGame->mShown = false;
        mGame->Hide();
    }
    mGame = game;
    mGame->mListener = this;
    // When the next level follows on the same board, the game is already shown and only Start
    // runs.
    if (!mGame->mShown) {
        mGame->mShown = true;
        mGame->Show();
    }
    mGame->Start();
    return true;
}

// Advancing past the last level is caught by StartGame: with 5 levels, index 4 becomes 5, fails
// the range check and leads to the map. The profile is saved before that, so the stored index is
// 5.
void TRoomWindow::OnGameFinished(TGameBase* game) {
    UserProgress& progress = GetUserInfo()->GetCurrentProgress();
    if (progress.mStage == -1) progress.mStage = 0;
    progress.mLevel += 1;
    if (gAppState.mSettings) gAppState.mSettings->SaveProfile();
    StartGame();
}

bool TRoomWindow::Update(float dt) {
    if (!mGame) return false;
    mGame->Update(dt);
    // The game is updated even while paused, but a nonzero pause count holds back the window's own
    // update.
    if (mGame->mPauseCount != 0) return false;
    TClassicWindow::Update(dt);
    return false;
}

void TRoomWindow::DrawSelf() {
    mBackground.Draw(mAlpha);
    if (mGame) mGame->Draw();
}

void TRoomWindow::DrawAfterChildren() {
    mBackground.Draw(mAlpha);
    if (mGame) mGame->DrawOverlay();
}

// mGame stays null until a StartGame has passed its checks; input arriving before that is dropped.
void TRoomWindow::OnMouseDown(const MouseInfo& info) {
    if (mGame) mGame->OnMouseDown(info);
}

void TRoomWindow::OnMouseMove(const MouseInfo& info) {
    if (mGame) mGame->OnMouseMove(info);
}

void TRoomWindow::OnMouseUp(const MouseInfo& info) {
    if (mGame) mGame->OnMouseUp(info);
}

bool TRoomWindow::OnKeyUp(const KeyInfo& info) {
    if (mGame) mGame->OnKeyUp(info);
    return true;
}
