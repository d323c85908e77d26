// The headless player: starts the game as its entry point does, on a fresh user folder,
// opens the board on a given stage and level as the map's level pick does, and plays it
// by clicking free pairs through SDL's event queue, so every click takes the window
// manager's real input path. Time is a virtual clock stepped 16 ms a frame, so a level
// plays as fast as the machine allows and the same way every run: the frame loop's pacer
// reads that clock and never rests. One line is printed per event the board reports; the
// exit code is 0 once the run did what it was asked.
//
// A first start is answered as a player would: the name typed into the name window, the
// difficulty ticked in its window, the notice confirmed. Every profile save is traced with
// whether the file on disk was replaced. At each level end the level-complete popup is
// left to count and show its stars, then one of its buttons is clicked as --then lists
// (next, replay or menu); the run ends at the level end after the last choice, or where a
// choice opens the map instead of a level (a stage is over), failed if choices are left.
//
//   km-player [--stage S] [--level L] [--frames N] [--user-dir DIR] [--name NAME]
//             [--difficulty casual|normal|expert] [--then CHOICE,...] [--idle] [--aids]
//             [--frame-ms MS] [--paced] [--shots DIR] [--report] [--finish-after PAIRS]
//             [--keep-saves DIR] [--check-flips DIR]
//
// --keep-saves copies the profile file after each save into DIR ("save-0001" and on, after
// the copies already there);
// --check-flips plays nothing: the game starts with its lists as a run does, and every
// one-bit flip of each file in DIR (each different file once) is loaded as a start loads a
// profile, one "flips" line per file and a summary; the exit code is 0 when every flip of
// every file loaded as it was saved.
//
// --finish-after ends each level once that many pairs are taken, with the developer keys
// (backquote, then Delete), as a tester would; --report plays nothing: the game starts on
// the user folder as it lies, prints what it loaded (the players, the current player's
// score, level results and lasting statistics, and how many damaged files were kept
// aside), one "report" line each, and quits.
//
// --idle never clicks a tile (a timed level then runs out of time); --aids uses the hint,
// the shuffle and undo through their buttons once play begins and waits for the hint and
// shuffle buttons to recharge; --frame-ms is the virtual time of one frame (16); --paced
// paces the frames in real time as the game does, a display's refresh apart, resting
// between them (the kill test reads its moments off the wall clock); --shots
// saves the canvas as the player sees it into DIR: each kind of caption once, while it
// stands, each kind of board effect once while it plays, and the level-complete popup once
// its stars are shown.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "PlayerStrategy.h"
#include "ProfileFlips.h"
#include "app/GameApp.h"
#include "app/UserFolderNotices.h"
#include "core/AppState.h"
#include "core/File.h"
#include "core/Platform.h"
#include "core/Settings.h"
#include "core/TextUtils.h"
#include "core/Ticks.h"
#include "render/Display.h"
#include "render/FrameRecorder.h"
#include "board/BoardMahjong.h"
#include "board/EffectBonusChange.h"
#include "board/FlightEffects.h"
#include "board/RechargeButton.h"
#include "screens/DifficultyWindow.h"
#include "screens/LevelCompleteWindow.h"
#include "screens/MainMenu.h"
#include "screens/MapWindow.h"
#include "screens/ProfileWindows.h"
#include "progress/Rewards.h"
#include "screens/RoomWindow.h"
#include "progress/UserInfo.h"
#include "screens/TipWindow.h"
#include "ui/Button.h"
#include "ui/SimpleTextImage.h"
#include "ui/FlyWindow.h"
#include "ui/WindowManager.h"
#include "tools/drive/SyntheticInput.h"
#include "tools/drive/VirtualClock.h"

using namespace drive;

