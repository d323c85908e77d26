// The ghost catcher: the one tool kind that rooms and objects tell apart (kind 3). Rooms
// reveal ghosts through its shape picture. Applied, it plays a capture: the trigger finger
// disappears for half a second, a glow pulses, the row of eyes shows full, a short clip
// plays centred on the point of use and, when asked, green sparkle streams fall from there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ValueAnimators.h"
#include "graphics/DrawObject.h"
#include "graphics/StaticImage.h"
#include "scene/Tool.h"

class MoveObj_t;
class Particle;
class SplinePath;
class TClipControl;
class TObject;

// One stream of the capture effect: a mover on an arc that leaves fading green sparkles
// behind it for one second.
class TEffectCatchGhost : public DrawObject {
public:
    static constexpr int32_t kSparkleFrames = 14;
    static constexpr int32_t kSparkleSize = 10;

    TEffectCatchGhost(int32_t direction, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    ~TEffectCatchGhost() override;

    bool Update(float dt) override;
    virtual void DrawSparkles();
    void AddSparkle(float x, float y);

    std::unique_ptr<SplinePath> mPath;
    std::unique_ptr<MoveObj_t> mMover;
    std::vector<Particle*> mSparkles;  // owned
};

// Six streams falling from the point of use, three bending each way.
class TEffectCatchGhostFull : public DrawObject {
public:
    TEffectCatchGhostFull(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    ~TEffectCatchGhostFull() override;

    bool Update(float dt) override;
    virtual void DrawStreams();
    void AddStream(int32_t offset, int32_t direction);

    int32_t mX1 = 0, mY1 = 0, mX2 = 0, mY2 = 0;
    std::vector<TEffectCatchGhost*> mStreams;  // owned
};

// One `eye` child: the picture of the fill indicator with that many eyes lit.
struct CatcherEye {
    StaticImage mImage;
    std::string mName;
    int32_t mX = 0;
    int32_t mY = 0;
};

class TGhostCatcherTool : public TTool {
public:
    // Clips may be played this many times.
    static constexpr int32_t kVideoPlayLimit = 10000000;

    TGhostCatcherTool();
    ~TGhostCatcherTool() override;

    int GetType() const override { return kGhostCatcherTool; }
    void Reset() override;
    // No take sound or take effect: the catcher readies itself silently.
    void OnTake(int32_t a = 0, int32_t b = 0) override;
    void OnApply(int32_t x, int32_t y, int32_t toolStep) override;
    void Update(float dt) override;
    void DrawBack(float x, float y, float a, float b) override;
    void DrawFront(float x, float y, float a, float b) override;
    void Load(const TiXmlElement* element) override;
    void LoadImages() override;
    void UnloadImages() override;

    // Fill level 0..1 and more: the target fades out and that share of the eyes light up.
    void SetFill(float level);
    void StartCaptureEffect(int32_t x, int32_t y);

    StaticImage mShapeImage, mTargetImage, mFingerImage, mGlowImage;
    std::string mShapeName, mTargetName, mFingerName, mGlowName;
    float mFillAlpha = 0.0f;
    int32_t mFingerX = 0, mFingerY = 0;
    IncValue mFingerTimer;
    SwingValue mGlow;
    int32_t mApplyState = 0;  // 1 from an apply until the finger shows again
    std::vector<std::unique_ptr<CatcherEye>> mEyes;
    int32_t mLitEyes = 0;
    int32_t mEyeX = 0, mEyeY = 0;
    int32_t mGlowX = 0, mGlowY = 0;
    TEffectCatchGhostFull* mCaptureEffect = nullptr;  // owned
    // The clip, made by the object factory as a "video" object; null when none is registered.
    std::unique_ptr<TObject> mVideo;
    TClipControl* mClip = nullptr;  // mVideo seen as a clip
    int32_t mVideoX = 0, mVideoY = 0;  // kept only
    uint8_t mRunEffect = 0;

private:
    void StopGlow();
    // Stops the clip as its end would, so that it reports itself finished.
    void StopVideo();
};
