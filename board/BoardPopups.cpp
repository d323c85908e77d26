// The popups the board opens over play, apart from the level's own: the game menu, the
// help page of a game type the first time it is played and the first stage's tips. They
// come from the screens through BoardWindows.
#include "board/BoardMahjong.h"
#include "board/RechargeButton.h"
#include "progress/UserInfo.h"
#include "ui/Button.h"
#include "ui/SimpleTextImage.h"
#include "ui/WindowManager.h"

void TBoardMahjong::OpenGameMenu() {
    Layout_t* layout = GetCurrentLayout();
    layout->mFadeState = 1;
    layout->mFadeAlpha = 1.0f;
    BoardWindows* windows = GetBoardWindows();
    if (TMyWindow* menu = windows ? windows->MakeGameMenu(this, this) : nullptr) GetWindowManager()->ShowPopup(menu);
}

void TBoardMahjong::RetextureForNewTileset() { GetCurrentLayout()->ApplyTileset(); }

void TBoardMahjong::OpenHelpPageOnce(int32_t page) {
    UserProgress& progress = GetUserInfo()->GetCurrentProgress();
    bool* shown = progress.HelpPageShown(page);
    if (!shown || *shown) return;
    *shown = true;
    BoardWindows* windows = GetBoardWindows();
    if (TMyWindow* help = windows ? windows->MakeHelpPage(this, page) : nullptr) GetWindowManager()->ShowPopup(help);
}

void TBoardMahjong::CloseTips() {
    if (BoardWindows* windows = GetBoardWindows()) windows->CloseTip(false);
}

void TBoardMahjong::CloseTipsShownLong() {
    if (BoardWindows* windows = GetBoardWindows()) windows->CloseTip(true);
}

void TBoardMahjong::ShowFirstStageTips(Layout_t* layout) {
    BoardWindows* windows = GetBoardWindows();
    if (mStageIndex != 0 || !windows) return;
    if (mLevelIndex > 3 && layout == GetLayoutForGameType(0) && mGameTypeLabel)
        windows->ShowTip(kTipGameTypeLabel, mGameTypeLabel->GetX() + mGameTypeLabel->GetWidth() / 2,
                         mGameTypeLabel->GetY() + mGameTypeLabel->GetHeight() * 3 / 2, false, true);
    if (TMyButton* hint = mHintButton)
        windows->ShowTip(kTipHintButton, hint->GetX() + hint->GetWidth() / 2, hint->GetY() + hint->GetHeight() / 2, false, true);
}
