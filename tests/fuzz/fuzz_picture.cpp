// Picture files as the game reads them (core/PictureFile): the input is written as a single
// picture and as both halves of a colour and mask pair, each loaded as a texture (its header
// read and checked), drawn (its pixels decoded through the loader its signature names) and
// hit-tested (its maps decoded again from the file); then as a colour cursor and as the
// window icon (core/Platform). Whatever the bytes, the result is a picture of the size its
// header gave, or nothing, and a log line.
// fuzz-dict: picture.dict
#include <SDL.h>

#include "FuzzSupport.h"
#include "core/PictureFile.h"
#include "core/Platform.h"
#include "graphics/Texture.h"
#include "render/Display.h"

namespace {

void Use(const RefPtr<TTexture>& texture) {
    if (!texture.IsValid()) return;
    DrawParams at;
    at.Init(PointF{10, 10}, 1.0f, 1.0f, 0);
    texture->Draw(at);
    RgbEntry colour{};
    const int32_t w = texture->GetWidth(), h = texture->GetHeight();
    if (w <= 0 || h <= 0) __builtin_trap();
    for (int32_t i = 0; i < 4; ++i) {
        texture->GetAlphaAt(w * i / 4, h * i / 4);
        texture->GetRgbAt(w - 1 - w * i / 4, h * i / 4, colour);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Input input(data, size);
    fuzzsupport::UseRenderer();
    fuzzsupport::SmallDrawing small;
    // The same path holds another file for every input.
    ForgetFailedPictureFiles();
    input.Write("fuzz/picture.png");
    input.Write("fuzz/pair.jpg");
    input.Write("fuzz/pair.png");
    const bool rgb = BuildRgbMaps;
    BuildRgbMaps = true;
    Use(LoadTexture("fuzz/picture"));
    BuildRgbMaps = rgb;
    Use(LoadTextureWithMask("fuzz/pair", "fuzz/pair", true));

    // The same file read afresh by the platform, with no renderer's limit.
    ForgetFailedPictureFiles();
    TPlatform* platform = GetPlatform();
    platform->SetColorCursor("fuzz/picture", 0, 0);
    input.Write(kWindowIconFile);
    platform->SetWindow(SDL_RenderGetWindow(gRenderer->GetRenderer()));
    platform->SetWindowIcon();
    platform->SetWindow(nullptr);
    ForgetFailedPictureFiles();
    return 0;
}
