/*
 * Runs two kinds of hunted object that answer the pointer only while it carries their catching
 * tool. A move over one starts a flight to a random place near its home, Update carries the flight
 * on, and a press that the common handling takes marks it caught. Both are seen through a mask:
 * the ghost leaves the masking to its video player and draws only on a mask hit, while the
 * infrared object composes its own reveal picture pixel by pixel in Update for DrawTree to show.
 * The caught flag is saved, and a caught object no longer loads its textures.
 */
#include "scene_objects/puzzles/GhostHunt.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/BufferBin.h"
#include "core/Random.h"
#include "core/ValueTypes.h"
#include "core/Xml.h"
#include "render/Display.h"
#include "graphics/StaticImage.h"
#include "scene/Tool.h"

namespace {

// Measured on each axis from the home position, not from the current one, so repeated flights
// cannot carry an object further and further away.
constexpr int32_t kFleeReach = 200;

// A coordinate in [low, high] from one draw; the current one when the range is empty.
int32_t PickInRange(int32_t low, int32_t high, int32_t current, int draw) {
    if (high < low) return current;
    // Both ends count, and the 64-bit span cannot overflow. With low 100, high 300 and a draw of
    // 450 the span is 201, 450 % 201 is 48 and the result is 148. The draw must not be negative,
    // or the result could fall below low.
    const int64_t span = static_cast<int64_t>(high) - low + 1;
    return static_cast<int32_t>(low + draw % span);
}

// Appends one tool step that raises the single flag given.
void AppendFindFlagStep(FlagSteps& steps, const char* flag) {
    FlagRecord record;
    record.mName = flag;
    steps.push_back({record});
}

// The first "tool" entry names the catching tool.
bool HoldsTool(const TObject& object, const SceneMouseEvent& event) {
    // The empty test must come before front(), which is undefined on an empty list; an object
    // without needed tools therefore never matches.
    return event.mTool && !object.mNeededTools.empty() && event.mTool->GetCurrentId() == object.mNeededTools.front();
}

void StartFlight(TObject& object, IncPoint& flight, int32_t homeX, int32_t homeY, float speed) {
    const int32_t x = TruncToInt32(object.GetX()), y = TruncToInt32(object.GetY());
    int32_t tx = x, ty = y;
    PickFlightTarget(homeX, homeY, TruncToInt32(object.mWidth), TruncToInt32(object.mHeight), x, y, tx, ty);
    const float distance = std::hypot(static_cast<float>(tx - x), static_cast<float>(ty - y));
    flight.Start(x, y, tx, ty, FlightSeconds(distance, speed));
}

void AdvanceFlight(TObject& object, IncPoint& flight, float dt) {
    if (!flight.IsRunning()) return;
    flight.Update(dt);
    object.SetPosition(flight.mCurrentX, flight.mCurrentY, true);
}

}  // namespace

void PickFlightTarget(int32_t homeX, int32_t homeY, int32_t width, int32_t height, int32_t currentX,
                      int32_t currentY, int32_t& targetX, int32_t& targetY) {
    // Both numbers are drawn before the ranges are known, so a call uses up two draws even when a
    // range turns out empty.
    const int r1 = Rand();
    const int r2 = Rand();
    // Twice the height is kept free below: with a virtual height of 768 and an object 100 high,
    // the lowest top is 568 and the object ends at 668. Sideways only one width is taken off, so
    // it may touch the right edge.
    const int64_t bottom = static_cast<int64_t>(gVirtualHeight) - 2 * static_cast<int64_t>(height);
    const int64_t right = static_cast<int64_t>(gVirtualWidth) - width;
    const int32_t lowY = std::max(0, homeY - kFleeReach);
    // For a home y of 100 the range is 0 to 300. A home more than 200 below the bottom limit
    // leaves the range empty, and the object keeps its current y.
    const int32_t highY = static_cast<int32_t>(std::min<int64_t>(bottom, static_cast<int64_t>(homeY) + kFleeReach));
    const int32_t lowX = std::max(0, homeX - kFleeReach);
    const int32_t highX = static_cast<int32_t>(std::min<int64_t>(right, static_cast<int64_t>(homeX) + kFleeReach));
    targetY = PickInRange(lowY, highY, currentY, r1);
    targetX = PickInRange(lowX, highX, currentX, r2);
}

