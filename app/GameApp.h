// app/ (top floor): process entry, start-up, frame loop and teardown. It may use every
// folder, installs the hooks and makers through which lower floors reach higher ones, and
// nothing below it may include it.
//
// The application shell: process entry, the start-up sequence that creates every engine
// singleton and loads the start-up descriptions, the frame loop driver and the teardown.
#pragma once

#include <string>

#include "core/Task.h"
#include "ui/ButtonListener.h"
#include "ui/FlyWindowListener.h"

// The fixed-step task that updates the window manager.
class TMyAppTask : public TMyTask {
public:
    bool Run() override;
    uint32_t mLastRun = 0;
    float mDt = 0.0f;
};

class TGameAppBase : public TMyButtonListener {
public:
    TGameAppBase();
    ~TGameAppBase() override;
    void OnButtonClick(int, TMyWindow*, int, TMyButton*) override {}
    virtual void EmptyHook() {}
    // Runs the fixed-step task when it is due; the argument is ignored.
    virtual void Tick(float ignored);
    TMyAppTask* GetTask() const { return mTask; }

private:
    TMyAppTask* mTask = nullptr;
};

class TGameApp : public TGameAppBase, public TFlyWindowListener {};

// The application object: made by StartApplication, deleted by DestroyApplication.
extern TGameApp* gGameApp;

int WinMain(void* instance, void* prevInstance, const char* cmdLine, int showMode);
// Everything WinMain does before its frame loop: the platform, the terms, SDL, the window,
// the renderer and InitApplication. False when one of them failed.
// False also when another running copy of the game owns the user folder; this copy has then
// told the player and touched nothing there.
bool StartApplication(void* instance);
// StartApplication returned false because another copy owns the user folder.
bool TurnedAwayByAnotherCopy();
bool InitApplication();
void DestroyApplication();
void ShutdownApplication();
void RunFrame();
// The game's window is made hidden and shown by the frame that first draws its picture, so
// that the player never sees it black while the start-up loads: black, if at all, for no
// longer than that frame takes. Set by StartApplication.
extern bool gWindowAwaitsFirstPicture;
// Shows that window and fits the canvas to the size it is shown at (the first RunFrame does;
// a tool that sets the canvas itself does first).
void ShowWindowForItsFirstPicture();
void UpdateFrame(float dt);
void DrawFrame();
void UpdateKeepAwake();
