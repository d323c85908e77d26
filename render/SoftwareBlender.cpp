#include "render/SoftwareBlender.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KM_BLEND_AVX2 1
#endif

namespace {

// SDL's blitter for a 32-bit source into an RGB888 target: the source's channels are
// multiplied by the modulation, then by the source's alpha, then blended; every divide is
// a truncating divide by 255. SDL skips a multiply by 255, which changes nothing, so here
// none is skipped and no pixel branches. The target's alpha byte is written 0, as SDL does.
inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }  // exact up to 255 * 255

inline uint32_t BlendPixel(uint32_t s, uint32_t d, bool abgr, bool add, const SDL_Color& mod) {
    const uint32_t sa = Div255((s >> 24) * mod.a);
    const uint32_t s0 = abgr ? s & 0xFF : s >> 16 & 0xFF;  // red
    const uint32_t s2 = abgr ? s >> 16 & 0xFF : s & 0xFF;  // blue
    const uint32_t sr = Div255(Div255(s0 * mod.r) * sa);
    const uint32_t sg = Div255(Div255((s >> 8 & 0xFF) * mod.g) * sa);
    const uint32_t sb = Div255(Div255(s2 * mod.b) * sa);
    uint32_t dr = d >> 16 & 0xFF, dg = d >> 8 & 0xFF, db = d & 0xFF;
    if (add) {
        dr = std::min<uint32_t>(255, dr + sr);
        dg = std::min<uint32_t>(255, dg + sg);
        db = std::min<uint32_t>(255, db + sb);
    } else {
        dr = sr + Div255((255 - sa) * dr);
        dg = sg + Div255((255 - sa) * dg);
        db = sb + Div255((255 - sa) * db);
    }
    return dr << 16 | dg << 8 | db;
}

// SDL's blitters for a plain blend into RGB888, alpha 0 leaving the target as it was and
// alpha 255 copying the source (its channels in the target's order). From ARGB8888, whose
// channels are in the target's order: each byte, the fourth too, is
// (source * alpha >> 8) + (target * (255 - alpha) >> 8), with 255 for the source's byte in
// the fourth. From ABGR8888: each colour byte is target + ((source - target) * alpha >> 8),
// the shift rounding down, and the fourth byte alpha + (target * (255 - alpha) >> 8).
inline uint32_t PlainPixel(uint32_t s, uint32_t d, bool abgr) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (abgr) s = (s & 0xFF00FF00u) | (s & 0xFF) << 16 | (s >> 16 & 0xFF);
    if (a == 255) return s;
    const uint32_t fourth = abgr ? a : a * 255 >> 8;
    uint32_t out = (fourth + ((d >> 24) * (255 - a) >> 8)) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const int from = static_cast<int>(s >> shift & 0xFF), to = static_cast<int>(d >> shift & 0xFF);
        const int mixed = abgr ? to + ((from - to) * static_cast<int>(a) >> 8)
                               : static_cast<int>((from * a >> 8) + (to * (255 - a) >> 8));
        out |= static_cast<uint32_t>(mixed) << shift;
    }
    return out;
}

#if defined(__SSE2__)
// The same on two pixels held as eight 16-bit lanes, in the target's byte order (blue,
// green, red, alpha).
inline __m128i Div255x8(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

template <bool Abgr, bool Add>
inline __m128i BlendTwo(__m128i s, __m128i d, __m128i mod) {
    if (Abgr) {  // red and blue trade places
        s = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 0, 1, 2));
        s = _mm_shufflehi_epi16(s, _MM_SHUFFLE(3, 0, 1, 2));
    }
    s = Div255x8(_mm_mullo_epi16(s, mod));
    __m128i a = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    s = Div255x8(_mm_mullo_epi16(s, a));
    if (Add) return _mm_add_epi16(s, d);  // saturated to 255 when packed
    return _mm_add_epi16(s, Div255x8(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), a), d)));
}

template <bool Abgr, bool Add>
int BlendFour(const uint32_t* src, uint32_t* dst, int count, const SDL_Color& mod) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i mods = _mm_setr_epi16(mod.b, mod.g, mod.r, mod.a, mod.b, mod.g, mod.r, mod.a);
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i low = BlendTwo<Abgr, Add>(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), mods);
        const __m128i high = BlendTwo<Abgr, Add>(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), mods);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(_mm_packus_epi16(low, high), colour));
    }
    return i;
}

