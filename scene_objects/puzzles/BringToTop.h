// A container that lifts the child that takes a press to the end of its child list, so it
// is drawn over its siblings and is offered the next event first.
#pragma once

#include "scene/SimpleObjects.h"

class TBringToTopObject : public TTransparentObject {
public:
    ~TBringToTopObject() override = default;
    int32_t GetType() const override { return 41; }
    // Replaces the forwarding: the container's own press first (its answer unused), then
    // the children from the last; no visibility or lock test of the container itself.
    bool OnMouseDown(const SceneMouseEvent& event) override;
};
