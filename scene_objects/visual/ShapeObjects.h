// Small scene objects with one job each: an invisible polygonal hit area, a light whose
// alpha wanders between a low and a high band like a flickering flame, a veil that fades in
// and out on alternate activations and takes every click while seen, and a hover object
// that shows its first child while the pointer is over it (or while it is selected).
#pragma once

#include <vector>

#include "core/ValueAnimators.h"
#include "scene/Object.h"

// Takes clicks inside its polygon only (even-odd rule); with fewer than three points, its
// bounding rectangle. Draws nothing of its own.
class TShapeObject : public TObject {
public:
    struct Point {
        int32_t x, y;
    };
    ~TShapeObject() override = default;
    int32_t GetType() const override { return 45; }
    void Load(const TiXmlElement* element, const std::string& folder) override;
    bool PointInside(int32_t x, int32_t y) override;

    std::vector<Point> mPoints;
};

class TLightObject : public TObject {
public:
    ~TLightObject() override = default;
    bool Update(float dt) override;
    int32_t GetType() const override { return 58; }
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // A new target in the band away from the current alpha, and the move towards it.
    void PickTarget();

    float mBand = 0.2f;
    float mMinAlpha = 0.0f;
    float mMaxAlpha = 1.0f;
    float mMinTime = 0.5f;
    float mMaxTime = 1.0f;
    float mAcceleration = 0.0f;
    float mStartSpeed = 0.0f;
    float mStartAlpha = 0.0f;
    float mCurrentAlpha = 0.0f;
    float mTargetAlpha = 0.0f;
    float mDuration = 0.0f;
    float mElapsed = 0.0f;
    uint8_t mMoving = 0;
};

// Fades to its loaded alpha on one activation and out to 0 on the next; while its alpha is
// above 0 it takes every click offered to it, wherever the point is.
class TFocuserObject : public TObject {
public:
    ~TFocuserObject() override = default;
    bool Update(float dt) override;
    int32_t GetType() const override { return 60; }
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void Activate(int32_t step, int32_t x, int32_t y) override;
    bool PointInside(int32_t x, int32_t y) override { return mAlpha > 0.0f; }

    IncValue mFade;
    float mFadeTime = 1.0f;
    float mFullAlpha = 0.0f;
    uint8_t mNextFadeShows = 1;
};

// Shows its first child (the highlight) while the pointer is over it; with "canselect" a
// click toggles a selection that keeps the highlight shown after the pointer leaves.
class TMouseEnterObject : public TObject {
public:
    ~TMouseEnterObject() override = default;
    int32_t GetType() const override { return 84; }
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void OnLoaded() override;
    // Both replace the base: the sound, then the highlight.
    void OnMouseEnter(int32_t x, int32_t y) override;
    void OnMouseLeave(int32_t x, int32_t y) override;
    void DrawTree() override;
    void ClickAction(const SceneMouseEvent& event) override;

    uint8_t mSelected = 0;
    uint8_t mCanSelect = 0;
    uint8_t mPointerOver = 0;

private:
    void ShowHighlight(bool show);
};
