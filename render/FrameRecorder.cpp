#include "render/FrameRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/Log.h"

bool TFrameRecorder::State::operator==(const State& o) const {
    return clipped == o.clipped && SDL_RectEquals(&clip, &o.clip) && SDL_RectEquals(&viewport, &o.viewport) &&
           scaleX == o.scaleX && scaleY == o.scaleY;
}

bool TurnsSafely(const SDL_FRect& dst, double angle, const SDL_FPoint& centre) {
    // SDL draws nothing of a picture turned that far away, but past it, or with any of
    // these not a number, its software renderer may crash.
    constexpr float kFarthest = 1 << 30;
    const auto near = [](float v) { return std::fabs(v) < kFarthest; };
    return std::isfinite(angle) && near(dst.x) && near(dst.y) && std::isfinite(dst.w) && std::isfinite(dst.h) &&
           near(centre.x) && near(centre.y);
}

TFrameRecorder& GetFrameRecorder() {
    static TFrameRecorder recorder;
    return recorder;
}

void TFrameRecorder::ResetState() {
    SDL_RenderSetScale(mRenderer, 1.0f, 1.0f);
    SDL_RenderSetViewport(mRenderer, nullptr);
    SDL_RenderSetClipRect(mRenderer, nullptr);
}

TFrameRecorder::State TFrameRecorder::ReadState() const {
    State state{};
    SDL_RenderGetClipRect(mRenderer, &state.clip);
    state.clipped = SDL_RenderIsClipEnabled(mRenderer);
    SDL_RenderGetViewport(mRenderer, &state.viewport);
    SDL_RenderGetScale(mRenderer, &state.scaleX, &state.scaleY);
    return state;
}

void TFrameRecorder::Begin(SDL_Renderer* renderer) {
    mRenderer = renderer;
    mDirect = false;
    mFlushed = false;
    mFrame.clear();
    if (!mRenderer) return;
    SDL_RendererInfo info;
    mCutsToWholePixels = SDL_GetRendererInfo(mRenderer, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
    ResetState();
    mExpected = ReadState();
}

bool TFrameRecorder::Changed() const { return !mLastValid || mTextureChanged || mFlushed || mFrame.size() != mLast.size() ||
                                              (!mFrame.empty() && std::memcmp(mFrame.data(), mLast.data(), mFrame.size() * sizeof(Command)) != 0); }

void TFrameRecorder::Flush() {
    if (!IsRecording()) return;
    // Whatever state the frame's code has set stays as it is for the calls made from now on.
    const State current = ReadState();
    DrawWhole();
    SDL_RenderSetScale(mRenderer, current.scaleX, current.scaleY);
    SDL_RenderSetViewport(mRenderer, &current.viewport);
    SDL_RenderSetClipRect(mRenderer, current.clipped ? &current.clip : nullptr);
    mFrame.clear();
    mDirect = true;
    mFlushed = true;
}

bool TFrameRecorder::End(bool force) {
    if (!mRenderer) return false;
    bool drew = false;
    mDrawnWhole = false;
    mDrawnAreas.clear();
    mLastChange = Change{};
    if (mFlushed) {
        // Drawn in part before its end and the rest as it came: it cannot be compared.
        mLastValid = false;
        drew = mDrawnWhole = true;
    } else if (force || Changed()) {
        PrepareSnapshot();
        if (!force && !mTextureChanged && mLastValid && FindDamage(mDrawnAreas)) {
            mLastChange = CompareCalls();
            const size_t snapshot = SnapshotCalls();
            for (const SDL_Rect& area : mDrawnAreas) ReplayWithin(area, snapshot);
            ++mPartialFrames;
        } else {
            mDrawnAreas.clear();
            mDrawnWhole = true;
            DrawWhole();
        }
        mLast.swap(mFrame);
        mLastValid = true;
        drew = true;
    }
    if (drew) {
        mTextureChanged = false;
        ++mFramesDrawn;
    } else {
        ++mFramesSkipped;
    }
    if (mCheck.IsOn()) {
        // A frame drawn in part as its calls came has no whole record to redraw.
        if (mFlushed)
            mCheck.Unchecked();
        else
            mCheck.Check(mRenderer, [&] { DrawPlain(drew ? mLast : mFrame); });
    }
    ResetState();
    mFrame.clear();
    mRenderer = nullptr;
    mDirect = false;
    mSnapshotAllowed = false;
    return drew;
}

namespace {

// More areas than this become one.
constexpr int kMaxAreas = 8;
// How many calls ahead the two frames are searched for the point where they line up again
// after draws made in only one of them (a caret that blinked, a sprite that came or went).
constexpr size_t kLookAhead = 8;
// How many times the changed areas are grown over the draws they cut that must not be cut
// (each round merges what grew into each other) before the frame is drawn whole instead.
constexpr int kGrowthRounds = 16;
// Changed areas covering this share of the target or more are drawn as a whole frame: one
// plain pass costs less than that many cut ones.
constexpr int kMostOfTheTargetPercent = 60;

// Rectangles are worked out in 64 bits: a clip or a fill may come with any int, and a
// sum of two of them must not wrap.
bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    const int64_t left = std::max<int64_t>(a.x, b.x), top = std::max<int64_t>(a.y, b.y);
    const int64_t right = std::min(int64_t{a.x} + a.w, int64_t{b.x} + b.w);
    const int64_t bottom = std::min(int64_t{a.y} + a.h, int64_t{b.y} + b.h);
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0 || right <= left || bottom <= top) return false;
    // Both sides are ints, so the cut is one.
    out = SDL_Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                   static_cast<int>(bottom - top)};
    return true;
}

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect cut;
    return Intersect(a, b, cut);
}

