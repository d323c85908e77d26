#include "scene/RenderView.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "render/CanvasTarget.h"
#include "render/Display.h"
#include "render/FrameRecorder.h"

namespace {
// A view placed where no int reaches, or at a place that is not a number, is moved that
// far off the canvas: nothing of it shows, as nothing of a picture placed there does.
int ViewOrigin(float v) {
    constexpr float kFar = 1 << 29;
    return std::isnan(v) ? static_cast<int>(kFar) : static_cast<int>(std::clamp(v, -kFar, kFar));
}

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
    gRenderer->mViewportX = ViewOrigin(x);
    gRenderer->mViewportY = ViewOrigin(y);
    MoveViewport(renderer, gRenderer->mViewportX, gRenderer->mViewportY);
    GetFrameRecorder().SetScale(renderer, DrawScaleX() * scaleX, DrawScaleY() * scaleY);
}

void ResetRenderView() {
    if (!gRenderer || !gRenderer->GetRenderer()) return;
    SDL_Renderer* renderer = gRenderer->GetRenderer();
    GetFrameRecorder().SetScale(renderer, DrawScaleX(), DrawScaleY());
    gRenderer->mViewportX = 0;
    gRenderer->mViewportY = 0;
    MoveViewport(renderer, 0, 0);
}
