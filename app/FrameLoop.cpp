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
#include "render/WindowSystem.h"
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

// For the start-up measurements (tools/start-up.sh) and the desktop tests: with
// KM_REPORT_FIRST_PRESENT set, the start-up's moments are printed with the wall clock and the
// processor time used so far, which a screen grab can only estimate from outside: the first
// picture drawn (while the window is still hidden), the window's show asked for, and the first
// present. Each once; nothing else changes.
bool ReportsStartUpMoments() {
    static const bool reports = std::getenv("KM_REPORT_FIRST_PRESENT") != nullptr;
    return reports;
}

void ReportStartUpMoment(const char* what, const timespec& clock) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto microseconds = [](const timeval& t) { return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec; };
    const long long user = microseconds(usage.ru_utime), system = microseconds(usage.ru_stime);
    std::printf("%s: clock_ns %lld processor_us %lld user_us %lld system_us %lld\n", what,
                static_cast<long long>(clock.tv_sec) * 1000000000LL + clock.tv_nsec, user + system, user, system);
    std::fflush(stdout);
}

void ReportStartUpMoment(const char* what) {
    timespec clock{};
    clock_gettime(CLOCK_REALTIME, &clock);
    ReportStartUpMoment(what, clock);
}

void ReportFirstPresent() {
    static bool reported = false;
    if (reported || !ReportsStartUpMoments()) return;
    reported = true;
    ReportStartUpMoment("first present");
}

// The visible part of the canvas, which the canvas texture is made at (CanvasTarget.h).
struct CanvasCrop {
    int x = gCanvasOffsetX;
    int y = gCanvasOffsetY;
    bool operator==(const CanvasCrop& other) const { return x == other.x && y == other.y; }
};

// Draws the frame into the canvas, or straight into the window when the renderer has no
// canvas texture (intoCanvas says which); returns whether the canvas was drawn into
// (CanvasTarget::Finish).
bool DrawFrameFor(SDL_Renderer* renderer, bool& intoCanvas) {
    TCanvasTarget& canvas = GetCanvasTarget();
    intoCanvas = canvas.Begin(renderer);
    if (!intoCanvas) SDL_RenderClear(renderer);
    DrawFrame();
    return intoCanvas && canvas.Finish();
}

// The size a hidden window is shown at, in pixels: full screen is given only once the window
// is on the screen, in the display mode SDL chooses for it then (the desktop's, for full
// screen at the desktop's size); a window is shown at its own size. False when unknown.
bool SizeShownAt(SDL_Window* window, int& width, int& height) {
    width = height = 0;
    const Uint32 flags = SDL_GetWindowFlags(window);
    SDL_DisplayMode mode{};
    if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) {
        const int display = SDL_GetWindowDisplayIndex(window);
        if (display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0) width = mode.w, height = mode.h;
    } else if (flags & SDL_WINDOW_FULLSCREEN) {
        if (SDL_GetWindowDisplayMode(window, &mode) == 0) width = mode.w, height = mode.h;
    } else {
        SDL_GetWindowSizeInPixels(window, &width, &height);
    }
    return width > 0 && height > 0;
}

// The window made hidden at start-up gets its first picture drawn while it is still hidden
// (the first screen's pictures are decoded then), at the size the window is shown at (full
// screen is applied only at the show, but its size is known before), and made ready for the
// window at that size. The window is shown just before the picture is sent to it, with the
// picture handed to the window system to show from the moment the window is on the screen
// (WindowSystem.h), so that it is never there without its picture. Should the show give the
// window a size other than the one foreseen, and the canvas's visible part, or the scale
// the frame was drawn at straight into the window, change with it, the picture is drawn
// again at the size shown and presented. Returns whether the picture was presented;
// intoCanvas as DrawFrameFor.
bool DrawAndPresentFirstPicture(SDL_Renderer* renderer, bool& intoCanvas) {
    // No pointer event has told where the pointer is over a window that is not on the screen
    // yet: the game's cursor is left out until one does (the window's first pointer event,
    // or FollowPointer), rather than drawn at a place the pointer never was.
    if (TGameCursors* cursors = FindGameCursors()) cursors->mPointerInside = false;
    SDL_Window* window = gAppState.mWindow;
    int shownW = 0, shownH = 0;
    const bool sizeKnown = SizeShownAt(window, shownW, shownH);
    if (sizeKnown) SetCanvasScale(shownW, shownH, (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0);
    bool drew = DrawFrameFor(renderer, intoCanvas);
    if (ReportsStartUpMoments()) ReportStartUpMoment("first picture drawn");
    if (intoCanvas && sizeKnown) GetCanvasTarget().ShowsFirstPictureAt(shownW, shownH);
    const CanvasCrop drawnFor;
    const float scaleX = gScaleX, scaleY = gScaleY;
    bool presented = false;
    if (intoCanvas) {
        TCanvasTarget& canvas = GetCanvasTarget();
        presented = canvas.Present(drew, [&drawnFor] {
            ShowWindowForItsFirstPicture();
            return CanvasCrop() == drawnFor;
        });
        if (!presented && !(CanvasCrop() == drawnFor)) {
            drew = DrawFrameFor(renderer, intoCanvas);
            presented = intoCanvas && canvas.Present(drew);
        }
    } else {
        ShowWindowForItsFirstPicture();
        if (scaleX != gScaleX || scaleY != gScaleY) DrawFrameFor(renderer, intoCanvas);
    }
    if (!intoCanvas) {
        SDL_RenderPresent(renderer);
        presented = true;
    }
    // Whatever kept the picture back, the window is not left hidden.
    ShowWindowForItsFirstPicture();
    return presented;
}

// A window that moves or takes another size under a pointer that stays (full screen given or
// left at run time) gets no pointer event, and the last one SDL gave stands where the
// pointer was over the window before it moved (the one that came when the pointer entered
// the window, among them): the game's cursor would stay there. After such window
// events the pointer's place is asked of the window system, and the cursor, and what it
// hovers, follow it.
void FollowPointer(SDL_Window* window) {
    if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_MOUSE_FOCUS)) return;
    int pointerX = 0, pointerY = 0, windowX = 0, windowY = 0, width = 0, height = 0;
    SDL_GetGlobalMouseState(&pointerX, &pointerY);
    SDL_GetWindowPosition(window, &windowX, &windowY);
    SDL_GetWindowSize(window, &width, &height);
    InputEvent move;
    move.type = kEventMove;
    move.x = pointerX - windowX;
    move.y = pointerY - windowY;
    if (move.x < 0 || move.y < 0 || move.x >= width || move.y >= height) return;
    move.Dispatch();
}

}  // namespace

