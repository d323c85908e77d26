// How the board's effects and recharge buttons report back to the board. Each interface is
// a set of virtual operations with empty defaults; the board derives from all of them and
// overrides only what it reacts to. "Tag" is an opaque value the board handed the effect
// when it made it (for the tile effects: the layout concerned); the effect never reads it.
#pragma once

#include <cstdint>

#include "ui/ButtonListener.h"

class EffectRemover;
class EffectGo;
class EffectBonusTime;
class TMyWindow;
class TMyButton;

class EffectRemoverListener {
public:
    virtual ~EffectRemoverListener() = default;
    // The lightning has reached every target and its last spark has faded.
    virtual void OnRemoverFinished(EffectRemover* effect, void* tag) {}
    // The bolt of target number `index` (in the order given to the effect) has arrived.
    virtual void OnTargetReached(EffectRemover* effect, int32_t index, void* tag) {}
};

class SwapListener {
public:
    virtual ~SwapListener() = default;
    // The flying tile picture of a swap has arrived at its new place.
    virtual void OnSwapFinished(void* tag) {}
};

class BonusChangeListener {
public:
    virtual ~BonusChangeListener() = default;
    // The flashes over the changed tiles are gone (called as the effect is deleted).
    virtual void OnChangeFinished(void* tag) {}
};

class EffectGoListener {
public:
    virtual ~EffectGoListener() = default;
    // The caption has faded out completely.
    virtual void OnEffectGoFinished(EffectGo* effect) {}
    // Reserved for captions with a start delay; the board's captions have none.
    virtual void OnEffectGoDelayOver(EffectGo* effect) {}
    // The caption's hold is over and it starts to grow and fade.
    virtual void OnEffectGoLeaving(EffectGo* effect) {}
};

class BoardAppearEffect2Listener {
public:
    virtual ~BoardAppearEffect2Listener() = default;
    // Empty slots kept so the virtual table keeps its layout: nothing calls them, and a
    // listener must not rely on them being called.
    virtual void SpareHook1() {}
    virtual void SpareHook2() {}
    // Every tile of the freshly dealt layout is fully in (called on every update while so).
    virtual void OnAppearFinished() {}
};

class EffectBonusTimeListener {
public:
    virtual ~EffectBonusTimeListener() = default;
    // The bonus-time counter is deleted, run out or cut short, with the units it counted.
    virtual void OnBonusTime(int32_t units) {}
    // The counter's bonus is about to fly to the timer.
    virtual void OnBonusTimeTarget(EffectBonusTime* effect) {}
};

// The listener of the recharging hint and shuffle buttons: a button listener of kind 1.
class TStandartRegenerateButtonListener : public TMyButtonListener {
public:
    int GetListenerKind() override { return 1; }
    // Reserved: a button that completes its recharge plays its ready sound and calls no one.
    virtual void OnRecharged(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) {}
};
