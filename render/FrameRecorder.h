// The drawing calls of one frame. Every draw of the game goes through the Render* calls
// below. While a frame is being recorded they keep the draw instead of making it (state
// changes - clip, viewport, scale - are made at once and kept too), so that at the end of
// the frame it can be told whether it would come out exactly as the last frame drawn: the
// same calls with the same arguments, the same texture modulation and blending, and no
// texture whose pixels changed or that went away. Only then is the frame left undrawn;
// anything the recorder cannot vouch for (a texture written to while the frame is
// recorded, a state change made behind its back) makes it draw.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "render/FrameCheck.h"
#include "render/SoftwareBlender.h"

class TFrameRecorder {
public:
    // Starts recording the drawing made into the renderer's current target: the scale is
    // set to 1, the viewport and the clip to the whole target, and the frame starts with
    // the target cleared to black.
    void Begin(SDL_Renderer* renderer);
    bool IsRecording() const { return mRenderer != nullptr && !mDirect; }
    // True when the frame recorded since Begin may differ from the last one drawn.
    bool Changed() const;
    // Ends the frame: draws it when it changed (or when forced); returns whether it drew.
    bool End(bool force);
    // What the last End drew: the areas of the target drawn again, or the whole target
    // (whole is false and the list empty when it drew nothing).
    bool LastDrawnWhole() const { return mDrawnWhole; }
    const std::vector<SDL_Rect>& LastDrawnAreas() const { return mDrawnAreas; }
    // How the last frame drawn differed from the one drawn before it, for pacing the frames
    // (app/FramePacer.h): by how much its pictures and fills moved and faded at most, and
    // whether anything changed in another way (turned, stretched, recoloured, come or gone).
    // A picture swapped for another at the same place (a frame animation's step) changes
    // the look without moving.
    struct Change {
        bool measured = false;   // compared draw by draw; false for a frame drawn whole or not drawn
        bool otherwise = false;  // something changed that is neither a move, a fade nor a swap
        int largestMove = 0;     // whole pixels, across or down
        int largestFade = 0;     // steps of alpha (of 255)
    };
    const Change& LastChange() const { return mLastChange; }
    // Draws what has been recorded of this frame and makes the rest of its calls at once.
    void Flush();
    // The next frame draws whatever it holds (the target's pixels were lost or replaced).
    void Invalidate() {
        mLast.clear();
        mLastValid = false;
        mSnapshotCalls.clear();
    }

    // The drawing calls (a renderer that is not being recorded gets them at once).
    void Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst);
    void CopyEx(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                const SDL_FPoint& centre, SDL_RendererFlip flip);
    void Geometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex (&vertices)[4],
                  const int (&indices)[6]);
    void FillRect(SDL_Renderer* renderer, const SDL_Rect& rect);
    void SetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect);
    void SetViewport(SDL_Renderer* renderer, const SDL_Rect* rect);
    void SetScale(SDL_Renderer* renderer, float x, float y);
    // Before a texture's pixels change or it is destroyed: a recorded draw of it must be
    // made first, and no later frame may be taken for the last one drawn.
    void TextureChanging(SDL_Texture* texture);

    // Frames that open with the same calls for a while (a board's background and tiles
    // under moving effects) get those calls drawn once into a snapshot texture of the
    // target, which then stands in for them. Only a target whose owner frees the snapshot
    // (ReleaseSnapshot) before its renderer goes allows it, for the frame begun last. The
    // pixels kept of textures for the software blender go with it.
    void AllowSnapshot() { mSnapshotAllowed = true; }
    void ReleaseSnapshot();

    // The frame check (FrameCheck.h): on when the environment asks for it.
    TFrameCheck& Check() { return mCheck; }

    // How many frames were drawn and how many were found unchanged (for benchmarks).
    uint64_t mFramesDrawn = 0;
    uint64_t mFramesSkipped = 0;
    // Of the frames drawn, how many only where they changed.
    uint64_t mPartialFrames = 0;

