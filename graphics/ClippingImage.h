// A StaticImage drawn through a clip rectangle in canvas pixels (owners call DrawClipped);
// a rectangle of all zeros means no clipping.
#pragma once

#include "core/ValueTypes.h"
#include "graphics/StaticImage.h"

class TClippingImage : public StaticImage {
public:
    TClippingImage() = default;
    explicit TClippingImage(const RectI& clip) : mClip(clip) {}
    ~TClippingImage() override = default;

    // Draws at alpha factor 1.0 and leaves the renderer without a clip rectangle.
    void DrawClipped();

    RectI mClip;
};
