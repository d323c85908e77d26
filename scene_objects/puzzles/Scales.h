// Weighing scales: a beam with two pans. Weights are scene objects whose "tag" is their
// weight; using a weight's tool on a pan moves the weight object onto that pan, the pans lay
// their weights out side by side on their plates, and every scale of the room balances its
// beam when the message hub delivers "WeightNeedBalance". The scale completes once its beam
// has settled with the wanted total on both pans.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/ValueAnimators.h"
#include "core/ValueTypes.h"
#include "scene/Object.h"
#include "ui/MessageManager.h"

class TWeightPartObject;

// The message every scale listens to; a placed weight posts it.
extern const char* const kWeightNeedBalance;

class TWeightSystemObject : public TObject, public TMyMessageListener {
public:
    TWeightSystemObject();
    ~TWeightSystemObject() override = default;

    bool Update(float dt) override;
    int32_t GetType() const override { return 83; }
    // Replaces the common press: clicks go to the child under the point, weights held as
    // tools go onto the pan under the point.
    bool OnMouseDown(const SceneMouseEvent& event) override;
    void LoadTextures() override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    bool HitTest(int32_t x, int32_t y, bool respectLock) override;
    bool AcceptsTools() const override;
    bool AcceptsTool(TTool* tool) override;
    void GetRect(float& x, float& y, float& w, float& h) const override;

    void OnMessage(SharedPtr<TMyMessage> message) override;

    // Starts the beam toward the angle the pans' totals ask for.
    void Balance();
    float BeamAngle() const { return mTilt.GetValue(); }

    IntPoint mRightEnd;
    IntPoint mLeftEnd;
    IncValue mTilt;
    float mMaxAngle = 45.0f * 0.017453292f;  // radians; degrees in the description
    float mMaxWeightDiff = 45.0f;
    float mArmLength = 45.0f;
    float mCompleteValue = 0.0f;
    uint8_t mKeepOrder = 0;
    uint8_t mCheckCoords = 1;
    uint8_t mGroup = 0;
    TObject* mArrow = nullptr;  // not owned: children of the scale
    TWeightPartObject* mLeft = nullptr;
    TWeightPartObject* mRight = nullptr;
    TObject* mCover = nullptr;

private:
    // Puts the held weight on the pan under the point; false when refused.
    bool PlaceWeight(const SceneMouseEvent& event);
};

class TWeightPartObject : public TObject {
public:
    ~TWeightPartObject() override = default;

    void SetPosition(float x, float y, bool moveChildren) override;
    int32_t GetType() const override { return 82; }
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void OnShow() override;
    bool PointInside(int32_t x, int32_t y) override;
    bool HitTest(int32_t x, int32_t y, bool respectLock) override;
    bool AcceptsTool(TTool* tool) override;
    void AddChild(TObject* child) override;
    bool RemoveChild(TObject* child) override;
    void GetRect(float& x, float& y, float& w, float& h) const override;

    // The weight of the visible children.
    float Total() const;
    // Lays the children out side by side, centred on the plate, bottoms on the plate line.
    void Arrange();
    // Moves the children to their laid-out places (their own children stay).
    void Place();
    // Whether another weight fits: a capacity of 0 is unlimited, a negative one takes none.
    bool HasRoom() const;

    uint8_t mKeepOrder = 0;
    int32_t mPlateX = 0;
    int32_t mPlateY = 0;
    int32_t mPlateW = 0;
    int32_t mCapacity = 2;
    TObject* mCover = nullptr;  // not owned; set by the scale
    // Each child's place on the pan, relative to it.
    std::vector<std::pair<const TObject*, IntPoint>> mOffsets;

private:
    IntPoint OffsetOf(const TObject* child) const;
};