void ShowWindowForItsFirstPicture() {
    SDL_Window* window = gAppState.mWindow;
    if (!gWindowAwaitsFirstPicture || !window) return;
    gWindowAwaitsFirstPicture = false;
    timespec asked{};
    clock_gettime(CLOCK_REALTIME, &asked);
    // The window system shows the picture made for the window (when there is one) from the
    // moment the window is on the screen: that is the window's first picture, and the
    // present that follows sends it no more.
    if (const SDL_Surface* picture = GetCanvasTarget().FirstPicture()) {
        const WindowSystemPictureShown shown = WindowSystemShowPictureOnMap(window, picture);
        if (shown != WindowSystemPictureShown::kNot) GetCanvasTarget().FirstPictureShownOnMap();
        GetLog()->Write("the window's first picture, %dx%d, %s", picture->w, picture->h,
                        shown == WindowSystemPictureShown::kThroughSharedMemory
                            ? "shown from its map, put through shared memory"
                        : shown == WindowSystemPictureShown::kThroughTheConnection
                            ? "shown from its map, sent through the connection"
                            : "not given to the window system: presented once the window is shown");
    }
    // SDL gives a window the full screen the settings asked for only once it is on the
    // screen: the window system is told first, so that the window comes to the screen full
    // screen, and SDL's own request after finds it so. The canvas is fitted to the size the
    // window has then, so that the picture is presented, and the pointer's events are read,
    // at the scale it is shown at.
    WindowSystemFullscreenFromMap(window);
    SDL_ShowWindow(window);
    FitCanvasToWindow(window);
    if (ReportsStartUpMoments()) ReportStartUpMoment("window show asked", asked);
}

void RunFrame() {
    SDL_Window* window = gAppState.mWindow;
    // The window made hidden at start-up is shown by the frame that draws its first picture,
    // just before the picture is sent to it (DrawAndPresentFirstPicture).
    const bool firstPicture = gWindowAwaitsFirstPicture && window;
    if (!firstPicture && !WindowIsShown(window)) {
        SDL_WaitEventTimeout(nullptr, kHiddenWaitMs);
        GetFramePacer(window).Reset();
    }
    SDL_Event event;
    bool pointerToFollow = false;
    while (SDL_PollEvent(&event)) {
        // Whatever came (input, a window event) is drawn in this frame.
        GetFramePacer(window).DrawNow();
        if (event.type == SDL_QUIT) gAppState.mQuit = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            FitCanvasToWindow(window);
            GetFramePacer(window).SetPeriod(RefreshPeriodOf(window));
        }
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_ENTER || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
             event.window.event == SDL_WINDOWEVENT_MOVED))
            pointerToFollow = true;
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
    if (pointerToFollow) FollowPointer(window);
    uint32_t now = GetTicks();
    if (now != gAppState.mLastTicks) UpdateFrame(static_cast<float>(now - gAppState.mLastTicks) / 1000.0f);
    gAppState.mLastTicks = now;
    SDL_Renderer* renderer = gRenderer ? gRenderer->GetRenderer() : nullptr;
    if (!renderer) {
        // Nothing can draw the picture: the window is shown all the same.
        ShowWindowForItsFirstPicture();
        return;
    }
    if (!firstPicture && !WindowIsShown(window)) return;
    TFramePacer& pacer = GetFramePacer(window);
    if (firstPicture) pacer.DrawNow();
    if (!pacer.DrawsNextFrame()) {
        pacer.EndUndrawnFrame();
        return;
    }
    bool intoCanvas = false;
    bool presented = false;
    if (firstPicture) {
        presented = DrawAndPresentFirstPicture(renderer, intoCanvas);
    } else {
        const bool drew = DrawFrameFor(renderer, intoCanvas);
        // A frame the same as the last one shown is neither drawn nor presented.
        if (intoCanvas) {
            presented = GetCanvasTarget().Present(drew);
        } else {
            SDL_RenderPresent(renderer);
            presented = true;
        }
    }
    if (presented) ReportFirstPresent();
    // The picture shown from the window's show is let go once the game's own presents have
    // reached the window at its size.
    if (presented && !GetCanvasTarget().PresentOwed()) WindowSystemLetMapPictureGo(window);
    // The pacer chooses from what the frames showed which frames to come draw
    // (FramePacer.h); a frame drawn straight into the window leaves no record to tell from.
    if (intoCanvas)
        pacer.EndFrame(presented, GetFrameRecorder().LastChange());
    else
        pacer.EndFrame();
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
