// The board screen's heads-up display: the aid buttons, the labels, the countdown, the
// free-tiles caption, the panel behind the extra slots and the developer keys.
#include <SDL.h>

#include "core/TextUtils.h"
#include "core/sound/SoundManager.h"
#include "board/BoardMahjong.h"
#include "board/HudWidgets.h"
#include "mahjong/MahjongSettings.h"
#include "board/RechargeButton.h"
#include "board/TileEffects.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"
#include "ui/BonusText.h"
#include "ui/Button.h"
#include "ui/SimpleTextImage.h"
#include "ui/WindowManager.h"

namespace {

// The HUD buttons are drawn over the board: a cost shown at a button starts one line of
// the score font above it, so that the button does not cover it.
constexpr int32_t kScoreTextAboveButton = 30;

}  // namespace

void TBoardMahjong::CreateButtons() {
    TMyWindow* host = GetWindowManager()->FindWindow(kBoardHostWindowId);
    if (!host) return;
    const TBaseMahjongSettings& preset = GetUserInfo()->GetMahjongSettings();
    if (!mHintButton) mHintButton = CreateAidButton(host, AidButton::kHint, static_cast<float>(preset.mHintRecharge), this);
    if (!mShuffleButton)
        mShuffleButton = CreateAidButton(host, AidButton::kShuffle, static_cast<float>(preset.mShuffleRecharge), this);
    if (!mMenuButton) mMenuButton = CreateHudButton(host, "menubtn", 4, this, 0.9f);
    if (!mUndoButton) mUndoButton = CreateHudButton(host, "undobtn", 3, this, 0.9f);
    if (!mFreeTilesBox) {
        mFreeTilesBox = CreateHudButton(host, "checkbox", 5, this, 0.0f);
        mFreeTilesBox->mCheckbox = true;
    }
    if (!mArrowButton) mArrowButton = CreateHudButton(host, "strelka", 6, this, 0.7f);
    int32_t x = 0, y = 0;
    if (FindHudPlace("FreeTilesImage", x, y)) mFreeTilesHint.Place(x, y);
    mFreeTilesHint.mLinkedBox = mFreeTilesBox;
}

void TBoardMahjong::CreateLabels() {
    TMyWindow* host = GetWindowManager()->FindWindow(kBoardHostWindowId);
    if (!host) return;
    if (!mGameTypeLabel) mGameTypeLabel = CreateHudLabel(host, "GameTypeLbl");
    if (!mMatchesValueLabel) mMatchesValueLabel = CreateHudLabel(host, "MatchesValueLbl");
    if (!mTilesRemainingValueLabel) mTilesRemainingValueLabel = CreateHudLabel(host, "TilesRemainingValueLbl");
    if (!mMatchesLabel) mMatchesLabel = CreateHudLabel(host, "MatchesLbl", "Matches");
    if (!mTilesRemainingLabel) mTilesRemainingLabel = CreateHudLabel(host, "TilesRemainingLbl", "TilesRemaining");
    if (!mPokerTableLabel) mPokerTableLabel = CreateHudLabel(host, "PokerTableLbl");
    if (!mTimerValueLabel) mTimerValueLabel = CreateHudLabel(host, "TimerValueLbl");
    if (mMatchesValueLabel) mMatchesValueLabel->ClearText();
    if (mTilesRemainingValueLabel) mTilesRemainingValueLabel->ClearText();
    if (mTimerValueLabel) mTimerValueLabel->ClearText();
}

void TBoardMahjong::SetGameTypeLabel(const std::string& key) {
    if (!mGameTypeLabel) return;
    mGameTypeLabel->SetTerm(key);
    mGameTypeLabel->RefreshText();
}

void TBoardMahjong::PreparePanel(float fadeTime, float startAlpha) {
    const int32_t kind = GetCurrentLayout()->mExtrasKind;
    if (kind == 0) {
        mPanelImage.SetAlpha(0.0f);
        return;
    }
    const StaticImage& picture = kind == 1 ? mPanelBottom : kind == 2 ? mPanelSolitare : mPanelRainbow;
    mPanelImage.ShareTexture(picture);
    if (kind == 3)
        mPanelImage.SetPosition(static_cast<float>(mPanelPosRainbowX), static_cast<float>(mPanelPosRainbowY), false);
    else
        mPanelImage.SetPosition(static_cast<float>(mPanelPosX), static_cast<float>(mPanelPosY), false);
    if (mPanelImage.GetAlpha() < 1.0f) mPanelImage.StartFade(startAlpha, 1.0f, fadeTime);
}

