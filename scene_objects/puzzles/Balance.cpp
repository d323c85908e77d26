/*
 * Turns three slider values and a hand angle into one integer sum and shows its share of the full
 * scale on two opposed displays. OnShow finds the children and sets mUsable, which Sum, ShowSum,
 * Update and the mouse handlers test before touching them. Presses and releases give ShowSum a new
 * target, and Update moves both displays towards it.
 */
#include "scene_objects/puzzles/Balance.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/BufferBin.h"
#include "core/Log.h"
#include "core/ValueTypes.h"
#include "core/Xml.h"
#include "scene_objects/puzzles/Clocks.h"
#include "scene_objects/puzzles/Sliders.h"

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.2957763671875f;

template <typename T>
T* FindDirectChild(const std::vector<TObject*>& children, const std::string& id) {
    // The first child of that name decides: one of another class gives null, and no later namesake
    // is tried.
    for (TObject* child : children) {
        if (child->GetName() == id) return dynamic_cast<T*>(child);
    }
    return nullptr;
}

}  // namespace

void TBalanceObject::Load(const TiXmlElement* e, const std::string& folder) {
    TTransparentObject::Load(e, folder);
    std::vector<std::string> pieces;
    GetXmlList(e, "values", ',', pieces);
    mValues.clear();
    for (const std::string& piece : pieces) mValues.push_back(static_cast<int32_t>(std::atoi(piece.c_str())));
}

void TBalanceObject::OnShow() {
    for (int i = 0; i < 3; ++i) mMagnets[i] = FindDirectChild<TSliderObject>(mChildren, "magnet" + std::to_string(i + 1));
    mHand = FindDirectChild<TLimitedArrowObject>(mChildren, "magnet4");
    mLeftDisplay = FindDirectChild<TSliderObject>(mChildren, "balance_left");
    mRightDisplay = FindDirectChild<TSliderObject>(mChildren, "balance_right");
    std::string fault;
    // The order of the tests matters: the size is checked before mValues[4] is read, and the
    // pointers before the hand's bounds, whose difference Sum divides by.
    if (mValues.size() < 5)
        fault = std::to_string(mValues.size()) + " values of 5";
    else if (mValues[4] == 0)
        fault = "a full scale of 0";
    else if (!mMagnets[0] || !mMagnets[1] || !mMagnets[2] || !mHand || !mLeftDisplay || !mRightDisplay)
        fault = "a missing magnet or display";
    else if (mHand->mUpperBound == mHand->mLowerBound)
        fault = "a hand whose bounds are equal";
    if (!fault.empty()) {
        GetLog()->Write("balance_object %s: %s, the balance is disabled", GetName().c_str(), fault.c_str());
        mUsable = 0;
        return;
    }
    mUsable = 1;
    ShowSum(false);
}

int32_t TBalanceObject::Sum() const {
    if (!mUsable) return 0;
    const float a = mHand->mAngle * kRadToDeg;
    const float range = static_cast<float>(mHand->mUpperBound - mHand->mLowerBound);
    // The smaller the hand's angle, the more it adds: with bounds 0 and 90, a weight of 40 and 30
    // degrees, (1 - 0.333) * 40 = 26.7 is truncated to 26.
    int32_t s = TruncToInt32((1.0f - a / range) * static_cast<float>(mValues[3]));
    // Truncated term by term: three products of 3.5 add 9, not 10.
    for (int i = 0; i < 3; ++i) s += TruncToInt32(static_cast<float>(mValues[i]) * mMagnets[i]->GetValue());
    return s;
}

void TBalanceObject::ShowSum(bool animate) {
    if (!mUsable) return;
    const int32_t s = Sum();
    const int32_t c = mValues[4];
    const float d = static_cast<float>(s) / static_cast<float>(c);
    // Integer half and exact match: a full scale of 25 needs a sum of 12, and going from 11 to 13
    // does not count. mHalfReached is saved, so loading does not repeat the step.
    if (s == c / 2 && !mHalfReached) {
        RunEventStepLists(0);
        mHalfReached = 1;
    }
    if (!animate) {
        mRightDisplay->SetValue(d);
        mLeftDisplay->SetValue(1.0f - d);
    } else {
        // Starts from the value now shown, so a new target during a running animation causes no
        // jump; Update derives the left display from it.
        mDisplay.Start(mRightDisplay->GetValue(), d, 0.5f);
    }
}

void TBalanceObject::Activate(int32_t, int32_t, int32_t) {
    mArmed = 1;
    if (mHand) mHand->mRightAngle = static_cast<float>(mHand->mUpperBound) * kDegToRad;
}

void TBalanceObject::OnEffectorFinished(int32_t) { RunEventStepLists(1); }

bool TBalanceObject::Update(float dt) {
    TTransparentObject::Update(dt);
    if (!mUsable) return false;
    if (mDisplay.IsRunning()) {
        mDisplay.Update(dt);
        const float v = mDisplay.GetValue();
        mRightDisplay->SetValue(v);
        mLeftDisplay->SetValue(1.0f - v);
    }
    // Waits until the hand is let go less than 15 degrees from the target: with a bound of 90, 76
    // passes and 74 does not.
    if (mArmed && !mHand->IsGrabbed() && std::fabs(mHand->mAngle - mHand->mRightAngle) * kRadToDeg < 15.0f) {
        mArmed = 0;
        RunEventStepLists(2);
    }
    return false;
}

bool TBalanceObject::IsDisplay(const TObject* child) const { return child == mLeftDisplay || child == mRightDisplay; }

bool TBalanceObject::OnMouseDown(const SceneMouseEvent& event) {
    if (!mUsable) return TTransparentObject::OnMouseDown(event);
    // Summed before the children get the event, so a press shows the settings as they were before
    // it.
    ShowSum(true);
    for (TObject* child : mChildren) {
        if (!IsDisplay(child) && child->OnMouseDown(event)) return true;
    }
    return TObject::OnMouseDown(event);
}

bool TBalanceObject::OnMouseUp(const SceneMouseEvent& event) {
    if (!mUsable) return TTransparentObject::OnMouseUp(event);
    ShowSum(true);
    for (TObject* child : mChildren) {
        if (child->OnMouseUp(event)) return true;
    }
    return TObject::OnMouseUp(event);
}

bool TBalanceObject::OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) {
    if (!mUsable) return TTransparentObject::OnMouseMove(event, hoveredAlready);
    for (TObject* child : mChildren) {
        if (child->OnMouseMove(event, hoveredAlready)) return true;
    }
    return TObject::OnMouseMove(event, hoveredAlready);
}

void TBalanceObject::SaveState(TBaseBuffer& buffer) {
    TTransparentObject::SaveState(buffer);
    buffer.WriteBool(mArmed != 0);
    buffer.WriteBool(mHalfReached != 0);
    mDisplay.Save(buffer);
}

void TBalanceObject::LoadState(TBaseBuffer& buffer) {
    TTransparentObject::LoadState(buffer);
    const bool armed = buffer.ReadBool();
    const bool half = buffer.ReadBool();
    IncValue display;
    display.Load(buffer);
    // The three members change only after a complete read; a short buffer leaves them as they
    // were.
    if (buffer.ReadFailed()) return;
    mArmed = armed ? 1 : 0;
    mHalfReached = half ? 1 : 0;
    mDisplay = display;
}
