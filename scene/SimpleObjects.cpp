/*
 * Scene objects that answer the scene layer's calls: showing, hiding, activation, clicks, mouse
 * events, updates and saving. The fading object and the picture switcher work alike: a trigger
 * starts a value animator, Update advances it by dt, and the state changes when the animator
 * reports its end. Their activation, click and restore paths meet in one start method, so timing
 * rules belong there. SaveState and LoadState handle the base data first and then the same fields
 * in the same order, so a change to one needs the matching change to the other.
 */
#include "scene/SimpleObjects.h"

#include <cmath>

#include "core/BufferBin.h"
#include "core/Xml.h"
#include "core/sound/SoundManager.h"
#include "graphics/StaticImage.h"

void TDoubleScoreObject::Load(const TiXmlElement* element, const std::string& folder) {
    TObject::Load(element, folder);
    // The 7 seconds of the member's initializer last only until Load runs; a loaded object without
    // the attribute has 9.
    mTime = GetXmlFloat(element, "time", 9.0f);
}

namespace {
// The children from the last to the first; true at the first that takes the event.
template <typename Offer>
bool OfferToChildren(const std::vector<TObject*>& children, Offer offer) {
    // The first child that takes the event ends the walk, so children nearer the front of the list
    // do not see it.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (offer(*it)) return true;
    }
    return false;
}
}  // namespace

bool TTransparentObject::OnMouseDown(const SceneMouseEvent& event) {
    if (!mVisible) return false;
    // The object's own handler runs first and whatever the children do, so the container and one
    // child can both react to the same press. Its result counts only when no child takes the
    // event.
    const bool own = TObject::OnMouseDown(event);
    if (OfferToChildren(mChildren, [&](TObject* c) { return c->OnMouseDown(event); })) return true;
    return own;
}

bool TTransparentObject::OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) {
    if (!mVisible) return false;
    // hoveredAlready goes by reference through the own handler and then from child to child, so
    // each sees what the earlier ones left in it.
    const bool own = TObject::OnMouseMove(event, hoveredAlready);
    if (OfferToChildren(mChildren, [&](TObject* c) { return c->OnMouseMove(event, hoveredAlready); })) return true;
    return own;
}

bool TTransparentObject::OnMouseUp(const SceneMouseEvent& event) {
    if (!mVisible) return false;
    const bool own = TObject::OnMouseUp(event);
    if (OfferToChildren(mChildren, [&](TObject* c) { return c->OnMouseUp(event); })) return true;
    return own;
}

bool TTransparentObject::OnMouseDrag(const SceneMouseEvent& event) {
    if (!mVisible) return false;
    // A drag is offered to the children alone; the container's own handler is not asked, and
    // without a taker the result is false.
    return OfferToChildren(mChildren, [&](TObject* c) { return c->OnMouseDrag(event); });
}

// --- THiddenObject ----------------------------------------------------------------------

THiddenObject::THiddenObject() {
    mFade.mFinishWhenEqual = 1;
    mFlash.mCycles = 1;
    mFlash.mStopAtHalf = 1;
}

void THiddenObject::Load(const TiXmlElement* element, const std::string& folder) {
    TObject::Load(element, folder);
    const std::string mode = GetXmlString(element, "animtype");
    // Any other text, an empty one included, means a single fade.
    mMode = mode == "flipflop" ? kFlipFlop : mode == "flash" ? kFlash : kOnce;
    mSpeed = GetXmlFloat(element, "speed", 1.0f, "time");
    mMaxAlpha = GetXmlFloat(element, "maxalpha", 1.0f);
    // Outside flash mode Update copies the fade's value into mAlpha on each call. The fade must
    // therefore begin at the loaded alpha, or the first update would overwrite it.
    mFade.Set(mAlpha);
}

