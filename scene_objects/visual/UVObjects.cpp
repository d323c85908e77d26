#include "scene_objects/visual/UVObjects.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Xml.h"
#include "render/Display.h"

namespace {
constexpr double kEpsilon = 0.000001;
// A coordinate rectangle spanning more copies than this in one direction draws nothing:
// such a span comes from a broken description, and cutting it would never end.
constexpr double kMaxRepeats = 1024.0;
// Nor may the whole rectangle hold more cells than this: each cell is one draw, and a
// frame cannot afford a million of them.
constexpr size_t kMaxCells = 4096;

// a, every whole number strictly between a and b (a number within epsilon of a border is
// that border), then b.
std::vector<double> Borders(double a, double b) {
    std::vector<double> out{a};
    double k = std::ceil(a);
    if (std::fabs(k - a) < kEpsilon) k = a + 1.0;
    if (!(std::fabs(k - b) < kEpsilon)) {
        while (k <= b) {
            out.push_back(k);
            k += 1.0;
            if (std::fabs(k - b) < kEpsilon) break;
        }
    }
    out.push_back(b);
    return out;
}

// The rectangle's folder rule for picture names: the room's folder, else "textures/".
std::string PictureName(const std::string& name, const std::string& folder, bool useFolder) {
    if (name.empty()) return name;
    return (useFolder && !folder.empty() ? folder : std::string("textures/")) + name;
}

bool HasWidth(const StaticImage& image) {
    RefPtr<TTexture> texture = image.GetTexture();
    return texture.IsValid() && texture->GetWidth() > 0;
}
}  // namespace

// --- texture-coordinate object ---

std::vector<UVCell> TUVObject::SplitCells(double u1, double v1, double u2, double v2) {
    std::vector<UVCell> cells;
    if (!(u1 < u2) || !(v1 < v2)) return cells;  // also refuses NaN
    if (!(u2 - u1 <= kMaxRepeats) || !(v2 - v1 <= kMaxRepeats)) return cells;
    const std::vector<double> us = Borders(u1, u2), vs = Borders(v1, v2);
    if ((us.size() - 1) * (vs.size() - 1) > kMaxCells) return cells;
    for (size_t i = 0; i + 1 < us.size(); ++i)
        for (size_t j = 0; j + 1 < vs.size(); ++j) cells.push_back({us[i], vs[j], us[i + 1], vs[j + 1]});
    return cells;
}

void TUVObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mU1 = GetXmlFloat(e, "u1", 0.0f);
    mV1 = GetXmlFloat(e, "v1", 0.0f);
    mU2 = GetXmlFloat(e, "u2", 1.0f);
    mV2 = GetXmlFloat(e, "v2", 1.0f);
}

void TUVObject::DrawTree() {
    if (!mVisible || !mImage || !HasWidth(*mImage)) return;
    StaticImage& image = *mImage;
    const double w = ImageWidth(), h = ImageHeight();
    const float px = static_cast<float>(TruncToInt32(image.GetX()));
    const float py = static_cast<float>(TruncToInt32(image.GetY()));
    const double c = std::cos(mAngle), s = std::sin(mAngle);
    for (const UVCell& cell : SplitCells(mU1, mV1, mU2, mV2)) {
        image.mDrawParams.SetSourceRect(static_cast<float>((cell.u1 - std::floor(cell.u1)) * w),
                                        static_cast<float>((cell.v1 - std::floor(cell.v1)) * h),
                                        static_cast<float>((cell.u2 - cell.u1) * w),
                                        static_cast<float>((cell.v2 - cell.v1) * h));
        const double dx = (cell.u1 - mU1) * w, dy = (cell.v1 - mV1) * h;
        image.SetPosition(static_cast<float>(px + dx * c - dy * s), static_cast<float>(py + dx * s + dy * c), false);
        image.Draw(1.0f);
    }
    image.mDrawParams.flags &= ~kDrawSourceRect;
    image.SetPosition(px, py, false);
}

// --- spinning texture-coordinate object ---

void TUVSpinObject::Load(const TiXmlElement* e, const std::string& folder) {
    TUVObject::Load(e, folder);
    mScrollTime = GetXmlFloat(e, "time", 15.0f);
    mStartDelay = GetXmlFloat(e, "stime", 0.0f);
    mAscending = GetXmlBool(e, "asc", true) ? 1 : 0;
    mBaseV1 = mV1;
    mBaseV2 = mV2;
    mDelayElapsed = 0.0f;
    mDelayRunning = mStartDelay > 0.0f ? 1 : 0;
}

void TUVSpinObject::StartScroll() { mScroll.Start(0.0f, mAscending ? 1.0f : -1.0f, std::fabs(mScrollTime)); }

bool TUVSpinObject::Update(float dt) {
    const bool result = TObject::Update(dt);
    if (mDelayRunning) {
        mDelayElapsed += dt;
        if (mDelayElapsed >= mStartDelay) {
            mDelayRunning = 0;
            StartScroll();
        }
        return result;
    }
    mScroll.Update(dt);
    mV1 = mBaseV1 + mScroll.GetValue();
    mV2 = mBaseV2 + mScroll.GetValue();
    if (mScroll.IsFinished()) StartScroll();
    return result;
}

