/*
 * Scrolls a window down a strip picture and tells a listener when the scroll has ended. mWindow is
 * the source rectangle and ApplyWindow passes it to the strip's draw parameters, so a change to
 * mWindow shows only after that call. A press goes to StartScrollStep, which picks the target
 * symbol and starts mScroll; Update then moves the window's top edge until mScroll reports its
 * end.
 */
#include "scene_objects/puzzles/ImageRotators.h"

#include <tinyxml.h>

#include <cmath>

#include "core/BufferBin.h"
#include "core/Log.h"
#include "core/Xml.h"
#include "graphics/StaticImageXml.h"

void TSlideImageRotator::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mStepTime = GetXmlFloat(e, "rtime", 0.15f);
    mCurrent = GetXmlInt(e, "cur_image", 0);
    mCount = GetXmlInt(e, "num_of_images", 0);
    LoadStaticImageFromXml(mStrip, e ? e->FirstChildElement("img") : nullptr, folder);
    int rect[4] = {0, 0, 0, 0};
    // If the symbol is accepted below, ShowSymbol replaces the y read here; x, w and h stay as
    // given.
    if (GetXmlRect(e, "vis_rect", rect, ".")) mWindow = RectI{rect[0], rect[1], rect[2], rect[3]};
    if (!ShowSymbol(mCurrent)) {
        GetLog()->Write("slide_rotator %s: symbol %d of %d does not exist, symbol 0 shown", GetName().c_str(),
                        mCurrent, mCount);
        mCurrent = 0;
        ApplyWindow();
    }
}

void TSlideImageRotator::ApplyWindow() {
    mStrip.mDrawParams.SetSourceRect(static_cast<float>(mWindow.x), static_cast<float>(mWindow.y),
                                     static_cast<float>(mWindow.w), static_cast<float>(mWindow.h));
    mStrip.mDirty = 1;
}

bool TSlideImageRotator::ShowSymbol(int32_t n) {
    if (n < 0 || n >= mCount) return false;
    mCurrent = n;
    // Symbols lie one window height apart: at height 50, symbol 3 starts at y 150. The product is
    // taken in double so that it cannot overflow an integer.
    mWindow.y = TruncToInt32(static_cast<double>(n) * mWindow.h);
    ApplyWindow();
    return true;
}

void TSlideImageRotator::StartScrollStep() {
    if (mScrolling) return;
    if (static_cast<int64_t>(mCurrent) + 1 < mCount) {
        // The index changes before the scroll runs, so GetSymbol already names the target. At
        // height 50, going from symbol 1 to 2 moves y from 50 to 100.
        ++mCurrent;
        mScroll.Start(static_cast<float>(mWindow.y), static_cast<float>(mWindow.y) + static_cast<float>(mWindow.h),
                      std::fabs(mStepTime), true);
    } else {
        // Back to the first symbol, faster than stepping through all of them.
        mCurrent = 0;
        // With 6 symbols and a step time of 0.15 the way back takes 6 x 0.15 / 3 = 0.3 s.
        mScroll.Start(static_cast<float>(mWindow.y), 0.0f, std::fabs(static_cast<float>(mCount) * mStepTime / 3.0f),
                      true);
    }
    mScrolling = 1;
}

bool TSlideImageRotator::OnMouseDown(const SceneMouseEvent& event) {
    if (!TObject::OnMouseDown(event)) return false;
    StartScrollStep();
    return true;
}

bool TSlideImageRotator::Update(float dt) {
    TObject::Update(dt);
    if (mScrolling) {
        // A step whose start and end are equal (one symbol, or no window height) finished
        // when it started: it ends here, and the lock still hears of it.
        const bool done = mScroll.Update(dt);
        mWindow.y = TruncToInt32(mScroll.GetValue());
        ApplyWindow();
        if (done) {
            // Cleared before the call, so the listener sees IsScrolling as false and may start
            // another step.
            mScrolling = 0;
            if (mListener) mListener->OnRotated();
        }
    }
    return false;
}

void TSlideImageRotator::LoadTextures() {
    TObject::LoadTextures();
    mStrip.Load(mStrip.mTextureName);
    ShowSymbol(mCurrent);
}

void TSlideImageRotator::UnloadTextures() {
    TObject::UnloadTextures();
    mStrip.UnloadTexture();
}

void TSlideImageRotator::DrawTree() {
    TObject::DrawTree();
    if (mVisible) mStrip.Draw(mAlpha);
}

void TSlideImageRotator::SaveState(TBaseBuffer& buffer) {
    // LoadState must read these fields in the same order and widths.
    TObject::SaveState(buffer);
    mScroll.Save(buffer);
    buffer.WriteShort(mWindow.x);
    buffer.WriteShort(mWindow.y);
    buffer.WriteShort(mWindow.w);
    buffer.WriteShort(mWindow.h);
    buffer.WriteShort(mCurrent);
    buffer.PutByte(mScrolling ? 1 : 0);
}

void TSlideImageRotator::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mScroll.Load(buffer);
    mWindow.x = buffer.ReadShort();
    mWindow.y = buffer.ReadShort();
    mWindow.w = buffer.ReadShort();
    mWindow.h = buffer.ReadShort();
    const int32_t current = buffer.ReadShort();
    mScrolling = buffer.GetByte() ? 1 : 0;
    // A symbol the strip does not have is taken as the first.
    mCurrent = current >= 0 && current < mCount ? current : 0;
    ApplyWindow();
}
