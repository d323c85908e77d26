// Things the player only sees through the ghost catcher's lens: a ghost (a video clip) and
// an infrared picture (a still image). While the catcher is over such an object the room
// hands it the lens picture as a mask and the object shows only what lies under the lens:
// the infrared picture where the lens is opaque, the ghost's clip where it is transparent
// (the video player's own masking). Moving the catcher over it makes it flee to a random
// place near home; a click with the right tool catches it and raises its find flag.
#pragma once

#include <cstdint>

#include "core/RefPtr.h"
#include "core/ValueAnimators.h"
#include "graphics/Texture.h"
#include "scene/BaseRoom.h"
#include "scene/Object.h"
#include "scene_objects/visual/VideoObject.h"

// Where a fleeing object heads: within 200 pixels of home on each axis, inside the canvas
// less the object's size (twice its height at the bottom). An axis whose range is empty
// (a large object near the edge) keeps the current coordinate. Draws two random numbers,
// vertical first.
void PickFlightTarget(int32_t homeX, int32_t homeY, int32_t width, int32_t height, int32_t currentX,
                      int32_t currentY, int32_t& targetX, int32_t& targetY);
// Seconds a flight of that length takes at that speed factor (distance x 0.002 / speed).
float FlightSeconds(float distance, float speed);

class TGhostObject : public TVideoObject, public TLensMaskedObject {
public:
    // Nothing supplies a scene-wide speed factor in this game: ghosts fly at speed 1.
    static constexpr float kSpeedFactor = 1.0f;

    ~TGhostObject() override = default;

    bool Update(float dt) override;
    int32_t GetType() const override { return 22; }
    // Only the tool that the first entry of the "tool" list names catches; with an empty
    // list nothing does.
    bool OnMouseDown(const SceneMouseEvent& event) override;
    bool OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) override;
    void LoadTextures() override;
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Drawn only while revealed and while the last frame shows through the lens.
    void DrawTree() override;

    void SetMask(int32_t dx, int32_t dy, const RefPtr<TTexture>& texture);
    void ClearMask();
    void SetLensMask(int32_t dx, int32_t dy, const RefPtr<TTexture>& lens) override { SetMask(dx, dy, lens); }
    void ClearLensMask() override { ClearMask(); }

    bool HoldsCatchingTool(const SceneMouseEvent& event) const;

    uint8_t mCaught = 0;
    IncPoint mFlight;
    int32_t mHomeX = 0;
    int32_t mHomeY = 0;
};

class TInfraredObject : public TObject, public TLensMaskedObject {
public:
    TInfraredObject();
    ~TInfraredObject() override = default;

    bool Update(float dt) override;
    int32_t GetType() const override { return 23; }
    bool OnMouseDown(const SceneMouseEvent& event) override;
    bool OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) override;
    void LoadTextures() override;
    void UnloadTextures() override;
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Draws the reveal picture only; the object's own image and children never show.
    void DrawTree() override;

    void SetMask(int32_t dx, int32_t dy, const RefPtr<TTexture>& texture);
    void ClearMask();
    void SetLensMask(int32_t dx, int32_t dy, const RefPtr<TTexture>& lens) override { SetMask(dx, dy, lens); }
    void ClearLensMask() override { ClearMask(); }
    void SetRevealRect(int32_t x, int32_t y, int32_t w, int32_t h) override;
    // Clears the reveal picture to transparent.
    void ClearReveal();
    // Writes the part of the image under the lens into the reveal picture, at the lens's alpha.
    void ComposeReveal();

    bool HoldsCatchingTool(const SceneMouseEvent& event) const;

    uint8_t mCaught = 0;
    uint8_t mCatchable = 1;  // "canbecatched"
    float mSpeed = 0.0f;     // "speed"; 0 never flees
    float mRevealX = 0.0f, mRevealY = 0.0f, mRevealW = 0.0f, mRevealH = 0.0f;
    uint8_t mHasVisiblePixels = 0;
    IncPoint mFlight;
    int32_t mHomeX = 0;
    int32_t mHomeY = 0;
    int32_t mMaskX = 0;
    int32_t mMaskY = 0;
    RefPtr<TTexture> mMaskTexture;
    RefPtr<TTexture> mReveal;  // streaming, the image's size
};
