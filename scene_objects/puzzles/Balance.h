// The magnet balance: a container with four magnets the player sets (three sliders and a
// limited clock hand) and two display sliders showing how a weighted sum of the magnet
// settings compares with a full-scale value. Event step 0 runs the first time the sum
// reaches half the full scale; step 2 when, after activation, the hand is let go near its
// upper bound; step 1 when the balance's effector finishes. A balance whose description
// lacks a weight, has a zero full scale, a hand without a range or a missing child is
// disabled when shown (with a log line): it then only passes events to its children.
#pragma once

#include <vector>

#include "core/ValueAnimators.h"
#include "scene/SimpleObjects.h"

class TSliderObject;
class TLimitedArrowObject;

class TBalanceObject : public TTransparentObject {
public:
    ~TBalanceObject() override = default;

    bool Update(float dt) override;
    int32_t GetType() const override { return 15; }
    bool OnMouseDown(const SceneMouseEvent& event) override;
    bool OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) override;
    bool OnMouseUp(const SceneMouseEvent& event) override;
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Replaces the common show handling: finds the six children and shows the sum at once.
    void OnShow() override;
    // Replaces the common activation: arms the hand check with the hand's upper bound.
    void Activate(int32_t step, int32_t x, int32_t y) override;
    void OnEffectorFinished(int32_t channel) override;

    // The weighted sum of the magnet settings, each term truncated.
    int32_t Sum() const;
    // Shows the sum on the displays, over half a second when animated; runs step 0 the first
    // time the sum is half the full scale.
    void ShowSum(bool animate);
    bool IsUsable() const { return mUsable != 0; }

    TSliderObject* mMagnets[3] = {nullptr, nullptr, nullptr};  // not owned
    TLimitedArrowObject* mHand = nullptr;                      // magnet 4, not owned
    TSliderObject* mLeftDisplay = nullptr;                     // shows 1 - d
    TSliderObject* mRightDisplay = nullptr;                    // shows d
    std::vector<int32_t> mValues;  // three magnet weights, the hand's weight, the full scale
    IncValue mDisplay;
    uint8_t mArmed = 0;
    uint8_t mHalfReached = 0;
    uint8_t mUsable = 0;  // set by a show that found everything it needs

private:
    bool IsDisplay(const TObject* child) const;
};
