// The board screen's background: two pairs of pictures (a base and an overlay each). One
// pair shows while the next level's picture is loaded into the other; on the board's
// request the pairs cross-fade. A showing pair's overlay may fade in once after a set time
// and out again after a hold. Plain member of the board; draws nothing else.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/StaticImage.h"

class BackgroundCrossfader {
public:
    enum State : int32_t { kNotStarted = 0, kShowingA = 1, kShowingB = 3 };

    BackgroundCrossfader();

    // Forgets which pair shows: the next start shows its pictures in pair A at once.
    void Reset();
    // Loads the names into the pair whose turn it is (an empty name leaves that picture
    // without texture). The first start after Reset also drops the pictures of pair B, so
    // that a picture of an earlier run is never faded to.
    void Start(const std::string& baseName, const std::string& overlayName);
    void Update(float dt);
    void Draw();

    int32_t mState = kNotStarted;
    AlphaStaticImage mBaseA;
    AlphaStaticImage mBaseB;
    AlphaStaticImage mOverlayA;
    AlphaStaticImage mOverlayB;
    float mSpareTime = 0.0f;
    float mOverlayHold = 0.0f;
    float mOverlayStart = 0.0f;
    bool mShowOverlays = true;
    float mSwitchTime = 10.0f;
    float mOverlayFadeTime = 10.0f;
    float mElapsed = 0.0f;
    float mOverlayElapsed = 0.0f;
    std::string mName;
    int32_t mLoadIndex = -1;  // the pair the next start fills: 0 A, 1 B
    bool mSwitchPending = false;  // set by the board: cross-fade to the other pair

private:
    void UpdateShowingPair(AlphaStaticImage& overlay);
};