namespace {

uint32_t gFrameMs = 16;  // the virtual time of one frame
std::string gShotsFolder;  // the level-complete popup's picture goes here once
std::string gEffectShotsFolder;  // the board effects' pictures go here

struct Options {
    int stage = 0;
    int level = 0;
    long frames = 200000;
    std::string userDir;
    std::string name = "Player";
    std::string difficulty = "casual";
    std::vector<std::string> choices;  // at each level end: next, replay or menu
    bool idle = false;
    bool aids = false;
    bool paced = false;
    std::string shots;  // folder for canvas pictures; empty: none
    bool report = false;
    int finishAfter = -1;  // pairs after which a level is completed by the Delete key
    std::string keepSaves;   // folder for a copy of the profile after each save; empty: none
    std::string checkFlips;  // folder of saved profiles whose one-bit flips are loaded
};

std::string gKeepSavesFolder;

// The settings of the game with every profile save traced: the file, its size, whether
// the save replaced the file on disk (a new file under the name, as the temporary file
// renamed into place makes it) and whether a temporary file was left behind.
class TracingSettings : public TMySettings {
public:
    bool SaveProfile() override {
        const int current = GetCurrentProfile();
        if (current < 0 || current >= GetProfileCount()) return TMySettings::SaveProfile();
        const std::string logical = ProfileFileName(Profiles()[static_cast<size_t>(current)].mId);
        const std::string path = ResolvePath(logical);
        struct stat before {};
        const bool existed = stat(path.c_str(), &before) == 0;
        const bool ok = TMySettings::SaveProfile();
        struct stat after {};
        const bool exists = stat(path.c_str(), &after) == 0;
        struct stat temp {};
        const bool leftover = stat((path + ".tmp").c_str(), &temp) == 0;
        const bool replaced = exists && (!existed || before.st_ino != after.st_ino);
        ++mSaves;
        std::printf("profile saved #%d file=%s ok=%d bytes=%lld sum=%08x replaced=%d temp-left=%d\n", mSaves,
                    logical.c_str(), ok ? 1 : 0, exists ? static_cast<long long>(after.st_size) : -1LL,
                    FileSum(path), replaced ? 1 : 0, leftover ? 1 : 0);
        if (ok && !gKeepSavesFolder.empty()) {
            // After those an earlier run kept in the folder.
            std::string copy;
            do copy = gKeepSavesFolder + FormatString("/save-%04d", ++mKept);
            while (std::filesystem::exists(copy));
            std::error_code error;
            std::filesystem::copy_file(path, copy, error);
            if (error) std::printf("profile save #%d not kept: %s\n", mSaves, error.message().c_str());
        }
        return ok;
    }

    // The file's bytes folded into one number, so that the trace shows when they change.
    // Only a plain file is read: a named pipe under the name would never end.
    static unsigned FileSum(const std::string& path) {
        unsigned sum = 2166136261u;
        struct stat info {};
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return sum;
        if (FILE* file = std::fopen(path.c_str(), "rb")) {
            for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) sum = (sum ^ static_cast<unsigned>(c)) * 16777619u;
            std::fclose(file);
        }
        return sum;
    }

    int mSaves = 0;
    int mKept = 0;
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
        // The board screen's host window: the same one while levels follow on it.
        TMyWindow* host = GetWindowManager()->FindWindow(kBoardHostWindowId);
        if (host != lastHost) {
            lastHost = host;
            ++hosts;
        }
        std::printf("level started stage=%d level=%d gametype=%d host=%d\n", stage, level, gameType, hosts);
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
        std::printf("level ended won=%d score=%d time=%d stars=%d newbest=%d\n", info.mWon ? 1 : 0, info.mScore,
                    info.mTime, info.mStars, info.mNewBest ? 1 : 0);
    }
    void OnTraceCaption(int32_t id) override {
        static const char* const kNames[] = {"timebonus", "levelcompletetext", "timeisover", "loselevel"};
        if (id == kCaptionTimeUp) timeUp = true;
        // Taken 0.6 s in: faded in and standing still.
        if (id >= 0 && id < 4 && !shotTaken[id]) shotDue[id] = static_cast<int>(600 / gFrameMs) + 1;
        std::printf("caption %s\n", id >= 0 && id < 4 ? kNames[id] : "?");
    }
    void OnTraceRewardsGranted(const std::vector<TReward*>& rewards) override {
        for (TReward* reward : rewards) {
            int index = -1;
            for (size_t i = 0; i < gRewardList.size(); ++i)
                if (gRewardList[i] == reward) index = static_cast<int>(i);
            std::printf("reward granted index=%d value=%d\n", index, reward->mValue);
        }
    }

    int shotDue[4] = {0, 0, 0, 0};
    bool shotTaken[4] = {false, false, false, false};
    TMyWindow* lastHost = nullptr;
    int hosts = 0;
    bool timeUp = false;
    bool started = false;
    int pairs = 0;
    int specials = 0;
    bool cleared = false;
    bool ended = false;
};

// The canvas drawn once more into a picture of its own size, as the window shows it;
// null when it could not be drawn. The caller frees the surface.
SDL_Surface* CaptureCanvas() {
    SDL_Renderer* renderer = gRenderer ? gRenderer->GetRenderer() : nullptr;
    if (!renderer) return nullptr;
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 1360, 768);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1360, 768, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = target && surface;
    if (ok) {
        SDL_Texture* previous = SDL_GetRenderTarget(renderer);
        const float scaleX = gScaleX, scaleY = gScaleY;
        const int offsetX = gCanvasOffsetX, offsetY = gCanvasOffsetY;
        gScaleX = gScaleY = 1.0f;
        gCanvasOffsetX = gCanvasOffsetY = 0;
        SDL_SetRenderTarget(renderer, target);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        DrawFrame();
        ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
        SDL_SetRenderTarget(renderer, previous);
        gScaleX = scaleX;
        gScaleY = scaleY;
        gCanvasOffsetX = offsetX;
        gCanvasOffsetY = offsetY;
    }
    if (target) SDL_DestroyTexture(target);
    if (!ok && surface) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    return surface;
}

