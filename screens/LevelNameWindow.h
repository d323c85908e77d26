// The level-name popup: a fly window ("ui/levelname.xml") that announces the stage, the
// level and the game type before a level is dealt, stays the time its description gives
// and flies out; the board deals the level when it reports closing.
#pragma once

#include <string>

#include "ui/FlyWindow.h"

class TSimpleTextImage;

constexpr const char* kLevelNameDescription = "ui/levelname.xml";

class TLevelNameWindow : public TFlyWindow {
public:
    explicit TLevelNameWindow(TFlyWindowListener* listener);

    // Stage and level numbers are 1-based; gameTypeKey is the term key of the game type.
    void SetLevelInfo(int stage, int level, const std::string& gameTypeKey);

    // Children of the window; null when the description lacks them.
    TSimpleTextImage* mStageLabel = nullptr;
    TSimpleTextImage* mGameTypeLabel = nullptr;
};
