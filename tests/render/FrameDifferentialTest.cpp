// Random scenes drawn three ways, frame after frame: through a frame recorder that keeps
// its last frame (drawing only where a frame changed, from its snapshot, with its software
// blender), through one that draws every frame whole, and straight through SDL. After every
// frame the three targets hold the same bytes. The scenes hold a backdrop over the whole
// frame, now plain, now blended, and plain, stretched, turned and triangle-drawn pictures
// and fills, modulated in colour and alpha, unblended, blended and added, under clips,
// moving by whole and fractional pixels, coming and going, now and then at a place that is
// not a number or lies far beyond the canvas, with a texture written to between frames. The seeds are fixed: a failure names its seed and frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "SoftwareCanvas.h"
#include "render/FrameRecorder.h"

using namespace testsupport;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kTextureSize = 32;
constexpr int kBackground = 36;  // the first sprites, which seldom change

enum class Kind { kPlain, kStretched, kTurned, kQuad, kFill };

struct Sprite {
    Kind kind = Kind::kPlain;
    int texture = 0;
    float x = 0, y = 0, w = 0, h = 0;
    SDL_Rect source{};
    double angle = 0;
    SDL_FPoint centre{};
    int flip = 0;
    SDL_Color mod{255, 255, 255, 255};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    bool shown = true;
    bool clipped = false;  // drawn under the scene's clip
};

class Scene {
public:
    explicit Scene(uint32_t seed) : mRandom(seed) {
        mBackdrop.kind = Kind::kFill;
        mBackdrop.w = kWidth;
        mBackdrop.h = kHeight;
        mBackdrop.blend = SDL_BLENDMODE_NONE;
        mBackdrop.mod = SDL_Color{20, 40, 60, 255};
        for (int i = 0; i < 44; ++i) mSprites.push_back(NewSprite(i < kBackground));
    }

    // Changes the scene as a game's frame would: the first sprites (a background, tiles)
    // seldom, the later ones (effects) often.
    void Step() {
        // The backdrop covers the frame, now plain (what lies below it is hidden), now
        // blended (what lies below shows through), now and then in another colour.
        if (Chance(0.04)) {
            mBackdrop.blend = mBackdrop.blend == SDL_BLENDMODE_NONE ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
            mBackdrop.mod.a = Uint8(Pick(0, 255));
        }
        if (Chance(0.03))
            mBackdrop.mod = SDL_Color{Uint8(Pick(0, 255)), Uint8(Pick(0, 255)), Uint8(Pick(0, 255)), mBackdrop.mod.a};
        for (size_t i = 0; i < mSprites.size(); ++i) {
            const bool background = i < kBackground;
            if (Chance(background ? 0.005 : 0.12)) Change(mSprites[i], background);
        }
        if (Chance(0.05)) mSprites.push_back(NewSprite(false));
        if (Chance(0.05) && mSprites.size() > kBackground + 4)
            mSprites.erase(mSprites.begin() + Pick(kBackground, int(mSprites.size()) - 1));
        if (Chance(0.02)) mClip = SDL_Rect{Pick(0, kWidth / 2), Pick(0, kHeight / 2), Pick(20, kWidth), Pick(20, kHeight)};
    }
    // One texture whose pixels change between frames, sometimes.
    int TextureToWrite() { return Chance(0.02) ? Pick(0, 3) : -1; }

