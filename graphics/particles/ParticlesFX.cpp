/*
 * Runs a single emitter, from reading its description to drawing its particles. Update tops up the
 * population, then refreshes size, turn and colour and drops the dead; Motion afterwards shifts
 * the survivors, and Draw leaves them unchanged. Emission graphs are looked up at clock /
 * duration, particle graphs at age / life. Random draws come from one shared generator, so their
 * number and order are part of the behaviour: adding or removing one changes every value drawn
 * later.
 */
#include "graphics/particles/ParticlesFX.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/IniFile.h"
#include "core/Random.h"
#include "core/TextUtils.h"
#include "core/ValueTypes.h"
#include "render/Display.h"

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;
// Sizes of the emission area are canvas pixels; the bound keeps 2 * half + 1 in range.
constexpr int32_t kAreaLimit = 1 << 24;

// (r mod 100000) / 100000 of the next value: 0 to 0.32767, never the whole unit range.
float RandomFraction() { return static_cast<float>(Rand() % 100000) / 100000.0f; }

float RandomRange(float lo, float hi) { return lo + RandomFraction() * (hi - lo); }

int32_t HalfExtent(float size) {
    int32_t v = TruncToInt32(size);
    if (v > kAreaLimit) v = kAreaLimit;
    if (v < -kAreaLimit) v = -kAreaLimit;
    return v / 2;
}

bool Flag(const IniSection_t& s, const char* key, int def) { return s.GetInt(key, def) == 1; }

void ReadGraph(const IniSection_t& s, const char* key, ValueGraph& graph) {
    std::string text;
    s.GetString(key, "", text);
    graph.Parse(text);
}

// "x,y,w,h" as "%d,%d,%d,%d" reads it: the numbers up to the first that does not parse.
void ReadRect(const std::string& text, int32_t (&out)[4]) {
    const char* p = text.c_str();
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        long long v = std::strtoll(p, &end, 10);
        if (end == p) return;
        out[i] = static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
        // Numbers not reached keep the caller's values, so "10,20" over zeros gives 10, 20, 0, 0.
        // Returning here also keeps p from stepping past the terminator and being read again.
        if (i < 3 && *end != ',') return;
        p = end + 1;
    }
}

}  // namespace

void ParticleEmitterDesc::Read(const IniSection_t& s) {
    intense = Flag(s, "Intense", 1);
    shape = s.GetInt("Shape", kShapeRectArea);
    flipX = Flag(s, "FlipX", 0);
    flipY = Flag(s, "FlipY", 0);
    angle = s.GetFloat("Angle", 0.0f);
    angleType = s.GetInt("AngleType", 0);
    startAll = Flag(s, "StartAll", 0);
    startFrame = s.GetInt("StartFrame", 0);
    randomFrame = Flag(s, "RandomFrame", 0);
    frameDelay = s.GetInt("FrameDelay", 0);
    framesCount = s.GetInt("FramesCount", 1);
    useDeltaAngle = Flag(s, "UseDeltaAngle", 0);
    drawReverse = Flag(s, "DrawReverse", 0);
    pivotX = s.GetInt("PivotX", 0);
    pivotY = s.GetInt("PivotY", 0);
    drawAdditive = Flag(s, "DrawAdditive", 0);
    fixSize = Flag(s, "FixSize", 1);
    neverEnding = Flag(s, "NeverEnding", 0);
    s.GetString("Image", "", imageName);
    s.GetString("ShapeName", "", shapeName);

    std::string rectText;
    s.GetString("TextRect", "", rectText);
    int32_t rect[4] = {0, 0, 0, 0};
    ReadRect(rectText, rect);
    rectX = rect[0];
    rectY = rect[1];
    rectW = rect[2];
    rectH = rect[3];

    std::string colorText;
    s.GetString("COLOR", "", colorText);
    color.Parse(colorText);
    // Pairs each INI key with its member. A graph added to the description needs a row here, or it
    // stays empty and every lookup gives 0.
    const struct {
        const char* key;
        ValueGraph* graph;
    } graphs[] = {
        {"LIFE", &life},
        {"NUMBER", &number},
        {"SIZE", &size},
        {"VELOCITY", &velocity},
        {"WEIGHT", &weight},
        {"SPIN", &spin},
        {"MOTION_RAND", &motionRand},
        {"TANGENT_ACCEL", &tangentAccel},
        {"LIFE_VAR", &lifeVar},
        {"NUMBER_VAR", &numberVar},
        {"SIZE_VAR", &sizeVar},
        {"VELOCITY_VAR", &velocityVar},
        {"WEIGHT_VAR", &weightVar},
        {"SPIN_VAR", &spinVar},
        {"MOTION_RAND_VAR", &motionRandVar},
        {"START_SPREAD", &startSpread},
        {"START_DIRECTION", &startDirection},
        {"WIDTH", &width},
        {"HEIGHT", &height},
        {"ALPHA", &alpha},
        {"TRAJECTORY_SPEED", &trajectorySpeed},
        {"EMISSION_RANGE", &emissionRange},
    };
    for (const auto& g : graphs) ReadGraph(s, g.key, *g.graph);
}