// With resume the stored mTarget is kept, because it was worked out from the alpha at the moment
// of the trigger. Example for a single fade with maxalpha 1: from alpha 0 the target is 1, but
// worked out again halfway, at alpha 0.4, it would become 0.6. A resumed fade takes the full time
// again from the present alpha.
void THiddenObject::StartFade(bool resume) {
    // Speed 0 starts no animator. The sign of any other speed is ignored.
    if (mSpeed != 0.0f) {
        const float seconds = std::fabs(mSpeed);
        if (mMode == kFlash) {
            if (!resume) mTarget = mMaxAlpha - mAlpha;
            // To the target and back: the swing stops after its second leg.
            mFlash.Start(mAlpha, mTarget, mAlpha, seconds);
        } else {
            // With maxalpha 0.8 and alpha 0.3, flip-flop goes to 0 while a single fade goes to
            // 0.5. From alpha 0 both go to 0.8.
            if (!resume) {
                if (mMode == kFlipFlop)
                    mTarget = mAlpha > 0.0f ? 0.0f : mMaxAlpha;
                else
                    mTarget = mMaxAlpha - mAlpha;
            }
            mFade.Start(mAlpha, mTarget, seconds, true);
        }
    }
    mAlpha = CurrentValue();
}

void THiddenObject::Activate(int32_t step, int32_t x, int32_t y) {
    TObject::Activate(step, x, y);
    // The base has already handled the activation here; only a second fade is refused. OnClicked
    // tests the same flag, so in this mode a click and an activation share one fade.
    if (mMode == kOnce && mStarted) return;
    StartFade(false);
    mStarted = 1;
    mDelayClickTimer = mDelayClick;
    // Tells LoadState to start the fade again after a restore. Update clears it when mFade ends.
    mActive = 1;
}

void THiddenObject::OnClicked(int32_t, int32_t, int32_t) {
    if (!mOnClick) return;
    if (mMode == kOnce && mStarted) return;
    StartFade(false);
    mStarted = 1;
    PlaySoundThroughSpace(mSound);
}

bool THiddenObject::Update(float dt) {
    TObject::Update(dt);
    // IsRunning is asked first, so a fade at rest is not updated and cannot run the lists again.
    // mActive is cleared before the lists run, so a step that activates this object again keeps
    // its new mark.
    if (mFade.IsRunning() && mFade.Update(dt)) {
        mActive = 0;
        RunEventStepLists(0);
    }
    mFlash.Update(dt);
    // Read after both animators and the event lists, so a fade started by a step already counts in
    // this frame.
    mAlpha = CurrentValue();
    return false;
}

// In flip-flop mode CurrentValue reads the fade, set to 0 here, so the next Update brings the
// alpha to 0. With speed 0 StartFade starts nothing until a speed is given.
void THiddenObject::ResetState() {
    mMode = kFlipFlop;
    mSpeed = 0.0f;
    mFade.Set(0.0f);
    mStarted = 0;
    mTarget = 0.0f;
    mMaxAlpha = 1.0f;
}

void THiddenObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.PutByte(mActive ? 1 : 0);
    buffer.PutByte(static_cast<uint8_t>(mMode));
    // Kept as whole thousandths, which LoadState divides by 1000: 0.75 is stored as 750, and
    // 0.12345 as 123, which comes back as 0.123.
    buffer.WriteInt(TruncToInt32(static_cast<double>(mTarget) * 1000.0));
    mFlash.Save(buffer);
    mFade.Save(buffer);
}

void THiddenObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mActive = buffer.GetByte() != 0 ? 1 : 0;
    mMode = buffer.GetByte();
    mTarget = static_cast<float>(buffer.ReadInt() / 1000.0);
    mFlash.Load(buffer);
    mFade.Load(buffer);
    // Must come last: StartFade picks the animator by mMode and fades to mTarget, both restored
    // above.
    if (mActive) StartFade(true);
}

// --- TSwitcherObject --------------------------------------------------------------------

TSwitcherObject::TSwitcherObject() { TSwitcherObject::ResetState(); }

TSwitcherObject::~TSwitcherObject() { DeleteImages(); }

// Resets the playback state and settings but leaves names, positions and images alone. Clearing
// mFading is enough to end a cross-fade, since Update and DrawTree look at the fade only while it
// is set.
void TSwitcherObject::ResetState() {
    mCurrentCadr = mNextCadr = 0;
    mLooped = 1;
    mRunMode = 1;
    mSpeed = 0.0f;
    mDelay = 0.0f;
    mFading = 0;
    mOnClick = 0;
    mStarted = 0;
    mActivateOnShow = 0;
    mDelayTimer.Set(0.0f);
}

