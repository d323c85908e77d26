/*
 * Shows the result of a level as a small animation beside the player's overall statistics. The
 * constructor finds the labels, places the stars and fills the statistics once; after that Update
 * drives everything through mPhase. A won level waits for the fly-in, counts the score up, reveals
 * the gold stars one by one and is done, while a lost one goes idle. Pictures are not child
 * windows, so they are drawn by hand, with their offset refreshed before each draw.
 */
#include "screens/LevelCompleteWindow.h"

#include <cstdio>

#include "core/sound/SoundManager.h"
#include "core/Log.h"
#include "core/TextUtils.h"
#include "mahjong/StageCatalog.h"
#include "progress/Rewards.h"
#include "ui/Button.h"
#include "ui/SimpleTextImage.h"
#include "ui/UIBaseBox.h"
#include "ui/UIInfoHolder.h"

namespace {

// The name and value tables run in parallel, one row per index. FillStatistics relies on this
// order, so a row moved here must be moved there too.
const char* const kStatNameLabels[6] = {"totalscoreslbl",  "lvlwith3starslbl", "percentcompletelbl",
                                        "removedcollslbl", "usedhintlbl",      "usedshufflelbl"};
const char* const kStatValueLabels[6] = {"totalscoreslblvle",  "lvlwith3starslblvle", "percentcompletelblvle",
                                         "removedcollslblvle", "usedhintlblvle",      "usedshufflelblvle"};

std::string Decimal(int value) { return std::to_string(value); }

}  // namespace

TLevelCompleteWindow::TLevelCompleteWindow(const LevelCompleteInfo& info, TFlyWindowListener* listener)
    : TFlyWindow(listener, true, "ui/levelcomplete.xml") {
    mId = kLevelCompleteWindowId;
    mInfo = info;
    // The new-best display is kept in reserve: the flag is cleared in the popup's copy, so
    // a new best score shows as the count and the stars alone.
    mInfo.mNewBest = false;
    // The score is counted up in steps of a 75th, rounded down. A score of 7500 has a step of 100
    // and takes 75 updates, while 149 has a step of 1 and takes 149. Below 75 the division gives
    // 0, which would never reach the score, so the step becomes 100 and one update finishes the
    // count.
    mScoreStep = mInfo.mScore / 75;
    if (mScoreStep == 0) mScoreStep = 100;
    mShownScore = 0;
    mStarDelay = 0.5f;
    mPhase = kWaitingForFlyIn;
    mStarsShown = 0;

    mScoreLabel = dynamic_cast<TSimpleTextImage*>(FindChildByName("lvlscore"));
    mNextLevelButton = dynamic_cast<TMyButton*>(FindChildByName("nextlevel"));
    mMainMenuButton = dynamic_cast<TMyButton*>(FindChildByName("mainmenu"));
    mRepeatButton = dynamic_cast<TMyButton*>(FindChildByName("repeat"));
    // Shows zero from the start, while the window is still flying in and nothing is counted yet.
    if (mScoreLabel) mScoreLabel->SetText(FormatThousands(0));
    // The same popup closes a lost level, under a caption of its own.
    if (!mInfo.mWon)
        if (auto* caption = dynamic_cast<TSimpleTextImage*>(FindChildByName("caption")))
            caption->SetTerm("levelfailedcaption");

    LoadImages();
    TUIInfoHolder* holder = GetInfoHolder();
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Star" + std::to_string(i + 1);
        TUIBaseBox* star = holder ? holder->FindInfo(name) : nullptr;
        if (!star) {
            GetLog()->Write("levelcomplete: no %s", name.c_str());
            continue;
        }
        // Grey and gold share one position, so a gold star covers its grey one when it is made
        // visible.
        mGrayStars[i].SetPosition(static_cast<float>(star->mX), static_cast<float>(star->mY), true);
        mGoldStars[i].SetPosition(static_cast<float>(star->mX), static_cast<float>(star->mY), true);
        mGoldStars[i].SetVisible(false);
    }
    if (TUIBaseBox* best = holder ? holder->FindInfo("NewHighScore") : nullptr)
        mNewBestImage.SetPosition(static_cast<float>(best->mX), static_cast<float>(best->mY), true);
    mNewBestImage.SetVisible(false);
    mNewBestScale.Set(1.0f);

    // Labels that are not found are stored as null to keep the index equal to the row. StackLabels
    // skips them, and dynamic_cast of a null pointer yields null, so FillStatistics does too.
    for (int i = 0; i < 6; ++i) {
        mStatNames.push_back(FindChildByName(kStatNameLabels[i]));
        mStatValues.push_back(FindChildByName(kStatValueLabels[i]));
    }
    LayoutStatistics();
    FillStatistics();
    // Hidden until SetRewardGranted is called with true.
    if (TMyWindow* reward = FindChildByName("rewardgranted")) reward->mVisible = false;
}