// The generator is shared, so creating an emitter also rewinds the sequence for emitters that are
// already running.
ParticlesFX::ParticlesFX() { SeedRandom(); }

void ParticlesFX::SeedRandom() {
    SRand(kSeed);
    for (int i = 0; i < kSeedDraws; ++i) Rand();
}

// The generator is not reseeded and mAngleStep is kept, so a restarted emitter goes on from the
// current random state with its former angle step.
void ParticlesFX::Restart(float x, float y) {
    mX = x;
    mY = y;
    mOutlineSide = 0;
    mElapsed = 0.0f;
    mFinished = false;
    mParticles.clear();
}

void ParticlesFX::MoveTo(float x, float y, bool moveParticles) {
    if (moveParticles) {
        // The shift has to be taken before mX and mY are overwritten below.
        const float dx = x - mX;
        const float dy = y - mY;
        for (FxParticle& p : mParticles) {
            p.x += dx;
            p.y += dy;
        }
    }
    mX = x;
    mY = y;
}

void ParticlesFX::Update(float dt) {
    if (mFinished) return;
    // The comparison is strict, so an update whose clock equals the duration exactly still emits.
    bool over = mElapsed > mDuration;
    if (mDesc.neverEnding) {
        if (over) {
            // Only the clock wraps; live particles carry on into the next round.
            mElapsed = 0.0f;
            over = false;
        }
    } else if (over && mParticles.empty()) {
        // An ordinary emitter finishes only once its time is up and its last particle has gone.
        // Until then the listener can receive progress above 1; this last call reports exactly 1.
        mElapsed = 0.0f;
        mFinished = true;
        if (mListener) mListener->OnEmitterProgress(mListenerId, 1.0f);
        return;
    }

    const float p = mElapsed / mDuration;
    if (mListener) mListener->OnEmitterProgress(mListenerId, p);

    if (!over) {
        int32_t n = TruncToInt32(mDesc.number.Lookup(p));
        if (n > kMaxParticles) n = kMaxParticles;
        const float v = mDesc.numberVar.Lookup(p);
        // The target is a share of the limit plus a random offset: n = 50 with a range of 0.5 and
        // no variation aims at 25, so with 12 live particles 13 are spawned.
        int32_t target = TruncToInt32(mDesc.emissionRange.Lookup(p) * static_cast<float>(n)) +
                         TruncToInt32(RandomRange(-v / 2.0f, v / 2.0f));
        if (target < 1) target = 0;
        if (target > n) target = n;
        // The room only caps new emission; particles already alive are never removed because of
        // it.
        if (target > mRoom) target = mRoom;
        const int32_t live = static_cast<int32_t>(mParticles.size());
        if (n < live && !mDesc.neverEnding) {
            // The population limit fell: the oldest go first.
            mParticles.erase(mParticles.begin(), mParticles.begin() + (live - (n < 0 ? 0 : n)));
        } else if (target > live) {
            const float life = mDesc.life.Lookup(p);
            const float spread = mDesc.lifeVar.Lookup(p) / 2.0f;
            for (int32_t k = live; k < target; ++k) {
                FxParticle particle;
                SpawnParticle(particle);
                particle.life = RandomRange(-spread, spread) + life;
                // Each particle is added before the next is spawned, because SpawnParticle uses
                // the current count to fan out directions.
                mParticles.push_back(particle);
            }
        }
    }

    // Age every particle; the dead are dropped in place, keeping the order of the rest.
    size_t kept = 0;
    for (size_t i = 0; i < mParticles.size(); ++i) {
        FxParticle& q = mParticles[i];
        // Also removes particles spawned with a life of 0 or less, before the division below.
        if (q.age >= q.life) continue;
        const float t = q.age / q.life;
        const float s = mDesc.sizeVar.Lookup(t);
        // The variation is scaled by t, so a new particle starts exactly at the size graph's value
        // and strays further as it ages.
        q.size = mDesc.size.Lookup(t) + RandomRange(-s, s) * t;
        // The negated test turns NaN into 0 along with negative sizes.
        if (!(q.size > 0.0f)) q.size = 0.0f;
        q.angle += mDesc.spin.Lookup(t);
        // The sine limits this extra turn to one radian either way per update. Neither turn is
        // scaled by dt.
        q.angle += std::sin(mDesc.spinVar.Lookup(t));
        // Only the low byte is kept, so 255 is the highest usable alpha and 256 wraps to 0.
        const uint32_t alpha = static_cast<uint32_t>(TruncToInt32(mDesc.alpha.Lookup(t))) & 0xFFu;
        q.colour = (mDesc.color.Lookup(t) & 0x00FFFFFFu) | (alpha << 24);
        // Ageing comes after the lookups, so a new particle first appears with its values at t =
        // 0. One that reaches its life here is still moved and drawn once, then dropped by the
        // next update.
        q.age += dt;
        if (kept != i) mParticles[kept] = q;
        ++kept;
    }
    mParticles.resize(kept);

    // The clock advances last, so the first update after Restart emits at progress 0.
    mElapsed += dt;
}

