// The rectangle of a container that may have no size of its own (the scales, the
// multi-tool object): its own when it has a width or height, else the smallest rectangle
// that holds (0, 0) and every child's.
#pragma once

#include "scene/Object.h"

// With childBaseRects each child answers with the plain TObject rectangle rather than its
// own override, so nested containers are not asked for their children's bounds.
void ContainerRect(const TObject& container, bool childBaseRects, float& x, float& y, float& w, float& h);
