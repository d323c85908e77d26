// Two small containers over the forwarding of the transparent object. The change-on-click
// parent runs its completion step whenever a press it or a child takes leaves every
// change-on-click child on its correct picture. The bring-to-top container lifts the child
// that takes a press to the end of its child list, so it is drawn over its siblings and is
// offered the next event first.
#pragma once

#include "scene/SimpleObjects.h"

class TChangeOnClickParentObject : public TTransparentObject {
public:
    ~TChangeOnClickParentObject() override = default;
    int32_t GetType() const override { return 71; }
    bool OnMouseDown(const SceneMouseEvent& event) override;

    // Every change-on-click child shows its correct picture (true without such children).
    bool IsSolved() const;
};

class TBringToTopObject : public TTransparentObject {
public:
    ~TBringToTopObject() override = default;
    int32_t GetType() const override { return 41; }
    // Replaces the forwarding: the container's own press first (its answer unused), then
    // the children from the last; no visibility or lock test of the container itself.
    bool OnMouseDown(const SceneMouseEvent& event) override;
};
