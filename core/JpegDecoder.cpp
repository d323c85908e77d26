#include "core/JpegDecoder.h"

#include <SDL.h>

#include <csetjmp>
#include <cstdint>
// libjpeg's header leaves these to be declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace {

// libjpeg's error handler: an error or a warning is kept, with its text, and the decoding is
// left at once for the setjmp in Decode.
struct Errors {
    jpeg_error_mgr base;
    std::jmp_buf escape;
    int code;
    char text[JMSG_LENGTH_MAX];
};

void Keep(j_common_ptr info) {
    auto* errors = reinterpret_cast<Errors*>(info->err);
    errors->code = info->err->msg_code;
    (*info->err->format_message)(info, errors->text);
    std::longjmp(errors->escape, 1);
}

void OnError(j_common_ptr info) { Keep(info); }

// Level -1 is a warning: the data is damaged, and libjpeg would make up what it could not
// decode. Higher levels are trace messages, which are not asked for.
void OnMessage(j_common_ptr info, int level) {
    if (level < 0) Keep(info);
}

// Decodes into `*surface` (freed by the caller whatever the result). No object with a
// destructor lives here: an error leaves through longjmp.
bool Decode(jpeg_decompress_struct* info, Errors* errors, std::FILE* file, SDL_Surface** surface) {
    if (setjmp(errors->escape)) {
        jpeg_destroy_decompress(info);
        return false;
    }
    jpeg_create_decompress(info);
    // The standard source reads the file a block at a time; at the end of the file it warns
    // (premature end) before it makes up an end-of-image marker.
    jpeg_stdio_src(info, file);
    jpeg_read_header(info, TRUE);
    // As SDL_image's loader asks: 24-bit RGB from grey and colour pictures alike, the
    // library's default quality otherwise.
    info->out_color_space = JCS_RGB;
    info->quantize_colors = FALSE;
    jpeg_start_decompress(info);
    *surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(info->output_width),
                                              static_cast<int>(info->output_height), 24, SDL_PIXELFORMAT_RGB24);
    if (!*surface || info->output_components != 3) {
        if (*surface) SDL_SetError("libjpeg gives %d channels, not 3", info->output_components);
        jpeg_destroy_decompress(info);
        return false;
    }
    auto* pixels = static_cast<uint8_t*>((*surface)->pixels);
    const size_t pitch = static_cast<size_t>((*surface)->pitch);
    while (info->output_scanline < info->output_height) {
        JSAMPROW rows[8];
        JDIMENSION count = 0;
        for (; count < 8 && info->output_scanline + count < info->output_height; ++count)
            rows[count] = pixels + (info->output_scanline + count) * pitch;
        jpeg_read_scanlines(info, rows, count);
    }
    // Reads on to the end-of-image marker: a file cut after its last scan warns here.
    jpeg_finish_decompress(info);
    jpeg_destroy_decompress(info);
    return true;
}

}  // namespace

SDL_Surface* DecodeJpeg(std::FILE* file, std::string& fault) {
    jpeg_decompress_struct info{};
    Errors errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = OnMessage;
    errors.code = -1;
    SDL_Surface* surface = nullptr;
    if (Decode(&info, &errors, file, &surface)) return surface;
    if (surface) SDL_FreeSurface(surface);
    if (errors.code == JWRN_JPEG_EOF)
        fault = "is cut short: its data ends before its end-of-image marker";
    else if (errors.code < 0)
        fault = "cannot be decoded: " + std::string(SDL_GetError());
    else
        fault = "is damaged: " + std::string(errors.text);
    return nullptr;
}
