// The more-games screen with its two web links.
#pragma once

#include <string>
#include <vector>

#include "ui/ClassicWindow.h"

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