void ParticlesFX::SpawnParticle(FxParticle& p) {
    const float a = mElapsed / mDuration;
    const float w = mDesc.width.Lookup(a);
    const float h = mDesc.height.Lookup(a);
    switch (mDesc.shape) {
        case kShapeRectArea: {
            const int32_t hw = HalfExtent(w);
            const int32_t hh = HalfExtent(h);
            // A width of 100 gives hw = 50 and offsets from -50 to 50. The divisor 2 * hw + 1 is
            // odd and therefore never 0, even for a zero or negative size.
            p.x = mX + static_cast<float>(-hw + Rand() % (2 * hw + 1));
            p.y = mY + static_cast<float>(-hh + Rand() % (2 * hh + 1));
            break;
        }
        case kShapeRectOutline: {
            const int32_t hw = HalfExtent(w);
            const int32_t hh = HalfExtent(h);
            Rand();  // drawn and not used; kept so that the sequence stays the same
            int32_t ox = 0, oy = 0;
            // Successive particles take the top, right, bottom and left sides in turn, so the
            // sides get equal shares whatever their lengths.
            switch (mOutlineSide) {
                case 0: ox = RandomInt(-hw, hw); oy = -hh; break;
                case 1: ox = hw; oy = RandomInt(-hh, hh); break;
                case 2: ox = RandomInt(-hw, hw); oy = hh; break;
                default: ox = -hw; oy = RandomInt(-hh, hh); break;
            }
            p.x = mX + static_cast<float>(ox);
            p.y = mY + static_cast<float>(oy);
            mOutlineSide = (mOutlineSide + 1) % 4;
            break;
        }
        case kShapeEllipseOutline: {
            const int32_t hw = HalfExtent(w);
            const int32_t hh = HalfExtent(h);
            // A half extent of 0 would divide by zero below, so such an ellipse shrinks to its
            // centre.
            if (hw == 0 || hh == 0) {
                p.x = mX;
                p.y = mY;
                break;
            }
            const int32_t x = RandomInt(-hw, hw);
            // Half extents reach 2^23, whose square does not fit in 32 bits.
            const int64_t x2 = int64_t{x} * x;
            const int64_t hw2 = int64_t{hw} * hw;
            const int64_t hh2 = int64_t{hh} * hh;
            // Solves the ellipse equation for y squared: hw = 40, hh = 30 and x = 20 give 0.75 *
            // 900 = 675, whose root is cut to 25.
            const float q = (1.0f - static_cast<float>(x2) / static_cast<float>(hw2)) * static_cast<float>(hh2);
            int32_t y = TruncToInt32(std::sqrt(static_cast<float>(TruncToInt32(q > 0.0f ? q : 0.0f))));
            if (mOutlineSide == 1) y = -y;  // alternate halves: below, then above
            p.x = mX + static_cast<float>(x);
            p.y = mY + static_cast<float>(y);
            mOutlineSide = (mOutlineSide + 1) % 2;
            break;
        }
        default:
            // Shape textures are never loaded: such particles, like unknown shapes, start
            // at the canvas origin.
            break;
    }

    const float spread = mDesc.startSpread.Lookup(a);
    const float direction = mDesc.startDirection.Lookup(a);
    float angle;
    if (mDesc.useDeltaAngle) {
        // The step is worked out at the first spawn and then kept; 0 doubles as "not set yet".
        if (mAngleStep == 0.0f) {
            const float n = mDesc.number.Lookup(a);
            if (n != 0.0f) mAngleStep = direction / n;
        }
        // A direction of 6 and a number of 12 give a step of 0.5, so a particle spawned with 3
        // alive heads at 1.5 radians. Here 0 points right, as no quarter turn is subtracted.
        angle = static_cast<float>(mParticles.size()) * mAngleStep;
    } else {
        // 0 is straight up, growing clockwise.
        angle = RandomRange(0.0f, spread) + (direction - kHalfPi) - spread / 2.0f;
    }
    float dx = std::cos(angle);
    float dy = std::sin(angle);
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len > 0.0f) {
        dx /= len;
        dy /= len;
    }
    p.dirX = dx;
    p.dirY = dy;

    p.angle = mDesc.angleType != 0 ? RandomRange(0.0f, 6.28f) : mDesc.angle;
    // Two draws for per-particle fields nothing uses; they keep every later draw in place.
    Rand();
    if (mDesc.randomFrame) Rand();
}

