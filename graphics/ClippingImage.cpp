/*
 * Sets the renderer's canvas clip around a single draw, or draws plainly when the rectangle is all
 * zeros or no renderer exists.
 */
#include "graphics/ClippingImage.h"

#include <SDL.h>

#include "render/Display.h"

void TClippingImage::DrawClipped() {
    const bool clip = mClip.x != 0 || mClip.y != 0 || mClip.w != 0 || mClip.h != 0;
    if (!clip || !gRenderer || !gRenderer->GetRenderer()) {
        Draw(1.0f);
        return;
    }
    const SDL_Rect rect{mClip.x, mClip.y, mClip.w, mClip.h};
    gRenderer->SetCanvasClip(&rect);
    Draw(1.0f);
    gRenderer->SetCanvasClip(nullptr);
}
