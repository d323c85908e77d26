/*
 * Keeps one global set of cursors, created on first request, and plays whichever is current.
 * LoadCursors fills the set, loads the images and activates the default; after that UpdateCurrent
 * and DrawCurrent pass the frame's work to the current cursor. Software and system cursors share
 * one list, and mCustom decides which of them a name can find. The set owns its cursors, and
 * mCurrent merely points into the list.
 */
#include "graphics/GameCursors.h"

#include <SDL.h>
#include <tinyxml.h>

#include <cstdint>

#include "core/Platform.h"
#include "core/Xml.h"

static TGameCursors* gGameCursors = nullptr;

TGameCursors* GetGameCursors() {
    if (!gGameCursors) gGameCursors = new TGameCursors();
    return gGameCursors;
}

TGameCursors* FindGameCursors() { return gGameCursors; }

void DestroyGameCursors() {
    delete gGameCursors;
    // Cleared so that a later GetGameCursors builds a new set instead of returning the deleted
    // one.
    gGameCursors = nullptr;
}

void LoadCursors(const std::string& path) {
    TiXmlElement* root = LoadXml(path);
    if (!root) return;
    TGameCursors* cursors = GetGameCursors();
    cursors->Load(root->FirstChildElement("cursors"));
    // Images come before SetDefault, because activating a software cursor may need the texture's
    // size to work out its first frame.
    for (TGameCursor* cursor : cursors->Cursors()) cursor->LoadImage();
    cursors->SetDefault();
    ReleaseSharedXml();
}

TGameCursor* CreateGameCursor(bool system) {
    if (system) return new TSystemGameCursor();
    return new TGameCursor();
}

void TGameCursor::Read(const TiXmlElement* element) {
    mName = GetXmlString(element, "name");
    mFilename = GetXmlString(element, "filename");
    GetXmlRect(element, "rect", mRect, ",");
    int hotspot[2] = {0, 0};
    ScanInts(GetXmlString(element, "hotspot").c_str(), ",", hotspot, 2);
    mHotspot = IntPoint{hotspot[0], hotspot[1]};
    mFrames = GetXmlInt(element, "frames", 1);
    mSpeed = GetXmlFloat(element, "speed", 0.0f);
    mSystem = GetXmlBool(element, "system", false);
}

void TGameCursor::LoadImage() { mImage.Load(mFilename); }

CursorRect TGameCursor::FrameRect(int frame) const {
    const int textureW = mImage.GetTexture().IsValid() ? mImage.GetTexture()->GetWidth() : 0;
    const int textureH = mImage.GetTexture().IsValid() ? mImage.GetTexture()->GetHeight() : 0;
    const int w = mRect[2], h = mRect[3];
    // No frame width means the whole image, and it keeps the division below from dividing by zero.
    if (w <= 0) return CursorRect{0, 0, textureW, textureH};  // also a frame width of 0 in the data
    // Only a single-frame cursor uses the rectangle's own corner; strips are counted from the
    // image's corner.
    if (mFrames == 1) return CursorRect{mRect[0], mRect[1], w, h};
    // An image narrower than one frame holds a single column.
    int columns = textureW / w;
    // Also covers a missing texture, whose width of 0 would give no columns to divide by.
    if (columns < 1) columns = 1;
    if (frame < 0) frame = 0;
    // Frame sizes and counts come from the file: a cell whose top lies beyond the 32-bit
    // range is in no image, and an empty rectangle draws nothing.
    const int64_t top = int64_t{h} * (frame / columns);
    if (top > INT32_MAX || top < INT32_MIN) return CursorRect{};
    // With a 128-wide image and 32 x 32 frames there are 4 columns, so frame 5 is column 1 of row
    // 1, at (32, 32).
    return CursorRect{w * (frame % columns), static_cast<int>(top), w, h};
}

void TGameCursor::ShowFrame(int frame) {
    CursorRect r = FrameRect(frame);
    mImage.mDrawParams.SetSourceRect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                                     static_cast<float>(r.h));
}

