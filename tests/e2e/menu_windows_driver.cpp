// The driver of the menu screenshots: starts the game as WinMain does, then opens the
// in-game windows one after the other over the first screen (the game menu, the options,
// a help page, the level-complete popup, a tip and the pause cover). It prints
// "shown <name>" once a window rests in place and waits for the script to ask for the next one
// before it takes the window away and opens the next one; "done" at the end.
#include <iterator>

#include "DriverStart.h"
#include "screens/GameMenuWindow.h"
#include "screens/HelpWindow.h"
#include "screens/LevelCompleteWindow.h"
#include "screens/OptionsWindow.h"
#include "screens/PauseWindow.h"
#include "progress/Rewards.h"
#include "screens/TipWindow.h"
#include "tools/drive/StepScript.h"

namespace {

TMyWindow* Open(int step) {
    TMyWindowManager* manager = GetWindowManager();
    switch (step) {
        case 0: {
            auto* menu = new TGameMenuWindow("ui/gamemenu.xml", nullptr);
            manager->ShowPopup(menu);
            return menu;
        }
        case 1: {
            auto* options = new TOptionsWindow("ui/options.xml", nullptr);
            manager->ShowPopup(options);
            return options;
        }
        case 2: {
            auto* help = new THelpWindow(nullptr);
            manager->ShowPopup(help);
            return help;
        }
        case 3: {
            gRewardConnector.mTotalScore = 48250;
            gRewardConnector.m3StarLevels = 3;
            gRewardConnector.mLevelsCompleted = 4;
            gRewardConnector.mRemovedColls = 412;
            gRewardConnector.mLevelsWithoutHint = 2;
            gRewardConnector.mLevelsWithoutShuffle = 4;
            LevelCompleteInfo info;
            info.mWon = true;
            info.mScore = 7350;
            info.mStars = 2;
            auto* done = new TLevelCompleteWindow(info, nullptr);
            done->SetRewardGranted(true);
            manager->ShowPopup(done);
            return done;
        }
        case 4:
            ShowTip(10, 420, 520, true, true);
            return manager->FindWindow(kTipWindowId);
        case 5: {
            auto* pause = new TPauseWindow();
            manager->ShowPopup(pause);
            return pause;
        }
        default: return nullptr;
    }
}

const char* const kNames[] = {"gamemenu", "options", "help", "levelcomplete", "tip", "pause"};

bool AtRest(TMyWindow* window) {
    if (auto* fly = dynamic_cast<TFlyWindow*>(window)) {
        if (fly->GetState() != TFlyWindow::kShown) return false;
        if (auto* done = dynamic_cast<TLevelCompleteWindow*>(window))
            return done->mPhase == TLevelCompleteWindow::kDone;
        return fly->GetFade().IsFinished();
    }
    auto* classic = dynamic_cast<TClassicWindow*>(window);
    return !classic || classic->GetFade().IsFinished();
}

}  // namespace

int main() {
    if (!StartApplication(nullptr)) return 1;
    // The first start's questions over the main menu (the name, the difficulty) are taken
    // away, so that each photograph shows one window over the menu.
    CloseFirstStartPopups();
    gAppState.mLastTicks = SDL_GetTicks();
    TMyWindow* window = nullptr;
    drive::StepScript script("MENU_NEXT_FILE");
    for (int step = 0; step < static_cast<int>(std::size(kNames)); ++step) {
        script.Then([&window, step] { window = Open(step); });
        script.Shot(kNames[step], [&window] { return window && AtRest(window); }, 300, [&window] {
            if (TMyWindow* out = GetWindowManager()->Remove(window)) delete out;
            window = nullptr;
        });
    }
    script.Run();
    ShutdownApplication();
    return 0;
}
