// The textured sprite: a texture handle with its own position (top-left corner or centre),
// scale, angle, alpha, offsets, visibility and a per-pixel hit test; AlphaStaticImage adds
// a delayed alpha fade and a ping-pong pulse.
#pragma once

#include <cstdint>
#include <string>

#include "core/RefPtr.h"
#include "core/ValueTypes.h"
#include "graphics/DrawObject.h"
#include "graphics/Texture.h"
#include "core/ValueAnimators.h"

class StaticImage : public DrawObject {
public:
    StaticImage();
    StaticImage(const StaticImage& other) = default;
    StaticImage& operator=(const StaticImage& other) = default;
    ~StaticImage() override;

    // A colour+mask pair of the name when both files exist, else a single image. An empty
    // name loads nothing, so Load(GetTextureName()) reloads a named picture and leaves one
    // without a name alone.
    void Load(const std::string& name);
    // Lets go of a texture loaded by name (it dies with its last holder); the name stays. A
    // texture shared or set without a name is kept.
    void UnloadTexture();
    void ShareTexture(const StaticImage& other) { mTexture = other.mTexture; }
    RefPtr<TTexture> GetTexture() const { return mTexture; }
    void SetTexture(const RefPtr<TTexture>& texture) { mTexture = texture; }
    const std::string& GetTextureName() const { return mTextureName; }

    void Draw(float alphaFactor) override;
    void SetPosition(float x, float y, bool centred) override;
    void SetVisible(bool visible) override { mImageVisible = visible ? 1 : 0; }
    bool IsVisible() const override { return mImageVisible != 0; }
    // With a source rectangle, a centred image reports its position moved by half of it.
    float GetX() const override;
    float GetY() const override;
    void SetScale(float s) override { SetScale(s, s); }
    void SetScale(float sx, float sy) override;

    // The source rectangle's size when set, else the texture's; 0 without texture.
    float GetWidth() const;
    float GetHeight() const;
    bool IsOpaqueAt(int32_t px, int32_t py, int32_t threshold) const;
    // The canvas pixels the picture can touch when drawn now; false when it draws nothing or
    // is turned (its place is then not worked out here).
    bool DrawnBounds(RectI& bounds);
    // Whether the picture, drawn now at alpha factor 1, paints every pixel of the area
    // (canvas pixels) over whatever lies below, so that nothing drawn there before it can
    // show: a picture without an alpha channel (as far as can be told without decoding it:
    // a JPEG), copied or blended at full alpha, neither turned, stretched nor mirrored, at
    // whole pixels, over all of the area. False whenever that cannot be told for sure.
    bool PaintsOver(const RectI& area);
    // Canvas pixel test against the alpha map (alpha 63 and up hits).
    bool HitTest(int32_t x, int32_t y) const;
    void UpdateDrawParams();

    void SetAlpha(float alpha) { mImageAlpha = alpha; }
    float GetAlpha() const { return mImageAlpha; }
    void SetAngle(float radians) { mImageAngle = radians; }
    float GetAngle() const { return mImageAngle; }
    void SetOffset(int32_t x, int32_t y) {
        mOffsetX = x;
        mOffsetY = y;
    }
    bool IsCentred() const { return mCentred != 0; }
    // A rotation centre from a description: kept by UpdateDrawParams.
    void SetCustomCentre(float cx, float cy);

    int32_t mSpare1 = 0;
    uint8_t mCentred = 0;
    std::string mTextureName;
    float mImageAlpha = 1.0f;
    float mImageAngle = 0.0f;
    float mImageX = 0.0f;
    float mImageY = 0.0f;
    float mImageScaleX = 1.0f;
    float mImageScaleY = 1.0f;
    int32_t mOffsetX = 0;
    int32_t mOffsetY = 0;
    RefPtr<TTexture> mTexture;
    DrawParams mDrawParams;  // owners set source rectangle, centre, colour and blend here
    uint8_t mImageVisible = 1;
    int32_t mSpare2 = 0;
    uint8_t mDirty = 1;
    uint8_t mCustomCentre = 0;
};

class AlphaStaticImageListener {
public:
    virtual ~AlphaStaticImageListener() = default;
    virtual void OnDelayOver() {}
    // True ends the pulse at this end.
    virtual bool OnPulseEnd(float alpha) { return false; }
};

class AlphaStaticImage : public StaticImage {
public:
    enum Mode : int32_t { kOneWay = 0, kPulse = 1 };

    AlphaStaticImage();
    ~AlphaStaticImage() override = default;

    bool Update(float dt) override;
    bool IsFinished() const override { return mFade.IsFinished(); }

    // Jumps to a, one-way mode.
    void SetAlpha(float a);
    // The mode is left as it is.
    void StartFade(float from, float to, float seconds);

    AlphaStaticImageListener* mListener = nullptr;
    float mStartDelay = 0.0f;
    IncValue mFade;
    int32_t mMode = kOneWay;
};
