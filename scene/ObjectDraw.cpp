// Per-frame update, the image's transform, the anchor rule, drawing and texture loading
// of scene objects.
#include <SDL.h>

#include <typeinfo>

#include "render/Display.h"
#include "graphics/StaticImage.h"
#include "graphics/Texture.h"
#include "scene/Effector.h"
#include "scene/Executer.h"
#include "scene/Object.h"

namespace {
// Sets the image's source rectangle to a frame cell.
void ApplyFrame(StaticImage& image, const FrameRect& cell) {
    // Cells hold edges while the image wants a size: left 64 and right 128 give a width of 64.
    image.mDrawParams.SetSourceRect(static_cast<float>(cell.left), static_cast<float>(cell.top),
                                    static_cast<float>(cell.right) - static_cast<float>(cell.left),
                                    static_cast<float>(cell.bottom) - static_cast<float>(cell.top));
    image.mDirty = 1;
}
}  // namespace

// Null means the current frame has no cell, so callers test the result before using it. The
// pointer leads into mFrameRects and is good only until that vector changes.
const FrameRect* TObject::CurrentFrameRect() const {
    // A start frame from the description may lie outside the cells: no cell, no frame.
    if (mCurrentFrame < 0 || static_cast<size_t>(mCurrentFrame) >= mFrameRects.size()) return nullptr;
    return &mFrameRects[static_cast<size_t>(mCurrentFrame)];
}

// Measures the whole texture, not the current cell, and gives 0 when there is no valid texture.
// mImage is used without a test, so the caller must have checked it.
float TObject::ImageWidth() const {
    RefPtr<TTexture> texture = mImage->GetTexture();
    return texture.IsValid() ? static_cast<float>(texture->GetWidth()) : 0.0f;
}

float TObject::ImageHeight() const {
    RefPtr<TTexture> texture = mImage->GetTexture();
    return texture.IsValid() ? static_cast<float>(texture->GetHeight()) : 0.0f;
}

// --- Update -----------------------------------------------------------------------------

