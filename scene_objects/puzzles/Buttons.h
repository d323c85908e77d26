// Push buttons for scene puzzles and the code panel that watches them. The light check
// button toggles between a normal and a pushed picture and may pop out by itself after a
// while (its reset-on-unlock variant also pops out whenever it is unlocked); the click
// button shows its pressed picture only while the press lasts; the button sequence control
// hands clicks to its child buttons, notes the order in which they were pressed and either
// solves or, once every button is in without success, complains and releases them all.
#pragma once

#include <string>
#include <vector>

#include "core/ValueAnimators.h"
#include "core/sound/SoundInfo.h"
#include "graphics/StaticImage.h"
#include "scene/Object.h"

class TLightCheckButtonObject : public TObject {
public:
    ~TLightCheckButtonObject() override = default;

    bool Update(float dt) override;
    // Pops the button out.
    void Init() override { mPushed = 0; }
    int32_t GetType() const override { return 27; }
    bool OnMouseDown(const SceneMouseEvent& event) override;
    void LoadTextures() override;
    void UnloadTextures() override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // The rectangle of the picture on show.
    bool PointInside(int32_t x, int32_t y) override;
    // The picture on show is drawn whatever the visible flag says.
    void DrawTree() override;

    StaticImage& CurrentPicture() { return mPushed ? mPushedImage : mNormalImage; }

    StaticImage mNormalImage;
    StaticImage mPushedImage;
    float mPopOutTime = 0.0f;  // "unpushtime"; 0: stays in until clicked again
    IncValue mPopOutTimer;
    uint8_t mPushed = 0;
};

class TLCBResetOnUnlockObject : public TLightCheckButtonObject {
public:
    int32_t GetType() const override { return 28; }
    // Clears the lock and pops the button out; the base unlock does not run.
    void Unlock() override;
};

class TClickButtonObject : public TObject {
public:
    ~TClickButtonObject() override = default;

    int32_t GetType() const override { return 75; }
    bool OnMouseDown(const SceneMouseEvent& event) override;
    bool OnMouseUp(const SceneMouseEvent& event) override;
    void LoadTextures() override;
    void UnloadTextures() override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    bool PointInside(int32_t x, int32_t y) override;
    void DrawTree() override;

    StaticImage& CurrentPicture() { return mPressed ? mPressedImage : mNormalImage; }

    StaticImage mNormalImage;
    StaticImage mPressedImage;
    uint8_t mPressed = 0;
};

class TButtonSequenceControlObject : public TObject {
public:
    ~TButtonSequenceControlObject() override = default;

    bool Update(float dt) override;
    int32_t GetType() const override { return 17; }
    bool OnMouseDown(const SceneMouseEvent& event) override;
    bool OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // Clears the lock and releases every button for a new try.
    void Unlock() override;
    // Any child's area, else the controller's own.
    bool PointInside(int32_t x, int32_t y) override;
    void DrawTree() override;

    bool IsSolved() const;
    // Unlocks every child and forgets the presses.
    void ResetSequence();

    std::vector<std::string> mRightSequence;    // "right_seq"
    std::vector<std::string> mEnteredSequence;  // ids pressed since the last reset
    std::string mStateFlag;                     // "hasgamestate"
    TTimer mReleaseTimer;
    float mReleaseDelay = 0.5f;  // "unlock_time"
    std::string mWrongHint;      // "ehint"
    std::string mWrongSound;     // "wrongsound"
};
