// The window manager: the stack of screens, the popups, the faders, and input routing.
#pragma once

#include <vector>

#include "core/InputEvent.h"
#include "graphics/FaderShadow.h"

class TMyWindow;

class TMyWindowManager : public TFaderListener {
public:
    ~TMyWindowManager() override;
    void PushWindow(TMyWindow* window, bool hideBelow, int fader);
    void ShowPopup(TMyWindow* window);
    TMyWindow* FindWindow(int id) const;
    TMyWindow* Remove(TMyWindow* window);
    TMyWindow* CloseWindow(int id);
    void SetPaused(bool paused);
    void AddFader(TFaderShadow* fader);
    bool HandleEvent(const InputEvent& event);
    void Update(float dt);
    void Draw();
    const std::vector<TMyWindow*>& Stack() const { return mStack; }
    const std::vector<TMyWindow*>& Popups() const { return mPopups; }

private:
    std::vector<TMyWindow*> mStack;
    std::vector<TMyWindow*> mPopups;
    std::vector<TFaderShadow*> mFaders;
};

TMyWindowManager* GetWindowManager();
void DestroyWindowManager();
