// Linked weights: each weight slides back and forth along its own list of positions, one
// position per click, and every weight linked to it takes one step along its own list at
// the same time. The parent completes when all its weights stand at the required index.
#pragma once

#include <string>
#include <vector>

#include "core/ValueAnimators.h"
#include "core/ValueTypes.h"
#include "scene/SimpleObjects.h"

class TConjunctWeightObject : public TObject {
public:
    ~TConjunctWeightObject() override = default;

    bool Update(float dt) override;
    int32_t GetType() const override { return 79; }
    bool OnMouseDown(const SceneMouseEvent& event) override;
    void LoadTextures() override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // Replaces the common show: resolves the linked names in the room.
    void OnShow() override;
    // The common test, and false while the weight slides.
    bool PointInside(int32_t x, int32_t y) override;

    // One position along the list, bouncing at its ends; nothing while sliding or with
    // fewer than two positions.
    void StepOn();
    bool IsSliding() const { return mMotion.IsRunning(); }

    uint8_t mForward = 1;
    float mMoveTime = 0.2f;
    IncPoint mMotion;
    std::vector<std::string> mLinkedNames;
    std::vector<TConjunctWeightObject*> mLinked;  // not owned
    std::vector<IntPoint> mPositions;
    int32_t mCurrent = 0;  // index into mPositions
};

class TConjunctWeightParentObject : public TTransparentObject {
public:
    ~TConjunctWeightParentObject() override = default;

    bool Update(float dt) override;
    int32_t GetType() const override { return 80; }
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // The weights are the direct children that are linked weights, in child order.
    void OnLoaded() override;

    bool IsSolved() const;

    int32_t mCorrectIndex = 0;
    std::vector<TConjunctWeightObject*> mWeights;  // not owned
};
