// The stream SDL_image's PNG loader reads a picture file through: the file as it lies on
// disk, less the chunks that make no pixel. Only the chunks IsPngChunkDecoded names reach
// libpng (the header, palette, transparency, pixel data and end); text, compressed text,
// colour profiles and every other ancillary chunk are stepped over unread, so that a file
// of megabytes of text, or of compressed text that inflates a thousandfold, costs the
// decoder nothing. Past the end of the file the stream gives zeros: SDL_image's loader does
// not tell libpng when a read comes up short, and libpng would go on with whatever its
// buffer held (a chunk header read again and again, for ever); zeros are no chunk it reads.
#pragma once

#include <cstdio>

struct SDL_RWops;

// A stream over the open file from its current position (the PNG signature); SDL_RWclose
// frees it and leaves the file open. It reads forward only: it seeks back to its start, and
// tells where it is, but nowhere else. Null when SDL cannot make the stream.
SDL_RWops* OpenPngStream(std::FILE* file);
