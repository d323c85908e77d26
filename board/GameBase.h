// The game a board screen plays, seen from its host window: the host shows, starts,
// updates, draws and feeds input to a TGameBase, and hears back through TGameBaseListener
// when the player asks for the next level. The mahjong board is the one game there is.
#pragma once

#include <cstdint>

#include "core/BaseUserInfo.h"
#include "ui/Window.h"

class TGameBase;

class TGameBaseListener {
public:
    virtual ~TGameBaseListener() = default;
    // The player chose to go on to the next level of the stage.
    virtual void OnGameFinished(TGameBase* game) {}
    virtual void Hook1(int32_t) {}
    virtual void Hook2(int32_t) {}
};

class TGameBase {
public:
    TGameBase() = default;
    TGameBase(const TGameBase&) = delete;
    TGameBase& operator=(const TGameBase&) = delete;
    virtual ~TGameBase() = default;

    virtual int32_t GetGameKind() const { return 0; }
    // The first call runs OnFirstShow; every call is counted.
    virtual void Show();
    virtual void Start() {}
    virtual void Hide() {}
    // SpareHook1 to SpareHook7 are empty slots kept so the virtual table keeps its layout:
    // nothing calls them, and a game must not rely on them being called.
    virtual void SpareHook1() {}
    virtual void Draw() {}
    // Drawn above the host window's children.
    virtual void DrawOverlay() {}
    virtual void Update(float dt) {}
    // Pointer records in canvas pixels.
    virtual void OnMouseMove(const MouseInfo& info) {}
    virtual void OnMouseUp(const MouseInfo& info) {}
    virtual void OnMouseDown(const MouseInfo& info) {}
    virtual void SpareHook2(int32_t) {}  // empty slot, never called (see SpareHook1)
    virtual void OnKeyUp(const KeyInfo& info) {}
    // Empty slots, never called (see SpareHook1).
    virtual void SpareHook3(int32_t) {}
    virtual void SpareHook4(int32_t) {}
    virtual void SpareHook5() {}
    virtual void OnFirstShow() {}
    virtual void Finish() { mFinished = true; }
    // Empty slots, never called (see SpareHook1).
    virtual void SpareHook6() {}
    virtual void SpareHook7() {}

    // Set by the host before Show and cleared before Hide, so a shown game is not shown twice.
    bool mShown = false;
    bool mFinished = false;
    int32_t mShowCount = 0;
    // Popups open over the game; while above 0 the game and its host skip their updates.
    int32_t mPauseCount = 0;
    TGameBaseListener* mListener = nullptr;  // the host window, not owned
};
