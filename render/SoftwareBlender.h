// SDL's software renderer draws a texture that is stretched, or modulated, or added, through
// its general blitter: for every such draw it allocates a surface the size of the draw,
// stretches into it, and then blends pixel by pixel with a divide and a branch on the
// blending mode for every channel. The effects that glow and ring over a board go through
// that path, and it was most of the time of a board frame.
//
// Here the same draws are made with the same arithmetic and so with the same pixels: the
// stretch is SDL's own (SDL_SoftStretchLinear, into a buffer kept between draws), and the
// blend is SDL's formula for each mode, in a loop made for that mode. The target's pixels
// are read back and written again around it. A draw it cannot make exactly as SDL would is
// left to SDL.
//
// A plain blended copy (no stretch, no modulation) of a picture whose pixels are at hand in
// place is made here too, with the arithmetic of SDL's own blitter for that case, several
// pixels at a time where SDL's takes one.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

class TSoftwareBlender {
public:
    // Draws the copy as SDL_RenderCopyF would, with the texture's current modulation,
    // blending and scale mode, into the renderer's current target. False when the draw is
    // not one made here (the caller then makes it with SDL); nothing was drawn then.
    bool Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst);
    // After SDL has made a draw that Copy turned down only because the texture's pixels
    // were not at hand: they are read now, and kept until the texture changes.
    void Drawn(SDL_Renderer* renderer, SDL_Texture* texture);
    // The texture's pixels are about to change, or it goes.
    void Forget(SDL_Texture* texture) { mPixels.erase(texture); }
    // The renderer goes: nothing kept of its textures may be used again.
    void Release();

    // The blend of one row of source pixels (32 bits, the source's channel order) into a row
    // of the target (SDL_PIXELFORMAT_RGB888), as SDL's blitter computes it. `abgr` names the
    // source's order (else ARGB); `add` picks SDL_BLENDMODE_ADD over SDL_BLENDMODE_BLEND.
    static void BlendRow(const uint32_t* src, uint32_t* dst, int count, bool abgr, bool add, const SDL_Color& mod);
    // The plain blend of one row of source pixels into RGB888, unmodulated, as SDL's
    // blitters for that case compute it: the target's fourth byte included, a clear pixel
    // leaving the target as it was and an opaque one copied whole.
    static void PlainBlendRow(const uint32_t* src, uint32_t* dst, int count, bool abgr);

private:
    // What Copy found out about a copy it takes, for the blend.
    struct Plan {
        SDL_Color mod{255, 255, 255, 255};
        bool add = false;
        bool plain = false;  // blended, unmodulated
        SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
        Uint32 format = 0;  // the texture's
        int textureW = 0, textureH = 0;
        SDL_Texture* target = nullptr;
        SDL_Rect whole{};  // the target
        SDL_Rect to{};     // the destination in whole pixels
        bool scaled = false;
        SDL_Rect area{};  // of the target, drawn
    };
    // Whether copies on this renderer can be made here (SDL's software renderer).
    bool Suits(SDL_Renderer* renderer);
    // Whether the blender may take the copy, in three parts: its blending and texture, the
    // target it goes into, and its place on that target (every part as SDL would make it).
    bool TakesTheBlend(SDL_Texture* texture, const SDL_Rect& src, Plan& plan) const;
    bool TakesTheTarget(SDL_Renderer* renderer, Plan& plan) const;
    bool TakesThePlace(SDL_Renderer* renderer, const SDL_Rect& src, const SDL_FRect& dst, Plan& plan) const;
    // The blend itself, from the texture's kept pixels (stretched first when it is).
    bool Blend(SDL_Renderer* renderer, const SDL_Rect& src, const Plan& plan, const uint32_t* pixels, int pitch);
    // Reads the texture's pixels through a target texture of the same format, the
    // renderer's target and state put back after.
    bool Read(SDL_Renderer* renderer, SDL_Texture* texture, std::vector<uint32_t>& out);

    SDL_Renderer* mRenderer = nullptr;
    bool mSoftware = false;
    SDL_Texture* mPending = nullptr;  // drawn by SDL just now, for want of its pixels
    // The pixels of textures that cannot be locked, as read, row after row (a streaming
    // texture's are read in place).
    std::unordered_map<SDL_Texture*, std::vector<uint32_t>> mPixels;
    std::vector<uint32_t> mStretched;
    std::vector<uint32_t> mTarget;
};
