// The headless player: starts the game as its entry point does, on a fresh user folder,
// opens the board on a given stage and level as the map's level pick does, and plays it
// by clicking free pairs through SDL's event queue, so every click takes the window
// manager's real input path. Time is a virtual clock stepped 16 ms a frame, so a level
// plays as fast as the machine allows and the same way every run. One line is printed per
// event the board reports; the exit code is 0 once the level was cleared.
//
//   km-player [--stage S] [--level L] [--frames N] [--user-dir DIR] [--quiet]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "PlayerStrategy.h"
#include "app/GameApp.h"
#include "core/AppState.h"
#include "core/Display.h"
#include "core/Ticks.h"
#include "mahjong/BoardMahjong.h"
#include "screens/RoomWindow.h"
#include "screens/UserInfo.h"
#include "screens/TipWindow.h"
#include "ui/FlyWindow.h"
#include "ui/WindowManager.h"

namespace {

uint32_t gNow = 1000;

struct Options {
    int stage = 0;
    int level = 0;
    long frames = 200000;
    std::string userDir;
    bool quiet = false;
};

const char* StateName(int32_t state) {
    switch (state) {
    case kBoardStarting: return "starting";
    case kBoardIdle: return "idle";
    case kBoardPlaying: return "playing";
    case kBoardComplete: return "complete";
    case kBoardLost: return "lost";
    default: return "?";
    }
}

// Prints what the board reports, one line per event.
class Trace : public BoardTraceListener {
public:
    void OnTraceLevelStarted(int32_t stage, int32_t level, int32_t gameType) override {
        started = true;
        std::printf("level started stage=%d level=%d gametype=%d\n", stage, level, gameType);
    }
    void OnTracePlayBegins() override { std::printf("tiles dealt\n"); }
    void OnTracePairRemoved(int32_t a, int32_t b, int32_t points, int32_t score) override {
        ++pairs;
        std::printf("pair removed %d %d points=%d score=%d\n", a, b, points, score);
    }
    void OnTraceSpecial(int32_t bonus, int32_t tile) override {
        ++specials;
        std::printf("special used bonus=%d tile=%d\n", bonus, tile);
    }
    void OnTraceNoMoves() override { std::printf("no moves\n"); }
    void OnTraceLevelCleared() override {
        cleared = true;
        std::printf("level cleared\n");
    }
    void OnTraceState(int32_t state) override { std::printf("state %s\n", StateName(state)); }
    void OnTraceLevelEnded(const LevelCompleteInfo& info) override {
        ended = true;
        std::printf("level ended won=%d score=%d time=%d stars=%d\n", info.mWon ? 1 : 0, info.mScore, info.mTime,
                    info.mStars);
    }

    bool started = false;
    int pairs = 0;
    int specials = 0;
    bool cleared = false;
    bool ended = false;
};

void Frame() {
    gNow += 16;
    RunFrame();
}

void PushMouse(Uint32 type, int32_t canvasX, int32_t canvasY) {
    SDL_Event event;
    SDL_zero(event);
    const int wx = static_cast<int>((static_cast<float>(canvasX) + gCanvasOffsetX) * gScaleX + 0.5f);
    const int wy = static_cast<int>((static_cast<float>(canvasY) + gCanvasOffsetY) * gScaleY + 0.5f);
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = wx;
        event.motion.y = wy;
        event.motion.windowID = gAppState.mWindow ? SDL_GetWindowID(gAppState.mWindow) : 0;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = wx;
        event.button.y = wy;
        event.button.windowID = gAppState.mWindow ? SDL_GetWindowID(gAppState.mWindow) : 0;
    }
    SDL_PushEvent(&event);
}

// A left click at a canvas point: move, press, release, each in a frame of its own.
void ClickAt(int32_t x, int32_t y) {
    PushMouse(SDL_MOUSEMOTION, x, y);
    Frame();
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    Frame();
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
    Frame();
}

// A point that lands on the tile: its centre, else the first point of its box that does
// (a tile of a higher layer may overlap the centre).
bool PointOnTile(const Layout_t& layout, int32_t tile, int32_t& x, int32_t& y) {
    player::TileCentre(layout, tile, x, y);
    if (layout.TileAt(static_cast<float>(x), static_cast<float>(y)) == tile) return true;
    const TileQuarter& q = layout.First(tile);
    const int32_t* cell = gCellPositions[q.mLayer][q.mRow][q.mCol];
    for (int32_t dy = 2; dy < kTileBoxHeight; dy += 3)
        for (int32_t dx = 2; dx < kTileBoxWidth; dx += 3)
            if (layout.TileAt(static_cast<float>(cell[0] + dx), static_cast<float>(cell[1] + dy)) == tile) {
                x = cell[0] + dx;
                y = cell[1] + dy;
                return true;
            }
    return false;
}

