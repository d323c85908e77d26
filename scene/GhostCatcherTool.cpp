/*
 * Runs one use of the catcher, from its description to the last sparkle. Load reads names and
 * offsets, and LoadImages needs those names to fetch the pictures. OnApply starts the finger
 * timer, the glow, the clip and the optional streams, Update steps them, and DrawBack and
 * DrawFront place the pictures relative to the position they are given. Ownership of the effect is
 * a chain of raw pointers, tool to full effect to streams to sparkles, and each owner deletes its
 * children as they finish.
 */
#include "scene/GhostCatcherTool.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "core/Xml.h"
#include "scene/ClipControl.h"
#include "scene/Object.h"
#include "scene/ObjectFactory.h"
#include "graphics/Particle.h"
#include "graphics/particles/MoveObj.h"
#include "graphics/particles/SplinePath.h"

namespace {

constexpr float kFingerSeconds = 0.5f;
constexpr float kGlowQuarterSeconds = 0.3f;
constexpr int32_t kStreamDrop = 250;
constexpr float kSparkleFade = 0.03f;
constexpr float kSparkleScale = 2.5f;

// A name from the description, put after the folder when there is one.
std::string InFolder(const std::string& folder, const std::string& name) {
    // No separator is added, so the folder has to bring its own slash: "catcher/" and "eye" give
    // "textures/tools/catcher/eye" after Load has put its prefix in front. An empty name stays
    // empty, which lets LoadNamed skip the picture instead of loading a bare folder.
    return folder.empty() || name.empty() ? name : folder + name;
}

void LoadNamed(StaticImage& image, const std::string& name) {
    if (!name.empty()) image.Load(name);
}

}  // namespace

// --- Capture streams --------------------------------------------------------------------

TEffectCatchGhost::TEffectCatchGhost(int32_t direction, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // A stream without length has no direction to bend from, so it is finished at birth and mPath
    // and mMover stay null. Update therefore has to test mFinished before it touches the mover.
    if (x1 == x2 && y1 == y2) {
        mFinished = 1;
        return;
    }
    const float dx = static_cast<float>(x2 - x1), dy = static_cast<float>(y2 - y1);
    const float length = std::sqrt(dx * dx + dy * dy);
    // The sign of direction picks the side of the bend and the length scales it: a 250 px drop
    // passes 250 or -250. The mover below is given a raw pointer to this path, so the path must
    // outlive it; the member order ensures that, as mMover is destroyed first.
    mPath = SplinePath::CreateArc(x1, y1, x2, y2, static_cast<float>(direction) * length);
    // One trip per second along the measured arc.
    mMover.reset(new MoveObj_t(mPath->mLength, mPath.get()));
}

// Frees the sparkles that are still fading when the effect is dropped midway, as OnTake and Reset
// do.
TEffectCatchGhost::~TEffectCatchGhost() {
    for (Particle* sparkle : mSparkles) delete sparkle;
}

bool TEffectCatchGhost::Update(float dt) {
    if (mFinished) return true;
    const bool arrived = mMover->Update(dt);
    // erase returns the following element, so the iterator is advanced by hand only when nothing
    // was removed.
    for (auto it = mSparkles.begin(); it != mSparkles.end();) {
        (*it)->Update(dt);
        if ((*it)->IsFinished()) {
            delete *it;
            it = mSparkles.erase(it);
        } else {
            ++it;
        }
    }
    if (!arrived) AddSparkle(mMover->GetX(), mMover->GetY());
    // Arrival alone does not end the stream. No sparkle is added from the frame that reports it,
    // but the stream lives on until the ones already laid have faded.
    mFinished = arrived && mSparkles.empty() ? 1 : 0;
    return mFinished != 0;
}