float FlightSeconds(float distance, float speed) {
    // A speed that is not a positive number flies at the plain rate rather than dividing by 0.
    if (!(speed > 0.0f)) speed = 1.0f;
    // A flight of 500 units takes 1 second at speed 1 and half a second at speed 2.
    return distance * 0.002f / speed;
}

// --- TGhostObject -----------------------------------------------------------------------

void TGhostObject::Load(const TiXmlElement* e, const std::string& folder) {
    TVideoObject::Load(e, folder);
    AppendFindFlagStep(mTFlags, "findghost");
    mHoldToolAfterUse = 1;
    mSoundTool.clear();
    // Home is the position just loaded, so this has to follow the base Load; flights later move
    // the object but leave home as it is.
    mHomeX = TruncToInt32(GetX());
    mHomeY = TruncToInt32(GetY());
}

void TGhostObject::SetMask(int32_t dx, int32_t dy, const RefPtr<TTexture>& texture) {
    // The mask is kept in the player alone, so a call made before there is a player leaves nothing
    // behind and must be repeated.
    if (!mPlayer) return;
    mPlayer->mMaskOffsetX = dx;
    mPlayer->mMaskOffsetY = dy;
    mPlayer->mMask = texture;
}

void TGhostObject::ClearMask() {
    if (!mPlayer) return;
    mPlayer->mMaskOffsetX = 0;
    mPlayer->mMaskOffsetY = 0;
    mPlayer->mMask.Reset();
    // Without this reset an earlier hit would keep DrawTree drawing after the mask is gone.
    mPlayer->mMaskHit = false;
}

bool TGhostObject::HoldsCatchingTool(const SceneMouseEvent& event) const { return HoldsTool(*this, event); }

bool TGhostObject::OnMouseDown(const SceneMouseEvent& event) {
    // With another tool, or none, the press is refused before the common handling sees it, so no
    // tool step is carried out.
    if (!HoldsCatchingTool(event)) return false;
    const bool taken = TObject::OnMouseDown(event);
    if (taken) mCaught = 1;
    return taken;
}

bool TGhostObject::OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) {
    if (!HoldsCatchingTool(event) || !TObject::OnMouseMove(event, hoveredAlready)) return false;
    // A flight under way is left to finish; further moves over the ghost pick a new target only
    // after it has ended.
    if (!mFlight.IsRunning()) StartFlight(*this, mFlight, mHomeX, mHomeY, kSpeedFactor);
    return true;
}

bool TGhostObject::Update(float dt) {
    // Moved first so that the video update already works with this frame's position.
    AdvanceFlight(*this, mFlight, dt);
    return TVideoObject::Update(dt);
}

void TGhostObject::LoadTextures() {
    if (!mCaught) TVideoObject::LoadTextures();
}

void TGhostObject::DrawTree() {
    if (mMasked && mPlayer && mPlayer->mMaskHit) TVideoObject::DrawTree();
}

void TGhostObject::SaveState(TBaseBuffer& buffer) {
    TVideoObject::SaveState(buffer);
    // Written after the base state; LoadState must read in the same order, or the bytes that
    // follow would shift.
    buffer.PutByte(mCaught);
}

void TGhostObject::LoadState(TBaseBuffer& buffer) {
    TVideoObject::LoadState(buffer);
    mCaught = buffer.GetByte() != 0 ? 1 : 0;
}

// --- TInfraredObject --------------------------------------------------------------------

TInfraredObject::TInfraredObject() {
    // The image keeps its pixels readable: the reveal picture is composed from them.
    mCacheRgb = 1;
}

void TInfraredObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mCatchable = GetXmlBool(e, "canbecatched", true) ? 1 : 0;
    AppendFindFlagStep(mTFlags, "findinfrared");
    mSpeed = GetXmlFloat(e, "speed", 0.0f);
    mHoldToolAfterUse = 1;
    mSoundTool.clear();
    mHomeX = TruncToInt32(GetX());
    mHomeY = TruncToInt32(GetY());
}

void TInfraredObject::SetMask(int32_t dx, int32_t dy, const RefPtr<TTexture>& texture) {
    mMaskX = dx;
    mMaskY = dy;
    mMaskTexture = texture;
}

void TInfraredObject::ClearMask() {
    mMaskX = 0;
    mMaskY = 0;
    mMaskTexture.Reset();
}

void TInfraredObject::SetRevealRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    mRevealX = static_cast<float>(x);
    mRevealY = static_cast<float>(y);
    mRevealW = static_cast<float>(w);
    mRevealH = static_cast<float>(h);
}

bool TInfraredObject::HoldsCatchingTool(const SceneMouseEvent& event) const { return HoldsTool(*this, event); }

bool TInfraredObject::OnMouseDown(const SceneMouseEvent& event) {
    // An object that cannot be caught refuses the press but still flees, because OnMouseMove does
    // not look at mCatchable.
    if (!HoldsCatchingTool(event) || !mCatchable) return false;
    const bool taken = TObject::OnMouseDown(event);
    if (taken) mCaught = 1;
    return taken;
}

bool TInfraredObject::OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) {
    if (!HoldsCatchingTool(event) || !TObject::OnMouseMove(event, hoveredAlready)) return false;
    // Speed 0, the default, means the object stays put. A negative speed does fly, at the plain
    // rate that FlightSeconds falls back on.
    if (!mFlight.IsRunning() && mSpeed != 0.0f) StartFlight(*this, mFlight, mHomeX, mHomeY, mSpeed);
    return true;
}

bool TInfraredObject::Update(float dt) {
    // Composing visits the pixels one by one, so it is left out when the result is not needed; the
    // reveal picture and its flag then keep their last contents.
    if (mMasked && !mCaught) ComposeReveal();
    AdvanceFlight(*this, mFlight, dt);
    TObject::Update(dt);
    return false;
}

void TInfraredObject::ClearReveal() {
    // Cleared before the lock is tried, so that DrawTree shows nothing even if the texture cannot
    // be locked.
    mHasVisiblePixels = 0;
    uint32_t* pixels = nullptr;
    int32_t pitch = 0;
    if (!mReveal.IsValid() || !mReveal->Lock(pixels, pitch)) return;
    // Rows are cleared one at a time because the pitch may be larger than the width. It is added
    // to a uint32_t pointer, so it counts pixels, not bytes.
    for (int32_t row = 0; row < mReveal->GetHeight(); ++row)
        std::memset(pixels + static_cast<ptrdiff_t>(row) * pitch, 0, sizeof(uint32_t) * mReveal->GetWidth());
    mReveal->Unlock();
}

