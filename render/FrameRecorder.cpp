#include "render/FrameRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Log.h"

bool TFrameRecorder::State::operator==(const State& o) const {
    return clipped == o.clipped && SDL_RectEquals(&clip, &o.clip) && SDL_RectEquals(&viewport, &o.viewport) &&
           scaleX == o.scaleX && scaleY == o.scaleY;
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
    if (mFlushed) {
        // Drawn in part before its end and the rest as it came: it cannot be compared.
        mLastValid = false;
        drew = mDrawnWhole = true;
    } else if (force || Changed()) {
        PrepareSnapshot();
        if (!force && !mTextureChanged && mLastValid && FindDamage(mDrawnAreas)) {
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
    ResetState();
    mFrame.clear();
    mRenderer = nullptr;
    mDirect = false;
    mSnapshotAllowed = false;
    return drew;
}

namespace {

constexpr int kMaxAreas = 8;

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) { return SDL_HasIntersection(&a, &b) == SDL_TRUE; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect FromEdges(double left, double top, double right, double bottom, int margin) {
    const int x0 = static_cast<int>(std::floor(left)) - margin, y0 = static_cast<int>(std::floor(top)) - margin;
    const int x1 = static_cast<int>(std::ceil(right)) + margin, y1 = static_cast<int>(std::ceil(bottom)) + margin;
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
        if ((c.kind == kScale && (c.centre.x != 1.0f || c.centre.y != 1.0f)) || (c.kind == kViewport && c.hasRect))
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
            case kScale: unscaled = c.centre.x == 1.0f && c.centre.y == 1.0f; continue;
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
// offset), with a margin for rounding and filtering.
SDL_Rect TFrameRecorder::Bounds(const Command& c) {
    switch (c.kind) {
        case kCopy: return FromEdges(c.dst.x, c.dst.y, c.dst.x + c.dst.w, c.dst.y + c.dst.h, 2);
        case kCopyEx: {
            // Turned about its centre: within the circle through its farthest corner.
            const double px = c.dst.x + c.centre.x, py = c.dst.y + c.centre.y;
            double radius = 0.0;
            for (double cx : {0.0, static_cast<double>(c.dst.w)})
                for (double cy : {0.0, static_cast<double>(c.dst.h)})
                    radius = std::max(radius, std::hypot(c.dst.x + cx - px, c.dst.y + cy - py));
            return FromEdges(px - radius, py - radius, px + radius, py + radius, 2);
        }
        case kGeometry: {
            double left = c.vertices[0].position.x, right = left, top = c.vertices[0].position.y, bottom = top;
            for (const SDL_Vertex& v : c.vertices) {
                left = std::min(left, static_cast<double>(v.position.x));
                right = std::max(right, static_cast<double>(v.position.x));
                top = std::min(top, static_cast<double>(v.position.y));
                bottom = std::max(bottom, static_cast<double>(v.position.y));
            }
            return FromEdges(left, top, right, bottom, 2);
        }
        case kFill: return FromEdges(c.rect.x, c.rect.y, c.rect.x + c.rect.w, c.rect.y + c.rect.h, 1);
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

bool TFrameRecorder::FindDamage(std::vector<SDL_Rect>& areas) {
    SDL_Rect target{0, 0, 0, 0};
    SDL_RenderGetViewport(mRenderer, &target);
    target.x = target.y = 0;
    // Only frames drawn at scale 1 with no viewport offset and no empty clip: there, target
    // pixels and drawing coordinates are one.
    SDL_Rect clip{};
    bool clipped = false;
    const auto addBounds = [&](const Command& c) {
        SDL_Rect area = Bounds(c), cut;
        if (clipped && !SDL_IntersectRect(&area, &clip, &area)) return;
        if (SDL_IntersectRect(&area, &target, &cut)) areas.push_back(cut);
    };
    const auto isState = [](const Command& c) { return c.kind == kScale || c.kind == kViewport || c.kind == kClip; };
    // The same draw made again, perhaps moved or faded: same kind, same texture.
    const auto pairs = [&](const Command& a, const Command& b) {
        return a.kind == b.kind && a.texture == b.texture && !isState(a);
    };
    // The two frames are walked side by side. A draw that only one of them makes (a blinking
    // caret, a sprite that came or went) is stepped over when the next few calls line up
    // again; a state change that only one of them makes cannot be, and the frame is drawn
    // whole. Where nothing lines up, the two calls are taken for one draw that changed.
    constexpr size_t kLookAhead = 8;
    size_t i = 0, j = 0;
    while (i < mFrame.size() || j < mLast.size()) {
        if (i < mFrame.size() && j < mLast.size()) {
            const Command& now = mFrame[i];
            const Command& before = mLast[j];
            const bool same = std::memcmp(&now, &before, sizeof(Command)) == 0;
            if (same || pairs(now, before) || (isState(now) && now.kind == before.kind)) {
                ++i;
                ++j;
                switch (now.kind) {
                    case kScale:
                        if (!same || now.centre.x != 1.0f || now.centre.y != 1.0f) return false;
                        continue;
                    case kViewport:
                        if (!same || (now.hasRect && (now.rect.x != 0 || now.rect.y != 0 || now.rect.w != target.w ||
                                                      now.rect.h != target.h)))
                            return false;
                        continue;
                    case kClip:
                        if (!same || (now.hasRect && (now.rect.w <= 0 || now.rect.h <= 0))) return false;
                        clipped = now.hasRect;
                        clip = now.rect;
                        continue;
                    default: break;
                }
                if (same) continue;
                addBounds(now);
                addBounds(before);
                continue;
            }
        }
        // Calls made in only one of the frames: the fewest that bring the two in line again.
        size_t added = 0, dropped = 0;
        bool found = false;
        for (size_t skip = 1; skip <= kLookAhead && !found; ++skip) {
            if (i + skip <= mFrame.size() &&
                (j == mLast.size() ? i + skip == mFrame.size()
                                   : i + skip < mFrame.size() && pairs(mFrame[i + skip], mLast[j]))) {
                added = skip;
                found = true;
            } else if (j + skip <= mLast.size() &&
                       (i == mFrame.size() ? j + skip == mLast.size()
                                           : j + skip < mLast.size() && pairs(mFrame[i], mLast[j + skip]))) {
                dropped = skip;
                found = true;
            }
        }
        if (!found) {
            // Nothing lines up: the two calls are one draw that changed what it draws.
            if (i == mFrame.size() || j == mLast.size() || isState(mFrame[i]) || isState(mLast[j])) return false;
            addBounds(mFrame[i++]);
            addBounds(mLast[j++]);
            continue;
        }
        for (size_t k = 0; k < added; ++k, ++i) {
            if (isState(mFrame[i])) return false;
            addBounds(mFrame[i]);
        }
        for (size_t k = 0; k < dropped; ++k, ++j) {
            if (isState(mLast[j])) return false;
            addBounds(mLast[j]);
        }
    }
    if (areas.empty()) return false;
    // Areas grow over every draw they cut that must not be cut, until none is left.
    for (int round = 0; round < 16; ++round) {
        Merge(areas);
        bool grown = false;
        for (SDL_Rect& area : areas) {
            for (const Command& c : mFrame) {
                if (c.kind == kClip || c.kind == kScale || c.kind == kViewport || ClipExact(c)) continue;
                SDL_Rect bounds = Bounds(c), cut;
                if (!SDL_IntersectRect(&bounds, &target, &cut) || !Overlap(cut, area) || Inside(cut, area)) continue;
                area = Union(area, cut);
                grown = true;
            }
        }
        if (!grown) break;
        if (round == 15) return false;
    }
    // Most of the picture anyway: one plain pass costs less.
    long long covered = 0;
    for (const SDL_Rect& a : areas) covered += static_cast<long long>(a.w) * a.h;
    return covered * 10 < static_cast<long long>(target.w) * target.h * 6;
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
        visible = !mSnapshotClipped || SDL_IntersectRect(&mSnapshotClip, &area, &cut);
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
                visible = !c.hasRect || SDL_IntersectRect(&c.rect, &area, &cut);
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

void TFrameRecorder::Execute(const Command& c) {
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
            if (!mBlender.Copy(mRenderer, c.texture, c.rect, c.dst)) {
                SDL_RenderCopyF(mRenderer, c.texture, &c.rect, &c.dst);
                mBlender.Drawn(mRenderer, c.texture);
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
        case kScale: SDL_RenderSetScale(mRenderer, c.centre.x, c.centre.y); break;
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
    c.dst = dst;
}

void TFrameRecorder::CopyEx(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst,
                            double angle, const SDL_FPoint& centre, SDL_RendererFlip flip) {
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
    c.centre = SDL_FPoint{x, y};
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
