#include "scene_objects/puzzles/ChangeOnClickParent.h"

#include <algorithm>

#include "scene_objects/puzzles/ChangeOnClickObjects.h"

// --- TChangeOnClickParentObject ---------------------------------------------------------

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

// --- TBringToTopObject ------------------------------------------------------------------

bool TBringToTopObject::OnMouseDown(const SceneMouseEvent& event) {
    TObject::OnMouseDown(event);
    for (size_t i = mChildren.size(); i-- > 0;) {
        TObject* child = mChildren[i];
        if (!child->OnMouseDown(event)) continue;
        // The press may have changed the list (a step list moving objects): look the
        // child up again rather than trusting the index.
        auto it = std::find(mChildren.begin(), mChildren.end(), child);
        if (it != mChildren.end()) std::rotate(it, it + 1, mChildren.end());
        return true;
    }
    return false;
}
