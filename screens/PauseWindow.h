// The pause cover, shown while the game window has lost the input focus.
#pragma once

#include "ui/ClassicWindow.h"

constexpr int kPauseWindowId = 304;

class TPauseWindow : public TClassicWindow {
public:
    // Loads "ui/pause.xml"; nothing on it can be clicked.
    TPauseWindow();
    int GetKind() const override { return kWindowDescribed; }
    void DrawSelf() override;
    // Space or escape dismisses the cover. They are keys, not text: Escape never arrives as
    // text, and neither does anything once text input is off.
    bool OnKeyDown(const KeyInfo& info) override;
};
