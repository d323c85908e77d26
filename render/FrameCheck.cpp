/*
 * Draws or scales a picture a second time the plain way and compares the pixels as 32-bit words.
 * Check does so on the render target. TakeCanvas then keeps a copy of that target, and the window
 * checks scale the copy into mExpected for CompareWindow to hold against the window's pixels.
 * TakeCanvas must therefore run before a window check, while the canvas is still the render
 * target. A picture that cannot be read is counted in mUnchecked and never as a difference.
 */
#include "render/FrameCheck.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Log.h"
#include "render/SurfacePresenter.h"

namespace {

// Unset, empty and "0" all mean off. Any other value turns the check on, even one that names no
// folder.
const char* CheckFolderSetting() {
    const char* value = std::getenv("KM_FRAME_CHECK");
    return value && *value && std::string(value) != "0" ? value : nullptr;
}

// The slash is added here because callers append a bare file name; an empty result therefore leads
// to the working folder.
std::string PictureFolder() {
    const char* value = CheckFolderSetting();
    struct stat info{};
    if (value && stat(value, &info) == 0 && S_ISDIR(info.st_mode)) return std::string(value) + "/";
    return std::string();
}

bool SavePicture(const std::vector<uint32_t>& pixels, int w, int h, Uint32 format, const std::string& path) {
    // The surface borrows the vector's pixels and copies nothing, so it is freed here while they
    // still exist.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), w, h, 32, w * 4, format);
    const bool saved = surface && SDL_SaveBMP(surface, path.c_str()) == 0;
    if (surface) SDL_FreeSurface(surface);
    return saved;
}

// The pixels found differing between two pictures: how many, the first in reading order,
// and the box around them all.
struct DifferenceBox {
    // The box starts inside out so that the first Add sets all four sides. Right and bottom are
    // inclusive: one pixel at 3,4 gives left 3 and right 3, and a width of 3 - 3 + 1 = 1.
    int count = 0, left, top, right = -1, bottom = -1, firstX = -1, firstY = -1;
    DifferenceBox(int w, int h) : left(w), top(h) {}
    void Add(int x, int y) {
        if (!count++) {
            firstX = x;
            firstY = y;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // Valid only after an Add, since the starting -1 values would wrap to a huge index. For w =
    // 1360 the pixel 5,2 is at 2 * 1360 + 5 = 2725.
    size_t First(int w) const { return static_cast<size_t>(firstY) * static_cast<size_t>(w) + static_cast<size_t>(firstX); }
};

}  // namespace

bool TFrameCheck::AskedFor() {
    static const bool asked = CheckFolderSetting() != nullptr;
    return asked;
}

bool TFrameCheck::Read(SDL_Renderer* renderer, Uint32 format, int w, int h, std::vector<uint32_t>& out) const {
    // Rows are packed at w * 4 bytes, so callers must rule out formats that are not 4 bytes a
    // pixel first. The viewport is left reset afterwards.
    out.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // The whole target, whatever viewport the frame left behind, in its own format.
    SDL_RenderSetViewport(renderer, nullptr);
    const SDL_Rect all{0, 0, w, h};
    return SDL_RenderReadPixels(renderer, &all, format, out.data(), w * 4) == 0;
}

bool TFrameCheck::Check(SDL_Renderer* renderer, const std::function<void()>& drawPlain) {
    SDL_Texture* target = renderer ? SDL_GetRenderTarget(renderer) : nullptr;
    int w = 0, h = 0;
    // The order matters: Read comes last because it needs the size and format the earlier tests
    // establish. The result is true for a frame that cannot be judged, so false always means a
    // real difference.
    if (!target || SDL_QueryTexture(target, &mFormat, nullptr, &w, &h) != 0 || w <= 0 || h <= 0 ||
        SDL_BYTESPERPIXEL(mFormat) != 4 || !Read(renderer, mFormat, w, h, mDrawn)) {
        ++mUnchecked;
        return true;
    }
    // Redrawn into the target itself: where it comes out the same, nothing changed.
    drawPlain();
    if (!Read(renderer, mFormat, w, h, mRedrawn)) {
        // The plain redraw has already replaced the recorder's picture by now, so it is put back
        // even though nothing could be compared.
        SDL_UpdateTexture(target, nullptr, mDrawn.data(), w * 4);
        ++mUnchecked;
        return true;
    }
    ++mChecked;
    // All 32 bits count here, unlike in CompareWindow: a difference in alpha alone fails the
    // frame, though the report then prints two equal colours.
    if (std::memcmp(mDrawn.data(), mRedrawn.data(), mDrawn.size() * sizeof(uint32_t)) == 0) return true;
    // What the recorder drew goes back, so that later frames build on it as they would unchecked.
    SDL_UpdateTexture(target, nullptr, mDrawn.data(), w * 4);
    if (++mDiffering == 1) Report(w, h);
    return false;
}

unsigned TFrameCheck::Colour(uint32_t pixel, Uint32 pixelFormat) {
    Uint8 r = 0, g = 0, b = 0;
    if (SDL_PixelFormat* format = SDL_AllocFormat(pixelFormat)) {
        SDL_GetRGB(pixel, format, &r, &g, &b);
        SDL_FreeFormat(format);
    }
    return unsigned{r} << 16 | unsigned{g} << 8 | b;
}

void TFrameCheck::Report(int w, int h) {
    DifferenceBox box(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            if (mDrawn[at] != mRedrawn[at]) box.Add(x, y);
        }
    const size_t first = box.First(w);
    const std::string folder = PictureFolder();
    const std::string drawnPath = folder + "frame-check-drawn.bmp", redrawnPath = folder + "frame-check-redrawn.bmp";
    // The second picture is tried only once the first is written, so "(not written)" means that at
    // least one is missing.
    const bool saved =
        SavePicture(mDrawn, w, h, mFormat, drawnPath) && SavePicture(mRedrawn, w, h, mFormat, redrawnPath);
    char line[512];
    std::snprintf(line, sizeof line,
                  "frame check: frame %llu differs from its plain redraw in %d pixels within %d,%d %dx%d; first at "
                  "%d,%d: drawn #%06X, redrawn #%06X; pictures %s %s%s",
                  static_cast<unsigned long long>(mChecked), box.count, box.left, box.top, box.right - box.left + 1,
                  box.bottom - box.top + 1, box.firstX, box.firstY, Colour(mDrawn[first], mFormat), Colour(mRedrawn[first], mFormat), drawnPath.c_str(), redrawnPath.c_str(),
                  saved ? "" : " (not written)");
    // Passed through "%s" because the line holds a folder name, in which a percent sign would
    // otherwise be read as a format.
    GetLog()->Write("%s", line);
    std::fprintf(stderr, "%s\n", line);
}

// Only the flags are cleared; the old pixels stay in mShown, but CompareWindow counts each
// unflagged pixel as differing, whatever its colour.
void TFrameCheck::WindowLost() { std::fill(mKnown.begin(), mKnown.end(), uint8_t{0}); }

bool TFrameCheck::TakeCanvas(SDL_Renderer* renderer, Uint32 format) {
    SDL_Texture* target = renderer ? SDL_GetRenderTarget(renderer) : nullptr;
    mCanvasW = mCanvasH = 0;
    if (!target || SDL_QueryTexture(target, nullptr, nullptr, &mCanvasW, &mCanvasH) != 0 || mCanvasW <= 0 ||
        mCanvasH <= 0 || SDL_BYTESPERPIXEL(format) != 4 || !Read(renderer, format, mCanvasW, mCanvasH, mCanvas)) {
        // The query may have filled in the size before the read failed. Zero is what tells the
        // window checks that there is no canvas, so that they don't compare against an older one.
        mCanvasW = mCanvasH = 0;
        return false;
    }
    mCanvasFormat = format;
    return true;
}

void TFrameCheck::ScaleCanvas(int windowW, int windowH) {
    mExpected.assign(static_cast<size_t>(windowW) * static_cast<size_t>(windowH), 0);
    if (windowW == mCanvasW && windowH == mCanvasH) {
        mExpected = mCanvas;
        return;
    }
    TScaleAxis columns, rows;
    columns.Make(mCanvasW, windowW);
    rows.Make(mCanvasH, windowH);
    ScaleArea(mCanvas.data(), mCanvasW, columns, rows, mExpected.data(), windowW, SDL_Rect{0, 0, windowW, windowH});
}

bool TFrameCheck::Remember(const SDL_Surface* surface, const std::vector<SDL_Rect>& sent) {
    // The formats must match because pixels are later compared as raw words. On refusal the whole
    // record is dropped, since the places just sent would be missing from it.
    if (!surface || !surface->pixels || surface->format->BytesPerPixel != 4 || mCanvasW <= 0 ||
        surface->format->format != mCanvasFormat) {
        WindowLost();
        return false;
    }
    const int w = surface->w, h = surface->h;
    if (w != mShownW || h != mShownH) {
        // A window of another size has shown nothing yet.
        mShownW = w;
        mShownH = h;
        mShown.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        mKnown.assign(mShown.size(), 0);
    }
    const SDL_Rect bounds{0, 0, w, h};
    for (const SDL_Rect& place : sent) {
        SDL_Rect cut;
        // Places are cut to the surface before their pixels are read: x = -5 with width 20 becomes
        // x = 0 with width 15. Empty or outside places are skipped.
        if (!SDL_IntersectRect(&place, &bounds, &cut)) continue;
        for (int y = cut.y; y < cut.y + cut.h; ++y) {
            // The pitch is in bytes and may exceed w * 4, so the row is found in bytes before the
            // step of cut.x pixels; mShown itself has no padding.
            const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(surface->pixels) +
                                                                 static_cast<ptrdiff_t>(y) * surface->pitch) +
                               cut.x;
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(cut.x);
            std::copy(from, from + cut.w, mShown.begin() + static_cast<ptrdiff_t>(at));
            std::fill(mKnown.begin() + static_cast<ptrdiff_t>(at), mKnown.begin() + static_cast<ptrdiff_t>(at) + cut.w,
                      uint8_t{1});
        }
    }
    return true;
}

// With nothing sent the comparison still runs against the pixels remembered earlier, so a canvas
// that changed without being presented shows up as a difference.
void TFrameCheck::CheckSurfaceWindow(const SDL_Surface* surface, const std::vector<SDL_Rect>& sent) {
    if (!Remember(surface, sent)) {
        ++mUnchecked;
        return;
    }
    ScaleCanvas(surface->w, surface->h);
    CompareWindow(mShown, mKnown, surface->w, surface->h, surface->format->format, 0);
}

void TFrameCheck::CheckRenderedWindow(SDL_Renderer* renderer, bool accelerated) {
    int w = 0, h = 0;
    if (mCanvasW <= 0 || !renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        WindowLost();
        ++mUnchecked;
        return;
    }
    const bool sameSize = w == mCanvasW && h == mCanvasH;
    if (!accelerated) {
        // SDL's software renderer presents its whole window surface: that is what the
        // window shows from now on. It stretches in its own way, so only a copy at 1:1 is
        // plain there.
        SDL_RenderFlush(renderer);
        SDL_Window* window = SDL_RenderGetWindow(renderer);
        SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
        if (sameSize && surface) {
            CheckSurfaceWindow(surface, {SDL_Rect{0, 0, surface->w, surface->h}});
        } else {
            // A stretched picture is not judged, but it is still remembered, so that mShown keeps
            // up with the window.
            if (!surface || !Remember(surface, {SDL_Rect{0, 0, surface->w, surface->h}})) WindowLost();
            ++mUnchecked;
        }
        return;
    }
    mReadBack.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (SDL_RenderReadPixels(renderer, nullptr, mCanvasFormat, mReadBack.data(), w * 4) != 0) {
        ++mUnchecked;
        return;
    }
    ScaleCanvas(w, h);
    // The empty list means that every pixel counts as sent, since the buffer was read back whole.
    CompareWindow(mReadBack, {}, w, h, mCanvasFormat, sameSize ? 0 : 4);
}

void TFrameCheck::CompareWindow(const std::vector<uint32_t>& window, const std::vector<uint8_t>& known, int w, int h,
                                Uint32 format, int tolerance) {
    ++mWindowsChecked;
    SDL_PixelFormat* layout = SDL_AllocFormat(format);
    // Alpha and unused bits are masked out, as they do not show in a window.
    const uint32_t colour = layout ? layout->Rmask | layout->Gmask | layout->Bmask : 0x00FFFFFFu;
    if (layout) SDL_FreeFormat(layout);
    const auto same = [&](uint32_t a, uint32_t b) {
        a &= colour;
        b &= colour;
        // Most pixels are the same to the bit: told at once, whatever the tolerance.
        if (a == b) return true;
        // Compared byte by byte as signed numbers: with a tolerance of 4, 0x80 against 0x84 passes
        // and 0x85 does not. Masked bytes are zero on both sides and so pass.
        for (int shift = 0; shift < 32; shift += 8) {
            const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (d > tolerance || d < -tolerance) return false;
        }
        return true;
    };
    DifferenceBox box(w, h);
    int unsent = 0;
    const uint32_t* shown = window.data();
    const uint32_t* expected = mExpected.data();
    const uint8_t* sent = known.empty() ? nullptr : known.data();
    for (int y = 0; y < h; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w);
        // A row the same to the byte, and wholly sent, has nothing to tell.
        if (std::memcmp(shown + row, expected + row, static_cast<size_t>(w) * sizeof(uint32_t)) == 0 &&
            (!sent || !std::memchr(sent + row, 0, static_cast<size_t>(w))))
            continue;
        for (int x = 0; x < w; ++x) {
            const size_t at = row + static_cast<size_t>(x);
            const bool sentHere = !sent || sent[at];
            if (sentHere && same(shown[at], expected[at])) continue;
            if (!sentHere) ++unsent;
            box.Add(x, y);
        }
    }
    // The counter goes up only when the box holds something, and only the first differing window
    // goes on to the report, so its pictures are not overwritten later.
    if (!box.count || ++mWindowsDiffering > 1) return;
    const size_t first = box.First(w);
    const std::string folder = PictureFolder();
    const std::string shownPath = folder + "frame-check-window.bmp", scaledPath = folder + "frame-check-scaled.bmp";
    const bool saved =
        SavePicture(window, w, h, format, shownPath) && SavePicture(mExpected, w, h, format, scaledPath);
    char line[640];
    std::snprintf(line, sizeof line,
                  "frame check: the window (%dx%d) after frame %llu differs from the canvas (%dx%d) plainly scaled in "
                  "%d pixels (%d of them not sent since the window lost its picture) within %d,%d %dx%d; first at "
                  "%d,%d: window #%06X, scaled #%06X; pictures %s %s%s",
                  w, h, static_cast<unsigned long long>(mChecked), mCanvasW, mCanvasH, box.count, unsent, box.left,
                  box.top, box.right - box.left + 1, box.bottom - box.top + 1, box.firstX, box.firstY, Colour(window[first], format),
                  Colour(mExpected[first], format), shownPath.c_str(), scaledPath.c_str(),
                  saved ? "" : " (not written)");
    GetLog()->Write("%s", line);
    std::fprintf(stderr, "%s\n", line);
}

// A difference outranks everything else. Without one, both halves must have checked something: 500
// canvas frames and no window picture give "incomplete", not "passed".
void TFrameCheck::Summarise() const {
    if (!mOn) return;
    char line[320];
    std::snprintf(line, sizeof line,
                  "frame check: %s: %llu frames checked on the canvas (%llu differ, %llu drawn as they came), %llu "
                  "window pictures (%llu differ)",
                  mDiffering || mWindowsDiffering ? "FAILED"
                  : Passed()                     ? "passed"
                                                 : "incomplete (nothing checked on the canvas or in the window)",
                  static_cast<unsigned long long>(mChecked), static_cast<unsigned long long>(mDiffering),
                  static_cast<unsigned long long>(mUnchecked), static_cast<unsigned long long>(mWindowsChecked),
                  static_cast<unsigned long long>(mWindowsDiffering));
    GetLog()->Write("%s", line);
    std::printf("%s\n", line);
    std::fflush(stdout);
}