// A popup over the board that waits for the player (the help page of a new game type, the
// no-moves notice): its closing button is clicked once it stands in place. True while
// such a popup is up.
bool CloseWaitingPopup() {
    TMyWindow* popup = GetWindowManager()->GetTopPopup();
    // A tip bubble stands over the board as an overlay and takes the clicks under it.
    if (!popup) popup = GetWindowManager()->FindWindow(kTipWindowId);
    if (!popup) return false;
    // A fly window once it stands in place, any other described window (a tip bubble) once
    // it has faded in.
    if (TFlyWindow* fly = dynamic_cast<TFlyWindow*>(popup)) {
        if (fly->GetState() != TFlyWindow::kShown) return true;
    } else if (TClassicWindow* classic = dynamic_cast<TClassicWindow*>(popup)) {
        if (!classic->GetFade().IsFinished()) return true;
    }
    for (const char* name : {"help_close", "ok"}) {
        TMyWindow* button = popup->FindChildByName(name);
        if (!button) continue;
        int x = 0, y = 0;
        button->GetAbsolutePosition(x, y);
        std::printf("close popup %d\n", popup->mId);
        ClickAt(x + button->GetWidth() / 2, y + button->GetHeight() / 2);
        return true;
    }
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--stage" && hasValue)
            options.stage = std::atoi(argv[++i]);
        else if (arg == "--level" && hasValue)
            options.level = std::atoi(argv[++i]);
        else if (arg == "--frames" && hasValue)
            options.frames = std::atol(argv[++i]);
        else if (arg == "--user-dir" && hasValue)
            options.userDir = argv[++i];
        else if (arg == "--quiet")
            options.quiet = true;
        else {
            std::fprintf(stderr, "usage: %s [--stage S] [--level L] [--frames N] [--user-dir DIR] [--quiet]\n", argv[0]);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;
    // A fresh user folder unless one is given, and no display or sound device needed.
    std::string userDir = options.userDir;
    if (userDir.empty()) {
        char pattern[] = "/tmp/km-player-XXXXXX";
        if (!mkdtemp(pattern)) return 2;
        userDir = pattern;
    }
    setenv("XDG_DATA_HOME", userDir.c_str(), 1);
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!std::getenv("ALSOFT_DRIVERS")) setenv("ALSOFT_DRIVERS", "null", 1);
    SetTickSource([] { return gNow; });

    if (!StartApplication(nullptr)) {
        std::printf("the game did not start\n");
        return 1;
    }
    gAppState.mLastTicks = GetTicks();
    for (int i = 0; i < 5; ++i) Frame();

    // The first start's questions over the main menu (the profile's name, the difficulty)
    // are answered by going straight to the map's pick: they are taken away.
    for (int i = 0; i < 5; ++i) {
        TMyWindowManager* manager = GetWindowManager();
        std::vector<TMyWindow*> popups = manager->Popups();
        for (TMyWindow* popup : manager->DelayedPopups()) popups.push_back(popup);
        for (TMyWindow* popup : popups)
            if (TMyWindow* out = manager->Remove(popup)) delete out;
        Frame();
    }

    Trace trace;
    TBoardMahjong* board = GetBoardMahjong();
    board->SetTraceListener(&trace);
    // The map's level pick: the profile's level, then the board screen through the fader.
    UserProgress& progress = GetUserInfo()->GetCurrentProgress();
    progress.mStage = options.stage;
    progress.mLevel = options.level;
    std::printf("pick stage=%d level=%d\n", options.stage, options.level);
    OpenBoardScreen();

    std::unique_ptr<player::Strategy> strategy;
    int shuffles = 0, misses = 0;
    long frame = 0;
    for (; frame < options.frames && !gAppState.mQuit && !trace.ended; ++frame) {
        Frame();
        if (board->GetState() == kBoardIdle && trace.started && !trace.ended) {
            std::printf("the board gave the level up\n");
            break;
        }
        if (board->GetState() != kBoardPlaying || GetWindowManager()->GetCurrentFader()) continue;
        if (CloseWaitingPopup()) continue;
        // One click at a time, once the board's effects have played out.
        Layout_t* layout = board->GetCurrentLayout();
        // KM_PLAYER_DEBUG: what the player waits for, every 300 frames.
        if (std::getenv("KM_PLAYER_DEBUG") && frame % 300 == 0) {
            std::printf("debug frame %ld effects=%zu shuffles=%zu bonus=%d selected=%d moves=%zu\n", frame,
                        board->mBoardEffects.GetCount(), layout->mShuffleEffects.size(), layout->mBonusMode,
                        layout->mSelected, layout->mMoves.size());
            for (size_t i = 0; i < board->mBoardEffects.GetCount(); ++i)
                std::printf("  effect %s\n", typeid(*board->mBoardEffects.GetAt(i)).name());
        }
        if (!board->mBoardEffects.IsEmpty() || !layout->mShuffleEffects.empty() || board->mLevelDone ||
            layout->IsCleared())
            continue;
        if (!strategy) strategy = player::MakeStrategy(board->GetGameType());
        const player::Click click = strategy->Next(*board, *layout);
        switch (click.kind) {
        case player::Click::kTile: {
            int32_t x = 0, y = 0;
            if (!PointOnTile(*layout, click.tile, x, y)) {
                if (++misses > 50) {
                    std::printf("cannot reach tile %d\n", click.tile);
                    frame = options.frames;
                }
                break;
            }
            ClickAt(x, y);
            break;
        }
        case player::Click::kPoint: ClickAt(click.x, click.y); break;
        case player::Click::kShuffle:
            if (++shuffles > 30) {
                std::printf("stuck after %d shuffles\n", shuffles - 1);
                frame = options.frames;
                break;
            }
            std::printf("shuffle\n");
            board->Shuffle();
            break;
        case player::Click::kHint: board->GiveHint(); break;
        case player::Click::kNothing: break;
        }
    }
    std::printf("finished after %ld frames: pairs=%d specials=%d shuffles=%d cleared=%d\n", frame, trace.pairs,
                trace.specials, shuffles, trace.cleared ? 1 : 0);
    board->SetTraceListener(nullptr);
    ShutdownApplication();
    if (options.userDir.empty()) {
        std::error_code error;
        std::filesystem::remove_all(userDir, error);
    }
    return trace.cleared && trace.ended ? 0 : 1;
}