// Of two areas within the reach below, so the union's sides stay ints.
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && int64_t{inner.x} + inner.w <= int64_t{outer.x} + outer.w &&
           int64_t{inner.y} + inner.h <= int64_t{outer.y} + outer.h;
}

// Edges of a draw are held within this distance of the target's corner before they become
// whole pixels, so that no side, width or sum of two of them overflows an int: SDL leaves
// out a copy that far away anyway. An edge that is not a number may be anywhere: it is
// taken as far out as the reach goes, so the draw reaches all of the target.
constexpr double kReach = 1 << 29;

SDL_Rect FromEdges(double left, double top, double right, double bottom, int margin) {
    const auto low = [](double v) { return std::isnan(v) ? -kReach : std::clamp(std::floor(v), -kReach, kReach); };
    const auto high = [](double v) { return std::isnan(v) ? kReach : std::clamp(std::ceil(v), -kReach, kReach); };
    const int x0 = static_cast<int>(low(left)) - margin, y0 = static_cast<int>(low(top)) - margin;
    const int x1 = static_cast<int>(high(right)) + margin, y1 = static_cast<int>(high(bottom)) + margin;
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// Joins areas that touch until none do; too many become one.
void Merge(std::vector<SDL_Rect>& areas) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < areas.size() && !merged; ++i) {
            for (size_t j = i + 1; j < areas.size(); ++j) {
                if (Overlap(areas[i], areas[j])) {
                    areas[i] = Union(areas[i], areas[j]);
                    areas.erase(areas.begin() + static_cast<long>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    if (areas.size() > static_cast<size_t>(kMaxAreas)) {
        SDL_Rect all = areas[0];
        for (const SDL_Rect& a : areas) all = Union(all, a);
        areas.assign(1, all);
    }
}

}  // namespace

void TFrameRecorder::DrawWhole() {
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
    ResetState();
    SDL_Rect target{0, 0, 0, 0};
    SDL_RenderGetViewport(mRenderer, &target);
    const size_t cover = LastCover(target), snapshot = SnapshotCalls();
    size_t from = 0;
    if (cover != mFrame.size() && cover >= snapshot) {
        from = cover;
    } else if (snapshot) {
        SDL_RenderCopy(mRenderer, mSnapshot, nullptr, nullptr);
        if (mSnapshotClipped) SDL_RenderSetClipRect(mRenderer, &mSnapshotClip);
        from = snapshot;
    } else {
        SDL_RenderClear(mRenderer);
    }
    for (size_t i = from; i < mFrame.size(); ++i) Execute(mFrame[i]);
}

void TFrameRecorder::DrawPlain(const std::vector<Command>& calls) {
    ResetState();
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
    SDL_RenderClear(mRenderer);
    for (const Command& c : calls) Execute(c, true);
    ResetState();
}

size_t TFrameRecorder::SnapshotCalls() const {
    const size_t count = mSnapshotCalls.size();
    if (!mSnapshot || !count || mSnapshotRenderer != mRenderer || mFrame.size() < count ||
        std::memcmp(mFrame.data(), mSnapshotCalls.data(), count * sizeof(Command)) != 0)
        return 0;
    return count;
}

void TFrameRecorder::ReleaseSnapshot() {
    if (mSnapshot) SDL_DestroyTexture(mSnapshot);
    mSnapshot = nullptr;
    mSnapshotRenderer = nullptr;
    mSnapshotCalls.clear();
    mLastCommonOpening = 0;
    mBlender.Release();
}

void TFrameRecorder::PrepareSnapshot() {
    // The calls this frame opens with that the last frame drawn opened with too.
    size_t common = 0;
    if (mLastValid)
        while (common < mFrame.size() && common < mLast.size() &&
               std::memcmp(&mFrame[common], &mLast[common], sizeof(Command)) == 0)
            ++common;
    const size_t lastCommon = mLastCommonOpening;
    mLastCommonOpening = common;
    // Worth a snapshot: many calls, unchanged over three frames, and more than it holds now.
    constexpr size_t kFewestCalls = 32;
    if (!mSnapshotAllowed || common < kFewestCalls || lastCommon < common || common <= SnapshotCalls()) return;
    // Drawn from an unscaled, unmoved state, so that the snapshot is the target's own pixels.
    bool clipped = false;
    SDL_Rect clip{};
    for (size_t i = 0; i < common; ++i) {
        const Command& c = mFrame[i];
        if ((c.kind == kScale && (c.scale.x != 1.0f || c.scale.y != 1.0f)) || (c.kind == kViewport && c.hasRect))
            return;
        if (c.kind == kClip) {
            clipped = c.hasRect;
            clip = c.rect;
        }
    }
    SDL_Texture* target = SDL_GetRenderTarget(mRenderer);
    Uint32 format = 0;
    int w = 0, h = 0;
    if (!target || SDL_QueryTexture(target, &format, nullptr, &w, &h) != 0) return;
    int sw = 0, sh = 0;
    Uint32 snapshotFormat = 0;
    if (mSnapshot && (mSnapshotRenderer != mRenderer || SDL_QueryTexture(mSnapshot, &snapshotFormat, nullptr, &sw, &sh) != 0 ||
                      sw != w || sh != h || snapshotFormat != format))
        ReleaseSnapshot();
    if (!mSnapshot) {
        mSnapshot = SDL_CreateTexture(mRenderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!mSnapshot) return;
        SDL_SetTextureBlendMode(mSnapshot, SDL_BLENDMODE_NONE);
        mSnapshotRenderer = mRenderer;
    }
    mSnapshotCalls.clear();
    if (SDL_SetRenderTarget(mRenderer, mSnapshot) != 0) {
        SDL_SetRenderTarget(mRenderer, target);
        return;
    }
    std::vector<Command> opening(mFrame.begin(), mFrame.begin() + static_cast<long>(common));
    mFrame.swap(opening);
    DrawWhole();
    mFrame.swap(opening);
    SDL_SetRenderTarget(mRenderer, target);
    ResetState();
    mSnapshotCalls.assign(mFrame.begin(), mFrame.begin() + static_cast<long>(common));
    mSnapshotClipped = clipped;
    mSnapshotClip = clip;
}

size_t TFrameRecorder::LastCover(const SDL_Rect& area) const {
    size_t found = mFrame.size();
    bool unscaled = true, unmoved = true, clipped = false;
    SDL_Rect clip{};
    for (size_t i = 0; i < mFrame.size(); ++i) {
        const Command& c = mFrame[i];
        switch (c.kind) {
            case kScale: unscaled = c.scale.x == 1.0f && c.scale.y == 1.0f; continue;
            case kViewport: unmoved = !c.hasRect || (c.rect.x == 0 && c.rect.y == 0 && Inside(area, c.rect)); continue;
            case kClip:
                clipped = c.hasRect;
                clip = c.rect;
                continue;
            default: break;
        }
        if (!unscaled || !unmoved || (clipped && !Inside(area, clip)) || c.blend != SDL_BLENDMODE_NONE) continue;
        SDL_Rect covers{};
        if (c.kind == kFill) {
            covers = c.rect;
        } else if (c.kind == kCopy && ClipExact(c) && c.dst.x == std::floor(c.dst.x) && c.dst.y == std::floor(c.dst.y) &&
                   std::fabs(c.dst.x) < 1e7f && std::fabs(c.dst.y) < 1e7f) {
            covers = SDL_Rect{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), c.rect.w, c.rect.h};
        } else {
            continue;
        }
        if (Inside(area, covers)) found = i;
    }
    return found;
}

// Every pixel a draw can touch, in target pixels (drawn at scale 1 without a viewport
// offset), with a margin for rounding and filtering. A draw with any place that is not a
// number may touch any pixel.
SDL_Rect TFrameRecorder::Bounds(const Command& c) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    switch (c.kind) {
        case kCopy: {
            const double x = c.dst.x, y = c.dst.y;
            return FromEdges(x, y, x + c.dst.w, y + c.dst.h, 2);
        }
        case kCopyEx: {
            // Turned about its centre: within the circle through its farthest corner.
            const double px = static_cast<double>(c.dst.x) + c.centre.x, py = static_cast<double>(c.dst.y) + c.centre.y;
            double radius = 0.0;
            for (double cx : {0.0, static_cast<double>(c.dst.w)})
                for (double cy : {0.0, static_cast<double>(c.dst.h)}) {
                    const double corner = std::hypot(c.dst.x + cx - px, c.dst.y + cy - py);
                    radius = std::isnan(corner) || std::isnan(radius) ? nan : std::max(radius, corner);
                }
            return FromEdges(px - radius, py - radius, px + radius, py + radius, 2);
        }
        case kGeometry: {
            // SDL's triangles stay within their corners only while the corners lie within
            // some millions of pixels; past that (or at no number) they may land anywhere.
            constexpr double kTrustedCorner = 1 << 24;
            double left = c.vertices[0].position.x, right = left, top = c.vertices[0].position.y, bottom = top;
            for (const SDL_Vertex& v : c.vertices) {
                const double x = v.position.x, y = v.position.y;
                if (!(std::fabs(x) <= kTrustedCorner) || !(std::fabs(y) <= kTrustedCorner))
                    return FromEdges(nan, nan, nan, nan, 0);
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            return FromEdges(left, top, right, bottom, 2);
        }
        case kFill:
            return FromEdges(c.rect.x, c.rect.y, static_cast<double>(c.rect.x) + c.rect.w,
                             static_cast<double>(c.rect.y) + c.rect.h, 1);
        default: return SDL_Rect{0, 0, 0, 0};
    }
}

// A plain copy at its own size and a fill come out the same pixel for pixel when cut by a
// clip; anything stretched, turned or drawn as triangles may sample differently where it is
// cut, so it is drawn whole or not at all.
bool TFrameRecorder::ClipExact(const Command& c) {
    if (c.kind == kFill) return true;
    return c.kind == kCopy && c.dst.w == static_cast<float>(c.rect.w) && c.dst.h == static_cast<float>(c.rect.h);
}

bool TFrameRecorder::IsState(const Command& c) { return c.kind == kScale || c.kind == kViewport || c.kind == kClip; }

bool TFrameRecorder::Pairs(const Command& a, const Command& b) {
    return a.kind == b.kind && a.texture == b.texture && !IsState(a);
}

bool TFrameRecorder::PixelsAreCoordinates(const Command& c, const SDL_Rect& target) {
    switch (c.kind) {
        case kScale: return c.scale.x == 1.0f && c.scale.y == 1.0f;
        case kViewport:
            return !c.hasRect || (c.rect.x == 0 && c.rect.y == 0 && c.rect.w == target.w && c.rect.h == target.h);
        case kClip: return !c.hasRect || (c.rect.w > 0 && c.rect.h > 0);
        default: return true;
    }
}

bool TFrameRecorder::FindDamage(std::vector<SDL_Rect>& areas) const {
    SDL_Rect target{0, 0, 0, 0};
    SDL_RenderGetViewport(mRenderer, &target);
    target.x = target.y = 0;
    return LineUpFrames(target, areas) && !areas.empty() && GrowOverUncut(target, areas) &&
           WorthDrawingInPart(target, areas);
}

TFrameRecorder::Change TFrameRecorder::CompareCalls() const {
    Change change;
    change.measured = true;
    // Call by call; frames of different lengths (a draw come or gone) are not told apart
    // further.
    if (mFrame.size() != mLast.size()) {
        change.otherwise = true;
        return change;
    }
    for (size_t i = 0; i < mFrame.size(); ++i)
        if (std::memcmp(&mFrame[i], &mLast[i], sizeof(Command)) != 0) NoteChange(mFrame[i], mLast[i], change);
    return change;
}

void TFrameRecorder::NoteChange(const Command& now, const Command& before, Change& change) {
    const auto atOwnSize = [](const Command& c) {
        return c.kind == kCopy && c.dst.w == static_cast<float>(c.rect.w) && c.dst.h == static_cast<float>(c.rect.h);
    };
    if (atOwnSize(now) && atOwnSize(before) && std::memcmp(&now.dst, &before.dst, sizeof(now.dst)) == 0 &&
        (now.texture != before.texture || now.rect.x != before.rect.x || now.rect.y != before.rect.y)) {
        // Another picture, or another cell of a sheet, in the same place.
        return;
    }
    if (atOwnSize(now) && atOwnSize(before) && now.texture != before.texture) {
        change.otherwise = true;
        return;
    }
    // A picture's corner is its place less its source's corner, also where the canvas edge
    // cuts the source; a fill's is its rectangle's.
    double across = 0.0, down = 0.0;
    Command same = before;
    if (atOwnSize(now) && atOwnSize(before)) {
        same.rect = now.rect;
        same.dst = now.dst;
        across = (double{now.dst.x} - now.rect.x) - (double{before.dst.x} - before.rect.x);
        down = (double{now.dst.y} - now.rect.y) - (double{before.dst.y} - before.rect.y);
    } else if (now.kind == kFill && before.kind == kFill && now.rect.w == before.rect.w && now.rect.h == before.rect.h) {
        same.rect = now.rect;
        across = static_cast<double>(now.rect.x) - before.rect.x;
        down = static_cast<double>(now.rect.y) - before.rect.y;
    }
    same.a = now.a;
    const double move = std::ceil(std::max(std::fabs(across), std::fabs(down)));
    // Everything else must be the same: texture, colour, blending, source size.
    if (std::memcmp(&same, &now, sizeof(Command)) != 0 || !(move < 1e6)) {
        change.otherwise = true;
        return;
    }
    change.largestMove = std::max(change.largestMove, static_cast<int>(move));
    change.largestFade = std::max(change.largestFade, std::abs(int{now.a} - int{before.a}));
}

bool TFrameRecorder::LineUpFrames(const SDL_Rect& target, std::vector<SDL_Rect>& areas) const {
    SDL_Rect clip{};
    bool clipped = false;
    const auto changed = [&](const Command& c) {
        SDL_Rect area = Bounds(c), cut;
        if (clipped && !Intersect(area, clip, area)) return;
        if (Intersect(area, target, cut)) areas.push_back(cut);
    };
    size_t i = 0, j = 0;
    while (i < mFrame.size() || j < mLast.size()) {
        if (i < mFrame.size() && j < mLast.size()) {
            const Command& now = mFrame[i];
            const Command& before = mLast[j];
            const bool same = std::memcmp(&now, &before, sizeof(Command)) == 0;
            if (same || Pairs(now, before) || (IsState(now) && now.kind == before.kind)) {
                ++i;
                ++j;
                if (IsState(now)) {
                    // A state change the frames do not share cannot be stepped over.
                    if (!same || !PixelsAreCoordinates(now, target)) return false;
                    if (now.kind == kClip) {
                        clipped = now.hasRect;
                        clip = now.rect;
                    }
                } else if (!same) {
                    changed(now);
                    changed(before);
                }
                continue;
            }
        }
        // Calls made in only one of the frames; where nothing lines up again, the two calls
        // are taken for one draw that changed what it draws.
        size_t added = 0, dropped = 0;
        if (!Realign(i, j, added, dropped)) {
            if (i == mFrame.size() || j == mLast.size()) return false;
            added = dropped = 1;
        }
        for (size_t k = 0; k < added; ++k, ++i) {
            if (IsState(mFrame[i])) return false;
            changed(mFrame[i]);
        }
        for (size_t k = 0; k < dropped; ++k, ++j) {
            if (IsState(mLast[j])) return false;
            changed(mLast[j]);
        }
    }
    return true;
}

bool TFrameRecorder::Realign(size_t i, size_t j, size_t& added, size_t& dropped) const {
    for (size_t skip = 1; skip <= kLookAhead; ++skip) {
        if (i + skip <= mFrame.size() && (j == mLast.size() ? i + skip == mFrame.size()
                                                             : i + skip < mFrame.size() && Pairs(mFrame[i + skip], mLast[j]))) {
            added = skip;
            return true;
        }
        if (j + skip <= mLast.size() && (i == mFrame.size() ? j + skip == mLast.size()
                                                             : j + skip < mLast.size() && Pairs(mFrame[i], mLast[j + skip]))) {
            dropped = skip;
            return true;
        }
    }
    return false;
}

bool TFrameRecorder::GrowOverUncut(const SDL_Rect& target, std::vector<SDL_Rect>& areas) const {
    for (int round = 0; round < kGrowthRounds; ++round) {
        Merge(areas);
        bool grown = false;
        for (SDL_Rect& area : areas) {
            for (const Command& c : mFrame) {
                if (IsState(c) || ClipExact(c)) continue;
                SDL_Rect bounds = Bounds(c), cut;
                if (!Intersect(bounds, target, cut) || !Overlap(cut, area) || Inside(cut, area)) continue;
                area = Union(area, cut);
                grown = true;
            }
        }
        if (!grown) return true;
    }
    return false;
}

bool TFrameRecorder::WorthDrawingInPart(const SDL_Rect& target, const std::vector<SDL_Rect>& areas) {
    long long covered = 0;
    for (const SDL_Rect& a : areas) covered += static_cast<long long>(a.w) * a.h;
    return covered * 100 < static_cast<long long>(target.w) * target.h * kMostOfTheTargetPercent;
}

void TFrameRecorder::ReplayWithin(const SDL_Rect& area, size_t snapshot) {
    ResetState();
    SDL_RenderSetClipRect(mRenderer, &area);
    const size_t cover = LastCover(area);
    size_t from = 0;
    bool visible = true;
    if (cover != mFrame.size() && cover >= snapshot) {
        from = cover;
    } else if (snapshot) {
        SDL_RenderCopy(mRenderer, mSnapshot, &area, &area);
        from = snapshot;
        SDL_Rect cut = area;
        visible = !mSnapshotClipped || Intersect(mSnapshotClip, area, cut);
        if (visible) SDL_RenderSetClipRect(mRenderer, &cut);
    } else {
        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
        SDL_RenderFillRect(mRenderer, &area);
    }
    for (size_t i = from; i < mFrame.size(); ++i) {
        const Command& c = mFrame[i];
        switch (c.kind) {
            case kScale:
            case kViewport: continue;  // the identity, as FindDamage made sure
            case kClip: {
                SDL_Rect cut = area;
                visible = !c.hasRect || Intersect(c.rect, area, cut);
                if (visible) SDL_RenderSetClipRect(mRenderer, &cut);
                continue;
            }
            default: break;
        }
        if (!visible) continue;
        const SDL_Rect bounds = Bounds(c);
        if (!Overlap(bounds, area)) continue;
        Execute(c);
    }
}

bool TFrameRecorder::StateIsOurs() {
    if (ReadState() == mExpected) return true;
    if (!mWarned) {
        GetLog()->Write("drawing state changed outside the frame recorder: such frames are drawn as they come");
        mWarned = true;
    }
    return false;
}

bool TFrameRecorder::Recorded(SDL_Renderer* renderer) {
    if (renderer != mRenderer || !IsRecording()) return false;
    if (StateIsOurs()) return true;
    Flush();
    return false;
}

TFrameRecorder::Command& TFrameRecorder::Add(Kind kind) {
    mFrame.emplace_back();
    Command& command = mFrame.back();
    std::memset(static_cast<void*>(&command), 0, sizeof(Command));
    command.kind = kind;
    return command;
}

void TFrameRecorder::CaptureTexture(Command& command, SDL_Texture* texture) {
    command.texture = texture;
    SDL_GetTextureColorMod(texture, &command.r, &command.g, &command.b);
    SDL_GetTextureAlphaMod(texture, &command.a);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(texture, &blend);
    command.blend = static_cast<int32_t>(blend);
}

void TFrameRecorder::Execute(const Command& c, bool plain) {
    // The draw is made with the modulation and blending the texture had when it was
    // recorded; the texture then gets back what the game has set since, which later
    // recorded draws of it read.
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    if (c.texture) {
        SDL_GetTextureColorMod(c.texture, &r, &g, &b);
        SDL_GetTextureAlphaMod(c.texture, &a);
        SDL_GetTextureBlendMode(c.texture, &blend);
        SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(c.texture, c.a);
        SDL_SetTextureBlendMode(c.texture, static_cast<SDL_BlendMode>(c.blend));
    }
    switch (c.kind) {
        case kCopy:
            if (plain || !mBlender.Copy(mRenderer, c.texture, c.rect, c.dst)) {
                SDL_RenderCopyF(mRenderer, c.texture, &c.rect, &c.dst);
                if (!plain) mBlender.Drawn(mRenderer, c.texture);
            }
            break;
        case kCopyEx:
            SDL_RenderCopyExF(mRenderer, c.texture, &c.rect, &c.dst, c.angle, &c.centre,
                              static_cast<SDL_RendererFlip>(c.flip));
            break;
        case kGeometry: SDL_RenderGeometry(mRenderer, c.texture, c.vertices, 4, c.indices, 6); break;
        case kFill:
            SDL_SetRenderDrawColor(mRenderer, c.r, c.g, c.b, c.a);
            SDL_SetRenderDrawBlendMode(mRenderer, static_cast<SDL_BlendMode>(c.blend));
            SDL_RenderFillRect(mRenderer, &c.rect);
            break;
        case kClip: SDL_RenderSetClipRect(mRenderer, c.hasRect ? &c.rect : nullptr); break;
        case kViewport: SDL_RenderSetViewport(mRenderer, c.hasRect ? &c.rect : nullptr); break;
        case kScale: SDL_RenderSetScale(mRenderer, c.scale.x, c.scale.y); break;
    }
    if (c.texture) {
        SDL_SetTextureColorMod(c.texture, r, g, b);
        SDL_SetTextureAlphaMod(c.texture, a);
        SDL_SetTextureBlendMode(c.texture, blend);
    }
}

void TFrameRecorder::Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst) {
    if (!Recorded(renderer)) {
        SDL_RenderCopyF(renderer, texture, &src, &dst);
        return;
    }
    Command& c = Add(kCopy);
    CaptureTexture(c, texture);
    c.rect = src;
    c.dst = WholePixelPlace(dst);
}