bool SaveCanvas(const std::string& path) {
    SDL_Surface* surface = CaptureCanvas();
    const bool ok = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (surface) SDL_FreeSurface(surface);
    std::printf("shot %s %s\n", path.c_str(), ok ? "saved" : "failed");
    return ok;
}

// How many pixels of a box (inclusive, clipped to the canvas) differ between two captures.
int ChangedPixels(const SDL_Surface* a, const SDL_Surface* b, int left, int top, int right, int bottom) {
    if (!a || !b) return 0;
    int n = 0;
    for (int y = std::max(top, 0); y <= std::min(bottom, a->h - 1); ++y) {
        const auto* rowA = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
        const auto* rowB = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = std::max(left, 0); x <= std::min(right, a->w - 1); ++x)
            if (std::memcmp(rowA + x * 4, rowB + x * 4, 4) != 0) ++n;
    }
    return n;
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

// Clicks a child of a window by its name at its centre; false when it has none.
bool ClickChild(TMyWindow* window, const char* name) {
    TMyWindow* child = window ? window->FindChildByName(name) : nullptr;
    if (!child) return false;
    ClickCentre(child);
    return true;
}

// A key pressed and let go, each in a frame of its own.
void PressKey(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event;
        SDL_zero(event);
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        event.key.windowID = gAppState.mWindow ? SDL_GetWindowID(gAppState.mWindow) : 0;
        SDL_PushEvent(&event);
        Frame();
    }
}

// The window a key goes to now: the top popup, else the top of the stack (as the window
// manager sends it), by id and kind.
std::string KeyTargetName() {
    TMyWindowManager* manager = GetWindowManager();
    TMyWindow* target = manager->GetTopPopup();
    if (!target && !manager->Stack().empty()) target = manager->Stack().back();
    if (!target) return "none";
    return FormatString("%d %s", target->mId, typeid(*target).name());
}

// Whether a popup stands in place and takes clicks: a fly window once it has flown in,
// any other described window (a tip bubble) once it has faded in.
bool StandsStill(TMyWindow* window) {
    if (TFlyWindow* fly = dynamic_cast<TFlyWindow*>(window)) return fly->GetState() == TFlyWindow::kShown;
    if (TClassicWindow* classic = dynamic_cast<TClassicWindow*>(window)) return classic->GetFade().IsFinished();
    return true;
}

// Whether the main menu is the screen, with no screen change under way.
bool MainMenuStands() {
    TMyWindowManager* manager = GetWindowManager();
    return !manager->Stack().empty() && dynamic_cast<TMainMenu*>(manager->Stack().back()) &&
           !manager->GetCurrentFader() && !manager->GetPending();
}

// Tip bubbles are traced once each as they open.
void TraceTips() {
    static TMyWindow* seen = nullptr;
    TMyWindow* window = GetWindowManager()->FindWindow(kTipWindowId);
    if (window && window != seen)
        if (TipWindow* tip = dynamic_cast<TipWindow*>(window)) std::printf("tip shown id=%d\n", tip->mTipId);
    seen = window;
}

// A popup over the board that waits for the player (the help page of a new game type, the
// no-moves notice): its closing button is clicked once it stands in place. True while
// such a popup is up.
bool CloseWaitingPopup() {
    TMyWindow* popup = GetWindowManager()->GetTopPopup();
    // A tip bubble stands over the board as an overlay and takes the clicks under it.
    if (!popup) popup = GetWindowManager()->FindWindow(kTipWindowId);
    if (!popup) return false;
    if (!StandsStill(popup)) return true;
    for (const char* name : {"help_close", "ok"}) {
        if (!popup->FindChildByName(name)) continue;
        std::printf("close popup %d\n", popup->mId);
        ClickChild(popup, name);
        return true;
    }
    return true;
}

