/*
 * Draws test pictures from a callback that gives the colour at each x and y, and reads picture
 * files back. WriteImage fills an SDL surface and lets SDL_image encode it, while WriteJpeg feeds
 * libjpeg row by row to reach encodings chosen by kind. Both make the parent folder first. The
 * file name alone decides between JPEG and PNG, in WriteImage and ReadImage alike, so a file
 * written by one is decoded in the same format by the other.
 */
#include "ImageFixtures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <vector>
// libjpeg's header leaves these to be declared first.
#include <jpeglib.h>

#include "TestSupport.h"

namespace testsupport {

namespace {

// The comparison is case-sensitive and runs from the last dot to the end, so "a.JPG" and
// "a.jpg.tmp" both count as PNG.
bool HasJpegName(const std::string& path) {
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && (path.compare(dot, std::string::npos, ".jpg") == 0 ||
                                        path.compare(dot, std::string::npos, ".jpeg") == 0);
}

}  // namespace

bool WriteImage(const std::string& path, int w, int h, const std::function<Rgba(int x, int y)>& pixel,
                PngKind kind) {
    const bool jpeg = HasJpegName(path);
    const bool alpha = !jpeg && kind == PngKind::Rgba;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, alpha ? 32 : 24,
                                                    alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    if (!s) return false;
    const int bytes = alpha ? 4 : 3;
    for (int y = 0; y < h; ++y) {
        // Rows are found through the pitch because SDL may pad them: three RGB24 pixels take 9
        // bytes, but the row is 12 bytes long.
        uint8_t* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < w; ++x) {
            Rgba c = pixel(x, y);
            uint8_t* p = row + x * bytes;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            if (alpha) p[3] = c.a;
        }
    }
    const size_t slash = path.rfind('/');
    // A slash at position 0 means the file lies in the root folder, which needs no making.
    if (slash != std::string::npos && slash > 0) MakeDirs(path.substr(0, slash));
    bool ok = jpeg ? IMG_SaveJPG(s, path.c_str(), 100) == 0 : IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool WriteSolidImage(const std::string& path, int w, int h, const Rgba& colour, PngKind kind) {
    return WriteImage(path, w, h, [&](int, int) { return colour; }, kind);
}

bool WriteJpeg(const std::string& path, int w, int h, const std::function<Rgba(int x, int y)>& pixel, JpegKind kind) {
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) MakeDirs(path.substr(0, slash));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before jpeg_create_compress, which already reports
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    const int channels = kind == JpegKind::Grey ? 1 : kind == JpegKind::Cmyk ? 4 : 3;
    info.input_components = channels;
    info.in_color_space = kind == JpegKind::Grey ? JCS_GRAYSCALE : kind == JpegKind::Cmyk ? JCS_CMYK : JCS_RGB;
    // The defaults depend on in_color_space, so that is set before; they also reset quality and
    // scan layout, so those calls come after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (kind == JpegKind::Progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(w) * channels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgba c = pixel(x, y);
            JSAMPLE* p = &row[static_cast<size_t>(x) * channels];
            if (kind == JpegKind::Grey) {
                // The weights add up to 256, so the shift keeps the range: white gives 255 and
                // pure red 255 * 77 >> 8 = 76.
                p[0] = static_cast<JSAMPLE>((c.r * 77 + c.g * 150 + c.b * 29) >> 8);
            } else if (kind == JpegKind::Cmyk) {
                p[0] = static_cast<JSAMPLE>(255 - c.r);
                p[1] = static_cast<JSAMPLE>(255 - c.g);
                p[2] = static_cast<JSAMPLE>(255 - c.b);
                p[3] = 0;
            } else {
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
            }
        }
        // One row buffer serves the whole picture, since libjpeg has taken the samples in by the
        // time the call returns.
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Buffered bytes may reach the disk only on closing, so a failed write can first show here.
    return std::fclose(file) == 0;
}

SDL_Surface* ReadImage(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return nullptr;
    // These loaders leave the file open, so it is closed here whether or not decoding worked.
    SDL_Surface* surface = HasJpegName(path) ? IMG_LoadJPG_RW(file) : IMG_LoadPNG_RW(file);
    SDL_RWclose(file);
    return surface;
}

}  // namespace testsupport
