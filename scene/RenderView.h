// Drawing part of a scene under a view: the renderer's viewport origin moved to a point and
// the render scale multiplied, so that a pocket can be drawn zoomed about a moving anchor.
#pragma once

// The viewport origin := (x, y) truncated (its size kept) and the render scale := the
// canvas scale times (scaleX, scaleY).
void SetRenderView(float x, float y, float scaleX, float scaleY);
// Back to the canvas scale and the origin (0, 0).
void ResetRenderView();

// Sets the view for its lifetime.
class RenderViewScope {
public:
    RenderViewScope(float x, float y, float scaleX, float scaleY) { SetRenderView(x, y, scaleX, scaleY); }
    ~RenderViewScope() { ResetRenderView(); }
    RenderViewScope(const RenderViewScope&) = delete;
    RenderViewScope& operator=(const RenderViewScope&) = delete;
};
