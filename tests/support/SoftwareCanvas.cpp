/*
 * Draws into an SDL texture through a software renderer and reads the pixels back as plain bytes
 * for tests to compare. The canvas constructor puts a wrapper around its renderer into the global
 * gRenderer, so game drawing code lands in the target texture, and the destructor puts the earlier
 * renderer back. Capture copies the pixels into an image that no longer depends on the canvas.
 * Reads outside the picture give a zeroed colour.
 */
#include "SoftwareCanvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

#include "graphics/Texture.h"
#include "render/Display.h"

namespace testsupport {

// The channels are promoted to int before subtracting, so 3 - 5 gives -2 and not a wrapped byte.
bool Rgba::Near(const Rgba& o, int tol) const {
    return std::abs(r - o.r) <= tol && std::abs(g - o.g) <= tol && std::abs(b - o.b) <= tol &&
           std::abs(a - o.a) <= tol;
}

std::string ToString(const Rgba& c) {
    char text[40];
    std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
    return text;
}

Rgba CanvasImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return Rgba{};
    // Rows are packed with no padding: in a 1360 wide image, (2, 1) starts at byte (1360 + 2) * 4
    // = 5448.
    const uint8_t* p = &mPixels[(static_cast<size_t>(y) * mWidth + x) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
}

// The edges are inclusive: one differing pixel at (5, 7) gives left = right = 5 and top = bottom =
// 7. They start inverted, so the first differing pixel sets all four; with none, right stays -1
// and the result is false.
bool CanvasImage::Bounds(const Rgba& background, int& left, int& top, int& right, int& bottom) const {
    left = mWidth;
    top = mHeight;
    right = bottom = -1;
    for (int y = 0; y < mHeight; ++y) {
        for (int x = 0; x < mWidth; ++x) {
            if (At(x, y) == background) continue;
            if (x < left) left = x;
            if (x > right) right = x;
            if (y < top) top = y;
            if (y > bottom) bottom = y;
        }
    }
    return right >= 0;
}

int CanvasImage::CountDifferent(const Rgba& background) const {
    int count = 0;
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) count += At(x, y) != background ? 1 : 0;
    return count;
}

bool CanvasImage::SavePng(const std::string& path) const {
    // The surface borrows mPixels without copying, so freeing it leaves the image intact. RGBA32
    // means R, G, B, A in memory order on either endianness.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(mPixels.data()), mWidth, mHeight, 32,
                                                        mWidth * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

SoftwareCanvas::SoftwareCanvas(int width, int height) : mWidth(width), mHeight(height) {
    // Each early return below leaves mTarget null, so Ok() is false and gRenderer is untouched.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    mWindow = SDL_CreateWindow("canvas", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    if (!mWindow) return;
    mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!mRenderer) return;
    mTarget = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!mTarget || SDL_SetRenderTarget(mRenderer, mTarget) != 0) {
        if (mTarget) SDL_DestroyTexture(mTarget);
        // Nulled so that Ok() reports the failure and the destructor does not destroy the texture
        // twice.
        mTarget = nullptr;
        return;
    }
    // Canvases may nest, provided they are destroyed in reverse order of creation.
    mPrevious = gRenderer;
    // Our renderer is borrowed, not owned: the wrapper is detached before it is deleted.
    mInstalled = new TRenderer(mRenderer);
    gRenderer = mInstalled;
    // A new target texture has undefined contents, so start from a known colour.
    Clear(Rgba{0, 0, 0, 0});
}

SoftwareCanvas::~SoftwareCanvas() {
    if (mInstalled) {
        // The global goes back first, so it never points at the deleted wrapper.
        gRenderer = mPrevious;
        mInstalled->mRenderer = nullptr;
        delete mInstalled;
    }
    // Texture, renderer, window: each goes before the thing it was made from.
    if (mTarget) SDL_DestroyTexture(mTarget);
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mWindow) SDL_DestroyWindow(mWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Only the scale is restored; the draw colour and blend mode stay as set here.
void SoftwareCanvas::Clear(const Rgba& c) {
    if (!mRenderer) return;
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(mRenderer, &sx, &sy);
    SDL_RenderSetScale(mRenderer, 1.0f, 1.0f);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(mRenderer);
    SDL_RenderSetScale(mRenderer, sx, sy);
}

void SoftwareCanvas::SetScale(float sx, float sy) {
    if (mRenderer) SDL_RenderSetScale(mRenderer, sx, sy);
}

CanvasImage SoftwareCanvas::Capture() const {
    CanvasImage image;
    if (!mRenderer) return image;
    image.mWidth = mWidth;
    image.mHeight = mHeight;
    // Sized before the read because SDL writes straight into the buffer: 1360 x 768 x 4 = 4177920
    // bytes.
    image.mPixels.assign(static_cast<size_t>(mWidth) * mHeight * 4, 0);
    // Read-back works in output pixels: lift the canvas scale meanwhile.
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(mRenderer, &sx, &sy);
    SDL_RenderSetScale(mRenderer, 1.0f, 1.0f);
    SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.mPixels.data(), mWidth * 4);
    SDL_RenderSetScale(mRenderer, sx, sy);
    return image;
}

// Reads a 1 x 1 rectangle the way Capture reads the whole canvas, which spares the full copy when
// a test checks a few points.
Rgba SoftwareCanvas::At(int x, int y) const {
    if (!mRenderer || x < 0 || y < 0 || x >= mWidth || y >= mHeight) return Rgba{};
    uint8_t pixel[4] = {0, 0, 0, 0};
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(mRenderer, &sx, &sy);
    SDL_RenderSetScale(mRenderer, 1.0f, 1.0f);
    const SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(mRenderer, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
    SDL_RenderSetScale(mRenderer, sx, sy);
    return Rgba{pixel[0], pixel[1], pixel[2], pixel[3]};
}

std::vector<std::string> SoftwareCanvas::PicturesHoldingTextures() {
    std::vector<std::string> names;
    for (const auto& [name, weak] : TextureCache()) {
        // The lock holds the picture while it is examined; an entry whose picture is already gone
        // gives an empty pointer and is skipped.
        const RefPtr<TTexture> picture = weak.Lock();
        if (picture && picture->GetSdlTexture()) names.push_back(name);
    }
    return names;
}

}  // namespace testsupport
