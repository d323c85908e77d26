#include "scene_objects/puzzles/BringToTop.h"

#include <algorithm>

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
