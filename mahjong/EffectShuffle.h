// The spinning sprite that flies over a tile while the board is shuffled: it swells from
// 0.1 to 1.5 and shrinks back over 2 seconds, and from 1 second on raises its midpoint
// report until the layout acknowledges it (the layout deals the faces again then). It
// draws nothing itself: the layout draws its picture with the tile.
#pragma once

#include "graphics/DrawObject.h"
#include "graphics/StaticImage.h"
#include "core/ValueAnimators.h"

class EffectShuffle : public DrawObject {
public:
    EffectShuffle(float x, float y);

    bool Update(float dt) override;
    // The layout's answer to the report: it is not raised again.
    void AcknowledgeMidpoint();

    StaticImage mImage;
    float mMidpointTime = 1.0f;
    float mElapsed = 0.0f;
    SwingValue mSwing;
    bool mMidpointReached = false;
};