// The plain blend of two pixels held as eight 16-bit lanes (blue, green, red, alpha), the
// source's already in the target's order; `a` holds each pixel's alpha in all its lanes.
template <bool Abgr>
inline __m128i PlainTwo(__m128i s, __m128i d, __m128i a) {
    const __m128i fourth = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const __m128i rest = _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)), 8);
    if (!Abgr) {
        const __m128i m = _mm_or_si128(a, _mm_and_si128(fourth, _mm_set1_epi16(255)));  // 255 for the fourth
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, m), 8), rest);
    }
    // target + floor((source - target) * alpha / 256), from the two products' high and low
    // bytes: the difference of the high bytes, less one where the low bytes borrow.
    const __m128i low = _mm_set1_epi16(0xFF);
    const __m128i p = _mm_mullo_epi16(s, a), q = _mm_mullo_epi16(d, a);
    __m128i colour = _mm_add_epi16(d, _mm_sub_epi16(_mm_srli_epi16(p, 8), _mm_srli_epi16(q, 8)));
    colour = _mm_add_epi16(colour, _mm_cmpgt_epi16(_mm_and_si128(q, low), _mm_and_si128(p, low)));
    return _mm_or_si128(_mm_andnot_si128(fourth, colour), _mm_and_si128(fourth, _mm_add_epi16(a, rest)));
}

template <bool Abgr>
int PlainFour(const uint32_t* src, uint32_t* dst, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaByte = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i alpha = _mm_and_si128(s, alphaByte);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        const __m128i opaque = _mm_cmpeq_epi32(alpha, alphaByte);
        __m128i half[2], source[2];
        for (int h = 0; h < 2; ++h) {
            source[h] = h ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
            if (Abgr) {  // red and blue trade places
                source[h] = _mm_shufflelo_epi16(source[h], _MM_SHUFFLE(3, 0, 1, 2));
                source[h] = _mm_shufflehi_epi16(source[h], _MM_SHUFFLE(3, 0, 1, 2));
            }
            __m128i a = _mm_shufflelo_epi16(source[h], _MM_SHUFFLE(3, 3, 3, 3));
            a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
            half[h] = PlainTwo<Abgr>(source[h], h ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero), a);
        }
        const __m128i whole = Abgr ? _mm_packus_epi16(source[0], source[1]) : s;
        __m128i out = _mm_packus_epi16(half[0], half[1]);
        out = _mm_or_si128(_mm_andnot_si128(clear, out), _mm_and_si128(clear, d));
        out = _mm_or_si128(_mm_andnot_si128(opaque, out), _mm_and_si128(opaque, whole));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
    return i;
}
#endif

#if defined(KM_BLEND_AVX2)
// The same again, four pixels to a register half: the unpacks, shuffles and packs keep to
// their 128-bit halves, so the pixels come out in their places.
#define KM_AVX2 __attribute__((target("avx2")))

KM_AVX2 inline __m256i Div255x16(__m256i x) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)),
                             8);
}

template <bool Abgr, bool Add>
KM_AVX2 inline __m256i BlendFourWide(__m256i s, __m256i d, __m256i mod) {
    if (Abgr) {
        s = _mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 0, 1, 2));
        s = _mm256_shufflehi_epi16(s, _MM_SHUFFLE(3, 0, 1, 2));
    }
    s = Div255x16(_mm256_mullo_epi16(s, mod));
    __m256i a = _mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm256_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    s = Div255x16(_mm256_mullo_epi16(s, a));
    if (Add) return _mm256_add_epi16(s, d);
    return _mm256_add_epi16(s, Div255x16(_mm256_mullo_epi16(_mm256_sub_epi16(_mm256_set1_epi16(255), a), d)));
}

template <bool Abgr, bool Add>
KM_AVX2 int BlendEight(const uint32_t* src, uint32_t* dst, int count, const SDL_Color& mod) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i mods = _mm256_setr_epi16(mod.b, mod.g, mod.r, mod.a, mod.b, mod.g, mod.r, mod.a, mod.b, mod.g,
                                           mod.r, mod.a, mod.b, mod.g, mod.r, mod.a);
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        const __m256i low = BlendFourWide<Abgr, Add>(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), mods);
        const __m256i high =
            BlendFourWide<Abgr, Add>(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), mods);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            _mm256_and_si256(_mm256_packus_epi16(low, high), colour));
    }
    return i;
}

