// The board benchmark: the time of one board frame (the window manager's update and the
// whole frame drawn into the 1360 x 768 canvas texture as the frame loop draws it, effects
// running) on a full 144-tile layout, and the time from process start to the first drawn
// board screen and to the first frame with the tiles dealt. It prints medians and the 99th
// percentile; a pair is taken every few frames and a hint every few seconds, so the hint
// marks and the removal effects keep running.
//
//   km-board-bench [--frames N] [--screenshot FILE.bmp] [--renderer software|opengl]
//
// The software renderer is the default and runs headless; the OpenGL renderer needs an X
// display (Xvfb: SDL then picks Mesa's software rasteriser when there is no GPU).
//
// With --screenshot the game's clock steps 16 ms a frame instead of following the real
// one, so the run is the same every time, and the last frame is written to FILE: two
// builds' pictures compare pixel for pixel (the start-up figures then count frames, not
// real waiting).
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "BenchArgs.h"
#include "Percentile.h"
#include "app/GameApp.h"
#include "core/AppState.h"
#include "core/Ticks.h"
#include "render/CanvasTarget.h"
#include "render/Display.h"
#include "render/FrameRecorder.h"
#include "board/BoardMahjong.h"
#include "screens/RoomWindow.h"
#include "progress/UserInfo.h"
#include "ui/WindowManager.h"

namespace {

using Clock = std::chrono::steady_clock;

uint32_t gSteppedTicks = 1000;
bool gStepClock = false;

// One frame of the game as the main loop runs it, the stepped clock moved on first.
void Frame() {
    if (gStepClock) gSteppedTicks += 16;
    RunFrame();
}

// The first start's questions over the main menu (the profile's name, the difficulty) are
// taken away, as a player would answer them before picking a level: left open, they would
// outlive the main menu they report to.
void CloseFirstStartPopups() {
    for (int i = 0; i < 5; ++i) {
        TMyWindowManager* manager = GetWindowManager();
        std::vector<TMyWindow*> popups = manager->Popups();
        for (TMyWindow* popup : manager->DelayedPopups()) popups.push_back(popup);
        for (TMyWindow* popup : popups)
            if (TMyWindow* out = manager->Remove(popup)) delete out;
        Frame();
    }
}

// The canvas texture, which the frame loop leaves as the render target after drawing.
bool SaveTarget(SDL_Renderer* renderer, const std::string& path) {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, 1360, 768, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = shot && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
              SDL_SaveBMP(shot, path.c_str()) == 0;
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A four-storey pyramid of 144 tiles: 14 x 6, 10 x 4, 6 x 3 and 4 x 1 tiles.
std::string Layout144() {
    struct Storey {
        int cols, rows, col0, row0;
    } storeys[] = {{14, 6, 3, 3}, {10, 4, 5, 4}, {6, 3, 7, 4}, {4, 1, 8, 5}};
    std::string xml = "<layout>\n<info name=\"Bench\" items=\"144\" layers=\"4\" rows=\"24\" cols=\"40\"/>\n";
    for (int layer = 0; layer < 4; ++layer) {
        const Storey& s = storeys[layer];
        for (int r = 0; r < s.rows; ++r)
            for (int c = 0; c < s.cols; ++c)
                xml += "<coll i=\"" + std::to_string(layer) + ";" + std::to_string(2 * (s.row0 + r)) + ";" +
                       std::to_string(2 * (s.col0 + c)) + ";1;0\"/>\n";
    }
    return xml + "</layout>\n";
}

void Deal(TBoardMahjong* board, const std::string& path) {
    Layout_t* layout = board->GetCurrentLayout();
    layout->LoadXml(path);
    layout->Deal(true);
    layout->ComputeMoves();
    layout->SetVisible(true);
}

// This thread's processor time, which other jobs on a shared machine barely disturb.
double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point processStart = Clock::now();
    long frames = 3000;
    std::string framesText = "3000", screenshot, rendererWanted = "software";
    const BenchArgs args("km-board-bench [--frames N] [--screenshot FILE.bmp] [--renderer software|opengl]");
    const std::map<std::string, std::string*> flags = {
        {"--frames", &framesText}, {"--screenshot", &screenshot}, {"--renderer", &rendererWanted}};
    if (!args.Read(argc, argv, flags) || !args.ToCount("--frames", framesText, 1, frames)) return 2;
    gStepClock = !screenshot.empty();
    if (gStepClock) SetTickSource([] { return gSteppedTicks; });

    char folder[] = "/tmp/km-bench-XXXXXX";
    if (!mkdtemp(folder)) return 2;
    setenv("XDG_DATA_HOME", folder, 1);
    if (!std::getenv("SDL_VIDEODRIVER") && rendererWanted == "software") setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!std::getenv("ALSOFT_DRIVERS")) setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("SDL_RENDER_DRIVER", rendererWanted.c_str(), 1);
    if (!StartApplication(nullptr)) return 1;
    ShowWindowForItsFirstPicture();
    gAppState.mLastTicks = GetTicks();

