// The width and height a PNG or JPEG file declares, read from its header alone, so that a
// picture too large for the renderer is refused before it is decoded (a decoder would first
// allocate all of its pixels).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class PictureHeader { kSize, kUnknownFormat, kDamaged };

// Reads the header of the file at a path as it lies on disk (no path rule): kSize with the
// declared size for a PNG or a JPEG whose header gives one, kUnknownFormat for any other
// kind of file (and for one that cannot be opened), kDamaged for a PNG or JPEG whose header
// is cut short or broken.
PictureHeader ReadPictureSize(const std::string& path, int64_t& width, int64_t& height);
// The same over bytes in memory.
PictureHeader ReadPictureSize(const uint8_t* bytes, size_t size, int64_t& width, int64_t& height);