void TGameCursor::Activate() {
    mElapsed = 0.0f;
    mFrame = 0;
    ShowFrame(0);
}

void TGameCursor::Update(float dt) {
    mElapsed += dt;
    // mSpeed is the time each frame stays, so a larger value animates more slowly.
    if (mElapsed < mSpeed) return;
    ++mFrame;
    mElapsed = 0.0f;
    if (mFrame >= mFrames) mFrame = 0;
    ShowFrame(mFrame);
}

void TGameCursor::Draw(int x, int y) {
    // SetPosition is given the centre, so half the frame is added: a 32 x 32 frame with hotspot
    // (4, 4) at pointer (100, 100) is centred on (112, 112), its corner at (96, 96).
    int w = static_cast<int>(mImage.mDrawParams.srcW);
    int h = static_cast<int>(mImage.mDrawParams.srcH);
    RefPtr<TTexture> texture = mImage.GetTexture();
    if (w <= 0) w = texture.IsValid() ? texture->GetWidth() : 0;
    if (h <= 0) h = texture.IsValid() ? texture->GetHeight() : 0;
    // In floats: the hotspot comes from the file and may lie anywhere in the integer range.
    mImage.SetPosition(static_cast<float>(x) + static_cast<float>(w / 2) - static_cast<float>(mHotspot.x),
                       static_cast<float>(y) + static_cast<float>(h / 2) - static_cast<float>(mHotspot.y), true);
    mImage.Draw(1.0f);
}

// Centres the image on the point and ignores the hotspot, unlike Draw.
void TGameCursor::DrawAt(int x, int y) {
    mImage.SetPosition(static_cast<float>(x), static_cast<float>(y), true);
    mImage.Draw(1.0f);
}

void TSystemGameCursor::Activate() { GetPlatform()->SetColorCursor(mFilename, mHotspot.x, mHotspot.y); }

void TGameCursors::Load(const TiXmlElement* element) {
    if (!element) return;
    for (const TiXmlElement* child = element->FirstChildElement("cursor"); child;
         child = child->NextSiblingElement("cursor")) {
        // The class must be chosen before Read runs; both use the same attribute, so the class and
        // mSystem agree.
        TGameCursor* cursor = CreateGameCursor(GetXmlBool(child, "system", false));
        cursor->Read(child);
        mCursors.push_back(cursor);
    }
}

TGameCursor* TGameCursors::Find(const std::string& name) const {
    for (TGameCursor* cursor : mCursors)
        if (cursor->mName == name && cursor->mSystem != mCustom) return cursor;
    return nullptr;
}

void TGameCursors::Select(const std::string& name) {
    TGameCursor* cursor = Find(name);
    // Selecting the cursor already in use must not restart its animation.
    if (!cursor || cursor == mCurrent) return;
    mCurrent = cursor;
    mCurrent->Activate();
}

void TGameCursors::SetDefault() {
    if (mCursors.empty()) return;
    TGameCursor* cursor = Find("default");
    if (!cursor) return;
    mCurrent = cursor;
    mCurrent->Activate();
}

void TGameCursors::SetCustom(bool custom) {
    mCustom = custom;
    SDL_ShowCursor(custom ? SDL_DISABLE : SDL_ENABLE);
    // mCustom has already changed, so the same name now finds the counterpart in the other set and
    // activates it. If there is none, the old cursor stays current.
    if (mCurrent) Select(mCurrent->mName);
}

void TGameCursors::Clear() {
    for (TGameCursor* cursor : mCursors) delete cursor;
    mCursors.clear();
    // It pointed into the list just deleted.
    mCurrent = nullptr;
}

void TGameCursors::UpdateCurrent(float dt) {
    if (mCurrent) mCurrent->Update(dt);
}

void TGameCursors::DrawCurrent() {
    if (mCurrent) mCurrent->Draw(mX, mY);
}
