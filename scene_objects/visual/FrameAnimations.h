// Scene objects that play frame animations: a frame strip that runs while the object is
// active (with a looping sound), the double-score counter that runs its strip for a set
// time with a ticking clock, and an object that shows its children one after another as
// the frames of an animation and reports when it has gone round its count.
#pragma once

#include <memory>
#include <string>

#include "core/ValueAnimators.h"
#include "graphics/CadrImage.h"
#include "scene/Object.h"
#include "scene/SpecialEffectors.h"

// Lays out a strip's frame grid from a description. Fewer than one frame plays as one; a
// frame size below 1 pixel, or a sheet width that holds no whole frame, is logged and the
// grid is taken from the picture once it is loaded (RebuildFrameGrid): a frame size below
// 1 makes the whole picture one frame. Answers whether the rebuild is needed.
bool SetUpFrameGrid(TCadrImage& strip, const std::string& owner, float delay, int32_t frames, int32_t frameWidth,
                    int32_t frameHeight);
void RebuildFrameGrid(TCadrImage& strip);

class TCadrObject : public TObject, public TFrameStripOwner {
public:
    TCadrObject();
    ~TCadrObject() override;

    bool Update(float dt) override;  // always false: the end of the loops raises nothing
    int32_t GetType() const override { return 18; }
    void LoadTextures() override;
    void UnloadTextures() override;
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Replaces the base: an active strip starts playing when its room is first shown.
    void OnFirstShow() override;
    void Activate(int32_t step, int32_t x, int32_t y) override;
    void Deactivate(int32_t step, int32_t x, int32_t y) override;
    void DrawTree() override;

    TCadrImage* GetFrameStrip() override { return mStrip.get(); }

    std::unique_ptr<TCadrImage> mStrip;  // a TTimeCadrImage when "timed"
    std::string mAnimSound;
    int32_t mLoop = -1;  // passes handed to the strip; -1 endless

protected:
    // Puts the strip's picture on the object's drawn position, in whole pixels.
    void PlaceStrip();

private:
    // The description's grid had no whole column; rebuilt from the texture once loaded.
    bool mGridFromTexture = false;
};

// The double-score counter: runs its strip and ticks the "clockticking" sound for "time"
// seconds after each activation, then neither updates nor draws. A negative time runs
// until the counter is deactivated.
class TDoubleHOCadrObject : public TCadrObject {
public:
    ~TDoubleHOCadrObject() override = default;

    bool Update(float dt) override;
    int32_t GetType() const override { return 69; }
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void Activate(int32_t step, int32_t x, int32_t y) override;
    void Deactivate(int32_t step, int32_t x, int32_t y) override;
    // While time remains, whatever the active flag says.
    bool IsActive() const override { return mRemaining > 0.0f; }
    void DrawTree() override;

    float mRemaining = 0.0f;  // seconds
    float mRunTime = 0.0f;    // seconds, "time"
};

// Shows one child at a time, each for "speed" seconds, going round the children "count"
// times (-1 for ever); then it deactivates, runs its event lists of index 0 and leaves the
// last child on show.
class TCadrItemsObject : public TObject {
public:
    TCadrItemsObject();
    ~TCadrItemsObject() override = default;

    bool Update(float dt) override;
    int32_t GetType() const override { return 19; }
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void OnFirstShow() override;
    void Activate(int32_t step, int32_t x, int32_t y) override;
    void Deactivate(int32_t step, int32_t x, int32_t y) override;
    void DrawTree() override;

    void ShowItem(int32_t index);

    IncValue mStepTimer;
    int32_t mCount = 1;  // rounds before stopping; -1 endless
    int32_t mIndex = 0;
    int32_t mCycles = 0;
    uint8_t mShowOnFirstEnter = 1;
    float mSpeed = 0.0f;  // seconds per item

private:
    void StartStep() { mStepTimer.StartUnit(mSpeed); }
};