    // The canvas at its own size, whatever the display offers.
    SDL_Renderer* renderer = gRenderer ? gRenderer->GetRenderer() : nullptr;
    gScaleX = gScaleY = 1.0f;
    gCanvasOffsetX = gCanvasOffsetY = 0;
    if (!renderer || !GetCanvasTarget().Begin(renderer)) {
        std::printf("no 1360 x 768 canvas texture: %s\n", SDL_GetError());
        return 1;
    }
    GetCanvasTarget().Finish();
    SDL_RendererInfo info{};
    const char* rendererName = SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "unknown";
    CloseFirstStartPopups();

    UserProgress& progress = GetUserInfo()->GetCurrentProgress();
    progress.mStage = 0;
    progress.mLevel = 0;
    progress.SetEveryTipAndHelpPageShown(true);  // no help page over the board
    OpenBoardScreen();
    TBoardMahjong* board = GetBoardMahjong();
    double firstScreen = -1.0, firstTiles = -1.0;
    while (firstTiles < 0.0 && MillisecondsSince(processStart) < 120000.0) {
        Frame();
        SDL_RenderFlush(renderer);
        TMyWindow* host = GetWindowManager()->FindWindow(kBoardHostWindowId);
        if (firstScreen < 0.0 && host && host->mVisible) firstScreen = MillisecondsSince(processStart);
        if (board->GetState() == kBoardPlaying) firstTiles = MillisecondsSince(processStart);
    }

    const std::string path = std::string(folder) + "/assets/bench144.xml";
    std::filesystem::create_directories(std::string(folder) + "/assets");
    std::ofstream(path) << Layout144();
    Deal(board, path);

    std::vector<double> times, cpuTimes;
    times.reserve(static_cast<size_t>(frames));
    cpuTimes.reserve(static_cast<size_t>(frames));
    for (long frame = 0; frame < frames; ++frame) {
        Layout_t* layout = board->GetCurrentLayout();
        // Keep the board nearly full and its effects busy: a pair every 12 frames (fading
        // copies, rings, rising points), a hint every 4 s (its marks live 5 s), a new deal
        // (not timed) once 20 tiles have gone.
        if (layout->mRemainingTiles <= 124 || layout->mMoves.empty() || board->mLevelDone) {
            board->mLevelDone = false;
            Deal(board, path);
        } else if (frame % 240 == 6) {
            board->GiveHint();
        } else if (frame % 12 == 0) {
            layout->mSelected = layout->mMoves.front()[0];
            layout->mHovered = layout->mMoves.front()[1];
            layout->RemoveSelectedPair();
        }
        const Clock::time_point start = Clock::now();
        const double cpuStart = ThreadCpuMilliseconds();
        if (gStepClock) gSteppedTicks += 16;
        GetWindowManager()->Update(1.0f / 60.0f);
        GetCanvasTarget().Begin(renderer);
        DrawFrame();
        GetCanvasTarget().Finish();
        // Reading a pixel back waits until the renderer has really drawn (OpenGL queues).
        Uint32 pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        times.push_back(MillisecondsSince(start));
        cpuTimes.push_back(ThreadCpuMilliseconds() - cpuStart);
    }
    Uint32 canvasFormat = SDL_PIXELFORMAT_UNKNOWN;
    SDL_QueryTexture(GetCanvasTarget().GetTexture(), &canvasFormat, nullptr, nullptr, nullptr);
    std::printf("board frame, %ld frames of a 144-tile layout at 1360 x 768 (SDL renderer \"%s\", canvas %s): median %.3f ms, "
                "99th percentile %.3f ms\n",
                frames, rendererName, SDL_GetPixelFormatName(canvasFormat), Percentile(times, 0.5), Percentile(times, 0.99));
    std::printf("its processor time: median %.3f ms, 99th percentile %.3f ms\n", Percentile(cpuTimes, 0.5),
                Percentile(cpuTimes, 0.99));
    std::printf("process start to the first drawn board screen: %.0f ms; to the first frame with the tiles dealt: "
                "%.0f ms (level-name popup and tile appearance included)\n",
                firstScreen, firstTiles);
    std::printf("frames drawn %llu (%llu of them only where they changed), found unchanged and not drawn %llu\n",
                static_cast<unsigned long long>(GetFrameRecorder().mFramesDrawn),
                static_cast<unsigned long long>(GetFrameRecorder().mPartialFrames),
                static_cast<unsigned long long>(GetFrameRecorder().mFramesSkipped));
    if (!screenshot.empty() && !SaveTarget(renderer, screenshot))
        std::printf("the last frame could not be written to %s: %s\n", screenshot.c_str(), SDL_GetError());
    ShutdownApplication();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return 0;
}
