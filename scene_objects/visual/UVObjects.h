// Pictures that repeat. A texture-coordinate object draws its image through a rectangle of
// texture coordinates that may run past the picture's edges, so the picture tiles across
// the object; a spinning one rolls that rectangle vertically for an endless rolling
// picture; clouds draw a background and two layers that drift inside a clip rectangle,
// each repeated to cover it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ValueAnimators.h"
#include "core/ValueTypes.h"
#include "graphics/StaticImage.h"
#include "scene/Object.h"

// One piece of the coordinate rectangle that lies inside a single copy of the picture.
struct UVCell {
    double u1, v1, u2, v2;
};

class TUVObject : public TObject {
public:
    ~TUVObject() override = default;
    int32_t GetType() const override { return 57; }
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // Replaces the base: the cells of the picture only, no children.
    void DrawTree() override;

    // The rectangle cut at every whole coordinate, u-major; empty when it has no area. A
    // border closer than 0.000001 to the next whole number is that number.
    static std::vector<UVCell> SplitCells(double u1, double v1, double u2, double v2);

    float mU1 = 0.0f, mV1 = 0.0f, mU2 = 1.0f, mV2 = 1.0f;
};

class TUVSpinObject : public TUVObject {
public:
    ~TUVSpinObject() override = default;
    bool Update(float dt) override;
    int32_t GetType() const override { return 59; }
    void Load(const TiXmlElement* element, const std::string& folder) override;

    float mStartDelay = 0.0f;
    float mScrollTime = 15.0f;
    float mBaseV1 = 0.0f, mBaseV2 = 1.0f;
    IncValue mScroll;  // starts finished, so the first update starts a scroll
    float mDelayElapsed = 0.0f;
    uint8_t mDelayRunning = 0;
    uint8_t mAscending = 1;

private:
    void StartScroll();
};

class TCloudsObject : public TObject {
public:
    ~TCloudsObject() override = default;
    // Replaces the base: only the layers move, and only while visible.
    bool Update(float dt) override;
    // The background and the layers; the object's own picture is not used.
    void LoadTextures() override;
    void UnloadTextures() override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // Replaces the base: background and layers inside the rectangle, no children.
    void DrawTree() override;

    std::string mBackName;
    std::string mLayerNames[2];
    float mLoadedSpeeds[2] = {0.0f, 0.0f};
    uint8_t mLoadedVertical = 0;
    uint8_t mCanUseFilter = 0;  // kept only
    RectI mLoadedRect;
    StaticImage mBack;
    StaticImage mLayers[2];
    RectI mRect;
    float mSpeeds[2] = {0.0f, 0.0f};
    uint8_t mVertical = 0;
    float mOffsets[2] = {0.0f, 0.0f};

private:
    // The working rectangle, speeds and direction from the loaded ones.
    void ResetFromLoaded();
    float LayerSize(const StaticImage& layer) const;
};
