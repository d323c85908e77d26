/*
 * Writes one position to both coordinate pairs, so GetX and GetY report it.
 */
#include "graphics/DrawObject.h"

void DrawObject::SetPosition(float x, float y, bool) {
    mX = mBaseX = x;
    mY = mBaseY = y;
}