    const Sprite& Backdrop() const { return mBackdrop; }
    const std::vector<Sprite>& Sprites() const { return mSprites; }
    const SDL_Rect& Clip() const { return mClip; }
    std::mt19937& Random() { return mRandom; }

private:
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(mRandom) < p; }
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(mRandom); }
    float Place(float low, float high) {
        // Whole pixels, halves, or anywhere between.
        const float at = std::uniform_real_distribution<float>(low, high)(mRandom);
        switch (Pick(0, 2)) {
            case 0: return std::floor(at);
            case 1: return std::floor(at) + 0.5f;
            default: return at;
        }
    }
    float Odd() {
        const float inf = std::numeric_limits<float>::infinity();
        const float odd[] = {std::nanf(""), inf, -inf, 3e9f, -3e9f, 2147483520.0f};
        return odd[Pick(0, 5)];
    }

    // A background (a board's tiles) is mostly plain pictures and fills; effects are anything.
    Sprite NewSprite(bool background) {
        Sprite s;
        s.kind = static_cast<Kind>(Pick(0, 4));
        if (background && Pick(0, 4)) s.kind = Pick(0, 3) ? Kind::kPlain : Kind::kFill;
        s.texture = Pick(0, 3);
        s.source = SDL_Rect{Pick(0, 8), Pick(0, 8), Pick(8, 24), Pick(8, 24)};
        s.w = static_cast<float>(s.source.w);
        s.h = static_cast<float>(s.source.h);
        if (s.kind != Kind::kPlain) {
            s.w = Place(4, 36);
            s.h = Place(4, 28);
        }
        s.x = Place(-20, kWidth);
        s.y = Place(-20, kHeight);
        s.angle = Pick(0, 3) == 0 ? 0.0 : std::uniform_real_distribution<double>(-360, 360)(mRandom);
        s.centre = SDL_FPoint{Place(0, s.w), Place(0, s.h)};
        s.flip = Pick(0, 3);
        const SDL_BlendMode blends[] = {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD};
        s.blend = blends[Pick(0, 3)];
        s.mod = Pick(0, 1) ? SDL_Color{255, 255, 255, 255}
                           : SDL_Color{Uint8(Pick(0, 255)), Uint8(Pick(0, 255)), Uint8(Pick(0, 255)), Uint8(Pick(0, 255))};
        s.clipped = Pick(0, 3) == 0;
        return s;
    }

    // Only the effects go to odd places: a background there would have every frame drawn whole.
    void Change(Sprite& s, bool background) {
        switch (Pick(0, 6)) {
            case 0: s.x += static_cast<float>(Pick(-3, 3)); break;                  // whole pixels
            case 1: s.x += Place(-2, 2), s.y += Place(-2, 2); break;                // fractions
            case 2: s.mod.a = Uint8(Pick(0, 255)), s.mod.r = Uint8(Pick(0, 255)); break;
            case 3: s.shown = !s.shown; break;                                      // appears, vanishes
            case 4: s.angle += Place(-10, 10), s.w += Place(-2, 2); break;
            case 5: s.blend = s.blend == SDL_BLENDMODE_ADD ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD; break;
            default:
                // Now and then a place that is no number or far away, for a while.
                if (!background && std::isfinite(s.x) && std::isfinite(s.y) && Chance(0.3)) (Chance(0.5) ? s.x : s.y) = Odd();
                else s = NewSprite(background);
                break;
        }
    }

    std::mt19937 mRandom;
    Sprite mBackdrop;
    std::vector<Sprite> mSprites;
    SDL_Rect mClip{0, 0, kWidth, kHeight};
};

// Where a scene's calls go: a recorder, or SDL itself.
class Sink {
public:
    Sink(SDL_Renderer* renderer, TFrameRecorder* recorder) : mRenderer(renderer), mRecorder(recorder) {}