SDL_FRect TFrameRecorder::WholePixelPlace(const SDL_FRect& dst) const {
    // SDL's software renderer cuts a copy's place and size to whole pixels toward zero,
    // after the scale and with the viewport's origin added; under scale 1 and a viewport at
    // the origin that is each value cut on its own. Places far out (or no numbers) are kept
    // as they came: SDL's cut of them is no plain truncation.
    if (!mCutsToWholePixels || mExpected.scaleX != 1.0f || mExpected.scaleY != 1.0f || mExpected.viewport.x != 0 ||
        mExpected.viewport.y != 0)
        return dst;
    constexpr float kFarthest = 1 << 30;
    for (float v : {dst.x, dst.y, dst.w, dst.h})
        if (!(std::fabs(v) < kFarthest)) return dst;
    // Plus 0: a value cut to -0 compares (byte by byte) as the 0 it draws as.
    return SDL_FRect{std::trunc(dst.x) + 0.0f, std::trunc(dst.y) + 0.0f, std::trunc(dst.w) + 0.0f,
                     std::trunc(dst.h) + 0.0f};
}

void TFrameRecorder::CopyEx(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst,
                            double angle, const SDL_FPoint& centre, SDL_RendererFlip flip) {
    if (!TurnsSafely(dst, angle, centre)) return;
    if (!Recorded(renderer)) {
        SDL_RenderCopyExF(renderer, texture, &src, &dst, angle, &centre, flip);
        return;
    }
    Command& c = Add(kCopyEx);
    CaptureTexture(c, texture);
    c.rect = src;
    c.dst = dst;
    c.angle = angle;
    c.centre = centre;
    c.flip = static_cast<int32_t>(flip);
}