void TLevelCompleteWindow::LoadImages() {
    for (int i = 0; i < 3; ++i) {
        mGrayStars[i].Load("textures/gui/levelcomplete/graystar" + std::to_string(i + 1));
        mGoldStars[i].Load("textures/gui/levelcomplete/star" + std::to_string(i + 1));
    }
    mNewBestImage.Load("textures/loc/newhighscore");
}

void TLevelCompleteWindow::SetRewardGranted(bool granted) {
    if (TMyWindow* reward = FindChildByName("rewardgranted")) reward->mVisible = granted;
}

void TLevelCompleteWindow::SetNextLevelEnabled(bool enabled) {
    if (mNextLevelButton) mNextLevelButton->mDisabled = !enabled;
}

// Places the labels from the top of the box down and gives each the box's width. Null entries take
// no space and count for nothing.
void TLevelCompleteWindow::StackLabels(int x, int y, int w, int h, const std::vector<TMyWindow*>& labels) {
    int count = 0, sum = 0;
    for (TMyWindow* label : labels)
        if (label) {
            ++count;
            sum += label->GetHeight();
        }
    if (count == 0) return;
    // Dividing by count, not count - 1, leaves one gap below the last label. Six labels of height
    // 30 in a box of 240 have a gap of 60 / 6 = 10, so the tops run from y to y + 200. If the
    // labels are taller than the box, the gap turns negative and they overlap: with h = 150 it is
    // -5.
    const int gap = (h - sum) / count;
    int top = y;
    for (TMyWindow* label : labels) {
        if (!label) continue;
        label->SetRect(x, top, w, label->GetHeight());
        top += label->GetHeight() + gap;
    }
}

// Each column is laid out on its own; without its box, a column's labels keep the places they had.
void TLevelCompleteWindow::LayoutStatistics() {
    TUIInfoHolder* holder = GetInfoHolder();
    TUIBaseBox* names = holder ? holder->FindInfo("labelsbox1") : nullptr;
    TUIBaseBox* values = holder ? holder->FindInfo("labelsbox2") : nullptr;
    if (names) StackLabels(names->mX, names->mY, names->mW, names->mH, mStatNames);
    if (values) StackLabels(values->mX, values->mY, values->mW, values->mH, mStatValues);
}

void TLevelCompleteWindow::FillStatistics() {
    const TRewardConnector& stats = gRewardConnector;
    const int all = CountAllLevels(gStageCatalog.mStages);
    // The cast to double avoids an integer division that would give 0 for anything short of all
    // levels. The result is cut, not rounded: 50 of 120 levels show 41. With no levels in the
    // catalogue it is 0.
    const int percent = all > 0 ? static_cast<int>(static_cast<double>(stats.mLevelsCompleted) / all * 100.0) : 0;
    // The order must match the first four rows of kStatValueLabels; the last two are filled below
    // at index 4 + i.
    const std::string plain[4] = {FormatThousands(stats.mTotalScore), Decimal(stats.m3StarLevels), Decimal(percent),
                                  Decimal(stats.mRemovedColls)};
    for (int i = 0; i < 4; ++i)
        if (auto* label = dynamic_cast<TSimpleTextImage*>(mStatValues[i])) label->SetText(plain[i]);
    // These two go through the term table, which has no numbers as keys: the number shows.
    const int viaTerms[2] = {stats.mLevelsWithoutHint, stats.mLevelsWithoutShuffle};
    for (int i = 0; i < 2; ++i)
        if (auto* label = dynamic_cast<TSimpleTextImage*>(mStatValues[4 + i])) label->SetTerm(Decimal(viaTerms[i]));
}

