// The stream SDL_image's PNG loader reads a picture file through: the file as it lies on
// disk, less the chunks that make no pixel, and with its pixel data inflated here, once.
// Only the chunks IsPngChunkDecoded names reach libpng (the header, palette, transparency,
// pixel data and end); text, compressed text, colour profiles and every other ancillary
// chunk are stepped over unread, so that a file of megabytes of text, or of compressed text
// that inflates a thousandfold, costs the decoder nothing. The pixel data chunks are given
// as chunks of the same pixels stored uncompressed (core/PngPixelData): the rows and no
// more, so that libpng never inflates what follows them, and a stream that goes on past
// them is known. Past the end of the file the stream gives zeros: SDL_image's loader does
// not tell libpng when a read comes up short, and libpng would go on with whatever its
// buffer held (a chunk header read again and again, for ever); zeros are no chunk it reads.
#pragma once

#include <cstdint>
#include <cstdio>

struct SDL_RWops;

// A stream over the open file from its current position (the PNG signature), for a picture
// whose rows take `rowBytes` once inflated (core/PictureSize's rowBytes; 0 when its header
// gives none, and the pixel data is given as it is); SDL_RWclose frees it and leaves the
// file open. It reads forward only: it seeks back to its start, and tells where it is, but
// nowhere else. Null when SDL cannot make the stream.
SDL_RWops* OpenPngStream(std::FILE* file, uint64_t rowBytes);

enum class PngStreamOutcome {
    kNoPixelData,  // the decoder read no pixel data chunk through the stream
    kPending,      // it has not read all of the pixel data's rows
    kWhole,        // it read the rows, and the stream ended (or broke) within a little more
    kSurplus,      // it read the rows, but the stream goes on past them: refuse the picture
    kDamaged,      // the pixel data is damaged: it was given no end of it, which it refuses
};
// What became of the pixel data the decoder read through the stream.
PngStreamOutcome GetPngStreamOutcome(SDL_RWops* stream);
