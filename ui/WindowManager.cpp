#include "ui/WindowManager.h"

#include <algorithm>

#include "ui/Window.h"

static TMyWindowManager* gWindowManager = nullptr;

TMyWindowManager* GetWindowManager() {
    if (!gWindowManager) gWindowManager = new TMyWindowManager();
    return gWindowManager;
}

void DestroyWindowManager() {
    delete gWindowManager;
    gWindowManager = nullptr;
}

TMyWindowManager::~TMyWindowManager() {
    for (TMyWindow* w : mStack) delete w;
    for (TMyWindow* w : mPopups) delete w;
    for (TFaderShadow* f : mFaders) delete f;
}

void TMyWindowManager::PushWindow(TMyWindow* window, bool, int) {
    if (!window || std::find(mStack.begin(), mStack.end(), window) != mStack.end()) return;
    window->Show();
    mStack.push_back(window);
}

void TMyWindowManager::ShowPopup(TMyWindow* window) {
    if (!window || std::find(mPopups.begin(), mPopups.end(), window) != mPopups.end()) return;
    window->Show();
    mPopups.push_back(window);
}

TMyWindow* TMyWindowManager::FindWindow(int id) const {
    for (TMyWindow* w : mStack)
        if (w->mId == id) return w;
    for (TMyWindow* w : mPopups)
        if (w->mId == id) return w;
    return nullptr;
}

TMyWindow* TMyWindowManager::Remove(TMyWindow* window) {
    auto it = std::find(mStack.begin(), mStack.end(), window);
    if (it != mStack.end()) {
        mStack.erase(it);
    } else {
        it = std::find(mPopups.begin(), mPopups.end(), window);
        if (it != mPopups.end()) mPopups.erase(it);
    }
    return window;
}

TMyWindow* TMyWindowManager::CloseWindow(int id) { return Remove(FindWindow(id)); }

void TMyWindowManager::SetPaused(bool paused) {
    for (TMyWindow* w : mStack) w->SetPaused(paused);
    for (TMyWindow* w : mPopups) w->SetPaused(paused);
}

void TMyWindowManager::AddFader(TFaderShadow* fader) { mFaders.push_back(fader); }

bool TMyWindowManager::HandleEvent(const InputEvent&) { return false; }

void TMyWindowManager::Update(float dt) {
    for (auto* list : {&mStack, &mPopups}) {
        for (size_t i = list->size(); i-- > 0;) {
            TMyWindow* w = (*list)[i];
            if (w->IsPaused() || !w->Update(dt)) continue;
            Remove(w);
            w->Hide();
            if (w->mAutoDelete) delete w;
        }
    }
}

void TMyWindowManager::Draw() {
    for (TMyWindow* w : mStack) w->Draw();
    for (TMyWindow* w : mPopups) w->Draw();
}