// The score count starts only here. A lost level goes to kIdle, so its score label stays at 0 and
// its gold stars are not revealed.
void TLevelCompleteWindow::OnFlyInEnd(TMyWindow*, int) { mPhase = mInfo.mWon ? kCounting : kIdle; }

bool TLevelCompleteWindow::Update(float dt) {
    // When the base update returns true, this one ends at once and leaves the count and stars
    // untouched.
    if (TFlyWindow::Update(dt)) return true;
    if (mPhase == kCounting) {
        // Per fixed step, not scaled by dt: the count always takes the same number of steps.
        mShownScore += mScoreStep;
        if (mShownScore >= mInfo.mScore) {
            // The last step may overshoot, so the shown score is set to the exact one. The delay
            // is loaded here to leave a pause before the first star.
            mShownScore = mInfo.mScore;
            mStarTimer = mStarDelay;
            mPhase = kStars;
        }
    } else if (mPhase == kStars) {
        if (mStarTimer > 0.0f) mStarTimer -= dt;
        // At most one star appears per update, and each restarts the delay. With two stars and a
        // delay of 0.5, the first comes about 0.5 after the count ends and the second about 0.5
        // later.
        if (mInfo.mWon && mStarsShown < mInfo.mStars && mStarTimer <= 0.0f) {
            // There are only three star pictures, so the index is checked; the sound and the
            // counter go on for a higher star count.
            if (mStarsShown < 3) mGoldStars[mStarsShown].SetVisible(true);
            PlaySoundByName("gotstar");
            ++mStarsShown;
            mStarTimer = mStarDelay;
        }
        // Runs in the same update that shows the last star. With no stars earned, the phase stays
        // kStars and nothing more happens.
        if (mStarsShown >= mInfo.mStars && mInfo.mStars > 0) {
            mPhase = kDone;
            if (mInfo.mNewBest) {
                mNewBestImage.SetVisible(true);
                mNewBestScale.Start(1.3f, 1.0f, 1.0f);
            }
        }
    }
    mNewBestScale.Update(dt);
    mNewBestImage.SetScale(mNewBestScale.GetValue());
    if (mScoreLabel) mScoreLabel->SetText(FormatThousands(mShownScore));
    return mFinished;
}

// The pictures' positions are relative to the window, so they need its absolute place: the
// parent's absolute position plus the window's own. It is worked out again for each draw because
// the window moves as it flies in and out.
void TLevelCompleteWindow::OffsetPictures() {
    int x = 0, y = 0;
    if (mParent) mParent->GetAbsolutePosition(x, y);
    x += mX;
    y += mY;
    for (int i = 0; i < 3; ++i) {
        mGrayStars[i].SetOffset(x, y);
        mGoldStars[i].SetOffset(x, y);
    }
    mNewBestImage.SetOffset(x, y);
}

void TLevelCompleteWindow::DrawSelf() {
    const float alpha = mFade.GetValue();
    mBackground.Draw(alpha);
    OffsetPictures();
    for (StaticImage& star : mGrayStars) star.Draw(alpha);
    // Gold is drawn after grey so that it ends up on top.
    for (StaticImage& star : mGoldStars) star.Draw(alpha);
}

// The new-best picture is drawn here, after the child windows, so that it lies over the labels and
// buttons.
void TLevelCompleteWindow::DrawAfterChildren() {
    OffsetPictures();
    mNewBestImage.Draw(mFade.GetValue());
}