// The first start's questions over the main menu, answered through their windows: the
// name typed and confirmed, the difficulty ticked and confirmed, the notice after it
// confirmed. A start with a player already known asks nothing. True once the questions
// are through and no screen change is under way.
bool AnswerFirstStart(const Options& options) {
    const char* modeBox = options.difficulty == "expert"   ? "expertcb"
                          : options.difficulty == "normal" ? "normalcb"
                                                           : "casualcb";
    for (int frame = 0; frame < 3000; ++frame) {
        Frame();
        TMyWindowManager* manager = GetWindowManager();
        TMyWindow* popup = manager->GetTopPopup();
        const bool known = gAppState.mSettings && gAppState.mSettings->GetProfileCount() > 0;
        if (!popup) {
            // Done once a player is known and nothing is open, coming or changing.
            if (known && manager->Popups().empty() && manager->DelayedPopups().empty() && !manager->GetCurrentFader() &&
                !manager->GetPending())
                return true;
            continue;
        }
        if (!StandsStill(popup)) continue;
        switch (popup->mId) {
        case kNamingWindowId:
            std::printf("name window: typing %s\n", options.name.c_str());
            TypeText(options.name);
            ClickChild(popup, "ok");
            break;
        case kDifficultyWindowId:
            std::printf("difficulty window: choosing %s\n", options.difficulty.c_str());
            ClickChild(popup, modeBox);
            ClickChild(popup, "ok");
            break;
        case kDifficultyNoticeId:
            std::printf("difficulty notice: ok\n");
            ClickChild(popup, "ok");
            break;
        // A damaged file of the folder, or one that cannot be written: read and confirmed,
        // as a player would, and the run goes on with what the game kept.
        case kDamagedFileNoticeId:
            std::printf("damaged file notice: ok\n");
            ClickChild(popup, "ok");
            break;
        case kSaveFailureNoticeId:
            std::printf("save notice: ok\n");
            ClickChild(popup, "ok");
            break;
        case kFolderLockNoticeId:
            std::printf("folder lock notice: ok\n");
            ClickChild(popup, "ok");
            break;
        // The new player is not kept past this run: the list cannot be saved.
        case kPlayerListNoticeId:
            std::printf("player list notice: ok\n");
            ClickChild(popup, "ok");
            break;
        default:
            std::printf("unexpected popup %d at the start\n", popup->mId);
            return false;
        }
    }
    std::printf("the first start's questions did not end\n");
    return false;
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
        else if (arg == "--name" && hasValue)
            options.name = argv[++i];
        else if (arg == "--difficulty" && hasValue) {
            options.difficulty = argv[++i];
            if (options.difficulty != "casual" && options.difficulty != "normal" && options.difficulty != "expert")
                return false;
        } else if (arg == "--then" && hasValue) {
            std::string list = argv[++i];
            size_t from = 0;
            while (from <= list.size()) {
                const size_t comma = list.find(',', from);
                const std::string choice = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
                if (choice != "next" && choice != "replay" && choice != "menu") return false;
                options.choices.push_back(choice);
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
        } else if (arg == "--frame-ms" && hasValue) {
            const int ms = std::atoi(argv[++i]);
            if (ms < 1 || ms > 1000) return false;
            gFrameMs = static_cast<uint32_t>(ms);
        } else if (arg == "--shots" && hasValue)
            options.shots = argv[++i];
        else if (arg == "--idle")
            options.idle = true;
        else if (arg == "--aids")
            options.aids = true;
        else if (arg == "--paced")
            options.paced = true;
        else if (arg == "--report")
            options.report = true;
        else if (arg == "--keep-saves" && hasValue)
            options.keepSaves = argv[++i];
        else if (arg == "--check-flips" && hasValue)
            options.checkFlips = argv[++i];
        else if (arg == "--finish-after" && hasValue) {
            options.finishAfter = std::atoi(argv[++i]);
            if (options.finishAfter < 0) return false;
        }
        else
            return false;
    }
    return true;
}

// The level-complete popup once it has counted the score and shown its stars: what it
// shows is traced, then the button of the choice is clicked. True once clicked.
bool AnswerLevelComplete(const std::string& choice) {
    TMyWindow* window = GetWindowManager()->FindWindow(kLevelCompleteWindowId);
    TLevelCompleteWindow* popup = dynamic_cast<TLevelCompleteWindow*>(window);
    if (!popup || !StandsStill(popup)) return false;
    const bool settled = popup->mPhase == TLevelCompleteWindow::kDone || popup->mPhase == TLevelCompleteWindow::kIdle ||
                         (popup->mPhase == TLevelCompleteWindow::kStars && popup->mStarsShown >= popup->mInfo.mStars);
    if (!settled) return false;
    std::string shown;
    if (popup->mScoreLabel) {
        for (char16_t c : popup->mScoreLabel->mText) shown.push_back(static_cast<char>(c));
    }
    std::printf("level complete popup score=%s stars=%d\n", shown.c_str(), popup->mStarsShown);
    if (!gShotsFolder.empty()) {
        SaveCanvas(gShotsFolder + "/level-complete.png");
        gShotsFolder.clear();
    }
    const char* button = choice == "next" ? "nextlevel" : choice == "replay" ? "repeat" : "mainmenu";
    std::printf("choose %s\n", choice.c_str());
    return ClickChild(popup, button);
}

