#include "render/SurfacePresenter.h"

#include "render/WindowSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void TScaleAxis::Make(int fromSize, int toSize) {
    from = fromSize;
    index.assign(static_cast<size_t>(std::max(toSize, 0)), 0);
    weight.assign(index.size(), 0);
    if (fromSize <= 0 || toSize <= 0) return;
    const double ratio = static_cast<double>(fromSize) / toSize;
    for (int i = 0; i < toSize; ++i) {
        // The canvas position under the window pixel's centre, in canvas pixel centres.
        const double at = (i + 0.5) * ratio - 0.5;
        int first = 0, w = 0;
        if (at > 0.0) {
            first = static_cast<int>(std::floor(at));
            w = static_cast<int>(std::lround((at - first) * 256.0));
            if (w == 256) {
                ++first;
                w = 0;
            }
        }
        if (first >= fromSize - 1) {
            first = fromSize - 1;
            w = 0;
        }
        index[static_cast<size_t>(i)] = first;
        weight[static_cast<size_t>(i)] = static_cast<uint16_t>(w);
    }
}

void TScaleAxis::Reach(int begin, int end, int& first, int& last) const {
    const int size = static_cast<int>(index.size());
    first = 0;
    // Both the first canvas pixel read and the last grow with i, so the window pixels that
    // read the span are one run.
    while (first < size && index[static_cast<size_t>(first)] + (weight[static_cast<size_t>(first)] ? 1 : 0) < begin)
        ++first;
    last = first;
    while (last < size && index[static_cast<size_t>(last)] < end) ++last;
}

namespace {

// Blends two pixels byte by byte, weight 0..256 for the second: two bytes at a time in
// 16-bit lanes, which cannot carry into each other (255 * 256 < 65536).
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t keep = 256 - w;
    const uint32_t low = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const uint32_t high = (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return low | high;
}

}  // namespace

SDL_Rect CanvasSpanOf(const TScaleAxis& columns, const TScaleAxis& rows, const SDL_Rect& windowArea) {
    const auto span = [](const TScaleAxis& axis, int first, int count, int& begin, int& last) {
        begin = axis.index[static_cast<size_t>(first)];
        last = std::min(axis.index[static_cast<size_t>(first + count - 1)] + 1, axis.from - 1);
    };
    int left = 0, right = 0, top = 0, bottom = 0;
    span(columns, windowArea.x, windowArea.w, left, right);
    span(rows, windowArea.y, windowArea.h, top, bottom);
    return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

void ScaleArea(const uint32_t* canvas, int canvasPitchPixels, const TScaleAxis& columns, const TScaleAxis& rows,
               uint32_t* window, int windowPitchPixels, const SDL_Rect& area, int originX, int originY) {
    if (area.w <= 0 || area.h <= 0) return;
    const int lastColumn = columns.from - 1, lastRow = rows.from - 1;
    // Canvas rows blended across the area's columns, the two most recent kept: neighbouring
    // window rows mostly read the same canvas rows.
    static thread_local std::vector<uint32_t> upperRow, lowerRow;
    upperRow.resize(static_cast<size_t>(area.w));
    lowerRow.resize(static_cast<size_t>(area.w));
    int upperIs = -1, lowerIs = -1;
    const int* firstColumn = columns.index.data() + area.x;
    const uint16_t* columnWeight = columns.weight.data() + area.x;
    // The columns before `paired` read a pixel and the one after it, both in the row.
    int paired = area.w;
    while (paired > 0 && firstColumn[paired - 1] >= lastColumn) --paired;
    const auto across = [&](int row, std::vector<uint32_t>& into) {
        const uint32_t* __restrict in = canvas + static_cast<ptrdiff_t>(row - originY) * canvasPitchPixels;
        uint32_t* __restrict out = into.data();
        int i = 0;
#if defined(__SSE2__)
        // Each byte of the pair interleaved with its partner, times (256 - w, w), summed.
        const __m128i zero = _mm_setzero_si128();
        for (; i < paired; ++i) {
            const __m128i pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + (firstColumn[i] - originX)));
            const __m128i crossed = _mm_unpacklo_epi8(pair, _mm_srli_si128(pair, 4));
            const __m128i wide = _mm_unpacklo_epi8(crossed, zero);
            const int w = columnWeight[i];
            const __m128i weights = _mm_set1_epi32((w << 16) | (256 - w));
            const __m128i sums = _mm_srli_epi32(_mm_madd_epi16(wide, weights), 8);
            const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(sums, zero), zero);
            out[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(bytes));
        }
