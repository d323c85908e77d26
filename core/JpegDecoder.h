// JPEG pictures decoded with libjpeg, as SDL_image's loader decodes them (the same settings,
// the same pixels, a surface of 24-bit RGB), but with libjpeg's warnings heard. A JPEG cut
// short, or with damaged scan data, only makes libjpeg warn: it fills what it could not
// decode with grey and goes on, and SDL_image's loader passes the warning over. Here the
// first warning stops the decoding, and the picture is refused.
#pragma once

#include <cstdio>
#include <string>

struct SDL_Surface;

// Decodes the JPEG in the open file from its current position. Null when it cannot be
// decoded whole, with `fault` the end of a sentence about the file: "is cut short: ..." when
// the file ends before the picture does, "is damaged: " and libjpeg's warning or error
// otherwise. The caller frees the surface.
SDL_Surface* DecodeJpeg(std::FILE* file, std::string& fault);