    // The sprites in order, those under the clip after the others (as a window's are).
    void Draw(const Scene& scene, const std::vector<SDL_Texture*>& textures) {
        DrawSprite(scene.Backdrop(), textures);
        for (const bool clipped : {false, true}) {
            bool clipOn = false;
            for (const Sprite& s : scene.Sprites()) {
                if (!s.shown || s.clipped != clipped) continue;
                if (clipped && !clipOn) {
                    SetClip(&scene.Clip());
                    clipOn = true;
                }
                DrawSprite(s, textures);
            }
            if (clipOn) SetClip(nullptr);
        }
    }

private:
    void DrawSprite(const Sprite& s, const std::vector<SDL_Texture*>& textures) {
        if (s.kind == Kind::kFill) {
            SDL_SetRenderDrawColor(mRenderer, s.mod.r, s.mod.g, s.mod.b, s.mod.a);
            SDL_SetRenderDrawBlendMode(mRenderer, s.blend);
            // Fill rectangles are whole pixels: what lies beyond the ints is left to the
            // places above.
            const float x = std::isfinite(s.x) && std::fabs(s.x) < 1e6f ? s.x : -1000.0f;
            const float y = std::isfinite(s.y) && std::fabs(s.y) < 1e6f ? s.y : -1000.0f;
            Fill(SDL_Rect{int(x), int(y), int(s.w), int(s.h)});
            return;
        }
        SDL_Texture* t = textures[static_cast<size_t>(s.texture)];
        SDL_SetTextureColorMod(t, s.mod.r, s.mod.g, s.mod.b);
        SDL_SetTextureAlphaMod(t, s.mod.a);
        SDL_SetTextureBlendMode(t, s.blend);
        switch (s.kind) {
            case Kind::kPlain:
            case Kind::kStretched: Copy(t, s.source, SDL_FRect{s.x, s.y, s.w, s.h}); break;
            case Kind::kTurned:
                CopyEx(t, s.source, SDL_FRect{s.x, s.y, s.w, s.h}, s.angle, s.centre,
                       static_cast<SDL_RendererFlip>(s.flip));
                break;
            default: {
                const float turn = static_cast<float>(s.angle * 3.14159265358979 / 180.0);
                const float c = std::cos(turn), sn = std::sin(turn);
                const SDL_Color colour = s.mod;
                const float u0 = 0.1f, v0 = 0.05f, u1 = 0.9f, v1 = 0.8f;
                const float corners[4][4] = {{0, 0, u0, v0}, {s.w, 0, u1, v0}, {s.w, s.h, u1, v1}, {0, s.h, u0, v1}};
                SDL_Vertex quad[4];
                for (int i = 0; i < 4; ++i)
                    quad[i] = SDL_Vertex{{s.x + corners[i][0] * c - corners[i][1] * sn,
                                          s.y + corners[i][0] * sn + corners[i][1] * c},
                                         colour,
                                         {corners[i][2], corners[i][3]}};
                SDL_SetTextureColorMod(t, 255, 255, 255);
                SDL_SetTextureAlphaMod(t, 255);
                Geometry(t, quad);
                break;
            }
        }
    }

    void SetClip(const SDL_Rect* clip) {
        if (mRecorder)
            mRecorder->SetClipRect(mRenderer, clip);
        else
            SDL_RenderSetClipRect(mRenderer, clip);
    }
    void Fill(const SDL_Rect& rect) {
        if (mRecorder)
            mRecorder->FillRect(mRenderer, rect);
        else
            SDL_RenderFillRect(mRenderer, &rect);
    }
    void Copy(SDL_Texture* t, const SDL_Rect& src, const SDL_FRect& dst) {
        if (mRecorder)
            mRecorder->Copy(mRenderer, t, src, dst);
        else
            SDL_RenderCopyF(mRenderer, t, &src, &dst);
    }
    void CopyEx(SDL_Texture* t, const SDL_Rect& src, const SDL_FRect& dst, double angle, SDL_FPoint centre,
                SDL_RendererFlip flip) {
        if (mRecorder)
            mRecorder->CopyEx(mRenderer, t, src, dst, angle, centre, flip);
        else if (TurnsSafely(dst, angle, centre))  // SDL would crash on the others
            SDL_RenderCopyExF(mRenderer, t, &src, &dst, angle, &centre, flip);
    }
    void Geometry(SDL_Texture* t, const SDL_Vertex (&quad)[4]) {
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        if (mRecorder)
            mRecorder->Geometry(mRenderer, t, quad, indices);
        else
            SDL_RenderGeometry(mRenderer, t, quad, 4, indices, 6);
    }

    SDL_Renderer* mRenderer;
    TFrameRecorder* mRecorder;
};