void TSwitcherObject::Load(const TiXmlElement* element, const std::string& folder) {
    TObject::Load(element, folder);
    mFolder = folder;
    GetXmlList(element, "names", ';', mNames);
    // Equal indices mean no switch is under way. The start index may lie outside the list: with -1
    // nothing is drawn until the first switch moves on to picture 0.
    mCurrentCadr = mNextCadr = GetXmlInt(element, "startcadr", 0);
    mOnClick = GetXmlBool(element, "onclick", false) ? 1 : 0;
    std::vector<std::string> positions;
    GetXmlList(element, "poss", ';', positions);
    mPositions.clear();
    for (const std::string& item : positions) {
        IntPoint p;
        int xy[2] = {0, 0};
        ScanInts(item.c_str(), ",", xy, 2);
        p.x = xy[0];
        p.y = xy[1];
        mPositions.push_back(p);
    }
    mSpeed = GetXmlFloat(element, "speed", 0.0f);
    mDelay = GetXmlFloat(element, "delay", 0.0f);
    const std::string looped = GetXmlString(element, "animtype");
    // An empty text counts as looped; any other unknown text makes the switcher stop at its last
    // picture.
    mLooped = looped.empty() || looped == "looped" ? 1 : 0;
    const std::string run = GetXmlString(element, "runtype");
    mRunMode = run.empty() || run == "run" ? 1 : 0;
    mActivateOnShow = GetXmlBool(element, "activate", false) ? 1 : 0;
}

// The list is emptied along with the images, so a repeated call finds nothing to delete and
// ImageAt returns null instead of a dead pointer.
void TSwitcherObject::DeleteImages() {
    for (StaticImage* image : mImages) delete image;
    mImages.clear();
}

// Names and positions stay, so MakeImages can build the pictures again afterwards.
void TSwitcherObject::Clear() {
    TObject::Clear();
    DeleteImages();
}

void TSwitcherObject::MakeImages(const std::string& folder) {
    DeleteImages();
    // The name is appended directly to the folder, so a folder passed in must end with its own
    // separator.
    const std::string prefix = folder.empty() ? std::string("textures/") : folder;
    for (size_t i = 0; i < mNames.size(); ++i) {
        auto* image = new StaticImage();
        image->Load(prefix + mNames[i]);
        // The position list may be shorter than the name list; images beyond its end are not
        // moved.
        if (i < mPositions.size())
            image->SetPosition(static_cast<float>(mPositions[i].x), static_cast<float>(mPositions[i].y), false);
        mImages.push_back(image);
    }
}

void TSwitcherObject::LoadImages(const std::string& folder) {
    Clear();
    MakeImages(folder);
}

void TSwitcherObject::LoadTextures() {
    // The switcher's own pictures come with its textures. Unlike LoadImages this keeps the
    // children, which are loaded before the textures and must not be dropped here.
    TObject::LoadTextures();
    MakeImages(mFolder);
}

void TSwitcherObject::UnloadTextures() {
    // Releases the pictures only: deleting the children here would leave whatever points
    // at them (effectors, the space's lookups) dangling.
    DeleteImages();
    TObject::UnloadTextures();
}

// Callers must expect null even for a valid frame number, because the list is empty while the
// textures are unloaded and mCurrentCadr keeps its value.
StaticImage* TSwitcherObject::ImageAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= mImages.size()) return nullptr;
    return mImages[static_cast<size_t>(index)];
}

void TSwitcherObject::AdvanceNextFrame() {
    const int32_t count = static_cast<int32_t>(mNames.size());
    ++mNextCadr;
    // With three names, index 2 steps to 3 and becomes 0 when looped, otherwise 2 again. With no
    // names the unlooped case gives -1, which the next line lifts to 0.
    if (mNextCadr >= count) mNextCadr = mLooped ? 0 : count - 1;
    if (mNextCadr < 0) mNextCadr = 0;
}

void TSwitcherObject::StartSwitch() {
    // The end of this timer makes Update call StartSwitch again, which keeps the pictures running.
    // The wait counts from the start of a switch: with delay 5 and speed 1 a picture stands alone
    // for about 4 seconds.
    if (mDelay != 0.0f && mRunMode) mDelayTimer.Start(0.0f, 1.0f, std::fabs(mDelay), true);
    AdvanceNextFrame();
    if (mSpeed != 0.0f) {
        // The current picture fades out while the next fades in; the next becomes current
        // when the fade ends.
        mCrossFade.Start(1.0f, 0.0f, std::fabs(mSpeed), true);
        mFading = 1;
    } else {
        mCurrentCadr = mNextCadr;
    }
}

