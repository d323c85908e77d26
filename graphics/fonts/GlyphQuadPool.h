// The image fonts' shared scratch space for one draw call: a fixed pool of glyph quads
// and the 256 draw-order buckets they are sorted into. Main thread only, not re-entrant.
#pragma once

#include <cstdint>

#include "core/RefPtr.h"
#include "graphics/Texture.h"

struct GlyphQuad {
    RefPtr<TTexture> texture;  // empty for a layer without image
    int32_t x = 0, y = 0;      // top-left corner on the canvas
    int32_t srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    int32_t drawMode = 0;
    uint32_t color = 0;        // 0xAARRGGBB
    GlyphQuad* next = nullptr;  // the next quad of the same bucket
};

constexpr int kGlyphQuadPoolSize = 4096;
constexpr int kGlyphBuckets = 256;

// Built before main runs, so it exists from the first draw on.
extern GlyphQuad GlyphQuadPool[kGlyphQuadPoolSize];

struct GlyphBuckets {
    GlyphQuad* first[kGlyphBuckets];
    GlyphQuad* last[kGlyphBuckets];
    void Clear();
    void Append(int bucket, GlyphQuad* quad);
};
extern GlyphBuckets gGlyphBuckets;

// Draws one queued glyph with its colour and alpha; nothing for a quad without texture.
void DrawGlyphQuad(const GlyphQuad& quad);
