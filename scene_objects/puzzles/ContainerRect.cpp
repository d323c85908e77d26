/*
 * Measures a container in one pass over its direct children and returns the result through the
 * four references; a sizeless container without children gives four zeros.
 */
#include "scene_objects/puzzles/ContainerRect.h"

#include <algorithm>

void ContainerRect(const TObject& container, bool childBaseRects, float& x, float& y, float& w, float& h) {
    if (container.mWidth != 0.0f || container.mHeight != 0.0f) {
        container.TObject::GetRect(x, y, w, h);
        return;
    }
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    for (const TObject* child : container.GetChildren()) {
        float cx, cy, cw, ch;
        if (childBaseRects)
            child->TObject::GetRect(cx, cy, cw, ch);
        else
            child->GetRect(cx, cy, cw, ch);
        // A child spanning x 30 to 80 gives left 0 and width 80, because the extremes start at 0.
        left = std::min(left, cx);
        top = std::min(top, cy);
        right = std::max(right, cx + cw);
        bottom = std::max(bottom, cy + ch);
    }
    x = left;
    y = top;
    w = right - left;
    h = bottom - top;
}
