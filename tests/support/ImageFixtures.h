// Small picture files written by the tests themselves through SDL_image: PNG with or
// without an alpha channel, or JPEG (chosen by the file's extension).
#pragma once

#include <functional>
#include <string>

#include "SoftwareCanvas.h"

namespace testsupport {

enum class PngKind { Rgba, Rgb };

// Fills a w x h picture pixel by pixel and saves it; ".jpg" saves a JPEG (quality 100,
// alpha dropped), anything else a PNG. Creates parent folders. False on failure.
bool WriteImage(const std::string& path, int w, int h, const std::function<Rgba(int x, int y)>& pixel,
                PngKind kind = PngKind::Rgba);
bool WriteSolidImage(const std::string& path, int w, int h, const Rgba& colour, PngKind kind = PngKind::Rgba);

}  // namespace testsupport
