// A frame animation of separate images (one file per frame, each with its own offset) at a
// fixed time per frame, read from a small XML description. It loops, or holds its last
// frame, until the owner stops drawing it: it never reports itself finished.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/DrawObject.h"
#include "graphics/StaticImage.h"

class TiXmlElement;

struct TCadrItem {
    std::string mName;
    StaticImage mImage;
    int32_t mOffsetX = 0;
    int32_t mOffsetY = 0;
    float mPosX = 0.0f;
    float mPosY = 0.0f;
    uint8_t mCentred = 0;
    float mAngle = 0.0f;
};

class TCadrImage2 : public DrawObject {
public:
    TCadrImage2() = default;
    ~TCadrImage2() override;
    TCadrImage2(const TCadrImage2&) = delete;
    TCadrImage2& operator=(const TCadrImage2&) = delete;

    // Nothing while stopped; otherwise only the current item, at alpha "a" x factor.
    void Draw(float alphaFactor) override;
    // True while stopped; a playing animation answers false for ever.
    bool Update(float dt) override;
    // Every item is placed at (x, y) plus its own offset.
    void SetPosition(float x, float y, bool centred) override;
    void SetScale(float sx, float sy) override;
    using DrawObject::SetScale;
    void Restart() override;

    // Reads the description; a file without a root changes nothing.
    void Load(const std::string& path, bool loadImages = true);
    // Appends the items: call it on a fresh animation only.
    void Read(const TiXmlElement* element, bool loadImages);
    void ReadItem(TCadrItem& item, const TiXmlElement* element);
    void LoadImages();
    // Additive (2) or alpha (1) blending for every item.
    void SetAdditive(bool on);

    bool IsPlaying() const { return mPlaying != 0; }
    int32_t GetCurrentItem() const { return mCurrentItem; }
    const std::vector<std::unique_ptr<TCadrItem>>& GetItems() const { return mItems; }

    float mAnimAngle = 0.0f;  // radians, copied to the current item at every update
    float mAnimAlpha = 1.0f;
    int32_t mItemCount = 0;
    float mTimePerItem = 0.2f;
    float mElapsed = 0.0f;
    int32_t mCurrentItem = 0;
    uint8_t mPlaying = 0;
    float mPosX = 0.0f;
    float mPosY = 0.0f;
    std::vector<std::unique_ptr<TCadrItem>> mItems;
    uint8_t mHoldLast = 0;  // stay on the last item instead of wrapping; owners set it
};
