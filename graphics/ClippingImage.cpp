#include "graphics/ClippingImage.h"

#include <SDL.h>

#include "core/Display.h"

void TClippingImage::DrawClipped() {
    SDL_Renderer* renderer = gRenderer ? gRenderer->GetRenderer() : nullptr;
    const bool clip = mClip.x != 0 || mClip.y != 0 || mClip.w != 0 || mClip.h != 0;
    if (!clip || !renderer) {
        Draw(1.0f);
        return;
    }
    const SDL_Rect rect{mClip.x, mClip.y, mClip.w, mClip.h};
    SDL_RenderSetClipRect(renderer, &rect);
    Draw(1.0f);
    SDL_RenderSetClipRect(renderer, nullptr);
}
