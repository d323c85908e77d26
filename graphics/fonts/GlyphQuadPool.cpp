#include "graphics/fonts/GlyphQuadPool.h"

#include "render/Display.h"

GlyphQuad GlyphQuadPool[kGlyphQuadPoolSize];
GlyphBuckets gGlyphBuckets;

void GlyphBuckets::Clear() {
    for (int i = 0; i < kGlyphBuckets; ++i) first[i] = last[i] = nullptr;
}

void GlyphBuckets::Append(int bucket, GlyphQuad* quad) {
    quad->next = nullptr;
    if (last[bucket])
        last[bucket]->next = quad;
    else
        first[bucket] = quad;
    last[bucket] = quad;
}

void DrawGlyphQuad(const GlyphQuad& quad) {
    TTexture* texture = quad.texture.Get();
    if (!texture || texture->GetWidth() == 0) return;
    // What a plain, uncentred image at scale 1 does: the canvas offset joins the position,
    // the quad's colour tints the glyph and its alpha fades it.
    const float alpha = float(quad.color >> 24) / 255.0f;
    DrawParams params;
    params.Init(PointF{float(quad.x) + float(gCanvasOffsetX), float(quad.y) + float(gCanvasOffsetY)}, alpha, 1.0f, 0);
    params.colorR = float((quad.color >> 16) & 0xFF) / 255.0f;
    params.colorG = float((quad.color >> 8) & 0xFF) / 255.0f;
    params.colorB = float(quad.color & 0xFF) / 255.0f;
    params.colorA = alpha;
    params.SetSourceRect(float(quad.srcX), float(quad.srcY), float(quad.srcW), float(quad.srcH));
    params.blend = kBlendAlpha;
    texture->Draw(params);
}
