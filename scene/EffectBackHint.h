// The back hint: a gently pulsing arrow a room shows when none of its objects can be used
// now, telling the player to go elsewhere. It lives for a fixed time.
#pragma once

#include <string>

#include "core/ValueAnimators.h"
#include "graphics/DrawObject.h"
#include "graphics/StaticImage.h"

class TEffectBackHint : public DrawObject {
public:
    // The image is centred at (x, y); the effect finishes after lifetime seconds.
    TEffectBackHint(int x, int y, const std::string& textureName, float lifetime);

    bool Update(float dt) override;
    bool IsFinished() const override { return mLifetime.IsFinished(); }
    void Draw(float alphaFactor) override;

    StaticImage mImage;
    SwingValue mScale;  // 1.0 -> 0.95 -> 0.9 -> 0.95 -> 1.0, a second per quarter, endless
    IncValue mLifetime;
};
