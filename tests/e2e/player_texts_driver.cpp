// The driver of the player-text photographs: starts the game as WinMain does, takes the
// first start's questions away, makes three players (their files stay for the script's
// later starts of the game) and shows, one after the other: the map's next-stage tip for a
// player with five levels of the first stage done, the question before a player is deleted
// (asked by the players' window's own delete button, for the second player), the name entry
// at its longest and the custom difficulty with its recharge rows; then, with the settings
// file taken as one it cannot read, the notices of the players' window for a new player who
// is not kept and a player who is not deleted (told as Delete is pressed). It prints "shown <name>"
// once a window rests and waits for the script (a file named by TEXTS_NEXT_FILE); "done" at
// the end.
#include "DriverStart.h"
#include <cerrno>

#include "constants/GameConstants.h"
#include "core/DamagedFiles.h"
#include "core/File.h"
#include "core/Settings.h"
#include "screens/DifficultyWindow.h"
#include "screens/MapWindow.h"
#include "screens/ProfileWindows.h"
#include "screens/TipWindow.h"
#include "tools/drive/StepScript.h"
#include "ui/EditBox.h"
#include "ui/FlyWindow.h"

namespace {

constexpr uint32_t kSettleMs = 1200;

bool NoFader() { return !GetWindowManager()->GetCurrentFader(); }

// The popup of that id rests in its place, faded in.
bool PopupAtRest(int id) {
    auto* fly = dynamic_cast<TFlyWindow*>(GetWindowManager()->FindWindow(id));
    return fly && fly->GetState() == TFlyWindow::kShown && fly->GetFade().IsFinished() && NoFader();
}

bool NextStageTipShown() {
    auto* tip = dynamic_cast<TipWindow*>(GetWindowManager()->FindWindow(kTipWindowId));
    return tip && tip->mTipId == kTipNextStage && NoFader();
}

TSelectUserWindow* gPlayers = nullptr;

}  // namespace

int main() {
    if (!StartApplication(nullptr)) return 1;
    auto* settings = static_cast<TMySettings*>(gAppState.mSettings);
    for (const char* name : {"Anna", "Boris", "Clara"}) settings->AddProfile(name);
    CloseFirstStartPopups();
    TUserInfo* user = GetUserInfo();
    user->mDifficultyMode = 1;
    UserProgress& progress = user->GetCurrentProgress();
    progress.mTipShown[kTipClickToPlay] = true;
    for (int i = 0; i < 5; ++i) user->GetLevelResult(i)->mBestScore = 500;
    settings->SaveProfile();
    gAppState.mLastTicks = SDL_GetTicks();
    GoToMapScreen();

    drive::StepScript script("TEXTS_NEXT_FILE");
    script.Shot("next-stage-tip", NextStageTipShown, kSettleMs, [] {
              CloseTipWindow(false);
              GoToMainMenuScreen();
          })
        .Then(NoFader, kSettleMs,
              [] {
                  TakePopupsAway();
                  gPlayers = new TSelectUserWindow(nullptr);
                  GetWindowManager()->ShowPopup(gPlayers);
              })
        .Then([] { return PopupAtRest(kProfilesWindowId); }, 300,
              [] {
                  gPlayers->OnWindowMouseUp(gPlayers->GetLine(1), MouseInfo{});
                  gPlayers->OnButtonClick(kProfilesWindowId, gPlayers, TSelectUserWindow::kDelete, nullptr);
              })
        .Shot("delete-question", [] { return PopupAtRest(TSelectUserWindow::kDeleteBoxId); }, kSettleMs,
              [] {
                  // The question first: the players' window takes the popups it listens to
                  // along when it goes.
                  TMyWindowManager* manager = GetWindowManager();
                  if (TMyWindow* question = manager->Remove(manager->FindWindow(TSelectUserWindow::kDeleteBoxId)))
                      delete question;
                  TakePopupsAway();
                  gPlayers = nullptr;
                  TUserNameWindow* naming = OpenUserNameWindow(nullptr);
                  naming->mEdit->SetText(std::u16string(static_cast<size_t>(kMaxNameLength), u'W'), true);
              })
        .Shot("name-longest", [] { return PopupAtRest(kNamingWindowId); }, kSettleMs,
              [] {
                  TakePopupsAway();
                  auto* difficulty = new TSelectDifficultyModeWindow(nullptr);
                  difficulty->ShowMode(TSelectDifficultyModeWindow::kCustom);
                  GetWindowManager()->ShowPopup(difficulty);
              })
        .Shot("custom-difficulty", [] { return PopupAtRest(kDifficultyWindowId); }, kSettleMs,
              [] {
                  TakePopupsAway();
                  // The settings file as one the game cannot read: the list cannot be kept.
                  LeaveUnreadableFile(DescribeUnreadableFile(ResolvePath(SETTINGS_FILE), EACCES), "settings");
                  gPlayers = new TSelectUserWindow(nullptr);
                  GetWindowManager()->ShowPopup(gPlayers);
              })
        .Then([] { return PopupAtRest(kProfilesWindowId); }, 300,
              [] {
                  // A name confirmed in the name window.
                  TUserNameWindow naming(nullptr);
                  naming.mEdit->SetText(std::u16string(static_cast<size_t>(kMaxNameLength), u'W'), true);
                  gPlayers->OnFlyWindowClosed(&naming, kNamingWindowId, 1);
              })
        .Shot("player-not-kept", [] { return PopupAtRest(kPlayerListNoticeId); }, kSettleMs,
              [] {
                  TMyWindowManager* manager = GetWindowManager();
                  if (TMyWindow* notice = manager->Remove(manager->FindWindow(kPlayerListNoticeId))) delete notice;
                  gPlayers->OnWindowMouseUp(gPlayers->GetLine(1), MouseInfo{});
                  // Delete, the list known not to save: told at once, not asked.
                  gPlayers->OnButtonClick(kProfilesWindowId, gPlayers, TSelectUserWindow::kDelete, nullptr);
              })
        .Shot("player-not-deleted", [] { return PopupAtRest(kPlayerListNoticeId); }, kSettleMs,
              [] {
                  TMyWindowManager* manager = GetWindowManager();
                  if (TMyWindow* notice = manager->Remove(manager->FindWindow(kPlayerListNoticeId))) delete notice;
                  TakePopupsAway();
                  gPlayers = nullptr;
              });
    script.Run();
    ShutdownApplication();
    return 0;
}