void TEffectCatchGhost::AddSparkle(float x, float y) {
    auto* sparkle = new Particle(x, y, 0.0f, "textures/effect/sparklegreen", 0, 0, kSparkleSize, kSparkleSize);
    sparkle->mAlphaStep = kSparkleFade;
    sparkle->mFrameCount = kSparkleFrames;
    sparkle->mFramePeriod = 1;
    sparkle->mParticleScale = kSparkleScale;
    sparkle->mAdditive = 1;
    sparkle->mCentred = 1;
    sparkle->mColor = 0xFFFFFFFFu;
    mSparkles.push_back(sparkle);
}

void TEffectCatchGhost::DrawSparkles() {
    for (Particle* sparkle : mSparkles) sparkle->DrawSprite();
}

TEffectCatchGhostFull::TEffectCatchGhostFull(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    : mX1(x1), mY1(y1), mX2(x2), mY2(y2) {
    // The offset moves both ends down alike: for y1 = 100 and y2 = 350, an offset of 10 gives a
    // stream from 110 to 360.
    AddStream(10, 1);
    AddStream(30, 1);
    AddStream(50, 1);
    AddStream(10, -1);
    AddStream(30, -1);
    AddStream(50, -1);
}

TEffectCatchGhostFull::~TEffectCatchGhostFull() {
    for (TEffectCatchGhost* stream : mStreams) delete stream;
}

void TEffectCatchGhostFull::AddStream(int32_t offset, int32_t direction) {
    mStreams.push_back(new TEffectCatchGhost(direction, mX1, mY1 + offset, mX2, mY2 + offset));
}

bool TEffectCatchGhostFull::Update(float dt) {
    for (auto it = mStreams.begin(); it != mStreams.end();) {
        (*it)->Update(dt);
        if ((*it)->IsFinished()) {
            delete *it;
            it = mStreams.erase(it);
        } else {
            ++it;
        }
    }
    // The true result tells the catcher's Update that it can delete the whole effect.
    if (mStreams.empty()) mFinished = 1;
    return mFinished != 0;
}

void TEffectCatchGhostFull::DrawStreams() {
    for (TEffectCatchGhost* stream : mStreams) stream->DrawSparkles();
}

// --- The catcher ------------------------------------------------------------------------

TGhostCatcherTool::TGhostCatcherTool() : mVideo(MakeObjectByType("video")) {
    // mClip is a second view of the object mVideo owns. Anything that is not a clip is dropped, so
    // both pointers are set or both are null, and OnApply can use mClip after testing only mVideo.
    mClip = dynamic_cast<TClipControl*>(mVideo.get());
    if (!mClip) mVideo.reset();
    mFingerTimer.mFinishWhenEqual = 1;
    mGlow.mCycles = 1;
}

TGhostCatcherTool::~TGhostCatcherTool() {
    mEyes.clear();
    delete mCaptureEffect;
    mCaptureEffect = nullptr;
}

void TGhostCatcherTool::Load(const TiXmlElement* element) {
    TTool::Load(element);
    if (!element) return;
    mShapeName = GetXmlString(element, "shape");
    std::string folder = GetXmlString(element, "folder");
    if (!folder.empty()) folder = "textures/tools/" + folder;
    mShapeName = InFolder(folder, mShapeName);
    mTargetName = InFolder(folder, GetXmlString(element, "target"));
    mFingerName = InFolder(folder, GetXmlString(element, "finger"));
    mGlowName = InFolder(folder, GetXmlString(element, "glow"));
    mFingerX = GetXmlInt(element, "fingerx", 0);
    mFingerY = GetXmlInt(element, "fingery", 0);
    mFingerImage.SetPosition(static_cast<float>(mFingerX), static_cast<float>(mFingerY), false);
    mEyeX = GetXmlInt(element, "eyex", 0);
    mEyeY = GetXmlInt(element, "eyey", 0);
    mGlowX = GetXmlInt(element, "glowx", 0);
    mGlowY = GetXmlInt(element, "glowy", 0);
    // Clearing first keeps a repeated Load from adding to the old eyes. The order of the children
    // matters: the first is the picture for one lit eye, the second for two, and so on.
    mEyes.clear();
    for (const TiXmlElement* e = element->FirstChildElement("eye"); e; e = e->NextSiblingElement("eye")) {
        auto eye = std::make_unique<CatcherEye>();
        eye->mName = InFolder(folder, GetXmlString(e, "name"));
        eye->mX = GetXmlInt(e, "x", 0);
        eye->mY = GetXmlInt(e, "y", 0);
        mEyes.push_back(std::move(eye));
    }
    mVideoX = GetXmlInt(element, "videox", 0);
    mVideoY = GetXmlInt(element, "videoy", 0);
    // The clip carries its alpha in the right half of a double-width frame; it is never
    // stretched and may play as often as the catcher is used. It posts no frame events:
    // the catcher's clip has no frame to hide.
    TiXmlElement clip("object");
    clip.SetAttribute("name", InFolder(folder, GetXmlString(element, "video")));
    clip.SetAttribute("withalpha", "1");
    clip.SetAttribute("stretch", "0");
    clip.SetAttribute("maxcountactive", kVideoPlayLimit);
    clip.SetAttribute("hideframe", "0");
    clip.SetAttribute("getfirstframeonload", "0");
    if (mVideo) mVideo->Load(&clip, "");
    mRunEffect = GetXmlBool(element, "runeffect", false) ? 1 : 0;
}

void TGhostCatcherTool::StopGlow() {
    // Restarting with zeros drops the old swing, and setting the finished and idle marks by hand
    // ends it without waiting for an Update. The picture takes the value at once, so no leftover
    // glow is drawn.
    mGlow.Start(0.0f, 0.0f, 0.0f, 0.0f);
    mGlow.mFinished = 1;
    mGlow.mState = SwingValue::kIdle;
    mGlowImage.SetAlpha(mGlow.GetValue());
}

void TGhostCatcherTool::StopVideo() {
    if (mClip) mClip->StopClip();
}

void TGhostCatcherTool::Reset() {
    TTool::Reset();
    mFillAlpha = 0.0f;
    mApplyState = 0;
    StopGlow();
    delete mCaptureEffect;
    mCaptureEffect = nullptr;
    StopVideo();
}

void TGhostCatcherTool::OnTake(int32_t, int32_t) {
    delete mCaptureEffect;
    mCaptureEffect = nullptr;
    // An apply may have been cut short with the finger hidden. It has to be shown here, because
    // with mApplyState at 0 Update will not bring it back.
    mFingerImage.SetVisible(true);
    mApplyState = 0;
    mFingerTimer.Set(0.0f);
    StopGlow();
    StopVideo();
}

void TGhostCatcherTool::OnApply(int32_t x, int32_t y, int32_t toolStep) {
    TTool::OnApply(x, y, toolStep);
    mFingerTimer.Start(0.0f, 1.0f, std::fabs(kFingerSeconds));
    mGlow.mStopAtHalf = 1;
    mGlow.Start(0.0f, 1.0f, 0.0f, kGlowQuarterSeconds);
    mFingerImage.SetVisible(false);
    mApplyState = 1;
    // Any level from 1 up counts as full, so this lights the whole row and leaves the target at
    // alpha 0.
    SetFill(10000.0f);
    if (mRunEffect) StartCaptureEffect(x, y);
    StopVideo();
    if (!mVideo) return;
    mVideo->UnloadTextures();
    mVideo->Activate(0, 0, 0);
    // The size is read after activation and halved to centre the clip: 200 by 100 used at (400,
    // 300) is placed at (300, 250).
    const float w = mClip->GetShownClipWidth(), h = mClip->GetShownClipHeight();
    mVideo->SetPosition(static_cast<float>(x) - w / 2.0f, static_cast<float>(y) - h / 2.0f, true);
}

// With four eyes, a level of 0.6 gives 2.4, cut to two lit eyes, and a target alpha of 0.4. The
// test for a full row comes before the conversion to an integer, so a huge level cannot overflow
// it, and a negative level lights no eye.
void TGhostCatcherTool::SetFill(float level) {
    mFillAlpha = 1.0f - std::min(level, 1.0f);
    const float lit = static_cast<float>(mEyes.size()) * level;
    const int32_t count = static_cast<int32_t>(mEyes.size());
    mLitEyes = lit >= static_cast<float>(count) ? count : std::max(0, static_cast<int32_t>(lit));
}

// Both ends share x, so the streams end straight below the point of use. Deleting the old effect
// first means a quick second use replaces it instead of leaking it.
void TGhostCatcherTool::StartCaptureEffect(int32_t x, int32_t y) {
    delete mCaptureEffect;
    mCaptureEffect = new TEffectCatchGhostFull(x, y, x, y + kStreamDrop);
}

void TGhostCatcherTool::Update(float dt) {
    TTool::Update(dt);
    // The timer is stepped only while an apply is pending, so the finger comes back once per use.
    if (mApplyState == 1 && mFingerTimer.Update(dt)) {
        mFingerImage.SetVisible(true);
        mApplyState = 0;
    }
    mGlow.Update(dt);
    mGlowImage.SetAlpha(mGlow.GetValue());
    if (mCaptureEffect && mCaptureEffect->Update(dt)) {
        delete mCaptureEffect;
        // DrawBack and the next Update test this pointer, so it must not keep the deleted effect's
        // address.
        mCaptureEffect = nullptr;
    }
    if (mVideo) mVideo->Update(dt);
}

void TGhostCatcherTool::DrawBack(float x, float y, float a, float b) {
    // The clip and the streams are drawn before the base picture, which puts them behind the tool.
    if (mVideo) mVideo->DrawTree();
    if (mCaptureEffect) mCaptureEffect->DrawStreams();
    TTool::DrawBack(x, y, a, b);
    const ToolPoint hot = GetHotPoint();
    mTargetImage.SetPosition(x + static_cast<float>(hot.x), y + static_cast<float>(hot.y), true);
    mTargetImage.SetAlpha(mFillAlpha);
    mTargetImage.Draw(1.0f);
}

void TGhostCatcherTool::DrawFront(float x, float y, float a, float b) {
    TTool::DrawFront(x, y, a, b);
    mFingerImage.SetPosition(x + static_cast<float>(mFingerX), y + static_cast<float>(mFingerY), false);
    mFingerImage.Draw(1.0f);
    mGlowImage.SetPosition(x + static_cast<float>(mGlowX), y + static_cast<float>(mGlowY), false);
    mGlowImage.Draw(1.0f);
    // mLitEyes counts from 1, so 3 picks mEyes[2] and 0 draws nothing. The upper limit matters
    // after a Load that brought fewer eyes, since Load leaves the old count in place.
    if (mLitEyes >= 1 && mLitEyes <= static_cast<int32_t>(mEyes.size())) {
        CatcherEye& eye = *mEyes[static_cast<size_t>(mLitEyes - 1)];
        eye.mImage.SetPosition(x + static_cast<float>(mEyeX + eye.mX), y + static_cast<float>(mEyeY + eye.mY), false);
        eye.mImage.Draw(1.0f);
    }
}

void TGhostCatcherTool::LoadImages() {
    // Tested before the base call, which may change the flag; when it is set, the clip's textures
    // are skipped too.
    if (mImagesLoaded) return;
    TTool::LoadImages();
    LoadNamed(mShapeImage, mShapeName);
    LoadNamed(mTargetImage, mTargetName);
    LoadNamed(mFingerImage, mFingerName);
    LoadNamed(mGlowImage, mGlowName);
    for (auto& eye : mEyes) LoadNamed(eye->mImage, eye->mName);
    if (mVideo) mVideo->LoadTextures();
}

// The names are kept, so LoadImages can fetch the same pictures again.
void TGhostCatcherTool::UnloadImages() {
    TTool::UnloadImages();
    mShapeImage.UnloadTexture();
    mTargetImage.UnloadTexture();
    mFingerImage.UnloadTexture();
    mGlowImage.UnloadTexture();
    for (auto& eye : mEyes) eye->mImage.UnloadTexture();
    if (mVideo) mVideo->UnloadTextures();
}
