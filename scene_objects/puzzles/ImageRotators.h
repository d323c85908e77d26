// A combination lock made of wheels. A wheel shows one window of a vertical strip of
// symbols and scrolls on by one symbol per accepted click, wrapping from the last back to
// the first; the lock, a container of wheels, compares the symbols shown with its
// combination after every finished scroll and, on a match, runs its event lists 0 at once
// and 1 after its delay.
#pragma once

#include <string>
#include <vector>

#include "core/ValueAnimators.h"
#include "core/ValueTypes.h"
#include "core/sound/SoundInfo.h"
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

class TCaseLockObject : public TTransparentObject, public TSlideRotatorListener {
public:
    ~TCaseLockObject() override = default;

    // Counts down the delay that leads to the second step.
    bool Update(float dt) override;
    int32_t GetType() const override { return 44; }
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // Listens to its wheels (the rotators among its direct children).
    void OnLoaded() override;
    void Unlock() override;
    void Lock() override;
    void OnRotated() override;

    // The i-th wheel shows the combination's i-th value, for every wheel. A wheel without a
    // value never matches.
    bool Matches() const;

    std::vector<int32_t> mCombination;
    float mDelay = 1.0f;
    TTimer mDelayTimer;
};