void TBoardMahjong::RefreshHud(float dt) {
    Layout_t* layout = GetCurrentLayout();
    if (mMatchesValueLabel) mMatchesValueLabel->SetText(FormatString("%d", static_cast<int>(layout->mMoves.size())));
    if (mTilesRemainingValueLabel) mTilesRemainingValueLabel->SetText(FormatString("%d", layout->mRemainingPlayable));
    const bool timed = GetUserInfo()->GetMahjongSettings().mUseTimer;
    if (mTimerValueLabel) {
        mTimerValueLabel->mVisible = timed;
        if (!timed) mTimerValueLabel->mHovered = false;
    }
    if (timed && mTimerValueLabel) {
        mGameTimer.Update(dt);
        RefreshTimerText();
    }
}

void TBoardMahjong::RefreshTimerText() {
    if (!mTimerValueLabel) return;
    const int v = static_cast<int>(mGameTimer.mValue);
    int minutes = (v / 60) % 60, seconds = v % 60;
    if (minutes < 0) minutes = 0;
    if (seconds < 0) seconds = 0;
    mTimerValueLabel->SetText(seconds <= 9 ? FormatString("%d : 0%d", minutes, seconds)
                                           : FormatString("%d : %d", minutes, seconds));
}

void TBoardMahjong::ShowScoreText(int32_t value, int32_t x, int32_t y, int32_t kind) {
    if (kind == 0)
        mMessageEffects.Add(new TScoreEffect2(value, static_cast<float>(x), static_cast<float>(y)));
    else
        mMessageEffects.Add(new TBonusText(value, x, y));
}

bool TBoardMahjong::GiveHint() {
    Layout_t* layout = GetCurrentLayout();
    // A decided level is over: no hint, and no cost taken from the score it was rated by.
    if (IsLevelDecided() || !layout->NextHint()) return false;
    // The run of levels without a hint starts again from none: the level played now had one.
    gRewardConnector.mLevelsWithoutHint = 0;
    if (!mDeveloperKeys) {
        if (mHintButton) {
            ShowScoreText(-30, mHintButton->GetX() + mHintButton->GetWidth() / 2,
                          mHintButton->GetY() - kScoreTextAboveButton, 1);
            mHintCostShowing = TBonusText::LifeSeconds();
        }
        AddScore(-30, false);
    }
    if (mTrace) mTrace->OnTraceHint(!mDeveloperKeys);
    GetSoundManager()->PlaySound("hint");
    mHintMarks.Clear();
    std::vector<TileQuarter*> partners;
    layout->CollectPartners(partners);
    if (partners.size() >= 2 && !mPartnersShown) {
        for (TileQuarter* tile : partners)
            if (tile && tile->mTileImage) AddHintMarks(tile->mImageX, tile->mImageY);
        mPartnersShown = true;
    } else {
        const LayoutMove move = layout->GetHintMove();
        const int32_t a = move.size() > 0 ? move[0] : -1;
        const int32_t b = move.size() > 1 ? move[1] : -1;
        if (b == -2 && a != -1) {
            if (a >= 0 && a < static_cast<int32_t>(layout->mExtraSlots.size()))
                AddHintMarks(layout->mExtraSlots[static_cast<size_t>(a)].mImageX,
                             layout->mExtraSlots[static_cast<size_t>(a)].mImageY);
        } else {
            for (int32_t tile : {a, b})
                if (tile >= 0 && tile < kLayoutSlots && layout->First(tile).mTileImage)
                    AddHintMarks(layout->First(tile).mImageX, layout->First(tile).mImageY);
        }
    }
    if (mHintButton) mHintButton->StartRecharge();
    mNoHintUsed = false;
    return true;
}

void TBoardMahjong::UndoMove() {
    Layout_t* layout = GetCurrentLayout();
    if (!layout->IsVisible() || IsLevelDecided()) return;
    GetSoundManager()->PlaySound("undo");
    // A swap or remover still flying has not closed its undo step yet: the undo waits for
    // it (the frame update runs it) and then takes back that bonus as a whole.
    if (layout->mBonusInFlight)
        mUndoPending = true;
    else
        layout->Undo();
}

