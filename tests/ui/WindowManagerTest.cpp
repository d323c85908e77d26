// The window manager driven by the same input records the frame loop makes; no display.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/InputEvent.h"
#include "ui/Window.h"
#include "ui/WindowManager.h"

namespace {

std::vector<std::string> gLog;

// A window that writes every call it receives to the shared log as "<name> <call>".
struct Probe : TMyWindow {
    Probe(const char* tag, int x, int y, int w, int h, bool* deleted = nullptr) : deleted(deleted) {
        mName = tag;
        SetRect(x, y, w, h);
    }
    ~Probe() override {
        if (deleted) *deleted = true;
    }
    void Note(const std::string& what) { gLog.push_back(mName + " " + what); }
    static std::string At(const char* what, const MouseInfo& i) {
        return std::string(what) + " " + std::to_string(i.x) + "," + std::to_string(i.y) + " b" +
               std::to_string(i.buttons);
    }
    void OnMouseDown(const MouseInfo& i) override { Note(At("down", i)); }
    void OnMouseUp(const MouseInfo& i) override { Note(At("up", i)); }
    void OnMouseMove(const MouseInfo& i) override { Note(At("move", i)); }
    void OnMouseDrag(const MouseInfo& i) override { Note(At("drag", i)); }
    void OnMouseEnter() override {
        TMyWindow::OnMouseEnter();
        Note("enter");
    }
    void OnMouseLeave() override {
        TMyWindow::OnMouseLeave();
        Note("leave");
    }
    bool OnKeyDown(const KeyInfo& k) override {
        Note("key " + std::to_string(k.key) + " mod " + std::to_string(k.mod));
        return true;
    }
    bool OnKeyUp(const KeyInfo& k) override {
        Note("keyup " + std::to_string(k.key));
        return true;
    }
    void OnTextInput(int32_t code) override { Note("text " + std::to_string(code)); }
    void Show() override {
        TMyWindow::Show();
        Note("show");
    }
    void Hide() override {
        TMyWindow::Hide();
        Note("hide");
    }
    bool Update(float dt) override {
        ++updates;
        if (onUpdate) onUpdate();
        return TMyWindow::Update(dt);
    }
    int updates = 0;
    std::function<void()> onUpdate;
    bool* deleted;
};

struct ShownListener : TMyWindowListener {
    void OnWindowShown(TMyWindow* w) override { gLog.push_back(w->mName + " shown"); }
    void OnWindowClosed(TMyWindow* w) override { gLog.push_back(w->mName + " closed"); }
};

// A fader the test steps by hand: Start counts, Middle and End report to the listener.
struct ScriptedFader : TFader {
    void Start() override {
        ++starts;
        if (mListener) mListener->OnFaderStart(this);
    }
    void Middle() { mListener->OnFaderMiddle(this); }
    void End() { mListener->OnFaderEnd(this); }
    int starts = 0;
};

InputEvent Ev(int type, int param, int x = 0, int y = 0, int mod = 0) { return InputEvent{type, param, x, y, mod}; }

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
    void TearDown() override { testsupport::DestroyWindowManagerAndTestWindows(); }
    TMyWindowManager* wm = GetWindowManager();
    void Send(const InputEvent& e) { wm->HandleEvent(e); }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(gLog);
        return out;
    }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(WindowManagerTest, TopPopupIsModalUnlessTransparentOrDisabled) {
    auto* screen = new Probe("screen", 0, 0, 1360, 768);
    auto* popup = new Probe("popup", 500, 300, 200, 100);
    wm->PushWindow(screen, false, 0);
    wm->ShowPopup(popup);
    Take();
    Send(Ev(kEventLeftDown, 1, 10, 10));
    Send(Ev(kEventLeftUp, 1, 10, 10));
    EXPECT_EQ(Take(), Lines{});  // outside the popup: nothing, not even the screen below
    Send(Ev(kEventLeftDown, 1, 510, 320));
    EXPECT_EQ(Take(), (Lines{"popup down 10,20 b1"}));
    Send(Ev(kEventLeftUp, 1, 510, 320));
    Take();

    for (int variant = 0; variant < 2; ++variant) {
        popup->mAlpha = variant == 0 ? 0.0f : 1.0f;
        popup->mDisabled = variant == 1;
        EXPECT_EQ(wm->GetTopPopup(), nullptr);
        Send(Ev(kEventLeftDown, 1, 10, 10));
        Send(Ev(kEventLeftUp, 1, 10, 10));
        Lines got = Take();
        ASSERT_FALSE(got.empty()) << variant;
        EXPECT_EQ(got[0], "screen down 10,10 b1") << variant;
    }
}

