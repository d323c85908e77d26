/*
 * Plays animations inside scene objects, either by running a picture strip or by switching between
 * child objects. Load builds the strip and a first grid from the description; LoadTextures loads
 * the picture and, if that grid was unusable, lays it out again from the texture's size. Activate
 * and Deactivate start and stop the strip and its sound, and Update keeps it on the object. The
 * timed counter adds a remaining time that gates both updating and drawing. The child switcher has
 * no strip: a step timer advances an index, and the children's visibility follows it.
 */
#include "scene_objects/visual/FrameAnimations.h"

#include <cmath>

#include "core/BufferBin.h"
#include "core/Log.h"
#include "core/Xml.h"
#include "core/sound/SoundManager.h"
#include "graphics/Texture.h"

// The strip's mSheetWidth must be set before the call, because the column test reads it. The frame
// size is tested first, which keeps a zero out of the division. With a sheet width of 100 and a
// frame width of 128 the quotient is 0, so the sheet width becomes 128, one column.
bool SetUpFrameGrid(TCadrImage& strip, const std::string& owner, float delay, int32_t frames, int32_t frameWidth,
                    int32_t frameHeight) {
    if (frames < 1) {
        GetLog()->Write("%s: frames %d, played as 1", owner.c_str(), frames);
        frames = 1;
    }
    bool fromTexture = false;
    if (frameWidth < 1 || frameHeight < 1) {
        GetLog()->Write("%s: frame size %dx%d, the whole picture is one frame", owner.c_str(), frameWidth, frameHeight);
        frameWidth = frameHeight = 0;  // an empty cell until the picture gives the size
        fromTexture = true;
    } else if (strip.mSheetWidth / frameWidth == 0) {
        GetLog()->Write("%s: sheet width %d holds no frame of width %d, one column until the picture loads",
                        owner.c_str(), strip.mSheetWidth, frameWidth);
        strip.mSheetWidth = frameWidth;
        fromTexture = true;
    }
    strip.SetFrames(delay, frames, frameWidth, frameHeight);
    return fromTexture;
}

// Without a texture the grid from SetUpFrameGrid stays in force. A frame size of at least 1x1 is
// kept: frames 128 wide on a texture 512 wide have room for four columns.
void RebuildFrameGrid(TCadrImage& strip) {
    const RefPtr<TTexture>& texture = strip.mImage.mTexture;
    if (!texture.IsValid()) return;
    if (strip.mFrameWidth < 1 || strip.mFrameHeight < 1) {
        strip.mFrameWidth = texture->GetWidth();
        strip.mFrameHeight = texture->GetHeight();
    }
    strip.mSheetWidth = texture->GetWidth();
    strip.BuildFrameRects(strip.mFrameCount);
    strip.SetFrame(strip.GetFrame());
}

// --- TCadrObject ------------------------------------------------------------------------

TCadrObject::TCadrObject() : mStrip(new TCadrImage()) { mActive = 1; }

TCadrObject::~TCadrObject() = default;

void TCadrObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    const bool useFolder = GetXmlBool(e, "udf", true);
    const std::string anim = GetXmlString(e, "anim");
    int32_t frames = GetXmlInt(e, "frames", -1);
    const int32_t layoutWidth = GetXmlInt(e, "tw", 0);
    const int32_t layoutHeight = GetXmlInt(e, "th", 0);
    const float speed = GetXmlFloat(e, "speed", 0.0f);
    mAnimSound = GetXmlString(e, "anim_sound");
    const bool timed = GetXmlBool(e, "timed", false);
    const bool stayOnLast = GetXmlBool(e, "stayonlastcadr", false);
    mLoop = GetXmlInt(e, "loop", -1);

    // The strip is replaced on each load, so a pointer got earlier from GetFrameStrip is no longer
    // valid afterwards.
    if (timed) {
        TTimeCadrImage* strip = new TTimeCadrImage();
        strip->ReadTimes(e);
        mStrip.reset(strip);
    } else {
        mStrip.reset(new TCadrImage());
    }
    mStrip->mStayOnLast = stayOnLast ? 1 : 0;
    mStrip->mSheetWidth = layoutWidth;
    mStrip->mSheetHeight = layoutHeight;
    mStrip->mCadrName = useFolder ? folder + anim : anim;

    mGridFromTexture = SetUpFrameGrid(*mStrip, "cadrobj " + GetName(), speed, frames,
                                      TruncToInt32(mWidth), TruncToInt32(mHeight));
    mStrip->mImage.SetScale(mScaleX);
    PlaceStrip();
}

