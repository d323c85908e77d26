#include "render/FrameCheck.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Log.h"

namespace {

const char* CheckFolderSetting() {
    const char* value = std::getenv("KM_FRAME_CHECK");
    return value && *value && std::string(value) != "0" ? value : nullptr;
}

std::string PictureFolder() {
    const char* value = CheckFolderSetting();
    struct stat info{};
    if (value && stat(value, &info) == 0 && S_ISDIR(info.st_mode)) return std::string(value) + "/";
    return std::string();
}

bool SavePicture(const std::vector<uint32_t>& pixels, int w, int h, Uint32 format, const std::string& path) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), w, h, 32, w * 4, format);
    const bool saved = surface && SDL_SaveBMP(surface, path.c_str()) == 0;
    if (surface) SDL_FreeSurface(surface);
    return saved;
}

}  // namespace

bool TFrameCheck::AskedFor() {
    static const bool asked = CheckFolderSetting() != nullptr;
    return asked;
}

bool TFrameCheck::Read(SDL_Renderer* renderer, Uint32 format, int w, int h, std::vector<uint32_t>& out) const {
    out.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // The whole target, whatever viewport the frame left behind, in its own format.
    SDL_RenderSetViewport(renderer, nullptr);
    const SDL_Rect all{0, 0, w, h};
    return SDL_RenderReadPixels(renderer, &all, format, out.data(), w * 4) == 0;
}

bool TFrameCheck::Check(SDL_Renderer* renderer, const std::function<void()>& drawPlain) {
    SDL_Texture* target = renderer ? SDL_GetRenderTarget(renderer) : nullptr;
    int w = 0, h = 0;
    if (!target || SDL_QueryTexture(target, &mFormat, nullptr, &w, &h) != 0 || w <= 0 || h <= 0 ||
        SDL_BYTESPERPIXEL(mFormat) != 4 || !Read(renderer, mFormat, w, h, mDrawn)) {
        ++mUnchecked;
        return true;
    }
    // Redrawn into the target itself: where it comes out the same, nothing changed.
    drawPlain();
    if (!Read(renderer, mFormat, w, h, mRedrawn)) {
        SDL_UpdateTexture(target, nullptr, mDrawn.data(), w * 4);
        ++mUnchecked;
        return true;
    }
    ++mChecked;
    if (std::memcmp(mDrawn.data(), mRedrawn.data(), mDrawn.size() * sizeof(uint32_t)) == 0) return true;
    // What the recorder drew goes back, so that later frames build on it as they would unchecked.
    SDL_UpdateTexture(target, nullptr, mDrawn.data(), w * 4);
    if (++mDiffering == 1) Report(w, h);
    return false;
}

unsigned TFrameCheck::Colour(uint32_t pixel) const {
    Uint8 r = 0, g = 0, b = 0;
    if (SDL_PixelFormat* format = SDL_AllocFormat(mFormat)) {
        SDL_GetRGB(pixel, format, &r, &g, &b);
        SDL_FreeFormat(format);
    }
    return unsigned{r} << 16 | unsigned{g} << 8 | b;
}

void TFrameCheck::Report(int w, int h) {
    int differing = 0, left = w, top = h, right = -1, bottom = -1, firstX = -1, firstY = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            if (mDrawn[at] == mRedrawn[at]) continue;
            if (!differing++) {
                firstX = x;
                firstY = y;
            }
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    const size_t first = static_cast<size_t>(firstY) * static_cast<size_t>(w) + static_cast<size_t>(firstX);
    const std::string folder = PictureFolder();
    const std::string drawnPath = folder + "frame-check-drawn.bmp", redrawnPath = folder + "frame-check-redrawn.bmp";
    const bool saved =
        SavePicture(mDrawn, w, h, mFormat, drawnPath) && SavePicture(mRedrawn, w, h, mFormat, redrawnPath);
    char line[512];
    std::snprintf(line, sizeof line,
                  "frame check: frame %llu differs from its plain redraw in %d pixels within %d,%d %dx%d; first at "
                  "%d,%d: drawn #%06X, redrawn #%06X; pictures %s %s%s",
                  static_cast<unsigned long long>(mChecked), differing, left, top, right - left + 1, bottom - top + 1,
                  firstX, firstY, Colour(mDrawn[first]), Colour(mRedrawn[first]), drawnPath.c_str(), redrawnPath.c_str(),
                  saved ? "" : " (not written)");
    GetLog()->Write("%s", line);
    std::fprintf(stderr, "%s\n", line);
}
