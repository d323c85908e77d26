#include "screens/MainMenu.h"

#include <SDL.h>

#include "constants/GameConstants.h"
#include "core/AppState.h"
#include "core/Log.h"
#include "core/SaveFailures.h"
#include "core/TextUtils.h"
#include "core/Settings.h"
#include "core/sound/SoundManager.h"
#include "graphics/FaderShadow.h"
#include "board/BoardMahjong.h"
#include "screens/DifficultyWindow.h"
#include "screens/HelpWindow.h"
#include "screens/MapWindow.h"
#include "screens/MoreGamesWindow.h"
#include "screens/OptionsWindow.h"
#include "screens/ProfileWindows.h"
#include "progress/UserInfo.h"
#include "ui/Button.h"
#include "ui/MessageBox.h"
#include "ui/SimpleTextImage.h"
#include "ui/WindowManager.h"

bool gGameNameSoundPending = true;

namespace {

TSettings* Settings() { return gAppState.mSettings; }
int ProfileCount() { return Settings() ? Settings()->GetProfileCount() : 0; }

bool HasCurrentPlayer() {
    const int current = Settings() ? Settings()->GetCurrentProfile() : -1;
    return current >= 0 && current < ProfileCount();
}

// A new screen in place of this one, through the fader.
void ChangeScreen(TMyWindow* screen) {
    if (screen) GetWindowManager()->PushWindow(screen, true, 1);
}

void ShowPopupWindow(TMyWindow* window) {
    if (window) GetWindowManager()->ShowPopup(window);
}

// A level was started or finished in this progress record.
bool HasPlayedALevel(const UserProgress& progress) {
    if (progress.mStarted || progress.mLevelInProgress || progress.mLevel >= 0 || progress.mStage > 0) return true;
    for (const LevelResult& result : progress.mLevelResults)
        if (result.mBestScore > 0 || result.mTime > 0) return true;
    return false;
}

}  // namespace

TMainMenu::TMainMenu() : TClassicWindow("ui/mainmenu.xml", true) {
    GetLog()->Write("mainmenu start constructor");
    mId = kMainMenuId;
    mAutoDelete = true;
    // The profile is not read again here: what the player changed in this run (a tip
    // closed, the volumes, a help page seen) is held in memory until the next save, and a
    // read would put back the file's older state. Start-up reads the profile once the
    // rewards exist, so their flags are right from the first screen on.
    FindControls();
    mFirstStartPending = true;
    LoadBackground();
    mShadow = nullptr;
    GetLog()->Write("mainmenu end constructor");
}

TMainMenu::~TMainMenu() {
    delete mShadow;
    mShadow = nullptr;
}

void TMainMenu::FindControls() {
    mPlayButton = FindChildByName("main_play");
    mOptionsButton = FindChildByName("main_options");
    mHelpButton = FindChildByName("main_help");
    mProfilesButton = FindChildByName("main_profiles");
    mExitButton = FindChildByName("main_exit");
    mMoreGamesButton = FindChildByName("main_moregames");
    mWelcomeLabel = dynamic_cast<TSimpleTextImage*>(FindChildByName("welcome"));
    mNameLabel = dynamic_cast<TSimpleTextImage*>(FindChildByName("namelbl"));
    mNotYouLabel = dynamic_cast<TSimpleTextImage*>(FindChildByName("notyoulbl"));
    if (mNameLabel) mNameLabel->ClearText();
    if (mNotYouLabel) mNotYouLabel->SetListener(this);
}

void TMainMenu::LoadBackground() {
    mRoom.Load("mainmenu.xml");
    mButtonsAnim1.Load("but1.xml");
    mButtonsAnim1.Restart();
    mButtonsAnim2.Load("but2.xml");
    mButtonsAnim2.Restart();
}

void TMainMenu::OnShow() {
    if (gGameNameSoundPending) {
        GetSoundManager()->PlaySound("gamename");
        gGameNameSoundPending = false;
    }
    GetLog()->Write("show main menu");
    TSoundManager* sound = GetSoundManager();
    if (!sound->IsMusicPlaying("mainmenu")) sound->PlayMusic("mainmenu");
    mRoom.Show();
}

bool TMainMenu::Update(float dt) {
    TClassicWindow::Update(dt);
    if (mShadow && mShadow->Update(dt)) {
        delete mShadow;
        mShadow = nullptr;
        mShadowOwner = nullptr;
    }
    mRoom.Update(dt);
    mButtonsAnim1.Update(dt);
    mButtonsAnim2.Update(dt);

    // The greeting and its "not you?" link only with a player to greet: none yet at a first
    // start, none once the current player was deleted (until another is chosen).
    const bool greeting = HasCurrentPlayer();
    for (TSimpleTextImage* label : {mWelcomeLabel, mNameLabel, mNotYouLabel})
        if (label) label->mVisible = greeting;
    if (mNameLabel) {
        if (!greeting) {
            mNameLabel->ClearText();
        } else {
            // Names are UTF-8; the label shows wide text.
            mNameLabel->mTermKey.clear();
            mNameLabel->mText = Utf8ToWide(Settings()->GetProfileNameAt(Settings()->GetCurrentProfile()));
        }
    }
    if (!mPlayerLogged && ProfileCount() > 0) {
        mPlayerLogged = true;
        GetLog()->Write("main menu player %s", Settings()->GetProfileName().c_str());
    }

    if (mFirstStartPending && ProfileCount() == 0) {
        TMyWindowManager* manager = GetWindowManager();
        // A box already up (a damaged save file kept aside) is read before the questions.
        if (!manager->FindWindow(kNamingWindowId) && !manager->FindWindow(kProfilesWindowId) &&
            manager->Popups().empty() && manager->DelayedPopups().empty()) {
            mFirstStartPending = false;
            OpenUserNameWindow(this);
        }
    }
    return false;
}