bool TObject::Update(float dt) {
    // OnMouseDown refuses presses while this is above zero. The last step may end a little below
    // zero, which counts as run out.
    if (mDelayClickTimer > 0.0f) mDelayClickTimer -= dt;
    // The room hint is tried before the blink, because UpdateBlink makes nothing while a hint is
    // in place. A finished effect is deleted below, which frees mXoHint for a new one on a later
    // update.
    if (CanShowXoHint()) CreateXoHint();
    UpdateBlink(dt);
    if (mXoHint) {
        mXoHint->Update(dt);
        if (mXoHint->IsFinished()) {
            delete mXoHint;
            mXoHint = nullptr;
        }
    }
    if (mExecuter) mExecuter->Update(this, dt);
    if (mEffector) mEffector->Update(dt);
    // A frame outside the cells (a bad start frame) is left alone: the object then draws
    // no image instead of reading past its cells.
    if (mAnimMode != kAnimNone && CurrentFrameRect()) {
        // At most one frame is stepped per update and the surplus time is dropped: with a delay of
        // 0.1 and a dt of 0.25 the frame moves by one and the timer restarts at 0.
        mFrameTimer += dt;
        if (mFrameTimer >= mFrameDelay) {
            ++mCurrentFrame;
            mFrameTimer = 0.0f;
            const int32_t count = static_cast<int32_t>(mFrameRects.size());
            // With 4 cells, index 3 steps to 4, which is no cell. Looping goes back to 0; the
            // other animated modes return to 3 and so stay on the last cell.
            if (mCurrentFrame == count) mCurrentFrame = mAnimMode == kAnimLoop ? 0 : count - 1;
        }
    }
    // Runs after the executer, the effector and the frame step, so that what they changed on this
    // object reaches the image in the same update.
    SyncImage();
    // By index: a child's update may not add or remove siblings, but must not crash if it does.
    for (size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->Update(dt);
    return false;
}

// Overwrites the image's transform from the object's fields. Update calls this each time, so a
// scale, angle or alpha set on the image alone lasts only until then; change the object's field
// instead.
void TObject::SyncImage() {
    if (mDummy || !mImage) return;
    StaticImage& image = *mImage;
    if (mPivotX != 0 || mPivotY != 0) image.SetCustomCentre(static_cast<float>(mPivotX), static_cast<float>(mPivotY));
    image.mDrawParams.blend = mBlendMode;
    image.SetScale(mScaleX, mScaleY);
    image.SetAlpha(mAlpha);
    image.SetAngle(mAngle);
    image.SetPosition(GetX(), GetY(), false);
    if (mAnimMode != kAnimNone) {
        if (const FrameRect* cell = CurrentFrameRect()) ApplyFrame(image, *cell);
    }
}

// --- Position ---------------------------------------------------------------------------

float TObject::GetX() const {
    // Turns the anchor mX into the drawn left edge. Centred, mX 400 with a texture 200 wide at
    // scale 0.5 gives 400 - 50 = 350. Right-bottom, mX 100 with width 80 at scale 0.5 gives 180 -
    // 40 = 140, so the right edge stays at 180.
    const float iw = mImage ? ImageWidth() : static_cast<float>(GetWidth());
    float gx = mX;
    if (mDrawType == kDrawCentred || mDrawType == kDrawCentreBottom) {
        gx = mX - mScaleX * iw * 0.5f;
    } else if (mDrawType == kDrawRightBottom) {
        const float w = static_cast<float>(GetWidth());
        gx = (mX + w) - mScaleX * w;
    }
    if (mPivotX != 0 || mPivotY != 0) gx += static_cast<float>(mPivotX);
    return gx + GetSpaceOffsetX();
}

float TObject::GetY() const {
    const float ih = mImage ? ImageHeight() : static_cast<float>(GetHeight());
    float gy = mY;
    if (mDrawType == kDrawCentred) {
        gy = mY - mHeight * 0.5f;
    } else if (mDrawType == kDrawRightBottom || mDrawType == kDrawCentreBottom) {
        // Here mY is the bottom edge: mY 300 with a texture 120 high at scale 0.5 puts the top at
        // 240.
        gy = mY - mScaleY * ih;
    }
    if (mPivotX != 0 || mPivotY != 0) gy += static_cast<float>(mPivotY);
    return gy + GetSpaceOffsetY();
}

void TObject::SetPosition(float x, float y, bool moveChildren) {
    // The offset must be taken before mX and mY are overwritten. Direct children move by it, but
    // they are called with moveChildren false, so their own children stay; MoveBy shifts the whole
    // subtree.
    const float dx = x - mX, dy = y - mY;
    mX = x;
    mY = y;
    if (mImage) mImage->SetPosition(GetX(), GetY(), false);
    if (!moveChildren) return;
    for (TObject* child : mChildren) child->SetPosition(child->mX + dx, child->mY + dy, false);
}

void TObject::MoveBy(int32_t dx, int32_t dy) {
    mX += static_cast<float>(dx);
    mY += static_cast<float>(dy);
    mLoadPosX = TruncToInt32(GetX());
    mLoadPosY = TruncToInt32(GetY());
    if (mImage) {
        // The whole-number position holds until the next SyncImage, which sets the exact one
        // again.
        mImage->SetPosition(static_cast<float>(TruncToInt32(GetX())), static_cast<float>(TruncToInt32(GetY())),
                            mDrawType == kDrawCentred);
    }
    for (TObject* child : mChildren) child->MoveBy(dx, dy);
}

void TObject::SetCentered() {
    // Without this return a second call would add half the size again. The first call moves the
    // anchor from corner to centre: mX 100 with width 60 becomes 130.
    if (mDrawType == kDrawCentred) return;
    mDrawType = kDrawCentred;
    mPivotX = mPivotY = 0;
    mX += mWidth * 0.5f;
    mY += mHeight * 0.5f;
}

void TObject::SetAlpha(float alpha) {
    // Values out of range are ignored, not clamped. Written as a negated range test, it also turns
    // away NaN, which fails every comparison.
    if (!(alpha >= 0.0f && alpha <= 1.0f)) return;
    mAlpha = alpha;
    if (mImage) mImage->SetAlpha(alpha);
}

void TObject::SetVisible(bool visible) {
    mVisible = visible ? 1 : 0;
    if (!visible) {
        delete mXoHint;
        mXoHint = nullptr;
    }
}

// --- Showing ----------------------------------------------------------------------------

void TObject::OnFirstShow() {
    for (TObject* child : mChildren) child->OnFirstShow();
    // GetX and GetY add the pivot, so it is taken off the stored position here: mX 100 with pivot
    // 20 becomes 80, and GetX starts from 100 again. A second call would shift the object once
    // more.
    if (mPivotX != 0 || mPivotY != 0) {
        mX -= static_cast<float>(mPivotX);
        mY -= static_cast<float>(mPivotY);
    }
    if (mActive) Activate(0, 0, 0);
}

void TObject::OnShow() {
    SyncImage();
    if (CanShowXoHint()) CreateXoHint();
    for (TObject* child : mChildren) child->OnShow();
}

void TObject::OnHide() {
    for (TObject* child : mChildren) child->OnHide();
}

// --- Drawing ----------------------------------------------------------------------------

void TObject::DrawTree() {
    // Hiding an object hides its whole subtree. Later children paint over earlier ones, which is
    // why HitTest walks them from the back.
    if (!mVisible) return;
    if (mShowDebugRect) DrawDebugRect();
    if (mDrawChildrenFirst) {
        for (TObject* child : mChildren) child->DrawTree();
        DrawSelf();
    } else {
        DrawSelf();
        for (TObject* child : mChildren) child->DrawTree();
    }
}

void TObject::DrawSelf() {
    // The clip covers this object's own image, outline and hint, not its children, since it is
    // cleared before DrawSelf returns. A width of 0 means no clip.
    const bool clip = mClipRect.w > 0 && gRenderer && gRenderer->GetRenderer();
    if (clip) {
        const SDL_Rect rect{mClipRect.x, mClipRect.y, mClipRect.w, mClipRect.h};
        gRenderer->SetCanvasClip(&rect);
    }
    // An animated object whose frame has no cell draws no image.
    const bool frameMissing = mAnimMode != kAnimNone && !CurrentFrameRect();
    if (!mDummy && mImage && !frameMissing) mImage->Draw(1.0f);
    if (mShowDebugRect) DrawDebugRect();
    if (mXoHint) mXoHint->Draw(1.0f);
    if (clip) gRenderer->SetCanvasClip(nullptr);
}

bool TObject::PaintsOver(const RectI& area) const {
    // Compares the runtime class: a derived class may draw in another way, so it gets the answer
    // false.
    if (typeid(*this) != typeid(TObject)) return false;
    if (!mVisible || mDummy || !mImage || (mAnimMode != kAnimNone && !CurrentFrameRect())) return false;
    // Clipped, it paints no more than its clip.
    if (mClipRect.w > 0 && !mClipRect.Holds(area)) return false;
    return mImage->PaintsOver(area);
}

void TObject::DrawDebugRect() {
    static const float kRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    static const float kBlue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const int w = GetWidth(), h = GetHeight();
    // Red marks the stored position and blue the drawn one. Both use the unscaled size, so the
    // pair shows the anchor and pivot shift but not the scale.
    DrawRectOutline(TruncToInt32(mX + GetSpaceOffsetX()), TruncToInt32(mY + GetSpaceOffsetY()), w, h, kRed);
    DrawRectOutline(TruncToInt32(GetX()), TruncToInt32(GetY()), w, h, kBlue);
}

// --- Textures ---------------------------------------------------------------------------

void TObject::LoadTextures() {
    delete mImage;
    mImage = new StaticImage();
    // Both switches are set for this one Load and put back to true and false straight after it.
    BuildAlphaMaps = mCheckOnlyBounds == 0;
    BuildRgbMaps = mCacheRgb != 0;
    mImage->Load(mImageName);
    BuildAlphaMaps = true;
    BuildRgbMaps = false;
    // A size of 0 asks for the image's own: a source width of 64 in a texture 256 wide gives 64.
    // This runs before the frame cell is applied, so the cell does not decide the size.
    if (mWidth == 0.0f) {
        float w = mImage->mDrawParams.srcW > 0.0f ? mImage->mDrawParams.srcW : ImageWidth();
        if (w > 0.0f) mWidth = w;
    }
    if (mHeight == 0.0f) {
        float h = mImage->mDrawParams.srcH > 0.0f ? mImage->mDrawParams.srcH : ImageHeight();
        if (h > 0.0f) mHeight = h;
    }
    if (mAnimMode != kAnimNone) {
        if (const FrameRect* cell = CurrentFrameRect()) ApplyFrame(*mImage, *cell);
    }
    for (TObject* child : mChildren) child->LoadTextures();
    // Must follow the size step above, because GetY reads mHeight for a centred object.
    SyncImage();
    for (TObject* child : mChildren) child->SyncImage();
}

void TObject::UnloadTextures() {
    delete mImage;
    // Other methods test mImage before use, so it must not keep the deleted address. The sizes
    // found by LoadTextures stay.
    mImage = nullptr;
    for (TObject* child : mChildren) child->UnloadTextures();
}
