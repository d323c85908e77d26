// A creature on a path: a frame strip driven by a list of segments, each a randomised
// pause followed by a timed move, looping over the segments for ever. The plain object
// only holds and restarts its strip on the segments; the line mover walks the strip's
// picture in a straight line over each segment. Only the picture moves: the object's own
// place, bounds and hit test stay where the room file put them.
#pragma once

#include <string>
#include <vector>

#include "core/ValueAnimators.h"
#include "graphics/CadrImage.h"
#include "scene/Object.h"
#include "scene/SpecialEffectors.h"

struct AnimPathSegment {
    float mPause = 0.0f;   // mean pause before the move, seconds
    float mSpread = 0.0f;  // the pause varies by up to this much either way
    int32_t mStartX = 0;
    int32_t mStartY = 0;
    int32_t mEndX = 0;
    int32_t mEndY = 0;
    float mMoveTime = 0.0f;
    uint8_t mHoldStrip = 1;  // the strip stands still during the pause
};

class TAnimObject : public TObject, public TFrameStripOwner {
public:
    // More segments than this is not a path any room describes.
    static constexpr size_t kMaxSegments = 4096;

    TAnimObject();
    ~TAnimObject() override = default;

    // Only while active; the scene object's own update (children, effectors) never runs.
    bool Update(float dt) override;
    void SetVisible(bool visible) override;
    // Plays the strip again, endlessly.
    void Restart() override;
    int32_t GetType() const override { return 11; }
    void LoadTextures() override;
    void UnloadTextures() override;
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Replaces the base: sets the active flag and restarts the strip; the path goes on.
    void Activate(int32_t step, int32_t x, int32_t y) override;
    bool IsActive() const override { return mActive != 0; }
    // Replaces the base: the strip alone, and only while active.
    void DrawTree() override;

    virtual void SetAnimation(const std::string& name, int32_t frames, float delay, int32_t frameWidth,
                              int32_t frameHeight);
    virtual void PauseStrip();
    virtual void SetStripPosition(float x, float y);
    virtual void ReadPath(const TiXmlElement* element);
    virtual void MoveTo(int32_t startX, int32_t startY, int32_t endX, int32_t endY, float time) {}
    virtual void StartPath();
    virtual void NextSegment();
    virtual void ClearPathFlags() { mMoving = mPausing = 0; }
    virtual void ResetPath() {
        ClearPathFlags();
        mSegment = -1;
    }
    // True while the move goes on.
    virtual bool Move(float dt) { return false; }

    TCadrImage* GetFrameStrip() override { return &mStrip; }
    const AnimPathSegment* CurrentSegment() const;

    TCadrImage mStrip;
    std::string mFileName;
    uint8_t mPlaying = 0;
    std::vector<AnimPathSegment> mPath;
    int32_t mSegment = -1;  // -1 before the first segment
    uint8_t mMoving = 0;
    uint8_t mPausing = 0;
    IncValue mPauseTimer;

private:
    bool mGridFromTexture = false;
};

class TLineMovingAnimObject : public TAnimObject {
public:
    ~TLineMovingAnimObject() override = default;

    int32_t GetType() const override { return 12; }
    void LoadState(TBaseBuffer& buffer) override;
    void SaveState(TBaseBuffer& buffer) override;
    bool IsMovable() const override { return true; }
    void MoveTo(int32_t startX, int32_t startY, int32_t endX, int32_t endY, float time) override;
    bool Move(float dt) override;

    IncPoint mMover;
};