void TMainMenu::DrawSelf() {
    mRoom.DrawBehind(mBackground, mAlpha);
    mRoom.Draw();
    mButtonsAnim1.Draw(1.0f);
    mButtonsAnim2.Draw(1.0f);
}

void TMainMenu::DrawAfterChildren() {
    if (mShadow) mShadow->Draw();
}

void TMainMenu::OnButtonClick(int, TMyWindow*, int, TMyButton* button) {
    TMyWindow* clicked = button;
    if (!clicked) return;
    if (clicked == mPlayButton) {
        if (ProfileCount() == 0) {
            OpenUserNameWindow(this);
            return;
        }
        TUserInfo* profile = GetUserInfo();
        profile->mCurrent = 0;
        if (profile->GetCurrentProgress().mStarted)
            ChangeScreen(new TMapWindow());
        else
            StartNewGame();
    } else if (clicked == mOptionsButton) {
        ShowPopupWindow(new TOptionsWindow("ui/options.xml", nullptr));
    } else if (clicked == mHelpButton) {
        ShowPopupWindow(new THelpWindow(this));
    } else if (clicked == mExitButton) {
        ShowPopupWindow(new TMessageBoxOkCancelWindow(this, "quit", "sureexit", kExitBoxId));
    } else if (clicked == mMoreGamesButton) {
        ChangeScreen(new TMoreGamesWindow());
    } else if (clicked == mProfilesButton) {
        ShowPopupWindow(new TSelectUserWindow(this));
    }
}

void TMainMenu::OnWindowMouseUp(TMyWindow* window, const MouseInfo&) {
    if (window && window == mNotYouLabel) ShowPopupWindow(new TSelectUserWindow(this));
}

void TMainMenu::OnFlyWindowClosed(TMyWindow* window, int id, int result) {
    switch (id) {
        case kExitBoxId:
            if (result == 1) {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
            break;
        case kProfilesWindowId: {
            auto* profiles = dynamic_cast<TSelectUserWindow*>(window);
            if (profiles && profiles->mChanged && Settings()) Settings()->SelectProfile(profiles->mSelected);
            break;
        }
        case kNamingWindowId: {
            auto* naming = dynamic_cast<TUserNameWindow*>(window);
            if (result != 1 || !naming || !Settings()) break;
            const bool savesFailedBefore = HasSaveFailed();
            const bool kept = Settings()->AddProfile(naming->GetText());
            Settings()->LoadProfile();
            // The game starts once the player has read that the new player is not kept.
            if (!kept && !SaveNoticeComesNow(savesFailedBefore))
                ShowPlayerListNotice(this, "PlayerForThisRunTitle", PlayerForThisRunText(naming->GetText()),
                                     kPlayerListNoticeId);
            else
                StartNewGame();
            break;
        }
        case kPlayerListNoticeId: StartNewGame(); break;
        case kDifficultyWindowId:
            if (result == TSelectDifficultyModeWindow::kCancelId) break;
            GetUserInfo()->AddValue(FLAG_NEW_GAME, "true");
            if (Settings()) Settings()->SaveSettings();
            // "From the next level" means something only to a player who has played one.
            if (mPlayedBeforeNewGame)
                ShowPopupWindow(new TMessageBoxOkWindow(this, "changedifficultytitle", "changedifficultytext",
                                                        kDifficultyNoticeId));
            else
                ChangeScreen(new TMapWindow());
            break;
        case kDifficultyNoticeId: ChangeScreen(new TMapWindow()); break;
        default: break;
    }
}

void TMainMenu::OnFlyWindowShow(TMyWindow* window, int) {
    mShadowOwner = window;
    delete mShadow;
    mShadow = new TShadow();
    mShadow->mTargetAlpha = 0.6f;
    mShadow->mStay = 1;
    mShadow->FadeIn();
}

void TMainMenu::OnFlyInEnd(TMyWindow*, int id) { GetLog()->Write("popup %d ready", id); }

void TMainMenu::OnFlyWindowHide(TMyWindow* window, int) {
    if (mShadow && window == mShadowOwner) mShadow->FadeOut();
}

void TMainMenu::StartNewGame() {
    TUserInfo* profile = GetUserInfo();
    mPlayedBeforeNewGame = HasPlayedALevel(profile->GetCurrentProgress());
    profile->mCurrent = 0;
    // A new game starts its first level on a fresh background, without a cross-fade.
    GetBoardMahjong()->mBackground.Reset();
    // A new game starts the progress afresh, not what the player was already shown: a tip
    // closed before stays closed (a tip is shown once per player).
    const UserProgress shown = profile->GetCurrentProgress();
    if (Settings()) Settings()->ResetProgress();
    profile->GetCurrentProgress().KeepShownFrom(shown);
    if (Settings()) Settings()->SaveProfile();
    if (profile->mDifficultyMode == kNoDifficultyChosen) {
        if (!GetWindowManager()->FindWindow(kDifficultyWindowId))
            ShowPopupWindow(new TSelectDifficultyModeWindow(this));
    } else {
        ChangeScreen(new TMapWindow());
    }
}
