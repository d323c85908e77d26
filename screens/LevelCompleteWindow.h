// The level-complete popup: flies in over the board, counts the level score up, reveals
// the earned stars one by one with a sound and shows six running statistics of the
// profile. "repeat" (1), "mainmenu" (2) and "nextlevel" (3) close it with their ids, which
// the board acts on. A lost level shows the same popup without the count and the stars.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ValueAnimators.h"
#include "graphics/StaticImage.h"
#include "board/BoardWindows.h"
#include "mahjong/LevelStars.h"
#include "ui/FlyWindow.h"

class TMyButton;
class TSimpleTextImage;

class TLevelCompleteWindow : public TFlyWindow {
public:
    enum Phase : int32_t { kIdle = 0, kCounting = 1, kStars = 2, kDone = 3, kWaitingForFlyIn = 4 };

    TLevelCompleteWindow(const LevelCompleteInfo& info, TFlyWindowListener* listener);

    void OnFlyInEnd(TMyWindow* window, int id) override;
    void OnFlyOutStart(TMyWindow* window, int id) override {}
    bool Update(float dt) override;
    void DrawSelf() override;
    void DrawAfterChildren() override;

    // Whether this level end granted a reward; the popup then says so under the statistics.
    void SetRewardGranted(bool granted);
    void SetNextLevelEnabled(bool enabled);

    // Spreads the labels from the top of the box over its height, each as wide as the box.
    static void StackLabels(int x, int y, int w, int h, const std::vector<TMyWindow*>& labels);
    void LayoutStatistics();
    void FillStatistics();
    void LoadImages();

    TSimpleTextImage* mScoreLabel = nullptr;
    TMyButton* mNextLevelButton = nullptr;
    TMyButton* mMainMenuButton = nullptr;
    TMyButton* mRepeatButton = nullptr;
    int32_t mPhase = kWaitingForFlyIn;
    LevelCompleteInfo mInfo;
    int32_t mStarsShown = 0;
    StaticImage mGrayStars[3];
    StaticImage mGoldStars[3];
    float mStarDelay = 0.5f;
    int32_t mShownScore = 0;
    int32_t mScoreStep = 100;
    StaticImage mNewBestImage;
    IncValue mNewBestScale;
    float mStarTimer = 0.0f;
    std::vector<TMyWindow*> mStatNames;
    std::vector<TMyWindow*> mStatValues;

private:
    // Places the pictures at the window's absolute position for drawing.
    void OffsetPictures();
};
