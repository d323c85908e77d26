// One frame of the game: drain and route input, advance time, draw.
#include <SDL.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/FramePacer.h"
#include "app/GameApp.h"
#include "core/AppState.h"
#include "core/InputEvent.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/Ticks.h"
#include "core/sound/SoundManager.h"
#include "render/CanvasTarget.h"
#include "render/Display.h"
#include "render/FrameRecorder.h"
#include "graphics/GameCursors.h"
#include "screens/Screens.h"
#include "ui/MessageManager.h"
#include "ui/WindowManager.h"

namespace {

// While nothing can be seen, frames are not drawn and the loop sleeps until an event
// comes, or this long, so sound and timers still move on.
constexpr int kHiddenWaitMs = 100;

// Paced to the refresh of the display the window is on, read when the first frame is drawn
// and again whenever the window changes size (a new mode may bring a new refresh rate).
TFramePacer& GetFramePacer(SDL_Window* window) {
    static bool periodRead = false;
    TFramePacer& pacer = ::GetFramePacer();
    if (!periodRead && window) {
        pacer.SetPeriod(RefreshPeriodOf(window));
        periodRead = true;
    }
    return pacer;
}

bool WindowIsShown(SDL_Window* window) {
    return !window || !(SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

// For the start-up measurements (tools/start-up.sh): with KM_REPORT_FIRST_PRESENT set, the
// first present prints the wall clock and the processor time used so far, which a screen
// grab can only estimate from outside. Read once; nothing else changes.
void ReportFirstPresent() {
    static bool reported = !std::getenv("KM_REPORT_FIRST_PRESENT");
    if (reported) return;
    reported = true;
    timespec clock{};
    clock_gettime(CLOCK_REALTIME, &clock);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto microseconds = [](const timeval& t) { return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec; };
    const long long user = microseconds(usage.ru_utime), system = microseconds(usage.ru_stime);
    std::printf("first present: clock_ns %lld processor_us %lld user_us %lld system_us %lld\n",
                static_cast<long long>(clock.tv_sec) * 1000000000LL + clock.tv_nsec, user + system, user, system);
    std::fflush(stdout);
}

}  // namespace

void ShowWindowForItsFirstPicture() {
    SDL_Window* window = gAppState.mWindow;
    if (!gWindowAwaitsFirstPicture || !window) return;
    gWindowAwaitsFirstPicture = false;
    // SDL waits until the window is on the screen, and only then gives it the full screen
    // the settings asked for: the canvas is fitted to the size it has now, so the first
    // frame, drawn next, is drawn at the scale it is shown at.
    SDL_ShowWindow(window);
    FitCanvasToWindow(window);
}

void RunFrame() {
    SDL_Window* window = gAppState.mWindow;
    // The window made hidden at start-up is shown by the frame that draws its first picture.
    ShowWindowForItsFirstPicture();
    if (!WindowIsShown(window)) {
        SDL_WaitEventTimeout(nullptr, kHiddenWaitMs);
        GetFramePacer(window).Reset();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Whatever came (input, a window event) is drawn in this frame.
        GetFramePacer(window).DrawNow();
        if (event.type == SDL_QUIT) gAppState.mQuit = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            FitCanvasToWindow(window);
            GetFramePacer(window).SetPeriod(RefreshPeriodOf(window));
        }
        // Whatever happened to the window (exposed, resized, shown again), it gets its
        // picture again; lost render targets are drawn again whole.
        if (event.type == SDL_WINDOWEVENT) GetCanvasTarget().NeedsPresent();
        if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
            GetFrameRecorder().Invalidate();
            GetCanvasTarget().NeedsPresent();
        }
        InputEvent input;
        if (TranslateSdlEvent(event, input) && !input.Dispatch()) {
            gAppState.mQuit = true;
            return;
        }
    }
    if (gAppState.mQuit) return;
    uint32_t now = GetTicks();
    if (now != gAppState.mLastTicks) UpdateFrame(static_cast<float>(now - gAppState.mLastTicks) / 1000.0f);
    gAppState.mLastTicks = now;
    SDL_Renderer* renderer = gRenderer ? gRenderer->GetRenderer() : nullptr;
    if (!renderer || !WindowIsShown(window)) return;
    TFramePacer& pacer = GetFramePacer(window);
    if (!pacer.DrawsNextFrame()) {
        pacer.EndUndrawnFrame();
        return;
    }
    TCanvasTarget& canvas = GetCanvasTarget();
    if (canvas.Begin(renderer)) {
        DrawFrame();
        // A frame the same as the last one shown is neither drawn nor presented; the pacer
        // chooses from what the frames showed which frames to come draw (FramePacer.h).
        const bool presented = canvas.Present(canvas.Finish());
        if (presented) ReportFirstPresent();
        pacer.EndFrame(presented, GetFrameRecorder().LastChange());
    } else {
        SDL_RenderClear(renderer);
        DrawFrame();
        SDL_RenderPresent(renderer);
        ReportFirstPresent();
        pacer.EndFrame();
    }
}