void ParticlesFX::Motion(float step) {
    for (FxParticle& p : mParticles) {
        // Can slightly exceed 1 after ageing; ValueGraph::Lookup treats that as 1.
        const float t = p.age / p.life;
        const float v = mDesc.weightVar.Lookup(t);
        const float w = mDesc.weight.Lookup(t) + RandomRange(-v / 2.0f, v / 2.0f);
        const float vel = mDesc.velocity.Lookup(t);
        const float m = mDesc.motionRand.Lookup(t);
        const float g = mDesc.tangentAccel.Lookup(t);
        float dx = p.dirX * vel;
        // No speed is stored, so the weight is a fixed shift along y for this update and does not
        // build up like gravity.
        float dy = p.dirY * vel + w;
        if (g != 0.0f) {
            // Across the line from the emitter: a swirl around it.
            float rx = p.x - mX;
            float ry = p.y - mY;
            const float len = std::sqrt(rx * rx + ry * ry);
            if (len > 0.0f) {
                rx /= len;
                ry /= len;
            }
            // Turns the outward direction by a quarter: a particle to the right of the emitter is
            // pushed along +y for a positive g. One exactly on the emitter gets no push.
            dx += -ry * g;
            dy += rx * g;
        }
        p.x += dx;
        p.y += dy;
        // Only zero or non-zero matters here; 0.1 and 10 give the same step.
        if (m != 0.0f) {
            // Random motion: one unit step in a direction drawn from the generator.
            const float heading = static_cast<float>(Rand()) / static_cast<float>(kRandMax + 1) * kTwoPi;
            p.x += std::cos(heading);
            p.y += std::sin(heading);
        }
    }
}

