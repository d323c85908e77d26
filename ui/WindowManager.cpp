#include "ui/WindowManager.h"

#include <algorithm>

#include "ui/FlyWindow.h"

namespace {

TMyWindowManager* gWindowManager = nullptr;

bool Listed(const std::vector<TMyWindow*>& list, const TMyWindow* window) {
    return std::find(list.begin(), list.end(), window) != list.end();
}

bool EraseFirst(std::vector<TMyWindow*>& list, const TMyWindow* window) {
    auto it = std::find(list.begin(), list.end(), window);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

TMyWindowManager* GetWindowManager() {
    if (!gWindowManager) gWindowManager = new TMyWindowManager();
    return gWindowManager;
}

TMyWindowManager* FindWindowManager() { return gWindowManager; }

void DestroyWindowManager() {
    delete gWindowManager;
    gWindowManager = nullptr;
}

TMyWindowManager::~TMyWindowManager() {
    // The screen of an unfinished fade was handed over too; when it was pushed or shown
    // meanwhile, the lists delete it.
    TMyWindow* pending = mPending && mPending->mAutoDelete && !IsListed(mPending) ? mPending : nullptr;
    mPending = nullptr;
    // One window at a time, each taken out of its list before it is deleted: deleting a
    // window that listens to popups takes those popups out of the lists too. A window
    // without auto-delete belongs to whoever made it (the map keeps its reward tip that
    // way) and is only let go of.
    auto deleteOwned = [](std::vector<TMyWindow*>& list) {
        while (!list.empty()) {
            TMyWindow* w = list.back();
            list.pop_back();
            if (w->mAutoDelete) delete w;
        }
    };
    // The popups waiting for their turn first: none of them is shown as the others go.
    deleteOwned(mWaitingTurn);
    deleteOwned(mPopups);
    deleteOwned(mStack);
    for (TFader* f : mFaders) delete f;
    mFaders.clear();
    mCurrentFader = nullptr;
    deleteOwned(mDelayedPopups);
    delete pending;
}

bool TMyWindowManager::IsListed(const TMyWindow* window) const {
    return Listed(mStack, window) || Listed(mPopups, window) || Listed(mDelayedPopups, window) ||
           Listed(mWaitingTurn, window);
}

void TMyWindowManager::Retire(TMyWindow* window) {
    Remove(window);
    window->Hide();
    if (!ContainsWindow(mHovered)) mHovered = nullptr;
    if (window->mAutoDelete) delete window;
}

void TMyWindowManager::Update(float dt) {
    // By index from the top: a window's update may push, show or close windows.
    for (size_t i = mStack.size(); i-- > 0;) {
        if (i >= mStack.size()) continue;
        TMyWindow* w = mStack[i];
        if (!w->IsPaused()) UpdateListed(w, dt);
    }
    for (size_t i = mDelayedPopups.size(); i-- > 0;) {
        if (i >= mDelayedPopups.size()) continue;
        TMyWindow* w = mDelayedPopups[i];
        if (!w->TickDelay(dt)) continue;
        mDelayedPopups.erase(mDelayedPopups.begin() + static_cast<std::ptrdiff_t>(i));
        ShowPopup(w);
    }
    // A popup that took its turn and went without leaving the lists (deleted while listed).
    ShowNextInTurn();
    // Popups added during the pass wait for the next one; each listed one is updated once.
    const std::vector<TMyWindow*> popups = mPopups;
    for (TMyWindow* w : popups) {
        if (!Listed(mPopups, w) || w->IsPaused()) continue;
        UpdateListed(w, dt);
    }
    if (mCurrentFader) mCurrentFader->Update(dt);
}

void TMyWindowManager::UpdateListed(TMyWindow* window, float dt) {
    mUpdating = window;
    mUpdatingDropped = false;
    const bool finished = window->Update(dt);
    const bool dropped = mUpdatingDropped;
    mUpdating = nullptr;
    mUpdatingDropped = false;
    if (finished || dropped) Retire(window);
}

void TMyWindowManager::DropFlyWindowsOf(const TFlyWindowListener* listener) {
    if (!listener) return;
    auto reportsTo = [listener](TMyWindow* w) {
        auto* fly = dynamic_cast<TFlyWindow*>(w);
        return fly && fly->GetFlyListener() == listener;
    };
    if (mPending && reportsTo(mPending)) static_cast<TFlyWindow*>(mPending)->SetFlyListener(nullptr);
    // Deleting a dropped window may drop others (a popup listening to it): search afresh
    // after each.
    for (;;) {
        TMyWindow* found = nullptr;
        for (const auto* list : {&mPopups, &mDelayedPopups, &mWaitingTurn, &mStack})
            for (TMyWindow* w : *list)
                if (!found && reportsTo(w)) found = w;
        if (!found) break;
        static_cast<TFlyWindow*>(found)->SetFlyListener(nullptr);
        if (found == mUpdating) {
            // Taken out now; Retire deletes it once its update has returned.
            Remove(found);
            mUpdatingDropped = true;
            continue;
        }
        Retire(found);
    }
}

void TMyWindowManager::Draw() {
    for (size_t i = 0; i < mStack.size(); ++i) mStack[i]->Draw();
    for (size_t i = 0; i < mPopups.size(); ++i) mPopups[i]->Draw();
    if (mCurrentFader) mCurrentFader->Draw();
}

void TMyWindowManager::ShowPopup(TMyWindow* window) {
    // A window sits in one list only: the lists own their windows and each deletes its own
    // at shutdown, so a second listing would delete the window twice.
    if (!window || IsListed(window)) return;
    if (window->IsDelayOver()) {
        window->Show();
        mPopups.push_back(window);
        if (TMyWindowListener* listener = window->GetListener()) listener->OnWindowShown(window);
    } else {
        mDelayedPopups.push_back(window);
    }
}

void TMyWindowManager::ShowPopupInTurn(TMyWindow* window) {
    if (!window || IsListed(window)) return;
    mWaitingTurn.push_back(window);
    ShowNextInTurn();
}

void TMyWindowManager::ShowNextInTurn() {
    while (!mInTurn && !mWaitingTurn.empty()) {
        TMyWindow* next = mWaitingTurn.front();
        mWaitingTurn.erase(mWaitingTurn.begin());
        mInTurn = next;
        ShowPopup(next);
    }
}

void TMyWindowManager::AddFader(TFader* fader) {
    if (fader) mFaders.push_back(fader);
}

void TMyWindowManager::PushWindow(TMyWindow* window, bool hideBelow, int fader) {
    if (!window || IsListed(window)) return;
    // A number with no fader behind it pushes without a fade rather than losing the window.
    if (fader <= 0 || static_cast<size_t>(fader) > mFaders.size()) {
        if (hideBelow && !mStack.empty()) Remove(mStack.back());
        if (hideBelow && !ContainsWindow(mHovered)) mHovered = nullptr;
        window->Show();
        mStack.push_back(window);
        if (TMyWindowListener* listener = window->GetListener()) listener->OnWindowShown(window);
        return;
    }
    // A second push before the middle replaces the pending screen; the replaced one was
    // handed over to the manager, so it must not be left to nobody (nor deleted while the
    // manager lists it: pushed or shown meanwhile).
    if (mPending && mPending != window && mPending->mAutoDelete && !IsListed(mPending)) delete mPending;
    mCurrentFader = mFaders[static_cast<size_t>(fader) - 1];
    mPending = window;
    if (hideBelow) mOldTop = mStack.empty() ? nullptr : mStack.back();
    mCurrentFader->SetListener(this);
    mCurrentFader->Start();
}

void TMyWindowManager::OnFaderMiddle(TFader*) {
    TMyWindow* pending = mPending;
    TMyWindow* oldTop = mOldTop;
    mPending = nullptr;
    mOldTop = nullptr;
    // A pending screen shown or pushed meanwhile stays where it is already listed.
    if (pending && !IsListed(pending)) mStack.push_back(pending);
    if (oldTop) oldTop->Hide();
    if (pending) pending->Show();
    if (oldTop) {
        Remove(oldTop);
        if (oldTop->mAutoDelete) delete oldTop;
    }
    if (!ContainsWindow(mHovered)) mHovered = nullptr;
}

TMyWindow* TMyWindowManager::CloseWindow(int id) { return Remove(FindWindow(id)); }

TMyWindow* TMyWindowManager::Remove(TMyWindow* window) {
    bool found = EraseFirst(mStack, window) || EraseFirst(mPopups, window) || EraseFirst(mDelayedPopups, window) ||
                 EraseFirst(mWaitingTurn, window);
    if (found && window) {
        ForgetLeftWindow(window);
        if (TMyWindowListener* listener = window->GetListener()) listener->OnWindowClosed(window);
    }
    // The next one comes at once: no gap in which a screen would take the player's first
    // look for a moment without notices (a first start's questions wait for none to be up).
    if (found && window && window == mInTurn) {
        mInTurn = nullptr;
        ShowNextInTurn();
    }
    return window;
}

void TMyWindowManager::ForgetLeftWindow(TMyWindow* window) {
    // The screen waiting to be taken away at a fader's middle is gone already.
    if (window == mOldTop) mOldTop = nullptr;
    // Once out of the lists the window may be deleted and its address reused by a new
    // window; a stale capture would then deliver a release (a click) to a window that was
    // never pressed.
    if (mCaptured && !ContainsWindow(mCaptured)) mCaptured = nullptr;
    if (mHovered && !ContainsWindow(mHovered)) mHovered = nullptr;
}

void TMyWindowManager::ForgetWindow(const TMyWindow* window) {
    if (mHovered == window) mHovered = nullptr;
    if (mCaptured == window) mCaptured = nullptr;
    if (mPending == window) mPending = nullptr;
    if (mOldTop == window) mOldTop = nullptr;
    // Deleted while listed: the next popup waiting for its turn comes at the next update.
    if (mInTurn == window) mInTurn = nullptr;
}

void TMyWindowManager::ReloadGraphics() {
    for (TMyWindow* w : mStack) w->ReloadGraphics();
    for (TMyWindow* w : mPopups) w->ReloadGraphics();
}

TMyWindow* TMyWindowManager::FindWindow(int id) const {
    for (const auto* list : {&mStack, &mPopups, &mDelayedPopups})
        for (TMyWindow* w : *list)
            if (w->mId == id) return w;
    return nullptr;
}

TMyWindow* TMyWindowManager::GetTopPopup() const {
    for (size_t i = mPopups.size(); i-- > 0;) {
        TMyWindow* w = mPopups[i];
        if (w->mVisible && !w->mDisabled && w->mAlpha > 0.0f) return w;
    }
    return nullptr;
}

bool TMyWindowManager::ContainsWindow(const TMyWindow* window) const {
    if (!window) return false;
    for (const auto* list : {&mStack, &mPopups})
        for (TMyWindow* w : *list)
            if (w == window || w->IsDescendant(window)) return true;
    return false;
}

void TMyWindowManager::SetPaused(bool paused) {
    for (TMyWindow* w : mStack) w->SetPaused(paused);
    for (TMyWindow* w : mPopups) w->SetPaused(paused);
}

TMyWindow* TMyWindowManager::HitTest(int x, int y, int* localX, int* localY) const {
    // The top popup is modal: the stack is not searched behind it.
    if (TMyWindow* popup = GetTopPopup()) return popup->FindWindowAt(x, y, nullptr, localX, localY);
    for (size_t i = mStack.size(); i-- > 0;)
        if (TMyWindow* hit = mStack[i]->FindWindowAt(x, y, nullptr, localX, localY)) return hit;
    return nullptr;
}

void TMyWindowManager::LoseHover(TMyWindow* window) {
    if (!ContainsWindow(window)) return;
    window->mHovered = false;
    window->OnMouseLeave();
    if (window->mHandCursor) window->SetHandCursor(false);
}

void TMyWindowManager::DropHover() {
    TMyWindow* old = mHovered;
    mHovered = nullptr;
    if (old) LoseHover(old);
}

void TMyWindowManager::GainHover(TMyWindow* window) {
    window->mHovered = true;
    window->OnMouseEnter();
    if (window->mHandCursor) window->SetHandCursor(true);
}

void TMyWindowManager::UpdateHover(int x, int y) {
    const int prevX = mLastX, prevY = mLastY;
    mLastX = x;
    mLastY = y;
    int lx = -1, ly = -1;
    TMyWindow* hit = HitTest(x, y, &lx, &ly);
    MouseInfo info{lx, ly, mHeldButtons};
    if (hit != mHovered) {
        TMyWindow* old = mHovered;
        mHovered = nullptr;
        if (old) LoseHover(old);
        mHovered = hit;
        if (hit) {
            GainHover(hit);
            hit->OnMouseMove(info);
        }
    } else if (hit && (x != prevX || y != prevY)) {
        hit->OnMouseMove(info);
    }
}

bool TMyWindowManager::OnMouseDown(const MouseInfo& info) {
    int lx = -1, ly = -1;
    TMyWindow* hit = HitTest(info.x, info.y, &lx, &ly);
    // A press replaces the held mask rather than adding to it.
    mHeldButtons = info.buttons;
    mCaptured = hit;
    if (hit) hit->OnMouseDown(MouseInfo{lx, ly, info.buttons});
    return true;
}

bool TMyWindowManager::OnMouseMove(const MouseInfo& info) {
    if (mHeldButtons != 0) {
        MouseInfo drag = info;
        drag.buttons = mHeldButtons;
        UpdateHover(info.x, info.y);
        OnMouseDrag(drag);
    } else {
        UpdateHover(info.x, info.y);
    }
    return true;
}

bool TMyWindowManager::OnMouseDrag(const MouseInfo& info) {
    mLastX = info.x;
    mLastY = info.y;
    // While a button is held only the captured window keeps hover.
    if (mHovered && mHovered != mCaptured) {
        TMyWindow* old = mHovered;
        mHovered = nullptr;
        LoseHover(old);
    }
    if (!mCaptured) return true;
    if (ContainsWindow(mCaptured)) {
        int ax = 0, ay = 0;
        mCaptured->GetAbsolutePosition(ax, ay);
        mCaptured->OnMouseDrag(MouseInfo{info.x - ax, info.y - ay, info.buttons});
    } else {
        mCaptured = nullptr;
    }
    TMyWindow* hit = HitTest(info.x, info.y, nullptr, nullptr);
    if (hit && hit == mCaptured) {
        if (!mHovered) {
            mHovered = mCaptured;
            GainHover(mCaptured);
        }
    } else if (mHovered) {
        TMyWindow* old = mHovered;
        mHovered = nullptr;
        LoseHover(old);
    }
    return true;
}

bool TMyWindowManager::OnMouseUp(const MouseInfo& info) {
    if (mCaptured && (mHeldButtons & info.buttons) != 0) {
        TMyWindow* captured = mCaptured;
        const bool contained = ContainsWindow(captured);
        mHeldButtons &= ~info.buttons;
        if (mHeldButtons == 0) mCaptured = nullptr;
        if (contained) {
            int ax = 0, ay = 0;
            captured->GetAbsolutePosition(ax, ay);
            captured->OnMouseUp(MouseInfo{info.x - ax, info.y - ay, info.buttons});
        }
    } else {
        mHeldButtons &= ~info.buttons;
    }
    UpdateHover(info.x, info.y);
    return true;
}

void TMyWindowManager::OnKeyDown(const KeyInfo& info) {
    TMyWindow* target = GetTopPopup();
    if (!target && !mStack.empty()) target = mStack.back();
    if (target) target->OnKeyDown(info);
}

void TMyWindowManager::OnKeyUp(const KeyInfo& info) {
    TMyWindow* target = GetTopPopup();
    if (!target && !mStack.empty()) target = mStack.back();
    if (target) target->OnKeyUp(info);
}

void TMyWindowManager::OnTextInput(int32_t code) {
    TMyWindow* target = GetTopPopup();
    if (!target && !mStack.empty()) target = mStack.back();
    if (target) target->OnTextInput(code);
}

void TMyWindowManager::HandleEvent(const InputEvent& event) {
    MouseInfo info{event.x, event.y, event.param};
    switch (event.type) {
        case kEventLeftDown:
            info.buttons = 1;
            OnMouseDown(info);
            break;
        case kEventRightButton:
            info.buttons = 2;
            if (event.param == 1)
                OnMouseDown(info);
            else if (event.param == 0)
                OnMouseUp(info);
            break;
        case kEventLeftUp: OnMouseUp(info); break;
        case kEventMove: OnMouseMove(info); break;
        case kEventKeyDown: OnKeyDown(KeyInfo{event.param, event.mod}); break;
        case kEventKeyUp: OnKeyUp(KeyInfo{event.param, event.mod}); break;
        case kEventText: OnTextInput(event.param); break;
        default: break;
    }
}
