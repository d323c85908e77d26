// Small picture files written by the tests themselves through SDL_image: PNG with or
// without an alpha channel, or JPEG (chosen by the file's extension), or through libjpeg
// JPEGs of every kind; and such files, or the pictures the asset generator drew, read back.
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

// The kinds of JPEG encoders write: colour (YCbCr, its colour halved each way, baseline),
// the same progressive, grey, and CMYK (the four inks, as print software writes them).
enum class JpegKind { Colour, Progressive, Grey, Cmyk };
// Writes a w x h JPEG of the kind through libjpeg (quality 90); CMYK takes the ink of each
// colour as 255 less it, no black. Creates parent folders. False on failure.
bool WriteJpeg(const std::string& path, int w, int h, const std::function<Rgba(int x, int y)>& pixel, JpegKind kind);
// The picture at `path` as SDL_image's loader for the format its extension names decodes it
// (".jpg" a JPEG, anything else a PNG: never a loader that guesses from the content); null
// when it cannot be read. The caller frees the surface.
SDL_Surface* ReadImage(const std::string& path);

}  // namespace testsupport
