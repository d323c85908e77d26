#include "scene_objects/puzzles/ChangeOnClickParent.h"

#include "scene_objects/puzzles/ChangeOnClickObjects.h"

bool TChangeOnClickParentObject::IsSolved() const {
    for (const TObject* child : mChildren) {
        if (child->GetType() != 70) continue;
        const auto* cycler = static_cast<const TChangeOnClickObject*>(child);
        if (cycler->mCurrent != cycler->mCorrectIndex) return false;
    }
    return true;
}

bool TChangeOnClickParentObject::OnMouseDown(const SceneMouseEvent& event) {
    if (mLocked) return false;
    if (!TTransparentObject::OnMouseDown(event)) return false;
    // Checked on every taken press: once solved, each later press runs the step again
    // unless the step lists lock the parent.
    if (IsSolved()) RunEventStepLists(0);
    return true;
}
