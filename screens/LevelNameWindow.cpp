/*
 * Fills the two labels of the level-name popup: the constructor looks them up once, and
 * SetLevelInfo writes to whichever of them was found.
 */
#include "screens/LevelNameWindow.h"

#include "core/Termins.h"
#include "core/TextUtils.h"
#include "board/BoardWindows.h"
#include "ui/DescribedChild.h"
#include "ui/SimpleTextImage.h"

TLevelNameWindow::TLevelNameWindow(TFlyWindowListener* listener) : TFlyWindow(listener, true, kLevelNameDescription) {
    mId = kLevelNameWindowId;
    mStageLabel = FindDescribedChild<TSimpleTextImage>(this, "levelname_stage", kLevelNameDescription);
    mGameTypeLabel = FindDescribedChild<TSimpleTextImage>(this, "levelname_gametype", kLevelNameDescription);
}

void TLevelNameWindow::SetLevelInfo(int stage, int level, const std::string& gameTypeKey) {
    const std::string stageTerm = GetTermins()->GetTerm("Stage");
    const std::string levelTerm = GetTermins()->GetTerm("Level");
    // The numbers are printed as given, with nothing added: 2 and 5 read "Stage 2-Level 5" where
    // the terms are those English words.
    if (mStageLabel) mStageLabel->SetText(FormatString("%s %d-%s %d", stageTerm.c_str(), stage, levelTerm.c_str(), level));
    if (mGameTypeLabel) {
        mGameTypeLabel->SetTerm(gameTypeKey);
        mGameTypeLabel->RefreshText();
    }
}
