// A container over the forwarding of the transparent object that runs its completion step
// whenever a press it or a child takes leaves every change-on-click child on its correct
// picture.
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