class FrameDifferentialTest : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override {
        ASSERT_TRUE(canvas.Ok());
        renderer = canvas.Renderer();
        own = SDL_GetRenderTarget(renderer);
        // The canvas's format on the software renderer, in which the blender takes copies.
        for (SDL_Texture*& t : targets) {
            t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
            ASSERT_NE(t, nullptr);
        }
        const Uint32 formats[4] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888,
                                   SDL_PIXELFORMAT_ABGR8888};
        for (int i = 0; i < 4; ++i) {
            SDL_Texture* t = SDL_CreateTexture(renderer, formats[i], SDL_TEXTUREACCESS_STREAMING, kTextureSize,
                                               kTextureSize);
            ASSERT_NE(t, nullptr);
            SDL_SetTextureScaleMode(t, i < 3 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            textures.push_back(t);
        }
    }
    void TearDown() override {
        keeping.ReleaseSnapshot();
        whole.ReleaseSnapshot();
        SDL_SetRenderTarget(renderer, own);
        for (SDL_Texture* t : targets)
            if (t) SDL_DestroyTexture(t);
        for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    }
    // Gradients and noise, each texture with an alpha of its own kind: opaque, graded,
    // full of holes.
    void Paint(int index, std::mt19937& random) {
        std::vector<Uint32> pixels(kTextureSize * kTextureSize);
        for (int y = 0; y < kTextureSize; ++y)
            for (int x = 0; x < kTextureSize; ++x) {
                const Uint32 noise = random() & 0x3F3F3F;
                Uint32 alpha = 255;
                if (index == 1) alpha = static_cast<Uint32>(x * 8);
                if (index == 2) alpha = (x + y) % 3 ? 255 : random() & 0xFF;
                if (index == 3) alpha = (x * y) % 5 ? 0 : 200;
                pixels[static_cast<size_t>(y * kTextureSize + x)] =
                    alpha << 24 | Uint32(x * 7) << 16 | Uint32(y * 7) << 8 | Uint32(index * 60) | noise;
            }
        SDL_UpdateTexture(textures[static_cast<size_t>(index)], nullptr, pixels.data(), kTextureSize * 4);
    }
    std::vector<Uint8> Read(SDL_Texture* target) {
        std::vector<Uint8> pixels(kWidth * kHeight * 4);
        SDL_SetRenderTarget(renderer, target);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWidth * 4);
        return pixels;
    }
    static int FirstDifference(const std::vector<Uint8>& a, const std::vector<Uint8>& b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return static_cast<int>(i / 4);
        return -1;
    }

    SoftwareCanvas canvas{64, 32};
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* own = nullptr;
    SDL_Texture* targets[3] = {};
    std::vector<SDL_Texture*> textures;
    TFrameRecorder keeping;  // draws only what changed
    TFrameRecorder whole;    // draws every frame whole
};

TEST_P(FrameDifferentialTest, RecordedFramesAreWhatSdlDraws) {
    const uint32_t seed = GetParam();
    Scene scene(seed);
    for (int i = 0; i < 4; ++i) Paint(i, scene.Random());
    Sink keepingSink(renderer, &keeping), wholeSink(renderer, &whole), sdl(renderer, nullptr);
    uint64_t partial = 0;
    constexpr int kFrames = 150;
    for (int frame = 0; frame < kFrames; ++frame) {
        if (frame) scene.Step();
        const int written = scene.TextureToWrite();
        if (written >= 0) {
            keeping.TextureChanging(textures[static_cast<size_t>(written)]);
            whole.TextureChanging(textures[static_cast<size_t>(written)]);
            Paint(written, scene.Random());
        }
        SDL_SetRenderTarget(renderer, targets[0]);
        keeping.Begin(renderer);
        keeping.AllowSnapshot();
        keepingSink.Draw(scene, textures);
        keeping.End(false);

        SDL_SetRenderTarget(renderer, targets[1]);
        whole.Begin(renderer);
        wholeSink.Draw(scene, textures);
        whole.End(true);

        SDL_SetRenderTarget(renderer, targets[2]);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        sdl.Draw(scene, textures);

        const std::vector<Uint8> kept = Read(targets[0]), drawnWhole = Read(targets[1]), straight = Read(targets[2]);
        const int keptAt = FirstDifference(kept, straight), wholeAt = FirstDifference(drawnWhole, straight);
        ASSERT_EQ(keptAt, -1) << "seed " << seed << " frame " << frame << ": the recorder keeping its last frame differs "
                              << "at " << keptAt % kWidth << "," << keptAt / kWidth;
        ASSERT_EQ(wholeAt, -1) << "seed " << seed << " frame " << frame << ": the recorder drawing whole differs at "
                               << wholeAt % kWidth << "," << wholeAt / kWidth;
        partial = keeping.mPartialFrames;
    }
    // The shortcuts were taken, so they were checked.
    EXPECT_GT(partial, static_cast<uint64_t>(kFrames / 5)) << "few frames drawn only where they changed";
    EXPECT_GT(keeping.mFramesSkipped + partial, static_cast<uint64_t>(0));
}

INSTANTIATE_TEST_SUITE_P(Seeds, FrameDifferentialTest, ::testing::Values(1u, 42u, 1234u, 99991u));

}  // namespace
