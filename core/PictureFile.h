// Picture files as the game reads them: textures (graphics/Texture), the window icon and
// colour cursors (core/Platform) alike. Only the two formats the game ships are decoded,
// PNG and JPEG, recognised by their signatures whatever a file is called: a PNG through
// SDL_image's PNG loader alone, given only the chunks that make pixels (core/PngStream), a
// JPEG through libjpeg with its warnings heard (core/JpegDecoder); a loader that guesses the
// format from the content would hand an SVG or a BMP named ".png" to its own decoder. What a
// picture may cost is settled from its header before a pixel is made, a picture that does
// not decode whole is refused, and a file that could not be read is remembered for the run:
// however many objects name it, it is tried once and named in the log once.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Surface;

// The most pixels one picture may have. The largest picture the game draws is a canvas of
// 1360 x 768 (backgrounds and full-canvas sheets); strips of frames and glyph sheets stay
// within a few canvases. Eight canvases (8,355,840 pixels, 32 MiB at four bytes a pixel)
// leave room for any of those and bound what one file can make the game hold while it is
// decoded: its decoded pixels, a converted copy and the texture, about 100 MB at most.
constexpr int64_t kMostPicturePixels = int64_t{8} * 1360 * 768;

// The largest texture the renderer that will draw a picture can make: a wider or taller
// picture is refused. A picture that becomes no texture has no such limit but its own: a
// colour cursor none, kNoTextureLimit (the pixel budget bounds it all the same), the
// window icon what window managers show (core/Platform's kWindowIconLimit). `what` names
// the limit in the log.
struct TextureLimit {
    int width = 0;
    int height = 0;
    const char* what = "the renderer's largest texture";
};
constexpr TextureLimit kNoTextureLimit{};

// The size the header of the picture file at `path` declares, for the picture the
// descriptions call `name`: true when it is a PNG or a JPEG the game may decode; false when
// it is not, its header is broken, it holds no pixels, it is larger than the texture limit,
// it is a JPEG neither grey nor colour (CMYK: SDL_image made an invisible picture of it), or
// it costs more than any picture may (named in the log once, and the file remembered as
// failed); false without a word for a file that failed before.
bool ReadPictureFileSize(const TextureLimit& limit, const std::string& name, const std::string& path,
                         int32_t& width, int32_t& height);
// Decodes the picture file at `path` after the same checks and more: a PNG is followed to
// its end, and refused when it is cut short (a decoder would read past its end) or has a
// chunk whose type is not four letters, and after its rows are decoded when its compressed
// pixel data goes on past them by more than a little (core/PngPixelData: the rest is never
// inflated): null, with a log line once and the file remembered, when it is refused or its
// pixels cannot be decoded whole (a JPEG cut short or damaged, which libjpeg would fill in
// with grey); null without a word for a file that failed before. The caller frees the
// surface.
SDL_Surface* DecodePictureFile(const TextureLimit& limit, const std::string& name, const std::string& path);
// Forgets the files that failed and the pictures named in the log, for a tool that writes
// different contents under one name (a fuzz harness, a test); the game never needs to.
void ForgetFailedPictureFiles();
// How many times a picture file was opened to be read, header or pixels, in this run.
uint64_t PictureFileReads();

// A picture the descriptions name but that cannot be shown is named in the log once a run,
// however often it is asked for. Nameless pictures (an attribute left out) are not faults.
void LogPictureFault(const std::string& name, const std::string& why);