int32_t ParticlesFX::Draw() {
    if (!mDesc.texture) return 0;
    double area = 0.0;
    int32_t drawn = 0;
    const auto drawInTurn = [&](const FxParticle& p) {
        // The test comes before the drawing, so the last particle may overshoot the bound. At the
        // full 512 by 512 pixels without the intense pass, 32 particles use it up.
        if (area < kMostDrawnArea) {
            area += DrawParticle(p);
            ++drawn;
        } else if (mDesc.intense) {
            Rand();  // the intense pass's draw, so that the sequence goes on as if it had drawn
        }
    };
    if (mDesc.drawReverse) {
        // Newest first, which leaves the oldest on top and makes them the ones skipped once the
        // bound is reached. Testing before decrementing ends the unsigned count at 0 without
        // wrapping.
        for (size_t i = mParticles.size(); i-- > 0;) drawInTurn(mParticles[i]);
    } else {
        for (const FxParticle& p : mParticles) drawInTurn(p);
    }
    return drawn;
}

double ParticlesFX::DrawParticle(const FxParticle& p) {
    const float side = static_cast<float>(std::max(mDesc.rectW, mDesc.rectH));
    // A 64-pixel sprite at size 20 would be 1280 across, so its size becomes 512 / 64 = 8.
    const float size = side > 0.0f && p.size * side > kMaxDrawnSide ? kMaxDrawnSide / side : p.size;
    DrawParams params;
    params.Init(PointF{0.0f, 0.0f}, 1.0f, 1.0f, 0);
    params.transform.SetIdentity();
    params.transform.Scale(size);
    params.transform.Rotate(p.angle);
    // The top-left corner of the source rectangle lands on the particle.
    const float tx = p.x + static_cast<float>(gCanvasOffsetX);
    const float ty = p.y + static_cast<float>(gCanvasOffsetY);
    params.transform.SetTranslation(tx, ty);
    if (mDesc.pivotX != 0 || mDesc.pivotY != 0) {
        // The draw call scales the centre by the sprite scale; without FixSize the pivot
        // keeps its unscaled distance on screen.
        float cx = static_cast<float>(mDesc.pivotX);
        float cy = static_cast<float>(mDesc.pivotY);
        if (!mDesc.fixSize && size > 0.0f) {
            // With pivot 10 and size 2 the centre becomes 5, which the draw call scales back to
            // 10; with FixSize it would land at 20.
            cx /= size;
            cy /= size;
        }
        params.SetCentre(cx, cy);
    }
    const uint32_t c = p.colour;
    params.colorR = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
    params.colorG = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
    params.colorB = static_cast<float>(c & 0xFF) / 255.0f;
    params.colorA = static_cast<float>(c >> 24) / 255.0f;
    // Sprites turn by their angle and fade by their alpha byte; an emitter without an
    // "ALPHA" graph draws its particles opaque.
    params.angle = p.angle;
    params.alpha = mDesc.alpha.IsEmpty() ? 1.0f : params.colorA;
    params.SetSourceRect(static_cast<float>(mDesc.rectX), static_cast<float>(mDesc.rectY),
                         static_cast<float>(mDesc.rectW), static_cast<float>(mDesc.rectH));
    params.blend = mDesc.drawAdditive ? kBlendAdd : kBlendAlpha;
    if (size * side > kQuadFromSide) params.flags |= kDrawAsQuad;
    mDesc.texture->Draw(params);
    // Counts the scaled rectangle in full, including whatever falls off the canvas. The absolute
    // value keeps a negative rectangle side from lowering the total.
    double area = std::fabs(static_cast<double>(size) * mDesc.rectW * size * mDesc.rectH);

    if (mDesc.intense) {
        // A smaller additive pass in white brightens the core of the particle.
        Rand();  // drawn for a size jitter that was never used; keeps the sequence in place
        // The transform is rebuilt from identity so that the 0.4 scale does not stack on the first
        // pass. Alpha, centre, source rectangle and flags are not set again.
        params.transform.SetIdentity();
        params.transform.Scale(size * 0.4f);
        params.transform.Rotate(p.angle);
        params.transform.SetTranslation(tx, ty);
        params.colorR = params.colorG = params.colorB = 1.0f;
        params.blend = kBlendAdd;
        mDesc.texture->Draw(params);
        // A core at 0.4 of the side covers 0.16 of the area, so the factor is 1.16.
        area *= 1.0 + 0.4 * 0.4;
    }
    return area;
}
