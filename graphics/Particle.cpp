/*
 * Steps and draws one fading sprite: Update changes place, alpha and frame index, and DrawSprite
 * copies that state into the image just before drawing it. Zero alpha stops both.
 */
#include "graphics/Particle.h"

Particle::Particle(float x, float y, float verticalSpeed, const std::string& imageName, int32_t frameX, int32_t frameY,
                   int32_t frameWidth, int32_t frameHeight)
    : mStartX(x),
      mStartY(y),
      mSpeedY(verticalSpeed),
      mPosX(x),
      mPosY(y),
      mFrameX(frameX),
      mFrameY(frameY),
      mFrameWidth(frameWidth),
      mFrameHeight(frameHeight) {
    mImage.Load(imageName);
}

bool Particle::Update(float /*dt*/) {
    if (mParticleAlpha <= 0.0f) return true;
    mPosX += mSpeedX;
    mPosY += mSpeedY;
    ++mUpdateCounter;
    mParticleAlpha -= mAlphaStep;
    if (mParticleAlpha < 0.0f) mParticleAlpha = 0.0f;
    // A negative step raises alpha instead; it then holds at 1.
    if (mParticleAlpha > 1.0f) mParticleAlpha = 1.0f;
    // The counter has already risen, so with a period of 2 the frame changes on updates 2, 4 and
    // 6.
    if (mFrameCount > 0 && mFramePeriod > 0 && mUpdateCounter % mFramePeriod == 0)
        mFrameIndex = (mFrameIndex + 1) % mFrameCount;
    return mParticleAlpha <= 0.0f;
}

void Particle::DrawSprite() {
    if (mParticleAlpha <= 0.0f) return;
    DrawParams& p = mImage.mDrawParams;
    // Zero width leaves the source rectangle alone. Start 10, width 32 and index 2 give a left
    // edge of 74.
    if (mFrameWidth != 0)
        p.SetSourceRect(static_cast<float>(mFrameX + mFrameIndex * mFrameWidth), static_cast<float>(mFrameY),
                        static_cast<float>(mFrameWidth), static_cast<float>(mFrameHeight));
    p.blend = mAdditive ? kBlendAdd : kBlendAlpha;
    if (mParticleScale != 1.0f) mImage.SetScale(mParticleScale);
    p.colorR = static_cast<float>((mColor >> 16) & 0xFF) / 255.0f;
    p.colorG = static_cast<float>((mColor >> 8) & 0xFF) / 255.0f;
    p.colorB = static_cast<float>(mColor & 0xFF) / 255.0f;
    // The colour's own alpha stays apart from the fade, which goes through SetAlpha.
    p.colorA = static_cast<float>(mColor >> 24) / 255.0f;
    mImage.SetPosition(mPosX, mPosY, mCentred != 0);
    mImage.SetAlpha(mParticleAlpha);
    mImage.Draw(1.0f);
}