template <bool Abgr>
KM_AVX2 inline __m256i PlainFourWide(__m256i s, __m256i d, __m256i a) {
    const __m256i fourth = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
    const __m256i rest = _mm256_srli_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a)), 8);
    if (!Abgr) {
        const __m256i m = _mm256_or_si256(a, _mm256_and_si256(fourth, _mm256_set1_epi16(255)));
        return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s, m), 8), rest);
    }
    const __m256i low = _mm256_set1_epi16(0xFF);
    const __m256i p = _mm256_mullo_epi16(s, a), q = _mm256_mullo_epi16(d, a);
    __m256i colour = _mm256_add_epi16(d, _mm256_sub_epi16(_mm256_srli_epi16(p, 8), _mm256_srli_epi16(q, 8)));
    colour = _mm256_add_epi16(colour, _mm256_cmpgt_epi16(_mm256_and_si256(q, low), _mm256_and_si256(p, low)));
    return _mm256_blendv_epi8(colour, _mm256_add_epi16(a, rest), fourth);
}

template <bool Abgr>
KM_AVX2 int PlainEight(const uint32_t* src, uint32_t* dst, int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaByte = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        const __m256i alpha = _mm256_and_si256(s, alphaByte);
        const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
        const __m256i opaque = _mm256_cmpeq_epi32(alpha, alphaByte);
        __m256i half[2], source[2];
        for (int h = 0; h < 2; ++h) {
            source[h] = h ? _mm256_unpackhi_epi8(s, zero) : _mm256_unpacklo_epi8(s, zero);
            if (Abgr) {
                source[h] = _mm256_shufflelo_epi16(source[h], _MM_SHUFFLE(3, 0, 1, 2));
                source[h] = _mm256_shufflehi_epi16(source[h], _MM_SHUFFLE(3, 0, 1, 2));
            }
            __m256i a = _mm256_shufflelo_epi16(source[h], _MM_SHUFFLE(3, 3, 3, 3));
            a = _mm256_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
            half[h] =
                PlainFourWide<Abgr>(source[h], h ? _mm256_unpackhi_epi8(d, zero) : _mm256_unpacklo_epi8(d, zero), a);
        }
        const __m256i whole = Abgr ? _mm256_packus_epi16(source[0], source[1]) : s;
        __m256i out = _mm256_packus_epi16(half[0], half[1]);
        out = _mm256_blendv_epi8(out, d, clear);
        out = _mm256_blendv_epi8(out, whole, opaque);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), out);
    }
    return i;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

bool FullyInside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

void TSoftwareBlender::BlendRow(const uint32_t* src, uint32_t* dst, int count, bool abgr, bool add,
                                const SDL_Color& mod) {
    int done = 0;
#if defined(KM_BLEND_AVX2)
    if (HasAvx2()) {
        if (abgr) done = add ? BlendEight<true, true>(src, dst, count, mod) : BlendEight<true, false>(src, dst, count, mod);
        else done = add ? BlendEight<false, true>(src, dst, count, mod) : BlendEight<false, false>(src, dst, count, mod);
    }
#endif
#if defined(__SSE2__)
    const uint32_t* s = src + done;
    uint32_t* d = dst + done;
    const int left = count - done;
    if (abgr) done += add ? BlendFour<true, true>(s, d, left, mod) : BlendFour<true, false>(s, d, left, mod);
    else done += add ? BlendFour<false, true>(s, d, left, mod) : BlendFour<false, false>(s, d, left, mod);
#endif
    for (int i = done; i < count; ++i) dst[i] = BlendPixel(src[i], dst[i], abgr, add, mod);
}

void TSoftwareBlender::PlainBlendRow(const uint32_t* src, uint32_t* dst, int count, bool abgr) {
    int done = 0;
#if defined(KM_BLEND_AVX2)
    if (HasAvx2()) done = abgr ? PlainEight<true>(src, dst, count) : PlainEight<false>(src, dst, count);
#endif
#if defined(__SSE2__)
    done += abgr ? PlainFour<true>(src + done, dst + done, count - done)
                 : PlainFour<false>(src + done, dst + done, count - done);
#endif
    for (int i = done; i < count; ++i) dst[i] = PlainPixel(src[i], dst[i], abgr);
}

bool TSoftwareBlender::Suits(SDL_Renderer* renderer) {
    if (renderer != mRenderer) {
        Release();
        mRenderer = renderer;
        SDL_RendererInfo info;
        mSoftware = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
                    std::strcmp(info.name, "software") == 0;
    }
    return mSoftware;
}

void TSoftwareBlender::Release() {
    mPixels.clear();
    mPending = nullptr;
    mRenderer = nullptr;
    mSoftware = false;
}

