#include "scene_objects/visual/ShapeObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/BufferBin.h"
#include "core/Random.h"
#include "core/ValueTypes.h"
#include "core/Xml.h"

namespace {
// A fresh random fraction, as every scene object draws them.
constexpr int32_t kFar = 1000000;
float Fraction() { return static_cast<float>(Rand() % 100000) / 100000.0f; }
}  // namespace

// --- shape ---

void TShapeObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mDummy = 1;
    mPoints.clear();
    std::vector<std::string> items;
    GetXmlList(e, "points", ';', items);
    for (const std::string& item : items) {
        const size_t dot = item.find('.');
        if (dot == std::string::npos || item.find('.', dot + 1) != std::string::npos) continue;
        // Far beyond any canvas, so that the crossing products stay well inside 64 bits.
        auto coordinate = [](const std::string& text) { return std::clamp(std::atoi(text.c_str()), -kFar, kFar); };
        mPoints.push_back({coordinate(item.substr(0, dot)), coordinate(item.substr(dot + 1))});
    }
    if (mPoints.size() >= 2) {
        int32_t minX = mPoints[0].x, maxX = minX, minY = mPoints[0].y, maxY = minY;
        for (const Point& p : mPoints) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        mX = static_cast<float>(minX);
        mY = static_cast<float>(minY);
        mWidth = static_cast<float>(static_cast<int64_t>(maxX) - minX + 1);
        mHeight = static_cast<float>(static_cast<int64_t>(maxY) - minY + 1);
    }
    if (mPoints.size() >= 3 && (mPoints.back().x != mPoints.front().x || mPoints.back().y != mPoints.front().y))
        mPoints.push_back(mPoints.front());
}

bool TShapeObject::PointInside(int32_t px, int32_t py) {
    if (IsLocked() || !IsVisible()) return false;
    const int64_t ox = TruncToInt32(GetSpaceOffsetX()), oy = TruncToInt32(GetSpaceOffsetY());
    // The box in doubles, where any description value fits: a place that is not a number
    // holds no point, an endless size reaches every point.
    const double left = std::trunc(static_cast<double>(mX)) + static_cast<double>(ox);
    const double top = std::trunc(static_cast<double>(mY)) + static_cast<double>(oy);
    if (!(px >= left && py >= top && px < left + std::trunc(static_cast<double>(mWidth)) &&
          py < top + std::trunc(static_cast<double>(mHeight))))
        return false;
    if (mPoints.size() < 3) return true;
    bool inside = false;
    for (size_t i = 0; i + 1 < mPoints.size(); ++i) {
        const int64_t x0 = mPoints[i].x + ox, y0 = mPoints[i].y + oy;
        const int64_t x1 = mPoints[i + 1].x + ox, y1 = mPoints[i + 1].y + oy;
        if ((y0 < py) == (y1 < py)) continue;
        // Where the edge crosses the row, as an offset from its first point (whole pixels).
        const int64_t q = (x1 - x0) * (py - y0) / (y1 - y0);
        if (px - x0 < q) inside = !inside;
    }
    return inside;
}

// --- light ---

void TLightObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mBand = GetXmlFloat(e, "da", 0.2f);
    mMinAlpha = GetXmlFloat(e, "mina", 0.0f);
    mMaxAlpha = GetXmlFloat(e, "maxa", 1.0f);
    mMinTime = GetXmlFloat(e, "mint", 0.5f);
    mMaxTime = GetXmlFloat(e, "maxt", 1.0f);
    mCurrentAlpha = mAlpha;
    PickTarget();
}