// The aids through their buttons: a hint, a shuffle, a pair taken and undone; each step is
// traced with what it changed. Then the hint and shuffle buttons are watched until they
// are enabled again.
struct AidRun {
    int step = 0;
    int hintMismatches = 0, shuffleMismatches = 0;
    // The virtual clock's ticks when each button was clicked (its recharge began); -1 once
    // the button is enabled again. Frames a click takes count too, whatever their length.
    int64_t hintFrom = -1, shuffleFrom = -1;
    int32_t facesBefore = 0;
};

// The faces of the tiles on the board in slot order, folded into one number.
int32_t FacesDigest(const Layout_t& layout) {
    uint32_t digest = 2166136261u;
    for (int32_t tile = 0; tile < layout.mTileCount; ++tile)
        if (layout.IsOnBoard(tile)) digest = (digest ^ static_cast<uint32_t>(layout.First(tile).mFace)) * 16777619u;
    return static_cast<int32_t>(digest & 0x7fffffff);
}

int32_t TilesOnBoard(const Layout_t& layout) {
    int32_t count = 0;
    for (int32_t tile = 0; tile < layout.mTileCount; ++tile)
        if (layout.IsOnBoard(tile)) ++count;
    return count;
}

// One step of the aid run; true while it wants the frame (no tile clicks meanwhile).
bool RunAids(TBoardMahjong& board, Layout_t& layout, AidRun& run) {
    TRegenerateButtonGT2* hint = board.mHintButton;
    TRegenerateButtonGT2* shuffle = board.mShuffleButton;
    if (!hint || !shuffle || !board.mUndoButton) return false;
    const auto secondsSince = [](int64_t from) { return static_cast<double>(GetTicks() - from) / 1000.0; };
    switch (run.step) {
    case 0:
        std::printf("aids: hint button disabled=%d, shuffle button disabled=%d\n", hint->mDisabled ? 1 : 0,
                    shuffle->mDisabled ? 1 : 0);
    {
        // The hinted tiles are read back from the canvas: each must look different once
        // its marks are over it.
        SDL_Surface* before = CaptureCanvas();
        ClickCentre(hint);
        SDL_Surface* after = CaptureCanvas();
        const LayoutMove move = layout.GetHintMove();
        int hinted = 0, marked = 0;
        for (size_t i = 0; i < move.size() && i < 2; ++i) {
            if (move[i] < 0 || move[i] >= layout.mTileCount) continue;
            ++hinted;
            const int x = static_cast<int>(layout.First(move[i]).mImageX);
            const int y = static_cast<int>(layout.First(move[i]).mImageY);
            if (ChangedPixels(before, after, x - 24, y - 30, x + 24, y + 30) > 40) ++marked;
        }
        std::printf("hint clicked: marked tiles=%d of %d disabled=%d\n", marked, hinted, hint->mDisabled ? 1 : 0);
        // The shuffle follows at once: the hint's picture is this one.
        if (!gEffectShotsFolder.empty() && after) {
            const std::string path = gEffectShotsFolder + "/effect-hint.png";
            std::printf("shot %s %s\n", path.c_str(), IMG_SavePNG(after, path.c_str()) == 0 ? "saved" : "failed");
        }
        if (before) SDL_FreeSurface(before);
        if (after) SDL_FreeSurface(after);
    }
        run.hintFrom = GetTicks();
        run.step = 1;
        return true;
    case 1: {
        run.facesBefore = FacesDigest(layout);
        const int32_t before = TilesOnBoard(layout);
        ClickCentre(shuffle);
        std::printf("shuffle clicked: tiles=%d->%d disabled=%d\n", before, TilesOnBoard(layout),
                    shuffle->mDisabled ? 1 : 0);
        run.shuffleFrom = GetTicks();
        run.step = 2;
        return true;
    }
    case 2:
        if (!board.mBoardEffects.IsEmpty() || !layout.mShuffleEffects.empty()) return true;
        std::printf("shuffle done: faces %s\n", FacesDigest(layout) != run.facesBefore ? "re-dealt" : "unchanged");
        run.step = 3;
        return false;  // one pair is taken by the strategy
    case 3:
        return false;
    case 4: {
        if (!board.mBoardEffects.IsEmpty()) return true;
        const int32_t before = TilesOnBoard(layout);
        ClickCentre(board.mUndoButton);
        std::printf("undo clicked: tiles=%d->%d\n", before, TilesOnBoard(layout));
        run.step = 5;
        return true;
    }
    case 5: {
        // Watch the two recharges to their end.
        const bool hintDone = run.hintFrom < 0 || !hint->mDisabled;
        const bool shuffleDone = run.shuffleFrom < 0 || !shuffle->mDisabled;
        if (hintDone && run.hintFrom >= 0) {
            std::printf("hint button enabled after %.2f s\n", secondsSince(run.hintFrom));
            run.hintFrom = -1;
        }
        if (shuffleDone && run.shuffleFrom >= 0) {
            std::printf("shuffle button enabled after %.2f s\n",
                        secondsSince(run.shuffleFrom));
            run.shuffleFrom = -1;
        }
        if (run.hintFrom < 0 && run.shuffleFrom < 0) {
            std::printf("hint button disabled exactly while recharging: mismatches=%d\n", run.hintMismatches);
            std::printf("shuffle button disabled exactly while recharging: mismatches=%d\n", run.shuffleMismatches);
            run.step = 6;
            return false;
        }
        return true;
    }
    default: return false;
    }
}