bool TSoftwareBlender::Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst) {
    mPending = nullptr;
    Plan plan;
    if (!texture || !Suits(renderer) || !TakesTheBlend(texture, src, plan) || !TakesTheTarget(renderer, plan) ||
        !TakesThePlace(renderer, src, dst, plan))
        return false;
    // A streaming texture's pixels are read where they are: the software renderer's lock
    // hands out the texture's own memory.
    int access = 0;
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_QueryTexture(texture, nullptr, &access, nullptr, nullptr) == 0 && access == SDL_TEXTUREACCESS_STREAMING &&
        SDL_LockTexture(texture, nullptr, &locked, &pitch) == 0) {
        const bool drawn = locked && pitch % 4 == 0 &&
                           Blend(renderer, src, plan, static_cast<const uint32_t*>(locked), pitch / 4);
        SDL_UnlockTexture(texture);
        return drawn;
    }
    // A plain copy of a texture that cannot be locked stays SDL's: a copy of its pixels
    // kept here would only trade SDL's blit for memory.
    if (plan.plain) return false;
    auto found = mPixels.find(texture);
    if (found == mPixels.end()) {
        // SDL makes this draw; its pixels are read after (Drawn).
        mPending = texture;
        return false;
    }
    return Blend(renderer, src, plan, found->second.data(), plan.textureW);
}

bool TSoftwareBlender::TakesTheBlend(SDL_Texture* texture, const SDL_Rect& src, Plan& plan) const {
    // Only the draws SDL makes with its general blitter: added, or blended and modulated.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    if (SDL_GetTextureBlendMode(texture, &blend) != 0 ||
        SDL_GetTextureColorMod(texture, &plan.mod.r, &plan.mod.g, &plan.mod.b) != 0 ||
        SDL_GetTextureAlphaMod(texture, &plan.mod.a) != 0 || SDL_GetTextureScaleMode(texture, &plan.scaleMode) != 0)
        return false;
    plan.add = blend == SDL_BLENDMODE_ADD;
    const SDL_Color& mod = plan.mod;
    const bool modulated = mod.r != 255 || mod.g != 255 || mod.b != 255 || mod.a != 255;
    // And plain blends, where SDL's blitter takes a pixel at a time.
    plan.plain = blend == SDL_BLENDMODE_BLEND && !modulated;
    if (!(plan.add || blend == SDL_BLENDMODE_BLEND)) return false;
    // Pixels of 32 bits in either channel order, from a rectangle within the texture.
    if (SDL_QueryTexture(texture, &plan.format, nullptr, &plan.textureW, &plan.textureH) != 0) return false;
    if (plan.format != SDL_PIXELFORMAT_ABGR8888 && plan.format != SDL_PIXELFORMAT_ARGB8888) return false;
    return src.w > 0 && src.h > 0 && FullyInside(src, SDL_Rect{0, 0, plan.textureW, plan.textureH});
}

bool TSoftwareBlender::TakesTheTarget(SDL_Renderer* renderer, Plan& plan) const {
    // Into a target texture of the canvas's format, at scale 1, with no viewport offset.
    plan.target = SDL_GetRenderTarget(renderer);
    Uint32 targetFormat = 0;
    int targetW = 0, targetH = 0;
    if (!plan.target || SDL_QueryTexture(plan.target, &targetFormat, nullptr, &targetW, &targetH) != 0 ||
        targetFormat != SDL_PIXELFORMAT_RGB888)
        return false;
    float sx = 0, sy = 0;
    SDL_RenderGetScale(renderer, &sx, &sy);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    plan.whole = SDL_Rect{0, 0, targetW, targetH};
    return sx == 1.0f && sy == 1.0f && SDL_RectEquals(&viewport, &plan.whole);
}

bool TSoftwareBlender::TakesThePlace(SDL_Renderer* renderer, const SDL_Rect& src, const SDL_FRect& dst,
                                     Plan& plan) const {
    // The software renderer truncates the destination to whole pixels; one far outside the
    // canvas, or not a number, is left to SDL.
    constexpr float kFarthest = 1e6f;
    if (!(std::fabs(dst.x) < kFarthest && std::fabs(dst.y) < kFarthest && std::fabs(dst.w) < kFarthest &&
          std::fabs(dst.h) < kFarthest))
        return false;
    plan.to = SDL_Rect{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                       static_cast<int>(dst.h)};
    if (plan.to.w <= 0 || plan.to.h <= 0) return false;
    SDL_Rect clip = plan.whole;
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect set{};
        SDL_RenderGetClipRect(renderer, &set);
        if (!SDL_IntersectRect(&set, &plan.whole, &clip)) return false;
    }
    plan.scaled = plan.to.w != src.w || plan.to.h != src.h;
    if (plan.scaled && plan.plain) return false;  // SDL's stretch, then its blit: left to SDL
    if (!plan.scaled) return SDL_IntersectRect(&plan.to, &clip, &plan.area) == SDL_TRUE;
    // A stretch cut by the clip or the target's edge is worked out differently by SDL; one
    // that samples the nearest pixel is made by another of its blitters.
    plan.area = plan.to;
    return FullyInside(plan.to, clip) && plan.scaleMode != SDL_ScaleModeNearest;
}