// The threshold is half the width of the range, not its middle: with a range of 0.4 to
// 1.0 the light turns down from any alpha above 0.3.
void TLightObject::PickTarget() {
    if (mCurrentAlpha > (mMaxAlpha - mMinAlpha) * 0.5f)
        mTargetAlpha = mMinAlpha + Fraction() * mBand;
    else
        mTargetAlpha = mMaxAlpha - mBand + Fraction() * mBand;
    mDuration = mMinTime + Fraction() * (mMaxTime - mMinTime);
    const float shape = 3.0f + 2.0f * Fraction();
    mStartAlpha = mCurrentAlpha;
    // A move that takes no time (or a broken one) lands on its target at the next update.
    const bool timed = std::isfinite(mDuration) && mDuration > 0.0f;
    mStartSpeed = timed ? (mTargetAlpha - mStartAlpha) * 2.0f / ((shape + 1.0f) * mDuration) : 0.0f;
    mAcceleration = timed ? mStartSpeed * (shape - 1.0f) / mDuration : 0.0f;
    mElapsed = 0.0f;
    mMoving = 1;
}

bool TLightObject::Update(float dt) {
    const bool result = TObject::Update(dt);
    if (!mMoving) return result;
    mElapsed += dt;
    if (!(mElapsed < mDuration)) {
        mCurrentAlpha = mTargetAlpha;
        mMoving = 0;
    } else {
        mCurrentAlpha = mStartAlpha + mStartSpeed * mElapsed + mAcceleration * mElapsed * mElapsed / 2.0f;
    }
    SetAlpha(mCurrentAlpha);
    if (!mMoving) PickTarget();
    return result;
}

// --- focuser ---

void TFocuserObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mFullAlpha = mAlpha;
    SetAlpha(0.0f);
    mFadeTime = std::fabs(GetXmlFloat(e, "time", 1.0f));
    if (!std::isfinite(mFadeTime)) mFadeTime = 1.0f;
}

void TFocuserObject::Activate(int32_t step, int32_t x, int32_t y) {
    TObject::Activate(step, x, y);
    mFade.Start(mFade.GetValue(), mNextFadeShows ? mFullAlpha : 0.0f, mFadeTime);
}

bool TFocuserObject::Update(float dt) {
    if (mFade.IsRunning()) {
        const bool finished = mFade.Update(dt);
        SetAlpha(mFade.GetValue());
        if (finished) mNextFadeShows = mNextFadeShows ? 0 : 1;
    }
    return TObject::Update(dt);
}

void TFocuserObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteFixed(mFade.GetValue());
    buffer.WriteBool(mNextFadeShows != 0);
    buffer.WriteBool(mFade.IsRunning());
}

// A fade that was running when saved runs on from the saved value.
void TFocuserObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    const float value = buffer.ReadFixed();
    mNextFadeShows = buffer.ReadBool() ? 1 : 0;
    const bool running = buffer.ReadBool();
    mFade.Set(std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f);
    if (running) Activate(0, 0, 0);
}

// --- hover ---

void TMouseEnterObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mPointerOver = GetXmlBool(e, "over", false) ? 1 : 0;
    mCanSelect = GetXmlBool(e, "canselect", false) ? 1 : 0;
    mSelected = GetXmlBool(e, "select", false) ? 1 : 0;
}

void TMouseEnterObject::ShowHighlight(bool show) {
    if (!GetChildren().empty()) GetChildren().front()->SetVisible(show);
}

void TMouseEnterObject::OnLoaded() { ShowHighlight(mPointerOver != 0); }

void TMouseEnterObject::OnMouseEnter(int32_t, int32_t) {
    if (!mSoundMouseEnter.empty()) PlaySoundThroughSpace(mSoundMouseEnter);
    mPointerOver = 1;
    ShowHighlight(true);
}

void TMouseEnterObject::OnMouseLeave(int32_t, int32_t) {
    if (!mSoundMouseLeave.empty()) PlaySoundThroughSpace(mSoundMouseLeave);
    mPointerOver = 0;
    ShowHighlight(false);
}

void TMouseEnterObject::ClickAction(const SceneMouseEvent& event) {
    if (mCanSelect) mSelected = mSelected ? 0 : 1;
    TObject::ClickAction(event);
}

// A selection keeps the highlight up once the pointer has gone.
void TMouseEnterObject::DrawTree() {
    if (mCanSelect && !mPointerOver) ShowHighlight(mSelected != 0);
    TObject::DrawTree();
}