TEST_F(WindowManagerTest, PressDragOffReleaseTellsTheCapturedWindowOutsideItsRect) {
    auto* screen = new Probe("screen", 0, 0, 1360, 768);
    auto* button = new Probe("button", 100, 100, 50, 20);
    screen->AddChild(button);
    wm->PushWindow(screen, false, 0);
    Take();
    Send(Ev(kEventMove, 0, 110, 105));
    Send(Ev(kEventLeftDown, 1, 110, 105));
    Send(Ev(kEventMove, 1, 300, 300));
    Send(Ev(kEventLeftUp, 1, 300, 300));
    EXPECT_EQ(Take(), (Lines{"button enter", "button move 10,5 b0", "button down 10,5 b1",
                             // the screen gains hover and loses it again in the same event
                             "button leave", "screen enter", "screen move 300,300 b1", "screen leave",
                             "button drag 200,200 b1", "button up 200,200 b1",
                             // released: the window under the pointer gets hover back
                             "screen enter", "screen move 300,300 b0"}));
    EXPECT_EQ(wm->GetCaptured(), nullptr);
}

TEST_F(WindowManagerTest, DraggingBackOverTheCapturedWindowGivesItHoverAgain) {
    auto* screen = new Probe("screen", 0, 0, 1360, 768);
    auto* button = new Probe("button", 100, 100, 50, 20);
    screen->AddChild(button);
    wm->PushWindow(screen, false, 0);
    Send(Ev(kEventMove, 0, 110, 105));
    Send(Ev(kEventLeftDown, 1, 110, 105));
    Send(Ev(kEventMove, 1, 300, 300));
    Take();
    Send(Ev(kEventMove, 1, 120, 110));
    EXPECT_EQ(Take(), (Lines{"button enter", "button move 20,10 b1", "button drag 20,10 b1"}));
    EXPECT_EQ(wm->GetHovered(), button);
}

