// A 1360 x 768 canvas on SDL's software renderer for drawing tests: SDL video on the dummy
// driver, a hidden window, a software renderer drawing into an RGBA target texture,
// installed as gRenderer for the lifetime of the object, and pixel read-back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
class TRenderer;

namespace testsupport {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba& o) const { return !(*this == o); }
    // Every channel within tol of the other's (lossy fixtures, blending round-off).
    bool Near(const Rgba& o, int tol) const;
};
std::string ToString(const Rgba& c);

// Colours the drawing tests keep using.
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kClear{0, 0, 0, 0};

// A copy of the canvas pixels taken at one moment.
class CanvasImage {
public:
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    // Out of range reads transparent black.
    Rgba At(int x, int y) const;
    // The smallest rectangle holding every pixel that differs from the background;
    // false when none does.
    bool Bounds(const Rgba& background, int& left, int& top, int& right, int& bottom) const;
    // How many pixels differ from the background.
    int CountDifferent(const Rgba& background) const;
    bool SavePng(const std::string& path) const;
    // The same size and every byte the same.
    bool operator==(const CanvasImage& o) const {
        return mWidth == o.mWidth && mHeight == o.mHeight && mPixels == o.mPixels;
    }

private:
    friend class SoftwareCanvas;
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mPixels;  // R, G, B, A per pixel
};

class SoftwareCanvas {
public:
    explicit SoftwareCanvas(int width = 1360, int height = 768);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    bool Ok() const { return mTarget != nullptr; }
    SDL_Renderer* Renderer() const { return mRenderer; }
    // Fills the whole target (the render scale is reset to 1 for it and restored).
    void Clear(const Rgba& colour);
    // The canvas scale as the frame applies it (SDL_RenderSetScale).
    void SetScale(float sx, float sy);
    CanvasImage Capture() const;
    // One pixel, read back alone (out of range reads transparent black).
    Rgba At(int x, int y) const;
    // The names of the cached pictures that still hold a texture. A fixture asks before its
    // canvas goes: SDL destroys a renderer's textures with it, and a picture released later
    // destroys whatever texture was made since at the same address (the next canvas's
    // target, say, whose drawing then lands in the window instead).
    static std::vector<std::string> PicturesHoldingTextures();

private:
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mTarget = nullptr;
    TRenderer* mPrevious = nullptr;
    TRenderer* mInstalled = nullptr;
    int mWidth;
    int mHeight;
};

}  // namespace testsupport
