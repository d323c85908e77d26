// Small scene-object classes of the framework itself.
#pragma once

#include "core/ValueAnimators.h"
#include "core/ValueTypes.h"
#include "scene/Object.h"

class StaticImage;

// Carries a time in seconds for the game; otherwise a plain object.
class TDoubleScoreObject : public TObject {
public:
    TDoubleScoreObject() = default;
    ~TDoubleScoreObject() override = default;
    int32_t GetType() const override { return 67; }
    void Load(const TiXmlElement* element, const std::string& folder) override;

    float mTime = 7.0f;  // seconds; 9.0 when the description does not say
};

// A container that offers mouse events to itself and then to its children, topmost first.
// Hidden, it takes nothing and passes nothing on.
class TTransparentObject : public TObject {
public:
    TTransparentObject() = default;
    ~TTransparentObject() override = default;
    int32_t GetType() const override { return 40; }
    bool OnMouseDown(const SceneMouseEvent& event) override;
    bool OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) override;
    bool OnMouseUp(const SceneMouseEvent& event) override;
    bool OnMouseDrag(const SceneMouseEvent& event) override;
};

// Fades its alpha when activated or clicked: "flipflop" toggles between 0 and the upper
// alpha, "flash" swings to the target and back, any other mode fades once per life to
// maxalpha - alpha and then runs its event lists of index 0.
class THiddenObject : public TObject {
public:
    enum Mode : int32_t { kFlipFlop = 0, kOnce = 1, kFlash = 2 };

    THiddenObject();
    ~THiddenObject() override = default;
    bool Update(float dt) override;
    int32_t GetType() const override { return 1; }
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void Activate(int32_t step, int32_t x, int32_t y) override;
    void OnClicked(int32_t step, int32_t x, int32_t y) override;
    void ResetState() override;

    void StartFade(bool resume);

    int32_t mMode = kOnce;
    float mSpeed = 1.0f;  // seconds of one fade, or of one leg of the flash
    uint8_t mStarted = 0;
    IncValue mFade;
    SwingValue mFlash;
    float mTarget = 0.0f;
    float mMaxAlpha = 1.0f;

private:
    float CurrentValue() const { return mMode == kFlash ? mFlash.GetValue() : mFade.GetValue(); }
};

// Shows one of several images ("names" at "poss") and switches to the next on activation,
// click, show or, in run mode, every "delay" seconds, cross-fading over "speed" seconds.
class TSwitcherObject : public TObject {
public:
    TSwitcherObject();
    ~TSwitcherObject() override;
    bool Update(float dt) override;
    int32_t GetType() const override { return 2; }
    void LoadTextures() override;
    void UnloadTextures() override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void OnShow() override;
    void Activate(int32_t step, int32_t x, int32_t y) override;
    void OnClicked(int32_t step, int32_t x, int32_t y) override;
    void ResetState() override;
    void DrawTree() override;
    void Clear() override;
    // Drops everything Clear drops, then loads one image per name from the folder.
    virtual void LoadImages(const std::string& folder);

    void StartSwitch();
    void AdvanceNextFrame();

    int32_t mRunMode = 1;
    int32_t mLooped = 1;
    std::vector<StaticImage*> mImages;  // owned, one per name
    std::vector<std::string> mNames;
    float mSpeed = 0.0f;
    float mDelay = 0.0f;
    IncValue mDelayTimer;
    int32_t mCurrentCadr = 0;
    int32_t mNextCadr = 0;
    std::vector<IntPoint> mPositions;
    IncValue mCrossFade;
    int32_t mFading = 0;
    uint8_t mStarted = 0;
    uint8_t mActivateOnShow = 0;
    std::string mFolder;  // the image folder Load was given

private:
    void DeleteImages();
    // One image per name from the folder, at the position of the same index.
    void MakeImages(const std::string& folder);
    StaticImage* ImageAt(int32_t index) const;
};

// Plays the sound named by its id while shown and unlocked.
class TSoundObject : public TObject {
public:
    ~TSoundObject() override = default;
    int32_t GetType() const override { return 54; }
    void OnShow() override;
    void OnHide() override;
    void Unlock() override;
    void Lock() override;
};

// Once activated, clicks itself each time it is shown, until its steps are used up.
class TDialogObject : public TObject {
public:
    ~TDialogObject() override = default;
    int32_t GetType() const override { return 56; }
    void LoadState(TBaseBuffer& buffer) override;
    void SaveState(TBaseBuffer& buffer) override;
    void OnShow() override;
    void Activate(int32_t step, int32_t x, int32_t y) override;

    uint8_t mArmed = 0;
};