TEST_F(WindowManagerTest, ReleaseOfAButtonOutsideTheHeldMaskReachesNoWindow) {
    auto* screen = new Probe("screen", 0, 0, 100, 100);
    wm->PushWindow(screen, false, 0);
    Send(Ev(kEventMove, 0, 10, 10));
    Take();
    Send(Ev(kEventLeftDown, 1, 10, 10));
    Send(Ev(kEventRightButton, 1, 10, 10));  // replaces the mask: only the right is held
    Send(Ev(kEventLeftUp, 1, 10, 10));
    EXPECT_EQ(Take(), (Lines{"screen down 10,10 b1", "screen down 10,10 b2"}));
    EXPECT_EQ(wm->GetCaptured(), screen);
    Send(Ev(kEventRightButton, 0, 12, 13));
    EXPECT_EQ(Take(), (Lines{"screen up 12,13 b2", "screen move 12,13 b0"}));
    EXPECT_EQ(wm->GetCaptured(), nullptr);
    Send(Ev(kEventRightButton, 7, 12, 13));  // not a button state: ignored
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(WindowManagerTest, HoverFollowsThePointerAndRepeatedMovesAreQuiet) {
    auto* screen = new Probe("screen", 0, 0, 1360, 768);
    auto* a = new Probe("a", 0, 0, 50, 50);
    auto* b = new Probe("b", 100, 0, 50, 50);
    screen->AddChild(a);
    screen->AddChild(b);
    wm->PushWindow(screen, false, 0);
    Take();
    Send(Ev(kEventMove, 0, 10, 10));
    Send(Ev(kEventMove, 0, 10, 10));  // the same point again: no move
    Send(Ev(kEventMove, 0, 11, 10));
    Send(Ev(kEventMove, 0, 110, 10));
    EXPECT_EQ(Take(), (Lines{"a enter", "a move 10,10 b0", "a move 11,10 b0", "a leave", "b enter",
                             "b move 10,10 b0"}));
    EXPECT_TRUE(b->mHovered);
    EXPECT_FALSE(a->mHovered);
}

// A pressed child window is deleted and a new one is made at the same address (as the
// allocator often does when a screen rebuilds its buttons). The release must not reach
// the new window as if it had been pressed, and it must get its hover.
TEST_F(WindowManagerTest, WindowMadeWhereADeletedOneLivedIsNotTakenForIt) {
    auto* screen = new Probe("screen", 0, 0, 1360, 768);
    wm->PushWindow(screen, false, 0);
    alignas(Probe) unsigned char storage[sizeof(Probe)];
    Probe* old = new (storage) Probe("old", 0, 0, 50, 50);
    screen->AddChild(old);
    Send(Ev(kEventMove, 0, 10, 10));
    Send(Ev(kEventLeftDown, 1, 10, 10));
    ASSERT_EQ(wm->GetCaptured(), old);
    screen->DetachChildren(false, false);
    old->~Probe();
    Probe* fresh = new (storage) Probe("fresh", 0, 0, 50, 50);
    screen->AddChild(fresh);
    Take();
    Send(Ev(kEventLeftUp, 1, 10, 10));
    EXPECT_EQ(Take(), (Lines{"fresh enter", "fresh move 10,10 b0"}));
    screen->DetachChildren(false, false);
    fresh->~Probe();
}

TEST_F(WindowManagerTest, KeysAndTextGoToTheTopPopupElseTheTopScreen) {
    Send(Ev(kEventKeyDown, 13));  // nothing to receive it: dropped
    auto* bottom = new Probe("bottom", 0, 0, 10, 10);
    auto* top = new Probe("top", 0, 0, 10, 10);
    wm->PushWindow(bottom, false, 0);
    wm->PushWindow(top, false, 0);
    top->Hide();
    top->SetPaused(true);  // hidden and paused targets are not skipped
    Take();
    Send(Ev(kEventKeyDown, 13, 0, 0, 64));
    Send(Ev(kEventKeyUp, 13));
    Send(Ev(kEventText, -61));
    EXPECT_EQ(Take(), (Lines{"top key 13 mod 64", "top keyup 13", "top text -61"}));
    auto* popup = new Probe("popup", 0, 0, 10, 10);
    wm->ShowPopup(popup);
    Take();
    Send(Ev(kEventKeyDown, 27));
    EXPECT_EQ(Take(), (Lines{"popup key 27 mod 0"}));
}

TEST_F(WindowManagerTest, DelayedPopupIsShownInTheUpdateThatEndsItsDelay) {
    ShownListener listener;
    auto* popup = new Probe("popup", 0, 0, 10, 10);
    popup->SetListener(&listener);
    popup->mShowDelay = 1.5f;
    wm->ShowPopup(popup);
    wm->ShowPopup(popup);  // already waiting: not listed twice
    EXPECT_EQ(wm->DelayedPopups().size(), 1u);
    EXPECT_TRUE(wm->Popups().empty());
    for (int i = 0; i < 2; ++i) wm->Update(0.7f);
    EXPECT_TRUE(wm->Popups().empty());
    EXPECT_EQ(Take(), Lines{});
    wm->Update(0.7f);
    EXPECT_TRUE(wm->DelayedPopups().empty());
    ASSERT_EQ(wm->Popups().size(), 1u);
    EXPECT_EQ(Take(), (Lines{"popup show", "popup shown"}));
    EXPECT_EQ(popup->updates, 1);  // shown early in the pass, so updated in it too
    EXPECT_EQ(wm->FindWindow(-1), popup);
}

TEST_F(WindowManagerTest, FinishedWindowsLeaveAndOnlyAutoDeleteOnesAreDeleted) {
    bool keptDeleted = false, goneDeleted = false;
    auto* kept = new Probe("kept", 0, 0, 10, 10, &keptDeleted);
    auto* gone = new Probe("gone", 0, 0, 10, 10, &goneDeleted);
    gone->mAutoDelete = true;
    wm->PushWindow(kept, false, 0);
    wm->ShowPopup(gone);
    kept->mFinished = true;
    gone->mFinished = true;
    wm->Update(0.016f);
    EXPECT_TRUE(wm->Stack().empty());
    EXPECT_TRUE(wm->Popups().empty());
    EXPECT_FALSE(keptDeleted);
    EXPECT_FALSE(kept->mVisible);
    EXPECT_TRUE(goneDeleted);
    delete kept;
}

TEST_F(WindowManagerTest, PausedWindowsAreNotUpdated) {
    auto* screen = new Probe("screen", 0, 0, 10, 10);
    auto* popup = new Probe("popup", 0, 0, 10, 10);
    wm->PushWindow(screen, false, 0);
    wm->ShowPopup(popup);
    wm->SetPaused(true);
    wm->Update(0.016f);
    EXPECT_EQ(screen->updates + popup->updates, 0);
    wm->SetPaused(false);
    wm->Update(0.016f);
    EXPECT_EQ(screen->updates + popup->updates, 2);
}

TEST_F(WindowManagerTest, FindWindowPrefersTheStackAndCloseWindowDoesNotDelete) {
    ShownListener listener;
    auto* onStack = new Probe("stack", 0, 0, 10, 10);
    auto* asPopup = new Probe("popup", 0, 0, 10, 10);
    onStack->mId = asPopup->mId = 42;
    asPopup->SetListener(&listener);
    wm->ShowPopup(asPopup);
    wm->PushWindow(onStack, false, 0);
    EXPECT_EQ(wm->FindWindow(42), onStack);
    EXPECT_EQ(wm->CloseWindow(42), onStack);
    EXPECT_EQ(wm->FindWindow(42), asPopup);
    Take();
    EXPECT_EQ(wm->CloseWindow(42), asPopup);
    EXPECT_EQ(Take(), (Lines{"popup closed"}));
    EXPECT_EQ(wm->CloseWindow(42), nullptr);
    delete onStack;
    delete asPopup;
}

TEST_F(WindowManagerTest, PushWithoutFadeRemovesTheOldTopWithoutHidingIt) {
    ShownListener listener;
    auto* first = new Probe("first", 0, 0, 10, 10);
    auto* second = new Probe("second", 0, 0, 10, 10);
    second->SetListener(&listener);
    wm->PushWindow(first, false, 0);
    Take();
    wm->PushWindow(second, true, 0);
    EXPECT_EQ(Take(), (Lines{"second show", "second shown"}));
    EXPECT_EQ(wm->Stack(), std::vector<TMyWindow*>{second});
    EXPECT_TRUE(first->mVisible);
    delete first;
}

TEST_F(WindowManagerTest, FadedPushSwapsScreensAtTheFadersMiddle) {
    auto* fader = new ScriptedFader();
    wm->AddFader(fader);
    ShownListener listener;
    bool oldDeleted = false;
    auto* old = new Probe("old", 0, 0, 1360, 768, &oldDeleted);
    old->mAutoDelete = true;
    auto* next = new Probe("next", 0, 0, 1360, 768);
    next->SetListener(&listener);
    wm->PushWindow(old, false, 0);
    Take();
    wm->PushWindow(next, true, 1);
    EXPECT_EQ(fader->starts, 1);
    EXPECT_EQ(wm->GetCurrentFader(), fader);
    EXPECT_EQ(wm->Stack(), std::vector<TMyWindow*>{old});
    // Input keeps reaching the old screen during the fade.
    Send(Ev(kEventLeftDown, 1, 5, 5));
    EXPECT_EQ(Take(), (Lines{"old down 5,5 b1"}));
    fader->Middle();
    EXPECT_EQ(Take(), (Lines{"old hide", "next show"}));  // no OnWindowShown on this path
    EXPECT_EQ(wm->Stack(), std::vector<TMyWindow*>{next});
    EXPECT_TRUE(oldDeleted);
    EXPECT_EQ(wm->GetCurrentFader(), fader);
    fader->End();
    EXPECT_EQ(wm->GetCurrentFader(), nullptr);
    // The release of the press on the deleted screen reaches nothing.
    Send(Ev(kEventLeftUp, 1, 5, 5));
    EXPECT_EQ(Take(), (Lines{"next enter", "next move 5,5 b0"}));
}

// A second faded push before the middle replaces the pending screen; the replaced one
// must not be left to nobody (AddressSanitizer's leak check sees it otherwise).
TEST_F(WindowManagerTest, ReplacedPendingScreenIsDeletedWhenItAsksForIt) {
    auto* fader = new ScriptedFader();
    wm->AddFader(fader);
    bool firstDeleted = false, keptDeleted = false;
    auto* first = new Probe("first", 0, 0, 10, 10, &firstDeleted);
    first->mAutoDelete = true;
    auto* kept = new Probe("kept", 0, 0, 10, 10, &keptDeleted);
    auto* second = new Probe("second", 0, 0, 10, 10);
    wm->PushWindow(first, true, 1);
    wm->PushWindow(kept, true, 1);
    EXPECT_TRUE(firstDeleted);
    wm->PushWindow(second, true, 1);
    EXPECT_FALSE(keptDeleted);  // not auto-delete: whoever made it keeps it
    EXPECT_EQ(fader->starts, 3);
    EXPECT_EQ(wm->GetPending(), second);
    fader->Middle();
    EXPECT_EQ(wm->Stack(), std::vector<TMyWindow*>{second});
    delete kept;
}

// At shutdown the manager deletes the windows it owns (auto-delete) on the stack, among the
// popups and waiting for their delay, and only lets go of the others: their makers keep
// and delete them.
TEST_F(WindowManagerTest, AtShutdownOnlyOwnedWindowsAreDeleted) {
    bool deleted[6] = {};
    std::vector<Probe*> kept;
    for (int i = 0; i < 6; ++i) {
        auto* w = new Probe("w", 0, 0, 10, 10, &deleted[i]);
        w->mAutoDelete = i % 2 == 0;
        if (!w->mAutoDelete) kept.push_back(w);
        if (i < 2) wm->PushWindow(w, false, 0);
        else if (i < 4) wm->ShowPopup(w);
        else {
            w->mShowDelay = 5.0f;
            wm->ShowPopup(w);
        }
    }
    ASSERT_EQ(wm->DelayedPopups().size(), 2u);
    DestroyWindowManager();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(deleted[i], i % 2 == 0) << i;
    for (Probe* w : kept) delete w;
    wm = GetWindowManager();
}

TEST_F(WindowManagerTest, PendingScreenOfAnUnfinishedFadeIsDeletedAtShutdown) {
    wm->AddFader(new ScriptedFader());
    bool deleted = false;
    auto* next = new Probe("next", 0, 0, 10, 10, &deleted);
    next->mAutoDelete = true;
    wm->PushWindow(next, true, 1);
    DestroyWindowManager();
    EXPECT_TRUE(deleted);
    wm = GetWindowManager();
}

// A pending screen that is pushed at once as well belongs to the stack: replacing it as the
// pending screen must not delete it, and shutdown deletes it once (AddressSanitizer sees a
// use after free or a double delete otherwise).
TEST_F(WindowManagerTest, PendingScreenPushedMeanwhileIsDeletedOnlyWithTheStack) {
    wm->AddFader(new ScriptedFader());
    bool deleted = false;
    auto* screen = new Probe("screen", 0, 0, 10, 10, &deleted);
    screen->mAutoDelete = true;
    wm->PushWindow(screen, true, 1);
    wm->PushWindow(screen, false, 0);
    bool nextDeleted = false;
    auto* next = new Probe("next", 0, 0, 10, 10, &nextDeleted);
    next->mAutoDelete = true;
    wm->PushWindow(next, true, 1);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(wm->Stack(), std::vector<TMyWindow*>{screen});
    wm->PushWindow(next, false, 0);
    DestroyWindowManager();
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(nextDeleted);
    wm = GetWindowManager();
}

// A screen that closes itself while the fade to its successor runs is deleted by the
// update; the fader's middle must not hide or delete it a second time.
TEST_F(WindowManagerTest, ScreenFinishedDuringTheFadeIsNotTouchedAtTheMiddle) {
    auto* fader = new ScriptedFader();
    wm->AddFader(fader);
    auto* old = new Probe("old", 0, 0, 10, 10);
    old->mAutoDelete = true;
    auto* next = new Probe("next", 0, 0, 10, 10);
    wm->PushWindow(old, false, 0);
    old->onUpdate = [&] {
        wm->PushWindow(next, true, 1);
        old->mFinished = true;
    };
    wm->Update(0.016f);
    EXPECT_TRUE(wm->Stack().empty());
    Take();
    fader->Middle();
    EXPECT_EQ(Take(), (Lines{"next show"}));
    EXPECT_EQ(wm->Stack(), std::vector<TMyWindow*>{next});
}

TEST_F(WindowManagerTest, FaderNumberWithoutAFaderPushesAtOnce) {
    auto* screen = new Probe("screen", 0, 0, 10, 10);
    wm->PushWindow(screen, true, 3);
    EXPECT_EQ(wm->Stack(), std::vector<TMyWindow*>{screen});
    EXPECT_EQ(wm->GetCurrentFader(), nullptr);
}

// Once the captured window has left the manager its address may be reused by a new
// window; the release must not reach whatever lives there then.
TEST_F(WindowManagerTest, ReleaseAfterTheCapturedWindowLeftReachesNothing) {
    auto* popup = new Probe("popup", 0, 0, 100, 100);
    wm->ShowPopup(popup);
    Send(Ev(kEventLeftDown, 1, 10, 10));
    EXPECT_EQ(wm->CloseWindow(-1), popup);
    wm->ShowPopup(popup);  // back in the manager under the same address
    Take();
    Send(Ev(kEventLeftUp, 1, 10, 10));
    EXPECT_EQ(Take(), (Lines{"popup enter", "popup move 10,10 b0"}));
}

TEST_F(WindowManagerTest, DrawOrderIsStackThenPopupsThenFader) {
    struct DrawLog : TMyWindow {
        explicit DrawLog(const char* n) { mName = n; }
        void DrawSelf() override { gLog.push_back(mName); }
    };
    struct DrawnFader : ScriptedFader {
        void Draw() override { gLog.push_back("fader"); }
    };
    wm->AddFader(new DrawnFader());
    wm->ShowPopup(new DrawLog("popup"));
    wm->PushWindow(new DrawLog("bottom"), false, 0);
    wm->PushWindow(new DrawLog("top"), false, 0);
    auto* hidden = new DrawLog("hidden");
    wm->PushWindow(hidden, false, 0);
    hidden->Hide();
    auto* next = new DrawLog("next");
    next->mAutoDelete = true;
    wm->PushWindow(next, false, 1);
    wm->Draw();
    EXPECT_EQ(Take(), (Lines{"bottom", "top", "popup", "fader"}));
}

TEST_F(WindowManagerTest, ScreenChangeThroughTheShadowFaderSwapsAtHalfASecond) {
    wm->AddFader(new TFaderShadow());
    auto* old = new Probe("old", 0, 0, 10, 10);
    old->mAutoDelete = true;
    auto* next = new Probe("next", 0, 0, 10, 10);
    wm->PushWindow(old, false, 0);
    wm->PushWindow(next, true, 1);
    wm->Update(0.25f);
    EXPECT_EQ(wm->Stack(), std::vector<TMyWindow*>{old});
    wm->Update(0.25f);
    EXPECT_EQ(wm->Stack(), std::vector<TMyWindow*>{next});
    wm->Update(0.5f);
    EXPECT_NE(wm->GetCurrentFader(), nullptr);  // holding
    wm->Update(0.2f);
    EXPECT_EQ(wm->GetCurrentFader(), nullptr);
}

// Every list deletes its windows at shutdown, so a window must sit in one list only: one
// listed twice was deleted twice (AddressSanitizer reports the double delete).
TEST_F(WindowManagerTest, WindowAlreadyListedIsNotListedAgain) {
    struct Case {
        const char* name;
        std::function<void(TMyWindowManager*, TMyWindow*, ScriptedFader*)> steps;
    };
    const Case cases[] = {
        {"faded push, popup, middle",
         [](TMyWindowManager* m, TMyWindow* w, ScriptedFader* f) {
             m->PushWindow(w, true, 1);
             m->ShowPopup(w);
             f->Middle();
         }},
        {"popup, push", [](TMyWindowManager* m, TMyWindow* w, ScriptedFader*) { m->ShowPopup(w); m->PushWindow(w, false, 0); }},
        {"push, popup", [](TMyWindowManager* m, TMyWindow* w, ScriptedFader*) { m->PushWindow(w, false, 0); m->ShowPopup(w); }},
        {"delayed popup, push, delay over",
         [](TMyWindowManager* m, TMyWindow* w, ScriptedFader*) {
             w->mShowDelay = 0.5f;
             m->ShowPopup(w);
             m->PushWindow(w, false, 0);
             m->Update(1.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* fader = new ScriptedFader();
        wm->AddFader(fader);
        bool deleted = false;
        auto* window = new Probe("window", 0, 0, 10, 10, &deleted);
        window->mAutoDelete = true;
        c.steps(wm, window, fader);
        size_t listings = 0;
        for (const auto* list : {&wm->Stack(), &wm->Popups(), &wm->DelayedPopups()})
            listings += static_cast<size_t>(std::count(list->begin(), list->end(), window));
        EXPECT_EQ(listings, 1u);
        DestroyWindowManager();
        EXPECT_TRUE(deleted);
        wm = GetWindowManager();
    }
}

// Popups shown in turn come one at a time, in the order they were given: the next once the
// one before has left the lists (taken out, or finished), at once, with its own show delay;
// a plain popup does not wait for them. Those still waiting are deleted at shutdown.
TEST_F(WindowManagerTest, PopupsShownInTurnComeOneAfterAnother) {
    bool deleted[4] = {};
    Probe* turn[4];
    for (int i = 0; i < 4; ++i) {
        turn[i] = new Probe(std::to_string(i).c_str(), 0, 0, 10, 10, &deleted[i]);
        turn[i]->mAutoDelete = true;
    }
    turn[1]->mShowDelay = 0.5f;
    for (Probe* w : turn) wm->ShowPopupInTurn(w);
    wm->ShowPopupInTurn(turn[2]);  // already waiting: not listed twice
    auto* plain = new Probe("plain", 0, 0, 10, 10);
    wm->ShowPopup(plain);
    EXPECT_EQ(wm->Popups(), (std::vector<TMyWindow*>{turn[0], plain}));
    EXPECT_EQ(wm->PopupsWaitingTurn(), (std::vector<TMyWindow*>{turn[1], turn[2], turn[3]}));

    delete wm->Remove(turn[0]);
    EXPECT_EQ(wm->DelayedPopups(), (std::vector<TMyWindow*>{turn[1]}));
    wm->Update(0.6f);
    EXPECT_EQ(wm->Popups(), (std::vector<TMyWindow*>{plain, turn[1]}));
    // A plain popup leaving lets none come.
    delete wm->Remove(plain);
    EXPECT_EQ(wm->Popups(), (std::vector<TMyWindow*>{turn[1]}));
    // Finished in its update: retired, and the next one is shown in the same update.
    turn[1]->onUpdate = [w = turn[1]] { w->mFinished = true; };
    wm->Update(0.02f);
    EXPECT_TRUE(deleted[1]);
    EXPECT_EQ(wm->Popups(), (std::vector<TMyWindow*>{turn[2]}));
    EXPECT_EQ(wm->PopupsWaitingTurn(), (std::vector<TMyWindow*>{turn[3]}));

    DestroyWindowManager();
    EXPECT_TRUE(deleted[2] && deleted[3]);
    wm = GetWindowManager();
}
