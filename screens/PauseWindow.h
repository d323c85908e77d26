// The pause cover, shown while the game window has lost the input focus, and the
// more-games screen with its two web links.
#pragma once

#include <string>
#include <vector>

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

class TMoreGamesWindow : public TClassicWindow {
public:
    // Loads "ui/moregames.xml"; the links are the "param" of its objects "wgp" and "wgc".
    TMoreGamesWindow();
    // 1 back to the main menu, 10 and 11 open the links.
    void OnButtonClick(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) override;

    std::vector<std::string> mLinks;
};

// Only web addresses go to the system's opener; anything else in the description is logged
// and left alone, so that the data cannot start programs or open local files.
bool IsWebAddress(const std::string& address);
// Opens a web address in the browser; false (with a log line) for anything else.
bool OpenWebAddress(const std::string& address);
