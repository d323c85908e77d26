// Small picture files written by the tests themselves through SDL_image: PNG with or
// without an alpha channel, or JPEG (chosen by the file's extension); and such files, or
// the pictures the asset generator drew, read back.
#pragma once

#include <functional>
#include <string>

#include "SoftwareCanvas.h"

struct SDL_Surface;

namespace testsupport {

enum class PngKind { Rgba, Rgb };

// Fills a w x h picture pixel by pixel and saves it; ".jpg" saves a JPEG (quality 100,
// alpha dropped), anything else a PNG. Creates parent folders. False on failure.
bool WriteImage(const std::string& path, int w, int h, const std::function<Rgba(int x, int y)>& pixel,
                PngKind kind = PngKind::Rgba);
bool WriteSolidImage(const std::string& path, int w, int h, const Rgba& colour, PngKind kind = PngKind::Rgba);
// The picture at `path` as SDL_image's loader for the format its extension names decodes it
// (".jpg" a JPEG, anything else a PNG: never a loader that guesses from the content); null
// when it cannot be read. The caller frees the surface.
SDL_Surface* ReadImage(const std::string& path);

}  // namespace testsupport