// --- clouds ---

void TCloudsObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    const std::string rect = GetXmlString(e, "rect");
    RectI r;
    if (std::sscanf(rect.c_str(), "%d,%d,%d,%d", &r.x, &r.y, &r.w, &r.h) == 4) mLoadedRect = r;
    mBackName = PictureName(GetXmlString(e, "imgback"), folder, true);
    const bool useFolder = GetXmlBool(e, "udf", true);
    mLayerNames[0] = PictureName(GetXmlString(e, "imgclouds"), folder, useFolder);
    mLayerNames[1] = PictureName(GetXmlString(e, "imgclouds2"), folder, useFolder);
    mLoadedSpeeds[0] = GetXmlFloat(e, "speed", 0.0f);
    mLoadedSpeeds[1] = GetXmlFloat(e, "speed2", 0.0f);
    mLoadedVertical = GetXmlBool(e, "up", false) ? 1 : 0;
    mCanUseFilter = GetXmlBool(e, "canusefilter", false) ? 1 : 0;
    ResetFromLoaded();
}

void TCloudsObject::ResetFromLoaded() {
    mRect = mLoadedRect;
    for (int i = 0; i < 2; ++i) {
        // A speed that is not a number would make the offsets unusable for good.
        mSpeeds[i] = std::isfinite(mLoadedSpeeds[i]) ? mLoadedSpeeds[i] : 0.0f;
        mOffsets[i] = 0.0f;
    }
    mVertical = mLoadedVertical;
}

void TCloudsObject::LoadTextures() {
    if (!mBackName.empty()) mBack.Load(mBackName);
    mBack.SetPosition(static_cast<float>(mRect.x), static_cast<float>(mRect.y), false);
    for (int i = 0; i < 2; ++i)
        if (!mLayerNames[i].empty()) mLayers[i].Load(mLayerNames[i]);
}

void TCloudsObject::UnloadTextures() {
    mBack.UnloadTexture();
    for (StaticImage& layer : mLayers) layer.UnloadTexture();
}

float TCloudsObject::LayerSize(const StaticImage& layer) const {
    return mVertical ? layer.GetHeight() : layer.GetWidth();
}

// Each layer drifts by its speed and wraps by its own size, so that, as long as it is at
// least as large as the rectangle, the copies drawn side by side always cover it.
bool TCloudsObject::Update(float dt) {
    if (!mVisible) return false;
    for (int i = 0; i < 2; ++i) {
        if (!HasWidth(mLayers[i])) continue;
        const double size = LayerSize(mLayers[i]);
        if (!(size > 0.0)) continue;
        double offset = static_cast<double>(mOffsets[i]) + static_cast<double>(mSpeeds[i]) * dt;
        // Each wrap takes as many whole layers as needed (one at any sensible speed), so
        // even a long frame lands in range.
        if (!mVertical && mSpeeds[i] > 0.0f) {
            if (offset > mRect.w) offset -= size * std::ceil((offset - mRect.w) / size);
        } else if (!mVertical) {
            if (offset < 0.0) offset += size * std::ceil(-offset / size);
        } else if (mSpeeds[i] > 0.0f) {
            if (offset > size) offset -= size * std::ceil((offset - size) / size);
        } else if (offset < size) {
            offset += size;
            if (offset < 0.0) offset += size * std::ceil(-offset / size);
        }
        mOffsets[i] = std::isfinite(offset) ? static_cast<float>(offset) : 0.0f;
    }
    return false;
}

void TCloudsObject::DrawTree() {
    if (!mVisible) return;
    const bool clip = gRenderer && gRenderer->GetRenderer();
    if (clip) {
        const SDL_Rect rect{mRect.x, mRect.y, mRect.w, mRect.h};
        gRenderer->SetCanvasClip(&rect);
    }
    if (HasWidth(mBack)) mBack.Draw(1.0f);
    for (StaticImage& layer : mLayers) {
        if (!HasWidth(layer)) continue;
        const double size = LayerSize(layer);
        if (!(size > 0.0)) continue;
        layer.SetAlpha(mAlpha);
        layer.mDrawParams.blend = mBlendMode;
        const double start = mVertical ? mRect.y : mRect.x;
        const double far = start + (mVertical ? mRect.h : mRect.w);
        // Copies from the offset towards the left (or top); those wholly outside the
        // rectangle would be clipped away, so they are skipped.
        double b = start + mOffsets[&layer - mLayers];
        if (b > far) b -= size * std::floor((b - far) / size);
        for (; b > -size && b + size > start; b -= size) {
            if (mVertical)
                layer.SetPosition(static_cast<float>(mRect.x), static_cast<float>(b), false);
            else
                layer.SetPosition(static_cast<float>(b), static_cast<float>(mRect.y), false);
            layer.Draw(1.0f);
        }
    }
    if (clip) gRenderer->SetCanvasClip(nullptr);
}