#endif
        for (; i < area.w; ++i) {
            const int column = firstColumn[i];
            const int next = (column < lastColumn ? column + 1 : column) - originX;
            // Weight 0 gives the first pixel exactly: no branch to mispredict.
            out[i] = Lerp(in[column - originX], in[next], columnWeight[i]);
        }
    };
    for (int y = area.y; y < area.y + area.h; ++y) {
        const int row = rows.index[static_cast<size_t>(y)];
        const uint32_t wy = rows.weight[static_cast<size_t>(y)];
        if (upperIs != row) {
            if (lowerIs == row) {
                upperRow.swap(lowerRow);
                std::swap(upperIs, lowerIs);
            } else {
                across(row, upperRow);
                upperIs = row;
            }
        }
        uint32_t* out = window + static_cast<ptrdiff_t>(y) * windowPitchPixels + area.x;
        if (!wy) {
            std::memcpy(out, upperRow.data(), static_cast<size_t>(area.w) * sizeof(uint32_t));
            continue;
        }
        const int next = std::min(row + 1, lastRow);
        if (lowerIs != next) {
            across(next, lowerRow);
            lowerIs = next;
        }
        // Byte by byte in 16 bits, which vectorises on any x86-64.
        const auto* upper = reinterpret_cast<const uint8_t*>(upperRow.data());
        const auto* lower = reinterpret_cast<const uint8_t*>(lowerRow.data());
        auto* bytes = reinterpret_cast<uint8_t*>(out);
        const uint16_t keep = static_cast<uint16_t>(256 - wy), take = static_cast<uint16_t>(wy);
        const int count = area.w * 4;
        for (int i = 0; i < count; ++i) {
            const uint16_t mixed = static_cast<uint16_t>(static_cast<uint16_t>(upper[i]) * keep) +
                                   static_cast<uint16_t>(static_cast<uint16_t>(lower[i]) * take);
            bytes[i] = static_cast<uint8_t>(mixed >> 8);
        }
    }
}

bool TSurfacePresenter::Suits(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return renderer && SDL_RenderGetWindow(renderer) && SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
           std::strcmp(info.name, "software") == 0;
}

TSurfacePresenter::~TSurfacePresenter() { DropAhead(); }

void TSurfacePresenter::FillAheadAt(int width, int height) {
    DropAhead();
    mAheadW = std::max(width, 0);
    mAheadH = std::max(height, 0);
}

void TSurfacePresenter::DropAhead() {
    if (mFilled && mFilled == mAhead) mFilled = nullptr;
    WindowSystemFreePicture(mAhead);
    mAhead = nullptr;
    mAheadW = mAheadH = 0;
    mAheadOnMap = false;
}

bool TSurfacePresenter::Fill(SDL_Renderer* renderer, bool whole, const std::vector<SDL_Rect>& areas) {
    mFilled = nullptr;
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    SDL_Texture* canvas = SDL_GetRenderTarget(renderer);
    SDL_Surface* surface = nullptr;
    if (window && canvas && mAheadW > 0 && mAheadH > 0) {
        // The window's own format, not its surface's: a window drawn by OpenGL has none.
        const Uint32 format = SDL_GetWindowPixelFormat(window);
        if (!mAhead && SDL_BYTESPERPIXEL(format) == 4) mAhead = WindowSystemMakePicture(window, mAheadW, mAheadH, format);
        surface = mAhead;
    } else if (window && canvas) {
        surface = SDL_GetWindowSurface(window);
    }
    int canvasW = 0, canvasH = 0;
    if (!surface || !surface->pixels || surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface) ||
        SDL_QueryTexture(canvas, nullptr, nullptr, &canvasW, &canvasH) != 0 || canvasW <= 0 || canvasH <= 0) {
        mValid = false;
        return false;
    }
    if (canvasW != mCanvasW || canvasH != mCanvasH || surface->w != mWindowW || surface->h != mWindowH ||
        surface->format->format != mFormat)
        mValid = false;
    mCanvasW = canvasW;
    mCanvasH = canvasH;
    mWindowW = surface->w;
    mWindowH = surface->h;
    mFormat = surface->format->format;
    // Whatever is sent must be what the window had plus these areas; anything less is whole.
    const std::vector<SDL_Rect> all{SDL_Rect{0, 0, canvasW, canvasH}};
    const std::vector<SDL_Rect>& changed = whole || !mValid || areas.empty() ? all : areas;
    mValid = false;
    const bool ok = canvasW == surface->w && canvasH == surface->h ? PresentAtOwnSize(renderer, surface, changed)
                                                                    : PresentScaled(renderer, surface, changed);
    if (!ok || mSent.empty()) return false;
    mFilled = surface;
    mFilledPixels = surface->pixels;
    return true;
}