bool InputEvent::Dispatch() const {
    InputEvent e = *this;
    WindowToCanvas(x, y, e.x, e.y);
    TGameCursors* cursors = GetGameCursors();
    switch (e.type) {
        case kEventLeave:
            cursors->mPointerInside = false;
            // What the pointer hovered (a tip shown for it) is left with the window.
            GetWindowManager()->DropHover();
            break;
        case kEventQuit: {
            SDL_Event quit;
            SDL_zero(quit);
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            return false;
        }
        case kEventMove:
            cursors->mPointerInside = true;
            cursors->mX = e.x;
            cursors->mY = e.y;
            break;
        case kEventFocus: {
            gAppActive = e.param != 0;
            GetLog()->Write(gAppActive ? "Got Focus" : "Lost Focus");
            GetSoundManager()->Pause(!gAppActive);
            TMyWindowManager* manager = GetWindowManager();
            if (!gAppActive) {
                // One cover however many losses come before the gain: a second one would
                // stay over the game after the gain takes the first away, and the cover
                // shown keeps running.
                if (!manager->FindWindow(kPauseWindowId)) {
                    manager->SetPaused(true);
                    manager->ShowPopup(new TPauseWindow());
                }
            } else {
                manager->SetPaused(false);
                delete manager->CloseWindow(kPauseWindowId);
            }
            break;
        }
        default: break;
    }
    if (!cursors->IsCustom() && (e.type == kEventLeftDown || e.type == kEventLeftUp)) {
        cursors->mX = e.x;
        cursors->mY = e.y;
    }
    GetWindowManager()->HandleEvent(e);
    return true;
}

void UpdateFrame(float dt) {
    GetSoundManager()->Update(dt);
    TGameCursors* cursors = GetGameCursors();
    if (cursors->mPointerInside) {
        if (cursors->HasCurrent()) cursors->UpdateCurrent(dt);
        SDL_ShowCursor(cursors->IsCustom() ? 0 : 1);
    }
    if (TMyMessageManager* hub = FindMessageManager()) hub->Dispatch();
    GetWindowManager();
    if (gGameApp) gGameApp->Tick(0.0f);
    UpdateKeepAwake();
}

void DrawFrame() {
    if (gRenderer) GetFrameRecorder().SetScale(gRenderer->GetRenderer(), DrawScaleX(), DrawScaleY());
    GetWindowManager()->Draw();
    TGameCursors* cursors = GetGameCursors();
    if (cursors->mPointerInside && cursors->HasCurrent()) cursors->DrawCurrent();
}

void TGameAppBase::Tick(float) {
    if (!mTask) {
        mTask = new TMyAppTask();
        mTask->mPeriod = 16;
        mTask->mRescheduleFromNow = true;
        mTask->mCatchUp = false;
        mTask->mDue = GetTicks() + 16;
    }
    if (mTask->IsDue()) mTask->Tick();
}

bool TMyAppTask::Run() {
    uint32_t now = GetTicks();
    mDt = static_cast<float>(now - mLastRun) / 1000.0f;
    GetWindowManager()->Update(mDt);
    mLastRun = now;
    return true;
}

// Keeps the screen saver away only while the game is fullscreen and has the focus.
void UpdateKeepAwake() {
    bool hold = gAppState.mSettings && gAppState.mSettings->IsFullscreen() && gAppActive;
    // SDL knows whether the request is held; shutdown releases it behind our back.
    if (hold == !SDL_IsScreenSaverEnabled()) return;
    if (hold)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}