void TCadrObject::PlaceStrip() {
    mStrip->mImage.SetPosition(static_cast<float>(TruncToInt32(GetX())), static_cast<float>(TruncToInt32(GetY())),
                               false);
}

void TCadrObject::LoadTextures() {
    TObject::LoadTextures();
    // BuildAlphaMaps is shared with other picture loads, so the choice made for this strip holds
    // for its own load and then goes back to true.
    BuildAlphaMaps = mCheckOnlyBounds == 0;
    mStrip->mImage.Load(mStrip->mCadrName);
    BuildAlphaMaps = true;
    if (mGridFromTexture) RebuildFrameGrid(*mStrip);
}

void TCadrObject::UnloadTextures() {
    TObject::UnloadTextures();
    mStrip->mImage.UnloadTexture();
}

void TCadrObject::Activate(int32_t step, int32_t x, int32_t y) {
    TObject::Activate(step, x, y);
    mActive = 1;
    mStrip->Play(mLoop);
    if (!mAnimSound.empty()) GetSoundManager()->PlaySound(mAnimSound);
}

void TCadrObject::Deactivate(int32_t step, int32_t x, int32_t y) {
    TObject::Deactivate(step, x, y);
    mActive = 0;
    mStrip->Stop();
    if (!mAnimSound.empty()) GetSoundManager()->StopSound(mAnimSound);
}

// IsActive is virtual. The timed counter's version looks at the remaining time, which is 0 until
// an activation or a loaded state sets it, so a new counter does not start by itself here.
void TCadrObject::OnFirstShow() {
    if (IsActive()) Activate(0, 0, 0);
}

bool TCadrObject::Update(float dt) {
    TObject::Update(dt);
    PlaceStrip();
    mStrip->mImage.SetAngle(mAngle);
    mStrip->Update(dt);
    return false;
}

void TCadrObject::DrawTree() {
    if (!mVisible) return;
    TObject::DrawTree();
    mStrip->Draw(mAlpha);
}

void TCadrObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    mStrip->SaveState(buffer);
}

void TCadrObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mStrip->LoadState(buffer);
}

// --- TDoubleHOCadrObject ----------------------------------------------------------------

void TDoubleHOCadrObject::Load(const TiXmlElement* e, const std::string& folder) {
    TCadrObject::Load(e, folder);
    mRunTime = GetXmlFloat(e, "time", 0.0f);
}

void TDoubleHOCadrObject::Activate(int32_t step, int32_t x, int32_t y) {
    TCadrObject::Activate(step, x, y);
    mRemaining = mRunTime;
}

void TDoubleHOCadrObject::Deactivate(int32_t step, int32_t x, int32_t y) {
    TCadrObject::Deactivate(step, x, y);
    mRemaining = 0.0f;
}

bool TDoubleHOCadrObject::Update(float dt) {
    if (mRemaining == 0.0f) return false;
    TCadrObject::Update(dt);
    if (mRemaining >= 0.0f) {
        mRemaining -= dt;
        // The clamp to exactly 0 matters, as a negative value means endless: 0.01 seconds less a
        // step of 0.016 gives -0.006, which would otherwise keep the counter running until it is
        // deactivated.
        if (mRemaining < 0.0f) mRemaining = 0.0f;
    }
    TSoundManager* sounds = GetSoundManager();
    if (!sounds->IsSoundPlaying("clockticking")) sounds->PlaySound("clockticking");
    return false;
}