bool TSoftwareBlender::Blend(SDL_Renderer* renderer, const SDL_Rect& src, const Plan& plan, const uint32_t* pixels,
                             int pitch) {
    const SDL_Rect& to = plan.to;
    const SDL_Rect& area = plan.area;
    // The source pixel for the area's top left, and its pitch.
    const uint32_t* from = nullptr;
    int fromPitch = 0;
    if (plan.scaled) {
        mStretched.resize(static_cast<size_t>(to.w) * static_cast<size_t>(to.h));
        SDL_Surface* wholeSource = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(pixels), plan.textureW, plan.textureH, 32, pitch * 4, plan.format);
        SDL_Surface* stretched =
            SDL_CreateRGBSurfaceWithFormatFrom(mStretched.data(), to.w, to.h, 32, to.w * 4, plan.format);
        SDL_Rect cut = src;
        const bool ok = wholeSource && stretched && SDL_SoftStretchLinear(wholeSource, &cut, stretched, nullptr) == 0;
        SDL_FreeSurface(wholeSource);
        SDL_FreeSurface(stretched);
        if (!ok) return false;
        from = mStretched.data();
        fromPitch = to.w;
    } else {
        from = pixels + static_cast<size_t>(src.y + area.y - to.y) * static_cast<size_t>(pitch) +
               static_cast<size_t>(src.x + area.x - to.x);
        fromPitch = pitch;
    }

    mTarget.resize(static_cast<size_t>(area.w) * static_cast<size_t>(area.h));
    if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGB888, mTarget.data(), area.w * 4) != 0) return false;
    const bool abgr = plan.format == SDL_PIXELFORMAT_ABGR8888;
    for (int y = 0; y < area.h && plan.plain; ++y)
        PlainBlendRow(from + static_cast<size_t>(y) * static_cast<size_t>(fromPitch),
                      mTarget.data() + static_cast<size_t>(y) * static_cast<size_t>(area.w), area.w, abgr);
    for (int y = 0; y < area.h && !plan.plain; ++y)
        BlendRow(from + static_cast<size_t>(y) * static_cast<size_t>(fromPitch),
                 mTarget.data() + static_cast<size_t>(y) * static_cast<size_t>(area.w), area.w, abgr, plan.add,
                 plan.mod);
    // The target was read, so nothing is left queued that could land on top of this.
    return SDL_UpdateTexture(plan.target, &area, mTarget.data(), area.w * 4) == 0;
}

void TSoftwareBlender::Drawn(SDL_Renderer* renderer, SDL_Texture* texture) {
    if (!texture || texture != mPending || renderer != mRenderer) return;
    mPending = nullptr;
    // SDL's draw has turned the texture's run-length encoding off for good, so the pixels
    // read now are the ones every later draw of it reads.
    std::vector<uint32_t> pixels;
    if (Read(renderer, texture, pixels)) mPixels[texture] = std::move(pixels);
}

bool TSoftwareBlender::Read(SDL_Renderer* renderer, SDL_Texture* texture, std::vector<uint32_t>& out) {
    Uint32 format = 0;
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_Rect viewport{}, clip{};
    SDL_RenderGetViewport(renderer, &viewport);
    SDL_RenderGetClipRect(renderer, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer);
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(renderer, &sx, &sy);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Color mod{};
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_GetTextureColorMod(texture, &mod.r, &mod.g, &mod.b);
    SDL_GetTextureAlphaMod(texture, &mod.a);

    bool ok = false;
    SDL_Texture* copy = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (copy && SDL_SetRenderTarget(renderer, copy) == 0) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        out.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        ok = SDL_RenderCopy(renderer, texture, nullptr, nullptr) == 0 &&
             SDL_RenderReadPixels(renderer, nullptr, format, out.data(), w * 4) == 0;
        SDL_SetTextureBlendMode(texture, blend);
        SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
        SDL_SetTextureAlphaMod(texture, mod.a);
        // A new target resets the viewport, the clip and the scale: they are put back.
        SDL_SetRenderTarget(renderer, target);
        SDL_RenderSetScale(renderer, sx, sy);
        SDL_RenderSetViewport(renderer, &viewport);
        SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    }
    if (copy) SDL_DestroyTexture(copy);
    return ok;
}
