/*
 * Effectors that act on a bound drawable: one forwards channel ends, one configures a frame strip
 * when it is bound, and one zooms about a moving anchor. The zoom takes its start, end and
 * duration fields in Start, and Update then advances the animators, writes scale and position to
 * the target and tells the listener. Clone builds the same type, lets CopyBaseTo fill the base
 * part and copies the own fields one by one, so a new field must be added there too.
 */
#include "scene/SpecialEffectors.h"

#include "core/Xml.h"
#include "graphics/CadrImage.h"
#include "scene/Object.h"

void TParentSignalEffector::OnChannelFinished(int32_t channel) {
    // The cast gives null without a target or for a drawable that is no scene object; the signal
    // is then dropped, as it is for an object without a parent.
    TObject* object = dynamic_cast<TObject*>(mTarget);
    if (object && object->mParent) object->mParent->OnEffectorFinished(channel);
}

TEffector* TParentSignalEffector::Clone() const {
    TParentSignalEffector* copy = new TParentSignalEffector();
    CopyBaseTo(*copy);
    return copy;
}

// Each present value serves as the default, so a missing attribute changes nothing. The numbers
// reach a strip only in SetTarget, so Load has to come before binding.
void TCadrEffector::Load(const TiXmlElement* element) {
    TEffector::Load(element);
    mFrameWidth = GetXmlInt(element, "cadr_width", mFrameWidth);
    mFrameHeight = GetXmlInt(element, "cadr_height", mFrameHeight);
    mFrameCount = GetXmlInt(element, "frames", mFrameCount);
    mStripWidth = GetXmlInt(element, "tw", mStripWidth);
    mStripHeight = GetXmlInt(element, "th", mStripHeight);
    mFrameDelay = GetXmlFloat(element, "speed", mFrameDelay);
}

void TCadrEffector::SetTarget(DrawObject* target) {
    mTarget = target;
    TFrameStripOwner* owner = dynamic_cast<TFrameStripOwner*>(target);
    TCadrImage* strip = owner ? owner->GetFrameStrip() : nullptr;
    // The target stays bound even when it has no strip; only the setup is skipped. Past this line
    // target cannot be null.
    if (!strip) return;
    strip->mSheetWidth = mStripWidth;
    strip->mSheetHeight = mStripHeight;
    strip->SetFrames(mFrameDelay, mFrameCount, mFrameWidth, mFrameHeight);
    strip->mImage.SetScale(target->GetScaleX());
}

TEffector* TCadrEffector::Clone() const {
    TCadrEffector* copy = new TCadrEffector();
    CopyBaseTo(*copy);
    copy->mFrameWidth = mFrameWidth;
    copy->mFrameHeight = mFrameHeight;
    copy->mFrameCount = mFrameCount;
    copy->mStripWidth = mStripWidth;
    copy->mStripHeight = mStripHeight;
    copy->mFrameDelay = mFrameDelay;
    return copy;
}

TShowPocketEffector::TShowPocketEffector() {
    mScaleXValue.mFinishWhenEqual = 1;
    mScaleYValue.mFinishWhenEqual = 1;
}

void TShowPocketEffector::Start() {
    // Position and both scales share one duration, so they end together.
    mAnchor.Start(mStartX, mStartY, mEndX, mEndY, mDuration);
    mScaleXValue.Start(mStartScaleX, mEndScaleX, mDuration);
    mScaleYValue.Start(mStartScaleY, mEndScaleY, mDuration);
    mDone = false;
}

void TShowPocketEffector::Stop() {
    // Equal ends and no duration put the anchor at its end point. The target is not touched here;
    // the next Update writes the final values to it.
    mAnchor.Start(mEndX, mEndY, mEndX, mEndY, 0.0f);
    mScaleXValue.Set(mEndScaleX);
    mScaleYValue.Set(mEndScaleY);
    mDone = true;
}

void TShowPocketEffector::Update(float dt) {
    if (!mTarget) return;
    mAnchor.Update(dt);
    mScaleXValue.Update(dt);
    mScaleYValue.Update(dt);
    mTarget->SetScale(mScaleXValue.GetValue(), mScaleYValue.GetValue());
    // The drawable zooms about the anchor: its position keeps the anchor where the
    // reference scale would have it.
    const float rx = mMode == 0 ? mEndScaleX : mStartScaleX;
    const float ry = mMode == 0 ? mEndScaleY : mStartScaleY;
    // Example for mode 0 with end scale 1 and anchor x 400: at scale 0.2 the position is (1 - 0.2)
    // * 400 = 320, and the anchor shows at 320 + 0.2 * 400 = 400. At scale 1 the position is 0.
    // The scale is read back from the target, so SetScale must come first.
    mTarget->SetPosition((rx - mTarget->GetScaleX()) * mAnchor.mCurrentX,
                         (ry - mTarget->GetScaleY()) * mAnchor.mCurrentY, true);
    mDone = mScaleYValue.IsFinished();
    // Told last, when the target already has its final scale and position.
    if (mDone && mListener) mListener->OnShowPocketEffectorListenerDone(this);
}

TEffector* TShowPocketEffector::Clone() const {
    TShowPocketEffector* copy = new TShowPocketEffector();
    CopyBaseTo(*copy);
    copy->mMode = mMode;
    // The animators are copied with their progress, so a copy made in mid-zoom goes on from the
    // same point.
    copy->mAnchor = mAnchor;
    copy->mScaleXValue = mScaleXValue;
    copy->mScaleYValue = mScaleYValue;
    copy->mStartX = mStartX;
    copy->mStartY = mStartY;
    copy->mEndX = mEndX;
    copy->mEndY = mEndY;
    copy->mStartScaleX = mStartScaleX;
    copy->mStartScaleY = mStartScaleY;
    copy->mEndScaleX = mEndScaleX;
    copy->mEndScaleY = mEndScaleY;
    copy->mDuration = mDuration;
    copy->mDone = mDone;
    copy->mListener = mListener;
    return copy;
}
