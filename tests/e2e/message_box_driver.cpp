// The driver of the message-box end-to-end test: starts the game as WinMain does (its
// window, renderer and start-up), replaces the first screen by an empty one, lays the
// OK/Cancel message box over it and runs frames until the game is asked to quit or a time limit passes.
// It prints, in window pixels, where the box rests and where its Cancel button is, and the
// box's result once it has flown out; it exits with 0 only when the box closed.
#include <SDL.h>

#include <cstdio>

#include "app/GameApp.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "render/Display.h"
#include "ui/MessageBox.h"
#include "ui/WindowManager.h"

namespace {

// A stop for a driver left alone; the test script ends it long before.
constexpr uint32_t kTimeLimitMs = 600000;

int ToWindowX(int canvasX) { return static_cast<int>((canvasX + gCanvasOffsetX) * gScaleX); }
int ToWindowY(int canvasY) { return static_cast<int>((canvasY + gCanvasOffsetY) * gScaleY); }

struct BoxWatcher : TFlyWindowListener {
    void OnFlyInEnd(TMyWindow* window, int id) override {
        const TMyWindow* cancel = window->FindChildById(2);
        if (!cancel) return;
        int cx = 0, cy = 0;
        cancel->GetAbsolutePosition(cx, cy);
        std::printf("box %d %d %d %d\n", ToWindowX(window->GetX()), ToWindowY(window->GetY()),
                    ToWindowX(window->GetX() + window->GetWidth()) - ToWindowX(window->GetX()),
                    ToWindowY(window->GetY() + window->GetHeight()) - ToWindowY(window->GetY()));
        std::printf("cancel %d %d\n", ToWindowX(cx + cancel->GetWidth() / 2), ToWindowY(cy + cancel->GetHeight() / 2));
        std::fflush(stdout);
    }
    void OnFlyWindowClosed(TMyWindow*, int id, int result) override {
        closed = true;
        std::printf("result %d %d\n", id, result);
        std::fflush(stdout);
    }
    bool closed = false;
};

}  // namespace

int main() {
    if (!StartApplication(nullptr)) return 1;
    // The box over an empty screen in place of the main menu, so that the script can tell
    // the box's pixels from everything else.
    TMyWindowManager* manager = GetWindowManager();
    while (!manager->Stack().empty()) delete manager->Remove(manager->Stack().back());
    auto* blank = new TMyWindow();
    blank->mAutoDelete = true;
    blank->SetRect(0, 0, gVirtualWidth, gVirtualHeight);
    manager->PushWindow(blank, false, 0);
    BoxWatcher watcher;
    GetWindowManager()->ShowPopup(new TMessageBoxOkCancelWindow(&watcher, "quit", "sureexit", 20));
    const uint32_t start = SDL_GetTicks();
    gAppState.mLastTicks = start;
    while (!gAppState.mQuit && SDL_GetTicks() - start < kTimeLimitMs) RunFrame();
    if (!watcher.closed) std::printf("result none\n");
    ShutdownApplication();
    return watcher.closed ? 0 : 2;
}
