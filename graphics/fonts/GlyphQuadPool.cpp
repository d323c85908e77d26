#include "graphics/fonts/GlyphQuadPool.h"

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

void DrawGlyphQuad(const GlyphQuad& quad) {}
