// A veil that fades in and out on alternate activations and takes every click while seen.
#pragma once

#include "core/ValueAnimators.h"
#include "scene/Object.h"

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