void TBoardMahjong::Shuffle(bool charged) {
    Layout_t* layout = GetCurrentLayout();
    if (!layout->IsVisible()) return;
    // The shuffle the player asks for is play: a decided level takes none.
    if (charged && IsLevelDecided()) return;
    // The faces a swap or remover flies to are chosen: a new deal before it lands would let
    // it take or swap faces dealt since. The shuffle waits for it (the frame update runs it).
    if (layout->mBonusInFlight) {
        mShufflePending = true;
        mShufflePendingCharged = charged;
        return;
    }
    if (charged) {
        if (mShuffleButton) {
            mMessageEffects.Add(new TBonusText(-50, mShuffleButton->GetX() + mShuffleButton->GetWidth() / 2,
                                               mShuffleButton->GetY() - kScoreTextAboveButton));
            mShuffleCostShowing = TBonusText::LifeSeconds();
        }
        AddScore(-50, false);
    }
    GetSoundManager()->PlaySound("shuffle");
    mHintMarks.Clear();
    if (mTrace) mTrace->OnTraceShuffleStarted(charged);
    layout->StartShuffle();
    if (charged) {
        if (mShuffleButton) mShuffleButton->StartRecharge();
        mNoShuffleUsed = false;
    }
}

void TBoardMahjong::OnButtonClick(int, TMyWindow*, int, TMyButton* button) {
    TMyWindowManager* manager = GetWindowManager();
    if (manager->GetTopPopup() || manager->GetCurrentFader() || manager->FindWindow(kLevelNameWindowId)) return;
    if (!button) return;
    if (button == mArrowButton) {
        ShowFreeTilesHint();
    } else if (button == mHintButton) {
        GiveHint();
    } else if (button == mShuffleButton) {
        Shuffle();
    } else if (button == mMenuButton) {
        OpenGameMenu();
    } else if (button == mUndoButton) {
        UndoMove();
    } else if (button == mFreeTilesBox) {
        const bool on = button->mChecked;
        GetUserInfo()->GetCurrentProgress().mShowFreeTiles = on;
        GetUserInfo()->GetMahjongSettings().mShowFreeTiles = on;
        GetCurrentLayout()->mShadeBlocked = on;
    }
}

void TBoardMahjong::OnKeyUp(const KeyInfo& info) {
    if (info.key == SDLK_BACKQUOTE) {
        mDeveloperKeys = !mDeveloperKeys;
        return;
    }
    if (!mDeveloperKeys) return;
    switch (info.key) {
    case SDLK_h: GiveHint(); break;
    case SDLK_F6:
    case SDLK_PAGEUP: OpenNoMovesNotice(); break;
    case SDLK_DELETE:
        mClockStopped = true;
        OnLevelComplete(GetCurrentLayout());
        break;
    case SDLK_PAGEDOWN: ForceTimeUp(); break;
    case SDLK_END: ForceLoss(); break;
    default: break;
    }
}

void TBoardMahjong::OnMahjongSettingsChanged() {
    const TBaseMahjongSettings& preset = GetUserInfo()->GetMahjongSettings();
    if (mHintButton) mHintButton->mRechargeTime = static_cast<float>(preset.mHintRecharge);
    if (mShuffleButton) mShuffleButton->mRechargeTime = static_cast<float>(preset.mShuffleRecharge);
    if (mFreeTilesBox) mFreeTilesBox->mChecked = preset.mShowFreeTiles;
    GetCurrentLayout()->mShadeBlocked = preset.mShowFreeTiles;
}

void TBoardMahjong::ShowFreeTilesHint() { mFreeTilesHint.Show(); }

void TBoardMahjong::UpdateFreeTilesHint(float dt) { mFreeTilesHint.Update(dt); }

void TBoardMahjong::DrawFreeTilesHint() {
    mFreeTilesHint.mLinkedBox = mFreeTilesBox;  // the box goes with the HUD
    mFreeTilesHint.Draw();
}

void TBoardMahjong::FreeTilesHintMouseMove(int32_t x, int32_t y) { mFreeTilesHint.OnMouseMove(x, y); }

// A recharge time under one second switches the aid off.
void TBoardMahjong::RefreshAidButtons() {
    const TBaseMahjongSettings& preset = GetUserInfo()->GetMahjongSettings();
    // A recharge time below one second switches the aid off. The button keeps that state:
    // its own update, which runs after the board's, would otherwise enable it again.
    if (mHintButton) mHintButton->SetSwitchedOff(preset.mHintRecharge < 1);
    if (mShuffleButton) mShuffleButton->SetSwitchedOff(preset.mShuffleRecharge < 1);
    // A cost rising where the name shows takes the name's place until it has gone.
    if (mHintButton) mHintButton->mCaptionHidden = mHintCostShowing > 0.0f;
    if (mShuffleButton) mShuffleButton->mCaptionHidden = mShuffleCostShowing > 0.0f;
}

void TBoardMahjong::SetAidButtonsCharged() {
    if (mHintButton) mHintButton->SetCharged();
    if (mShuffleButton) mShuffleButton->SetCharged();
}