// Pictures of the board's effects while they play, each kind once: a removed pair, a
// swap, a change, a remover, a collector's marks, the bolt to the clock (the hint's is
// taken by the aid run).
struct EffectShots {
    enum Kind { kRemoval, kSwap, kChange, kRemover, kCollector, kClockBolt, kCount };
    static constexpr const char* kNames[kCount] = {"effect-removal", "effect-swap",      "effect-change",
                                                    "effect-remover", "effect-collector", "effect-clockbolt"};
    int due[kCount] = {};
    bool taken[kCount] = {};
    int pairsSeen = 0;

    // Frames from the start of each effect to its picture: well inside its run.
    void Arm(Kind kind, int frames) {
        if (!taken[kind] && due[kind] == 0) due[kind] = frames;
    }
    void Watch(TBoardMahjong& board, int pairs) {
        if (pairs > pairsSeen) Arm(kRemoval, 6);
        pairsSeen = pairs;
        for (size_t i = 0; i < board.mBoardEffects.GetCount(); ++i) {
            DrawObject* effect = board.mBoardEffects.GetAt(i);
            if (dynamic_cast<EffectSinus*>(effect)) Arm(kSwap, 12);
            if (dynamic_cast<EffectBonusChange*>(effect)) Arm(kChange, 8);
            if (auto* bolt = dynamic_cast<EffectRemover*>(effect)) Arm(bolt->mUserValue == 0 ? kRemover : kClockBolt, 40);
        }
        if (!board.mCollectorMarks.IsEmpty()) Arm(kCollector, 12);
    }
    void Take(const std::string& folder) {
        for (int kind = 0; kind < kCount; ++kind) {
            if (due[kind] == 0 || --due[kind] > 0) continue;
            // A popup over the board hides it: the next time the effect plays is taken.
            TMyWindowManager* manager = GetWindowManager();
            if (manager->GetTopPopup() || manager->FindWindow(kTipWindowId)) continue;
            taken[kind] = true;
            SaveCanvas(folder + "/" + kNames[kind] + ".png");
        }
    }
};

// What the game loaded from the user folder, as "report" lines.
void PrintReport() {
    TSettings* settings = gAppState.mSettings;
    std::printf("report players=%d current=%d name=%s\n", settings->GetProfileCount(), settings->GetCurrentProfile(),
                settings->GetProfileName().c_str());
    const UserProgress& progress = GetUserInfo()->GetCurrentProgress();
    std::printf("report score=%d\n", progress.mScore);
    std::printf("report progress stage=%d level=%d\n", progress.mStage, progress.mLevel);
    for (size_t i = 0; i < progress.mLevelResults.size(); ++i) {
        const LevelResult& result = progress.mLevelResults[i];
        if (result.mBestScore > 0 || result.mBestStars > 0)
            std::printf("report result index=%zu best=%d stars=%d time=%d\n", i, result.mBestScore, result.mBestStars,
                        result.mTime);
    }
    std::printf("report statistics total=%d completed=%d threestars=%d\n", gRewardConnector.mTotalScore,
                gRewardConnector.mLevelsCompleted, gRewardConnector.m3StarLevels);
    int damaged = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(GetPlatform()->GetUserFolder(), error))
        if (entry.path().filename().string().find(".damaged") != std::string::npos) ++damaged;
    std::printf("report damaged=%d\n", damaged);
}

