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

private:
    // Whether copies on this renderer can be made here (SDL's software renderer).
    bool Suits(SDL_Renderer* renderer);
    // Reads the texture's pixels through a target texture of the same format, the
    // renderer's target and state put back after.
    bool Read(SDL_Renderer* renderer, SDL_Texture* texture, std::vector<uint32_t>& out);

    SDL_Renderer* mRenderer = nullptr;
    bool mSoftware = false;
    SDL_Texture* mPending = nullptr;  // drawn by SDL just now, for want of its pixels
    std::unordered_map<SDL_Texture*, std::vector<uint32_t>> mPixels;  // as read, row after row
    std::vector<uint32_t> mStretched;
    std::vector<uint32_t> mTarget;
};