void TInfraredObject::ComposeReveal() {
    uint32_t* pixels = nullptr;
    int32_t pitch = 0;
    if (!mReveal.IsValid() || !mReveal->Lock(pixels, pitch)) return;
    const int32_t pictureW = mReveal->GetWidth(), pictureH = mReveal->GetHeight();
    for (int32_t row = 0; row < pictureH; ++row)
        std::memset(pixels + static_cast<ptrdiff_t>(row) * pitch, 0, sizeof(uint32_t) * pictureW);
    mHasVisiblePixels = 0;
    const TTexture* image = mImage ? mImage->GetTexture().Get() : nullptr;
    TTexture* mask = mMaskTexture.Get();
    if (image) {
        // Turns the reveal rectangle into picture coordinates. With the object at x 100 and 200
        // wide, a reveal 80 wide at x 150 covers columns 50 to 129; at x 60 it starts at column
        // -40, and clipping leaves 0 to 39.
        const int32_t firstColumn = TruncToInt32(mRevealX - TruncToInt32(GetX()));
        const int32_t firstRow = TruncToInt32(mRevealY - TruncToInt32(GetY()));
        const int32_t columns = std::min(TruncToInt32(mWidth), TruncToInt32(mRevealW));
        const int32_t rows = std::min(TruncToInt32(mHeight), TruncToInt32(mRevealH));
        // The object's size comes from the room file and may exceed the picture: only what
        // lies inside the picture is written.
        const int32_t left = std::max(0, firstColumn), top = std::max(0, firstRow);
        const int32_t right = static_cast<int32_t>(std::min<int64_t>(pictureW, int64_t{firstColumn} + columns));
        const int32_t bottom = static_cast<int32_t>(std::min<int64_t>(pictureH, int64_t{firstRow} + rows));
        const int32_t maskW = mask ? mask->GetWidth() : 0, maskH = mask ? mask->GetHeight() : 0;
        for (int32_t py = top; py < bottom; ++py) {
            uint32_t* out = pixels + static_cast<ptrdiff_t>(py) * pitch;
            for (int32_t px = left; px < right; ++px) {
                RgbEntry colour{0, 0, 0};
                image->GetRgbAt(px, py, colour);
                uint32_t alpha = 0;
                // The offset leads from a picture pixel to its mask pixel: with mMaskX at -50,
                // column 50 reads mask column 0. Pixels that fall outside the mask keep alpha 0.
                const int64_t mx = int64_t{px} + mMaskX, my = int64_t{py} + mMaskY;
                if (mask && mx >= 0 && my >= 0 && mx < maskW && my < maskH) {
                    // Multiplies the two opacities on the 0 to 255 scale: 128 and 128 give 16384 /
                    // 255 = 64, rounded down.
                    alpha = uint32_t{image->GetAlphaAt(px, py)} *
                            mask->GetAlphaAt(static_cast<int32_t>(mx), static_cast<int32_t>(my)) / 255;
                    if (alpha != 0) mHasVisiblePixels = 1;
                }
                // Packed with alpha in the top byte, then red, green and blue: alpha 64 with
                // colour (255, 128, 0) gives 0x40FF8000.
                out[px] = alpha << 24 | uint32_t{colour.r} << 16 | uint32_t{colour.g} << 8 | colour.b;
            }
        }
    }
    // Nothing between the successful lock and this line may return early, or the texture would
    // stay locked.
    mReveal->Unlock();
}

void TInfraredObject::LoadTextures() {
    // Set back to 1 only at the end, so the early return leaves the pixel test in force. A caught
    // object skips the loading and goes straight to the bounds test.
    mCheckOnlyBounds = 0;
    if (!mCaught) {
        TObject::LoadTextures();
        int32_t w = 0, h = 0;
        if (mImage) {
            w = TruncToInt32(mImage->GetWidth());
            h = TruncToInt32(mImage->GetHeight());
        }
        mReveal = w > 0 && h > 0 ? CreateTexture(w, h, kTextureStreaming) : RefPtr<TTexture>();
        // Without a reveal picture the object stays invisible and its hit test on pixels.
        if (!mReveal.IsValid()) return;
        ClearReveal();
    }
    mCheckOnlyBounds = 1;
}

void TInfraredObject::UnloadTextures() {
    TObject::UnloadTextures();
    mReveal.Reset();
}

void TInfraredObject::DrawTree() {
    // The base DrawTree is not called, so visibility has to be tested here and the plain picture
    // is not drawn by this method.
    if (!mMasked || !mHasVisiblePixels || !mVisible || !mReveal.IsValid()) return;
    DrawParams params;
    params.Init(PointF{GetX() + static_cast<float>(gCanvasOffsetX), GetY() + static_cast<float>(gCanvasOffsetY)},
                mAlpha, 1.0f, 0);
    mReveal->Draw(params);
}

void TInfraredObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.PutByte(mCaught);
}

void TInfraredObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mCaught = buffer.GetByte() != 0 ? 1 : 0;
}
