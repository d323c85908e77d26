/*
 * Moves the viewport and scales the renderer through the frame recorder, keeping the renderer's
 * stored viewport origin in step; without a renderer both calls do nothing. A reset returns to the
 * plain canvas view, not to an earlier one, so views do not nest.
 */
#include "scene/RenderView.h"

#include <SDL.h>

#include "render/CanvasTarget.h"
#include "render/Display.h"
#include "render/FrameRecorder.h"

namespace {
void MoveViewport(SDL_Renderer* renderer, int x, int y) {
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    viewport.x = x;
    viewport.y = y;
    GetFrameRecorder().SetViewport(renderer, &viewport);
}
}  // namespace

void SetRenderView(float x, float y, float scaleX, float scaleY) {
    if (!gRenderer || !gRenderer->GetRenderer()) return;
    SDL_Renderer* renderer = gRenderer->GetRenderer();
    gRenderer->mViewportX = static_cast<int>(x);
    gRenderer->mViewportY = static_cast<int>(y);
    MoveViewport(renderer, gRenderer->mViewportX, gRenderer->mViewportY);
    GetFrameRecorder().SetScale(renderer, DrawScaleX() * scaleX, DrawScaleY() * scaleY);
}

void ResetRenderView() {
    if (!gRenderer || !gRenderer->GetRenderer()) return;
    SDL_Renderer* renderer = gRenderer->GetRenderer();
    // The scale goes back first because SDL measures the viewport in units of the current render
    // scale.
    GetFrameRecorder().SetScale(renderer, DrawScaleX(), DrawScaleY());
    gRenderer->mViewportX = 0;
    gRenderer->mViewportY = 0;
    MoveViewport(renderer, 0, 0);
}