void TFrameRecorder::Geometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex (&vertices)[4],
                              const int (&indices)[6]) {
    if (!Recorded(renderer)) {
        SDL_RenderGeometry(renderer, texture, vertices, 4, indices, 6);
        return;
    }
    Command& c = Add(kGeometry);
    if (texture) CaptureTexture(c, texture);
    std::memcpy(c.vertices, vertices, sizeof(c.vertices));
    std::memcpy(c.indices, indices, sizeof(c.indices));
}

void TFrameRecorder::FillRect(SDL_Renderer* renderer, const SDL_Rect& rect) {
    if (!Recorded(renderer)) {
        SDL_RenderFillRect(renderer, &rect);
        return;
    }
    Command& c = Add(kFill);
    SDL_GetRenderDrawColor(renderer, &c.r, &c.g, &c.b, &c.a);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &blend);
    c.blend = static_cast<int32_t>(blend);
    c.rect = rect;
}

void TFrameRecorder::SetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    const bool recorded = Recorded(renderer);
    SDL_RenderSetClipRect(renderer, rect);
    if (!recorded) return;
    Command& c = Add(kClip);
    c.hasRect = rect != nullptr;
    if (rect) c.rect = *rect;
    mExpected = ReadState();
}

void TFrameRecorder::SetViewport(SDL_Renderer* renderer, const SDL_Rect* rect) {
    const bool recorded = Recorded(renderer);
    SDL_RenderSetViewport(renderer, rect);
    if (!recorded) return;
    Command& c = Add(kViewport);
    c.hasRect = rect != nullptr;
    if (rect) c.rect = *rect;
    mExpected = ReadState();
}

void TFrameRecorder::SetScale(SDL_Renderer* renderer, float x, float y) {
    const bool recorded = Recorded(renderer);
    SDL_RenderSetScale(renderer, x, y);
    if (!recorded) return;
    Command& c = Add(kScale);
    c.scale = SDL_FPoint{x, y};
    mExpected = ReadState();
}

void TFrameRecorder::TextureChanging(SDL_Texture* texture) {
    mTextureChanged = true;
    mBlender.Forget(texture);
    for (const Command& command : mSnapshotCalls) {
        if (command.texture == texture) {
            mSnapshotCalls.clear();
            break;
        }
    }
    if (!IsRecording() || mFrame.empty()) return;
    for (const Command& command : mFrame) {
        if (command.texture == texture) {
            Flush();
            return;
        }
    }
}