bool TSurfacePresenter::Send(SDL_Renderer* renderer) {
    mSentNothing = false;
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    if (window && mAhead && mFilled == mAhead && mAheadOnMap) {
        // The window shows the picture from its map, at its size: nothing is sent, and the
        // window surface (which the show may have made anew, and the next size event may
        // make anew again) is filled by the next present, whole.
        int shownW = 0, shownH = 0;
        SDL_GetWindowSizeInPixels(window, &shownW, &shownH);
        if (shownW == mAhead->w && shownH == mAhead->h) {
            DropAhead();
            mSent.clear();
            mSentNothing = true;
            return true;
        }
    }
    SDL_Surface* surface = window && mFilled ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) return false;
    if (mAhead && mFilled == mAhead) {
        // The picture filled ahead goes into the surface the show made, when it has its size;
        // else the canvas (still the target) fills that surface whole.
        SDL_SetSurfaceBlendMode(mAhead, SDL_BLENDMODE_NONE);
        const bool copied = surface->w == mAhead->w && surface->h == mAhead->h &&
                            SDL_BlitSurface(mAhead, nullptr, surface, nullptr) == 0;
        DropAhead();
        if (copied) {
            mSent.assign(1, SDL_Rect{0, 0, surface->w, surface->h});
            mFilled = surface;
            mFilledPixels = surface->pixels;
            mFormat = surface->format->format;
        } else if (!Fill(renderer, true, {})) {
            return false;
        }
    }
    // A surface made since the fill (the window was shown at another size) holds nothing yet.
    if ((surface != mFilled || surface->pixels != mFilledPixels || surface->w != mWindowW || surface->h != mWindowH ||
         surface->format->format != mFormat) &&
        !Fill(renderer, true, {}))
        return false;
    mFilled = nullptr;
    if (SDL_UpdateWindowSurfaceRects(window, mSent.data(), static_cast<int>(mSent.size())) != 0) return false;
    mValid = true;
    return true;
}

bool TSurfacePresenter::PresentAtOwnSize(SDL_Renderer* renderer, SDL_Surface* surface,
                                         const std::vector<SDL_Rect>& areas) {
    mSent.clear();
    const SDL_Rect bounds{0, 0, surface->w, surface->h};
    for (const SDL_Rect& area : areas) {
        SDL_Rect cut;
        if (!SDL_IntersectRect(&area, &bounds, &cut)) continue;
        auto* at = static_cast<Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(cut.y) * surface->pitch + cut.x * 4;
        if (SDL_RenderReadPixels(renderer, &cut, surface->format->format, at, surface->pitch) != 0) return false;
        mSent.push_back(cut);
    }
    return true;
}

bool TSurfacePresenter::PresentScaled(SDL_Renderer* renderer, SDL_Surface* surface,
                                      const std::vector<SDL_Rect>& areas) {
    mSent.clear();
    if (static_cast<int>(mColumns.index.size()) != surface->w || mColumns.from != mCanvasW) mColumns.Make(mCanvasW, surface->w);
    if (static_cast<int>(mRows.index.size()) != surface->h || mRows.from != mCanvasH) mRows.Make(mCanvasH, surface->h);
    const SDL_Rect bounds{0, 0, mCanvasW, mCanvasH};
    auto* pixels = static_cast<uint32_t*>(surface->pixels);
    const int windowPitch = surface->pitch / 4;
    for (const SDL_Rect& area : areas) {
        SDL_Rect cut;
        if (!SDL_IntersectRect(&area, &bounds, &cut)) continue;
        int left = 0, right = 0, top = 0, bottom = 0;
        mColumns.Reach(cut.x, cut.x + cut.w, left, right);
        mRows.Reach(cut.y, cut.y + cut.h, top, bottom);
        if (right <= left || bottom <= top) continue;
        const SDL_Rect out{left, top, right - left, bottom - top};
        // Window rows band by band, each band's window rows reading at most mBandRows canvas
        // rows (a window row reads its canvas row and the one below).
        for (int y = out.y; y < out.y + out.h;) {
            const int firstRow = mRows.index[static_cast<size_t>(y)];
            int end = y + 1;
            while (end < out.y + out.h && mRows.index[static_cast<size_t>(end)] + 1 - firstRow < mBandRows) ++end;
            const SDL_Rect band{out.x, y, out.w, end - y};
            const SDL_Rect read = CanvasSpanOf(mColumns, mRows, band);
            mBand.resize(static_cast<size_t>(read.w) * static_cast<size_t>(read.h));
            if (SDL_RenderReadPixels(renderer, &read, surface->format->format, mBand.data(), read.w * 4) != 0) return false;
            ScaleArea(mBand.data(), read.w, mColumns, mRows, pixels, windowPitch, band, read.x, read.y);
            y = end;
        }
        mSent.push_back(out);
    }
    return true;
}
