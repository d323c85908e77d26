// The window manager: the single owner of the top-level windows. It keeps the stack of
// screens, the popups (shown and delayed) and the faders, updates and draws them, and
// routes every input event to a window with capture and hover tracking.
#pragma once

#include <vector>

#include "core/InputEvent.h"
#include "graphics/FaderShadow.h"
#include "ui/Window.h"

class TFlyWindowListener;

class TMyWindowManager : public TFaderListener {
public:
    TMyWindowManager() = default;
    TMyWindowManager(const TMyWindowManager&) = delete;
    TMyWindowManager& operator=(const TMyWindowManager&) = delete;

    void OnFaderStart(TFader* fader) override {}
    // The screen is covered: the pending window replaces the old top.
    void OnFaderMiddle(TFader* fader) override;
    void OnFaderEnd(TFader* fader) override { mCurrentFader = nullptr; }

    virtual ~TMyWindowManager();
    virtual void Update(float dt);
    virtual void Draw();
    // Mouse operations take canvas coordinates.
    virtual bool OnMouseDown(const MouseInfo& info);
    virtual bool OnMouseMove(const MouseInfo& info);
    virtual bool OnMouseUp(const MouseInfo& info);
    virtual bool OnMouseDrag(const MouseInfo& info);
    virtual void OnKeyUp(const KeyInfo& info);
    virtual void OnKeyDown(const KeyInfo& info);
    virtual void OnTextInput(int32_t code);
    virtual void HandleEvent(const InputEvent& event);
    // A window with a show delay waits in the delayed list until the delay has run out.
    // A window already on the stack or among the popups (or waiting) is not listed again.
    virtual void ShowPopup(TMyWindow* window);
    // A popup that takes its turn: shown as ShowPopup shows it once no popup shown this way
    // before it is listed any more (the one before closed, or was taken out), so that such
    // popups (the notices a start may have several of) come one after another instead of
    // over each other. Until then it waits, owned by the manager, neither drawn nor found.
    virtual void ShowPopupInTurn(TMyWindow* window);
    // Takes ownership; fader number n is the n-th added.
    virtual void AddFader(TFader* fader);
    // Fader 0 pushes at once; fader n swaps the screens at the n-th fader's middle. A window
    // listed already (also by the time the middle comes) is not pushed.
    virtual void PushWindow(TMyWindow* window, bool hideBelow, int fader);
    // Takes the window out without deleting it; the caller deletes it.
    virtual TMyWindow* CloseWindow(int id);
    virtual TMyWindow* Remove(TMyWindow* window);
    virtual void ReloadGraphics();

    // The stack bottom to top, then the popups, then the delayed popups.
    TMyWindow* FindWindow(int id) const;
    // The last popup that is visible, enabled and not transparent; it takes all mouse input.
    TMyWindow* GetTopPopup() const;
    // Whether the window is on the stack or a popup, or inside one of them.
    bool ContainsWindow(const TMyWindow* window) const;
    void SetPaused(bool paused);
    // A window is being deleted: the hover, capture and pending-fade pointers let go of it,
    // so that a new window made at the same address is not taken for it.
    void ForgetWindow(const TMyWindow* window);
    // A fly listener is being deleted (a screen that opened popups, or a popup that opened
    // others): the fly windows that report to it leave the lists and are deleted, since
    // their answers would reach a deleted object. One in the middle of its own update is
    // deleted once that update returns.
    void DropFlyWindowsOf(const TFlyWindowListener* listener);
    TMyWindow* HitTest(int x, int y, int* localX, int* localY) const;
    void UpdateHover(int x, int y);
    // The pointer left the game window: the window under it is left too.
    void DropHover();

    const std::vector<TMyWindow*>& Stack() const { return mStack; }
    const std::vector<TMyWindow*>& Popups() const { return mPopups; }
    const std::vector<TMyWindow*>& DelayedPopups() const { return mDelayedPopups; }
    // The popups waiting for their turn, first first.
    const std::vector<TMyWindow*>& PopupsWaitingTurn() const { return mWaitingTurn; }
    TFader* GetCurrentFader() const { return mCurrentFader; }
    TMyWindow* GetHovered() const { return mHovered; }
    TMyWindow* GetCaptured() const { return mCaptured; }
    TMyWindow* GetPending() const { return mPending; }

private:
    // On the stack, among the popups, waiting for its show delay or for its turn.
    bool IsListed(const TMyWindow* window) const;
    // The first popup waiting for its turn is shown when no popup that took its turn is
    // listed any more.
    void ShowNextInTurn();
    // A window that reported itself finished leaves the lists; deleted when it asks for it.
    void Retire(TMyWindow* window);
    void LoseHover(TMyWindow* window);
    void GainHover(TMyWindow* window);
    // Drops the plain pointers that may no longer be used once a window left the lists.
    void ForgetLeftWindow(TMyWindow* window);
    // Updates one listed window; retires it when it finished or was dropped meanwhile.
    void UpdateListed(TMyWindow* window, float dt);

    std::vector<TMyWindow*> mStack;
    std::vector<TMyWindow*> mPopups;
    TMyWindow* mHovered = nullptr;
    TMyWindow* mCaptured = nullptr;
    TMyWindow* mPending = nullptr;
    TMyWindow* mOldTop = nullptr;
    int32_t mHeldButtons = 0;
    TFader* mCurrentFader = nullptr;
    std::vector<TFader*> mFaders;
    std::vector<TMyWindow*> mDelayedPopups;
    // The popup that took its turn and is listed (shown or waiting for its delay), and the
    // ones waiting after it.
    TMyWindow* mInTurn = nullptr;
    std::vector<TMyWindow*> mWaitingTurn;
    int32_t mLastX = -1;
    int32_t mLastY = -1;
    // The window whose update runs, and whether it was dropped during it.
    TMyWindow* mUpdating = nullptr;
    bool mUpdatingDropped = false;
};

TMyWindowManager* GetWindowManager();
// The manager when it exists, without creating it.
TMyWindowManager* FindWindowManager();
void DestroyWindowManager();
