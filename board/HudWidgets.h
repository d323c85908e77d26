// The widgets of the board screen's heads-up display that are more than a described button
// or label: the free-tiles caption that fades in beside the free-tiles box and takes the box
// with it; and the lookups that make the HUD's buttons and labels from the global UI
// descriptions ("ui/interface.xml") in the board's host window.
#pragma once

#include <cstdint>
#include <string>

#include "core/ValueAnimators.h"
#include "graphics/StaticImage.h"

class TMyButton;
class TMyButtonListener;
class TMyWindow;
class TSimpleTextImage;

class FreeTilesHint {
public:
    enum State : int32_t { kFadingIn = 0, kFadingOut = 1, kSteady = 2 };
    static constexpr float kHoldSeconds = 5.0f;

    // Loads the caption picture; it stays hidden (alpha 0) until Show.
    FreeTilesHint();

    // Fades in (over the rest of the way to 1, in seconds), holds 5 s, fades out.
    void Show();
    void Hide();
    void Update(float dt);
    // The caption at the current alpha, which the linked box takes too: a box at alpha 0
    // takes no input.
    void Draw();
    // While the pointer rests on the caption or the box, the caption does not go.
    void OnMouseMove(int32_t x, int32_t y);
    // Places the caption at the description's position (top-left).
    void Place(int32_t x, int32_t y) { mCaption.SetPosition(static_cast<float>(x), static_cast<float>(y), false); }

    IncValue mAlpha;
    StaticImage mCaption;
    TMyWindow* mLinkedBox = nullptr;
    int32_t mState = kSteady;
    float mHold = 0.0f;
};

// A button of the host window made from the global description of that name, with its id,
// listener and pixel hit threshold (0 keeps the description's). A missing description is
// logged once and gives a button without look.
TMyButton* CreateHudButton(TMyWindow* host, const std::string& name, int32_t id, TMyButtonListener* listener,
                           float minAlpha);
// A label of the host window from the global description of that name (logged once when
// missing); a non-empty term key is set and looked up.
TSimpleTextImage* CreateHudLabel(TMyWindow* host, const std::string& name, const std::string& termKey = "");
// The position of a global description, false (logged once) when there is none.
bool FindHudPlace(const std::string& name, int32_t& x, int32_t& y);