// Every one-bit flip of each saved profile in the folder (each different file once), loaded
// with the lists the game read at its start; true when every one loaded as saved.
bool CheckFlips(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> seen;
    size_t flips = 0, asSaved = 0, bits = 0;
    for (const std::string& name : names) {
        const std::string bytes = profileflips::ReadWhole(folder + "/" + name);
        if (std::find(seen.begin(), seen.end(), bytes) != seen.end()) continue;
        seen.push_back(bytes);
        const profileflips::FlipCount count = profileflips::LoadEveryOneBitFlip(bytes);
        bits += bytes.size() * 8;
        flips += count.flips;
        asSaved += count.loadedAsSaved;
        std::printf("flips %s bytes=%zu flips=%zu as-saved=%zu%s\n", name.c_str(), bytes.size(), count.flips,
                    count.loadedAsSaved, count.firstMiss.empty() ? "" : (" first-miss=" + count.firstMiss).c_str());
    }
    std::printf("flips checked: profiles=%zu of %zu saves, flips=%zu, as-saved=%zu\n", seen.size(), names.size(), flips,
                asSaved);
    return !seen.empty() && flips == bits && asSaved == flips;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [--stage S] [--level L] [--frames N] [--user-dir DIR] [--name NAME]\n"
                     "          [--difficulty casual|normal|expert] [--then next|replay|menu,...] [--idle] [--aids]\n"
                     "          [--frame-ms MS] [--paced] [--shots DIR] [--report] [--finish-after PAIRS]\n"
                     "          [--keep-saves DIR] [--check-flips DIR]\n",
                     argv[0]);
        return 2;
    }
    // A fresh user folder unless one is given, and no display or sound device needed.
    std::string userDir = options.userDir;
    if (!PrepareHeadlessRun(userDir, "km-player")) return 2;
    UseVirtualClock(gFrameMs);
    if (options.paced) UseRealTimePacing();

    gShotsFolder = options.shots;
    gEffectShotsFolder = options.shots;
    // Start-up keeps a settings object that exists already: this one traces the saves.
    gAppState.mSettings = new TracingSettings();
    if (!StartApplication(nullptr)) {
        std::printf("the game did not start\n");
        return 1;
    }
    if (options.report) {
        PrintReport();
        ShutdownApplication();
        return 0;
    }
    if (!options.checkFlips.empty()) {
        const bool whole = CheckFlips(options.checkFlips);
        ShutdownApplication();
        if (options.userDir.empty()) {
            std::error_code error;
            std::filesystem::remove_all(userDir, error);
        }
        return whole ? 0 : 1;
    }
    gKeepSavesFolder = options.keepSaves;
    gAppState.mLastTicks = GetTicks();
    for (int i = 0; i < 5; ++i) Frame();

    Trace trace;
    TBoardMahjong* board = GetBoardMahjong();
    std::unique_ptr<player::Strategy> strategy;
    int shuffles = 0, misses = 0;
    long frame = 0;
    size_t nextChoice = 0;
    AidRun aids;
    int aidPairs = 0;
    EffectShots effectShots;
    int pairsAtLevelStart = 0;
    // Tries of the developer keys that did not end the level in play: a handful is the
    // most a key lost to another window can cost before the run gives up.
    int idleDeletes = 0;
    constexpr int kMaxIdleDeletes = 10;
    bool mapReached = false;
    bool menuReached = false;
    bool started = AnswerFirstStart(options);
    if (started) {
        const TBaseMahjongSettings& preset = GetUserInfo()->GetMahjongSettings();
        std::printf("player %s preset timer=%d hint=%d shuffle=%d\n",
                    gAppState.mSettings->GetProfileName().c_str(), preset.mUseTimer ? 1 : 0, preset.mHintRecharge,
                    preset.mShuffleRecharge);
        board->SetTraceListener(&trace);
        // The map's level pick: the profile's level, then the board screen through the fader.
        UserProgress& progress = GetUserInfo()->GetCurrentProgress();
        progress.mStage = options.stage;
        progress.mLevel = options.level;
        std::printf("pick stage=%d level=%d\n", options.stage, options.level);
        OpenBoardScreen();
    }
    for (; started && frame < options.frames && !gAppState.mQuit; ++frame) {
        Frame();
        TraceTips();
        if (!options.shots.empty()) {
            effectShots.Watch(*board, trace.pairs);
            effectShots.Take(options.shots);
            static const char* const kShotNames[] = {"caption-timebonus", "caption-levelcomplete", "caption-timeup",
                                                     "caption-lost"};
            for (int id = 0; id < 4; ++id)
                if (trace.shotDue[id] > 0 && --trace.shotDue[id] == 0) {
                    // A popup over the board hides its captions: the next one is taken.
                    TMyWindowManager* manager = GetWindowManager();
                    if (manager->GetTopPopup() || manager->FindWindow(kTipWindowId)) continue;
                    trace.shotTaken[id] = true;
                    SaveCanvas(options.shots + "/" + kShotNames[id] + ".png");
                }
        }
        if (trace.ended) {
            if (nextChoice >= options.choices.size()) break;
            if (!AnswerLevelComplete(options.choices[nextChoice])) continue;
            if (options.choices[nextChoice++] == "menu") {
                // The run ends once the main menu stands, the screen change and its saves done.
                for (int i = 0; i < 3000 && !menuReached; ++i) {
                    Frame();
                    menuReached = MainMenuStands();
                }
                std::printf(menuReached ? "main menu shown\n" : "the main menu did not open\n");
                break;
            }
            trace.ended = trace.started = trace.cleared = trace.timeUp = false;
            pairsAtLevelStart = trace.pairs;
            idleDeletes = 0;
            strategy.reset();
            shuffles = misses = 0;
            continue;
        }
        // A choice made and the map opened instead of a level (a stage is over): where it
        // opened ends the run. Choices left then have no level to answer: the run ends all
        // the same, failed, rather than wait on the map for a level that never comes.
        if (nextChoice > 0 && !trace.started) {
            TMyWindowManager* manager = GetWindowManager();
            TMapWindow* map = manager->Stack().empty() ? nullptr : dynamic_cast<TMapWindow*>(manager->Stack().back());
            if (map && !manager->GetCurrentFader() && !manager->GetPending()) {
                std::printf("map shown stage=%d\n", map->mShownStage);
                if (nextChoice < options.choices.size())
                    std::printf("no level left for the choices after the map opened: %zu of %zu made\n", nextChoice,
                                options.choices.size());
                mapReached = true;
                break;
            }
        }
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
            for (size_t i = 0; i < board->mBoardEffects.GetCount(); ++i) {
                const DrawObject* effect = board->mBoardEffects.GetAt(i);
                std::printf("  effect %s\n", typeid(*effect).name());
            }
        }
        // After every whole frame: a recharging aid button is disabled, a charged one is not.
        if (options.aids && aids.step >= 1 && aids.step < 6 && board->mHintButton && board->mShuffleButton) {
            if (board->mHintButton->mDisabled != (board->mHintButton->mProgress.GetValue() != 1.0f)) ++aids.hintMismatches;
            if (board->mShuffleButton->mDisabled != (board->mShuffleButton->mProgress.GetValue() != 1.0f))
                ++aids.shuffleMismatches;
        }
        if (options.aids && !board->mLevelDone) {
            if (aids.step == 3 && trace.pairs > aidPairs) aids.step = 4;
            if (aids.step == 2) aidPairs = trace.pairs;
            if (RunAids(*board, *layout, aids)) continue;
        }
        if (!board->mBoardEffects.IsEmpty() || !layout->mShuffleEffects.empty() || board->mLevelDone ||
            layout->IsCleared())
            continue;
        if (options.finishAfter >= 0 && trace.pairs - pairsAtLevelStart >= options.finishAfter) {
            // Keys go to the top popup: one about to open (the help page of a new game type
            // comes up with a delay, often while the time-bonus caption stands) would take
            // them, so the keys wait until none is open or coming.
            TMyWindowManager* manager = GetWindowManager();
            if (!manager->Popups().empty() || !manager->DelayedPopups().empty()) continue;
            // The board's own switch is asked: the backquote toggles it, so it is pressed
            // only while the keys are off, and again if it went elsewhere.
            if (!board->mDeveloperKeys) PressKey(SDLK_BACKQUOTE);
            const bool keysOn = board->mDeveloperKeys;
            if (!keysOn) std::printf("the backquote did not reach the board (it went to %s)\n", KeyTargetName().c_str());
            if (++idleDeletes > kMaxIdleDeletes) {
                std::printf("the developer keys did not end the level after %d tries (keys go to %s)\n",
                            kMaxIdleDeletes, KeyTargetName().c_str());
                break;
            }
            if (!keysOn) continue;
            std::printf("finish the level with the Delete key\n");
            PressKey(SDLK_DELETE);
            continue;
        }
        if (options.idle) continue;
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
    const bool finished = mapReached                 ? true
                          : options.idle             ? trace.timeUp && trace.ended
                          : options.finishAfter >= 0 ? trace.ended
                                                     : trace.cleared && trace.ended;
    const bool choicesMade = nextChoice == options.choices.size();
    const bool aidsDone = !options.aids || aids.step >= 6;
    std::printf("finished after %ld frames: pairs=%d specials=%d shuffles=%d cleared=%d timeup=%d choices=%zu/%zu\n",
                frame, trace.pairs, trace.specials, shuffles, trace.cleared ? 1 : 0, trace.timeUp ? 1 : 0, nextChoice,
                options.choices.size());
    board->SetTraceListener(nullptr);
    // Under KM_FRAME_CHECK every frame drawn was compared with its plain redraw, and the
    // window with the canvas plainly scaled.
    const TFrameCheck& check = GetFrameRecorder().Check();
    const bool framesRight = !check.IsOn() || check.Passed();
    check.Summarise();
    ShutdownApplication();
    if (options.userDir.empty()) {
        std::error_code error;
        std::filesystem::remove_all(userDir, error);
    }
    // A run whose last choice was the main menu is done once the main menu stands.
    const bool leftForMenu = nextChoice > 0 && options.choices[nextChoice - 1] == "menu";
    return started && (leftForMenu ? menuReached : finished) && choicesMade &&
                   aidsDone && framesRight
               ? 0
               : 1;
}
