// A wheel of a combination lock. It shows one window of a vertical strip of symbols and
// scrolls on by one symbol per accepted click, wrapping from the last back to the first;
// whoever listens (the lock holding it) hears of every finished scroll.
#pragma once

#include <string>

#include "core/ValueAnimators.h"
#include "core/ValueTypes.h"
#include "graphics/StaticImage.h"
#include "scene/SimpleObjects.h"

class TSlideRotatorListener {
public:
    virtual ~TSlideRotatorListener() = default;
    // A wheel's scroll has ended.
    virtual void OnRotated() {}
};

class TSlideImageRotator : public TObject {
public:
    ~TSlideImageRotator() override = default;

    bool Update(float dt) override;
    int32_t GetType() const override { return 43; }
    // An accepted press starts the next scroll step.
    bool OnMouseDown(const SceneMouseEvent& event) override;
    void LoadTextures() override;
    void UnloadTextures() override;
    void LoadState(TBaseBuffer& buffer) override;
    // A "cur_image" outside 0..num_of_images-1 is logged and the wheel shows symbol 0.
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void DrawTree() override;

    // Shows symbol n at once when 0 <= n < count; false (nothing changes) otherwise.
    bool ShowSymbol(int32_t n);
    // One symbol on, or back to the first from the last; ignored while scrolling.
    void StartScrollStep();
    int32_t GetSymbol() const { return mCurrent; }
    bool IsScrolling() const { return mScrolling != 0; }

    StaticImage mStrip;
    float mStepTime = 0.15f;
    IncValue mScroll;  // the window's top edge inside the strip
    RectI mWindow;
    int32_t mCurrent = 0;
    int32_t mCount = 0;
    uint8_t mScrolling = 0;
    TSlideRotatorListener* mListener = nullptr;  // the lock holding the wheel, or null

private:
    void ApplyWindow();
};