void TDoubleHOCadrObject::DrawTree() {
    if (mRemaining == 0.0f) return;
    TCadrObject::DrawTree();
}

void TDoubleHOCadrObject::SaveState(TBaseBuffer& buffer) {
    TCadrObject::SaveState(buffer);
    buffer.WriteFixed(mRemaining);
}

void TDoubleHOCadrObject::LoadState(TBaseBuffer& buffer) {
    TCadrObject::LoadState(buffer);
    const float remaining = buffer.ReadFixed();
    // A failed read keeps the present time. NaN and infinity are refused because neither would
    // count down to 0; a negative value passes, since it means endless.
    if (!buffer.ReadFailed() && std::isfinite(remaining)) mRemaining = remaining;
}

// --- TCadrItemsObject -------------------------------------------------------------------

TCadrItemsObject::TCadrItemsObject() { mStepTimer.mFinishWhenEqual = 1; }

void TCadrItemsObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mSpeed = std::fabs(GetXmlFloat(e, "speed", 0.0f));
    mCount = GetXmlInt(e, "count", 1);
    mShowOnFirstEnter = GetXmlBool(e, "dovisibleonfirstenter", true) ? 1 : 0;
}

void TCadrItemsObject::ShowItem(int32_t index) {
    for (size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->SetVisible(static_cast<int32_t>(i) == index);
}

// mIndex is not reset, so an object stopped at item 2 resumes there with a full step, while its
// rounds are counted from 0 again.
void TCadrItemsObject::Activate(int32_t step, int32_t x, int32_t y) {
    TObject::Activate(step, x, y);
    mActive = 1;
    mCycles = 0;
    StartStep();
    ShowItem(mIndex);
}

void TCadrItemsObject::Deactivate(int32_t step, int32_t x, int32_t y) {
    TObject::Deactivate(step, x, y);
    mActive = 0;
}

bool TCadrItemsObject::Update(float dt) {
    if (!mActive) return false;
    TObject::Update(dt);
    if (!mStepTimer.IsRunning() || !mStepTimer.Update(dt)) return false;
    // With three children and a count of 1 the index goes 0, 1, 2 and then 3, which ends the
    // round: mCycles becomes 1, mIndex returns to 0 and the function leaves before ShowItem, so
    // child 2 stays visible.
    if (++mIndex >= static_cast<int32_t>(mChildren.size())) {
        ++mCycles;
        mIndex = 0;
        if (mCount != -1 && mCycles == mCount) {
            // The object is put to rest before its lists run, so a list that activates it again
            // does not have that new start undone here.
            mStepTimer.Set(0.0f);
            mActive = 0;
            RunEventStepLists(0);
            return false;
        }
    }
    StartStep();
    ShowItem(mIndex);
    return false;
}

// Replaces the scene object's first show: an active object is activated here once.
void TCadrItemsObject::OnFirstShow() {
    if (mActive)
        Activate(0, 0, 0);
    else if (mShowOnFirstEnter)
        ShowItem(mIndex);
}

void TCadrItemsObject::DrawTree() {
    if (mVisible) TObject::DrawTree();
}

void TCadrItemsObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteInt(mIndex);
}

void TCadrItemsObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    const int32_t index = buffer.ReadInt();
    if (!buffer.ReadFailed()) {
        const int32_t count = static_cast<int32_t>(mChildren.size());
        // A saved index that does not fit the present children falls back to the first: 4 with
        // three children becomes 0.
        mIndex = index < 0 || index >= count ? 0 : index;
    }
    // This class saves neither the rounds nor the time within a step, so a running object starts
    // both afresh at the restored item.
    if (mActive) Activate(0, 0, 0);
}