void TSwitcherObject::Activate(int32_t, int32_t, int32_t) {
    // An unlooped switcher accepts one activation; in run mode the delay timer carries it on from
    // there.
    if (!mLooped && mStarted) return;
    mStarted = 1;
    mDelayClickTimer = mDelayClick;
    StartSwitch();
}

void TSwitcherObject::OnClicked(int32_t, int32_t, int32_t) {
    if (mOnClick && (mLooped || !mStarted)) StartSwitch();
}

void TSwitcherObject::OnShow() {
    TObject::OnShow();
    if (mActivateOnShow) StartSwitch();
}

bool TSwitcherObject::Update(float dt) {
    if (mDelayTimer.IsRunning() && mDelayTimer.Update(dt) && mRunMode) StartSwitch();
    if (mFading && mCrossFade.Update(dt)) {
        mFading = 0;
        mCurrentCadr = mNextCadr;
    }
    // Follows the current picture, so the object moves only when a cross-fade has ended. A frame
    // without a position leaves the object where it is.
    if (mCurrentCadr >= 0 && static_cast<size_t>(mCurrentCadr) < mPositions.size()) {
        const IntPoint& p = mPositions[static_cast<size_t>(mCurrentCadr)];
        SetPosition(static_cast<float>(p.x), static_cast<float>(p.y), true);
    }
    return false;
}

void TSwitcherObject::DrawTree() {
    // A hidden switcher draws nothing, as every other object.
    if (!mVisible) return;
    StaticImage* current = ImageAt(mCurrentCadr);
    if (!current) return;
    RefPtr<TTexture> texture = current->GetTexture();
    // The object's size follows the current picture and is 0 while that has no texture.
    mWidth = texture.IsValid() ? static_cast<float>(texture->GetWidth()) : 0.0f;
    mHeight = texture.IsValid() ? static_cast<float>(texture->GetHeight()) : 0.0f;
    if (mFading) {
        // The two alphas add up to 1: when the fade stands at 0.3, the old picture has 0.3 and the
        // new one 0.7.
        current->SetAlpha(mCrossFade.GetValue());
        current->Draw(1.0f);
        if (StaticImage* next = ImageAt(mNextCadr)) {
            next->SetAlpha(1.0f - mCrossFade.GetValue());
            next->Draw(1.0f);
        }
    } else {
        current->Draw(1.0f);
    }
}

// --- TSoundObject -----------------------------------------------------------------------

void TSoundObject::OnShow() {
    TObject::OnShow();
    if (!mLocked) GetSoundManager()->PlaySound(GetName());
}

void TSoundObject::OnHide() {
    TObject::OnHide();
    GetSoundManager()->StopSound(GetName());
}

// Stops the sound at once, and OnShow stays silent until Unlock clears mLocked. The hint pointer
// is nulled because the object lives on after the hint is deleted.
void TSoundObject::Lock() {
    delete mXoHint;
    mXoHint = nullptr;
    mLocked = 1;
    GetSoundManager()->StopSound(GetName());
}

void TSoundObject::Unlock() {
    mLocked = 0;
    GetSoundManager()->PlaySound(GetName());
}

// --- TDialogObject ----------------------------------------------------------------------

void TDialogObject::Activate(int32_t step, int32_t x, int32_t y) {
    TObject::Activate(step, x, y);
    // Activation only arms the object; the click comes from the next OnShow.
    mArmed = 1;
}

void TDialogObject::OnShow() {
    TObject::OnShow();
    if (IsStepExhausted() || !mArmed) return;
    mTestAlpha = 0;
    SetVisible(true);
    // The press carries the object's own position, cut to whole numbers (12.7 becomes 12), and
    // goes through the ordinary mouse handler. The object is visible only for the length of that
    // call.
    SceneMouseEvent press;
    press.mX = TruncToInt32(mX);
    press.mY = TruncToInt32(mY);
    OnMouseDown(press);
    SetVisible(false);
}

void TDialogObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    // Saved so that a dialog activated but not yet shown still clicks itself after a restore.
    buffer.PutByte(mArmed ? 1 : 0);
}

void TDialogObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mArmed = buffer.GetByte() != 0 ? 1 : 0;
}
