// The small sprite particle that board and scene effects spray: it moves by a fixed
// velocity and fades by a fixed step per update of the 16 ms step, and cycles frames laid
// side by side in one row. Its owner sets the look, steps it and draws it (DrawSprite).
#pragma once

#include <cstdint>
#include <string>

#include "graphics/DrawObject.h"
#include "graphics/StaticImage.h"

class Particle : public DrawObject {
public:
    Particle(float x, float y, float verticalSpeed, const std::string& imageName, int32_t frameX, int32_t frameY,
             int32_t frameWidth, int32_t frameHeight);
    ~Particle() override = default;

    // One update of the fixed step (dt is not used); true once faded out.
    bool Update(float dt) override;
    bool IsFinished() const override { return mParticleAlpha <= 0.0f; }
    // Draws the current frame at the particle's place, colour, scale and alpha; nothing
    // once faded out.
    void DrawSprite();

    float mStartX;
    float mStartY;
    float mSpeedY;         // pixels per update
    float mSpeedX = 0.0f;  // pixels per update
    float mPosX;
    float mPosY;
    int32_t mSpare1 = 0;
    float mAlphaStep = 0.1f;  // per update
    int32_t mUpdateCounter = 0;
    int32_t mFrameIndex = 0;
    float mParticleAlpha = 1.0f;
    int32_t mSpare2 = 0;
    StaticImage mImage;
    uint32_t mColor = 0xFFFFFFFFu;  // 0xAARRGGBB
    float mParticleScale = 1.0f;
    uint8_t mAdditive = 1;
    int32_t mFramePeriod = 2;  // updates per frame
    int32_t mFrameCount = 0;   // 0: no frame cycling
    int32_t mFrameX;
    int32_t mFrameY;
    int32_t mFrameWidth;
    int32_t mFrameHeight;
    uint8_t mCentred = 0;
};