private:
    enum Kind : uint8_t { kCopy, kCopyEx, kGeometry, kFill, kClip, kViewport, kScale };
    // Compared byte by byte, so it is cleared whole before its fields are set.
    struct Command {
        Kind kind;
        uint8_t r, g, b, a;  // texture colour and alpha modulation, or the fill colour
        uint8_t hasRect;
        int32_t blend;
        SDL_Texture* texture;
        SDL_Rect rect;  // source, fill, clip or viewport rectangle
        SDL_FRect dst;
        double angle;
        SDL_FPoint centre;  // the turn's centre of kCopyEx
        SDL_FPoint scale;   // of kScale
        int32_t flip;
        SDL_Vertex vertices[4];
        int32_t indices[6];
    };
    struct State {
        SDL_Rect clip, viewport;
        SDL_bool clipped;
        float scaleX, scaleY;
        bool operator==(const State& o) const;
    };

    bool Recorded(SDL_Renderer* renderer);
    static SDL_Rect Bounds(const Command& command);
    static bool ClipExact(const Command& command);
    // The areas of the target where this frame can differ from the last one drawn; false
    // when the frame must be drawn whole. Its three jobs follow.
    bool FindDamage(std::vector<SDL_Rect>& areas) const;
    // 1. The two frames walked side by side, call by call: a draw that changed adds where
    // it was and where it is; a draw made in one frame only adds its place when the calls
    // after it line up again (Realign); a state change the two do not share, or one that
    // moves or scales the drawing, gives false.
    bool LineUpFrames(const SDL_Rect& target, std::vector<SDL_Rect>& areas) const;
    // The change from the last frame drawn to this one (drawn in part), call by call.
    Change CompareCalls() const;
    // Adds two calls at the same place in the two frames that differ to the change: a
    // picture at its own size or a fill that moved or faded, or a picture swapped in place;
    // anything else is told as otherwise.
    static void NoteChange(const Command& now, const Command& before, Change& change);
    // How many calls of this frame (added) or of the last one (dropped) to step over so that
    // calls i and j line up again; false when none within the look-ahead does.
    bool Realign(size_t i, size_t j, size_t& added, size_t& dropped) const;
    // 2. The areas grown over every draw they cut that must not be cut (ClipExact); false
    // when they have not settled after the rounds allowed.
    bool GrowOverUncut(const SDL_Rect& target, std::vector<SDL_Rect>& areas) const;
    // 3. Whether drawing only the areas pays: not when they cover most of the target.
    static bool WorthDrawingInPart(const SDL_Rect& target, const std::vector<SDL_Rect>& areas);
    static bool IsState(const Command& command);
    // The same draw made again, perhaps moved or faded: same kind, same texture.
    static bool Pairs(const Command& a, const Command& b);
    // Whether a state change keeps target pixels and drawing coordinates one (scale 1, no
    // viewport offset, no empty clip), which partial drawing relies on.
    static bool PixelsAreCoordinates(const Command& command, const SDL_Rect& target);
    // Draws the frame again within one area: the calls that reach it, cut to it, from the
    // snapshot when it stands in for the frame's first `snapshot` calls.
    void ReplayWithin(const SDL_Rect& area, size_t snapshot);
    // Clears the target and draws every call recorded so far (from the snapshot, or from
    // the last call that paints over all of it, when one does).
    void DrawWhole();
    // Makes or drops the snapshot for the frame about to be drawn.
    void PrepareSnapshot();
    // The number of opening calls the snapshot stands in for in this frame; 0 when none.
    size_t SnapshotCalls() const;
    // The last call that paints every pixel of the area without reading what lies below (a
    // fill, or a copy at its own size, unblended, at whole pixels, under no scale, no moved
    // viewport and no clip that cuts the area): all before it is painted over. The number
    // of calls when none does.
    size_t LastCover(const SDL_Rect& area) const;
    Command& Add(Kind kind);
    // A copy's place as the renderer draws it: on a renderer that cuts places to whole
    // pixels, two places it cuts alike are one, so a picture that moved by less than a
    // pixel leaves the frame the same.
    SDL_FRect WholePixelPlace(const SDL_FRect& dst) const;
    void CaptureTexture(Command& command, SDL_Texture* texture);
    // Plain: straight through SDL, never through the software blender.
    void Execute(const Command& command, bool plain = false);
    // The target cleared and every call made plainly: what the frame is without the recorder.
    void DrawPlain(const std::vector<Command>& calls);
    void ResetState();
    State ReadState() const;
    // State changes made to the renderer without the calls above cannot be replayed.
    bool StateIsOurs();

    SDL_Renderer* mRenderer = nullptr;
    bool mCutsToWholePixels = false;  // the renderer of this frame is SDL's software one
    bool mDirect = false;      // this frame's calls are made at once
    bool mFlushed = false;     // part of this frame was drawn before its end
    bool mLastValid = false;   // mLast is what the target shows
    bool mTextureChanged = true;
    bool mWarned = false;
    bool mDrawnWhole = false;
    std::vector<SDL_Rect> mDrawnAreas;
    Change mLastChange;
    bool mSnapshotAllowed = false;
    SDL_Texture* mSnapshot = nullptr;
    SDL_Renderer* mSnapshotRenderer = nullptr;
    std::vector<Command> mSnapshotCalls;  // the calls it holds; empty when it holds none
    bool mSnapshotClipped = false;        // the clip in force after them
    SDL_Rect mSnapshotClip{};
    size_t mLastCommonOpening = 0;  // calls the last frame drawn shared with the one before
    State mExpected{};
    std::vector<Command> mFrame;
    std::vector<Command> mLast;
    TSoftwareBlender mBlender;  // draws SDL's software renderer makes slowly
    TFrameCheck mCheck;
};

TFrameRecorder& GetFrameRecorder();

// Whether SDL can draw a picture at that place turned by that angle (degrees) about that
// centre: not when any of them is not a number, or the place or the centre lies more than
// a billion pixels away. CopyEx leaves such a draw out, which shows what SDL shows where it
// survives one: nothing.
bool TurnsSafely(const SDL_FRect& dst, double angle, const SDL_FPoint& centre);
