// Two small animated objects. The flexible object keeps a level (1.0 = its picture's full
// height) and glides towards a target whenever someone calls its two-value scale operation;
// the up-down kind shows the level by stretching its picture vertically with the bottom edge
// fixed, like a liquid column. The asterisk spins its picture about its centre for ever once
// it has been activated.
#pragma once

#include "core/ValueAnimators.h"
#include "core/ValueTypes.h"
#include "scene/Object.h"

class TFlexibleObject : public TObject {
public:
    ~TFlexibleObject() override = default;

    // Repurposed: (target level, seconds) starts the level animation; a negative time takes
    // the "time" attribute. A target equal to the current level ends the animation at once.
    void SetScale(float target, float time) override;
    void SetScale(float s) override { TFlexibleObject::SetScale(s, s); }
    // Steps the object's effector and the level animation only: the common object update
    // would put the picture's scale back to the object's own.
    bool Update(float dt) override;
    int32_t GetType() const override { return 24; }
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // Takes the picture's place and size as the rest rectangle, at level 1.0.
    void OnShow() override;
    bool IsMovable() const override { return true; }

    virtual void SetLevel(float level) = 0;
    virtual float HeightRatio(int32_t n) const = 0;
    virtual int32_t HeightForLevel(float level) const = 0;

    float GetLevel() const { return mLevel; }

    RectI mRest;     // the picture at level 1.0
    RectI mCurrent;  // the picture at the current level
    float mLevel = 1.0f;
    float mDefaultTime = 0.1f;
    IncValue mLevelAnim;
    // Stored position minus drawn picture position, taken when shown.
    float mStoredDX = 0.0f;
    float mStoredDY = 0.0f;

protected:
    // The picture's clip size when set, else its texture's; 0 without either.
    int32_t PictureWidth() const;
    int32_t PictureHeight() const;
};

class TUDFlexibleObject : public TFlexibleObject {
public:
    ~TUDFlexibleObject() override = default;
    int32_t GetType() const override { return 25; }

    // Without a picture nothing changes.
    void SetLevel(float level) override;
    // The rest height shared out over n parts; 0 parts give 0.
    float HeightRatio(int32_t n) const override;
    int32_t HeightForLevel(float level) const override;
};

class TAsterixObject : public TObject {
public:
    ~TAsterixObject() override = default;

    bool Update(float dt) override;
    // Starts a fresh turn from angle 0.
    void Restart() override;
    int32_t GetType() const override { return 14; }
    // Makes the object centred: it turns about the middle of its picture.
    void LoadTextures() override;
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Starts the spinning; deactivation does not stop it.
    void Activate(int32_t step, int32_t x, int32_t y) override;

    // The picture's angle in degrees for a spin value: clockwise as it is, else mirrored.
    float AngleForSpin(float spin) const { return mClockwise ? spin : 360.0f - spin; }
    // Places the picture by its middle, where the object's anchor puts that middle.
    void CentreImage();

    IncValue mSpin;
    float mTurnTime = 3.0f;
    uint8_t mClockwise = 1;
    uint8_t mSpinning = 0;
};
