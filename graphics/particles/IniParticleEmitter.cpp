/*
 * Simulates and draws a small particle effect whose ranges, colours, texture and birth area come
 * from an INI section. The constructor sets defaults and loads the section over them; Start then
 * places the emitter and lets births begin. For a frame, Spawn ages and retires particles and
 * creates new ones, Update moves and fades them, and Draw puts them on screen. Live particles fill
 * the first mAlive slots of a fixed array, in no lasting order. Births draw on one random table
 * and cursor shared by all emitters, mask points excepted.
 */
#include "graphics/particles/IniParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/IniFile.h"
#include "core/Random.h"
#include "core/Saturate.h"
#include "core/TextUtils.h"
#include "graphics/particles/ParticlesFX.h"

int32_t ParticleRandomTable[kParticleRandomTableSize];
uint16_t ParticleRandomCursor = 0;
int32_t ParticleRectCounter = 0;

namespace {

// Set by FillParticleRandomTable, so the constructor fills the table only when nothing has done so
// yet; a direct call refills it regardless.
bool gTableFilled = false;

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
// Emission areas draw candidate points until one fits; these bound the search.
constexpr int kMaskTries = 31;
constexpr int kPolygonTries = 20;
constexpr int kEllipseTries = 256;

int32_t NextTableValue() {
    // The 16-bit cursor spans exactly the 65,536 entries, so no bounds check is needed. A change
    // to the table size or the cursor type must keep the two matched.
    const int32_t value = ParticleRandomTable[ParticleRandomCursor];
    ++ParticleRandomCursor;  // wraps from 65,535 to 0
    return value;
}

// A table value of 32767 gives exactly 1.0, so a range scaled by this can reach its upper end.
// Each call uses up one table entry, which makes the number and order of calls part of the
// effect's look.
float NextFraction() { return static_cast<float>(NextTableValue()) / 32767.0f; }

}  // namespace

// The cursor stays where it is; only the values under it change.
void FillParticleRandomTable() {
    for (int32_t& value : ParticleRandomTable) value = Rand();
    gTableFilled = true;
}

// IniParticle has no member initialisers, so the constructor runs this on every slot to give it
// defined contents.
void IniParticle::Reset() {
    x = y = vx = vy = 0.0f;
    gravity = radialAccel = tangentialAccel = 0.0f;
    spin = spinDelta = size = sizeDelta = 0.0f;
    r = g = b = a = dr = dg = db = da = 0.0f;
    age = life = 0.0f;
    rect = RectI{};
    centreX = centreY = -1;
}

IniParticleEmitter::IniParticleEmitter(const std::string& iniPath, const RefPtr<TTexture>& image) {
    if (!gTableFilled) FillParticleRandomTable();
    for (IniParticle& p : mParticles) p.Reset();
    IniFile_t ini;
    ini.Load(iniPath);
    // Must come before Load, which uses the current settings as fallbacks for many of its keys.
    SetDefaults();
    mInfo.mMaskTexture = image;
    Load(ini, "Default");
}

void IniParticleEmitter::SetDefaults() {
    mAreaWidth = mAreaHeight = 0.0f;
    mAreaType = kAreaPoint;
    mAge = mResidue = 0.0f;
    mPrevX = mPrevY = mLocX = mLocY = 0.0f;
    mDrawOffsetX = mDrawOffsetY = 0.0f;
    mAlive = 0;
    // Nothing is born until Start clears this.
    mStopped = true;
    IniEmitterInfo& i = mInfo;
    i.nEmission = 50;
    i.fLifetime = -1.0f;
    i.fParticleLifeMin = 1.0f;
    i.fParticleLifeMax = 3.0f;
    i.fDirection = kPi;
    i.fSpread = kPi;
    i.bRelative = false;
    i.fSpeedMin = i.fSpeedMax = 1.0f;
    i.fGravityMin = i.fGravityMax = 0.0f;
    i.fRadialAccelMin = i.fRadialAccelMax = 0.0f;
    i.fTangentialAccelMin = i.fTangentialAccelMax = 0.0f;
    i.fSizeStart = i.fSizeEnd = 1.0f;
    i.fSizeVar = 0.5f;
    i.fSpinStart = i.fSpinEnd = i.fSpinVar = 0.0f;
    i.fColorVar = i.fAlphaVar = 0.5f;
    i.mBlend = kBlendAlpha;
    i.bUseRandomRect = true;
}

// A missing key keeps the present value for the counts, ranges and variations. The colours, draw
// mode, image, rectangle choice and birth area instead fall back to fixed values, so loading a
// second section over the first resets those.
bool IniParticleEmitter::Load(IniFile_t& ini, const std::string& sectionName) {
    IniSectionIter found = ini.FindSection(sectionName);
    if (found == ini.SectionsEnd()) return false;
    const IniSection_t& s = found.Section();
    IniEmitterInfo& i = mInfo;
    i.nEmission = s.GetInt("nEmission", i.nEmission);
    i.fLifetime = s.GetFloat("fLifetime", i.fLifetime);
    i.fParticleLifeMin = s.GetFloat("fParticleLifeMin", i.fParticleLifeMin);
    i.fParticleLifeMax = s.GetFloat("fParticleLifeMax", i.fParticleLifeMax);
    i.fDirection = s.GetFloat("fDirection", i.fDirection);
    i.fSpread = s.GetFloat("fSpread", i.fSpread);
    i.bRelative = s.GetInt("bRelative", i.bRelative ? 1 : 0) == 1;
    i.fSpeedMin = s.GetFloat("fSpeedMin", i.fSpeedMin);
    i.fSpeedMax = s.GetFloat("fSpeedMax", i.fSpeedMax);
    i.fGravityMin = s.GetFloat("fGravityMin", i.fGravityMin);
    i.fGravityMax = s.GetFloat("fGravityMax", i.fGravityMax);
    i.fRadialAccelMin = s.GetFloat("fRadialAccelMin", i.fRadialAccelMin);
    i.fRadialAccelMax = s.GetFloat("fRadialAccelMax", i.fRadialAccelMax);
    i.fTangentialAccelMin = s.GetFloat("fTangentialAccelMin", i.fTangentialAccelMin);
    i.fTangentialAccelMax = s.GetFloat("fTangentialAccelMax", i.fTangentialAccelMax);
    i.fSizeStart = s.GetFloat("fSizeStart", i.fSizeStart);
    i.fSizeEnd = s.GetFloat("fSizeEnd", i.fSizeEnd);
    i.fSizeVar = s.GetFloat("fSizeVar", i.fSizeVar);
    i.fSpinStart = s.GetFloat("fSpinStart", i.fSpinStart);
    i.fSpinEnd = s.GetFloat("fSpinEnd", i.fSpinEnd);
    i.fSpinVar = s.GetFloat("fSpinVar", i.fSpinVar);
    i.mColorStart.r = s.GetFloat("colColorStartR", 0.0f);
    i.mColorStart.g = s.GetFloat("colColorStartG", 0.0f);
    i.mColorStart.b = s.GetFloat("colColorStartB", 0.0f);
    i.mColorStart.a = s.GetFloat("colColorStartA", 0.0f);
    i.mColorEnd.r = s.GetFloat("colColorEndR", 0.0f);
    i.mColorEnd.g = s.GetFloat("colColorEndG", 0.0f);
    i.mColorEnd.b = s.GetFloat("colColorEndB", 0.0f);
    i.mColorEnd.a = s.GetFloat("colColorEndA", 0.0f);
    i.fColorVar = s.GetFloat("fColorVar", i.fColorVar);
    i.fAlphaVar = s.GetFloat("fAlphaVar", i.fAlphaVar);
    i.mBlend = s.GetInt("iDrawMode", 0) == 0 ? kBlendAlpha : kBlendAdd;
    s.GetString("ImageFile", "textures/fx/particles", i.mImageName);
    // The texture has to be in place before the rectangles are read, because AddTextureRect checks
    // them against its size and refuses them all without one.
    i.mTexture = LoadTexture(i.mImageName);
    i.bUseRandomRect = s.GetInt("bUseRandomRect", 1) == 1;

    i.mTextureRects.clear();
    for (int index = 0;; ++index) {
        std::string text;
        s.GetString(FormatString("TextureRect%d", index), "", text);
        if (text.empty()) break;  // absent or empty ends the list
        AddTextureRect(text);
    }

    // Load overwrites the area type and size, so a polygon set with SetPolygonArea must be set
    // after it.
    mAreaWidth = s.GetFloat("SrcAreaSizeX", 0.0f);
    mAreaHeight = s.GetFloat("SrcAreaSizeY", 0.0f);
    mAreaType = s.GetInt("SrcAreaType", kAreaPoint);
    return true;
}

// Accepts exactly three inner commas, each directly after a digit, then four integers. With a 64 x
// 64 texture "32,0,32,32" passes, since 32 + 32 = 64 still fits, while "40,0,32,32" is refused
// because 40 + 32 = 72.
bool IniParticleEmitter::AddTextureRect(const std::string& text) {
    const TTexture* texture = mInfo.mTexture.Get();
    if (!texture || text.size() < 3) return false;
    int commas = 0;
    for (size_t k = 1; k + 1 < text.size(); ++k) {
        if (text[k] != ',') continue;
        if (text[k - 1] < '0' || text[k - 1] > '9') return false;
        ++commas;
    }
    if (commas != 3) return false;
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d", &x, &y, &w, &h) != 4) return false;
    if (x < 0 || y < 0) return false;
    // The sums are made in 64 bits so that huge numbers in the text cannot overflow and slip past
    // the test.
    if (static_cast<int64_t>(x) + w > texture->GetWidth() || static_cast<int64_t>(y) + h > texture->GetHeight())
        return false;
    mInfo.mTextureRects.push_back(RectI{x, y, w, h});
    return true;
}

void IniParticleEmitter::SetPolygonArea(const std::vector<IntPoint>& points) {
    mAreaType = kAreaPolygon;
    int32_t minX = 10000, maxX = -10000, minY = 10000, maxY = -10000;
    for (const IntPoint& p : points) {
        if (p.x < minX) minX = p.x;
        if (p.x > maxX) maxX = p.x;
        if (p.y < minY) minY = p.y;
        if (p.y > maxY) maxY = p.y;
    }
    // Both end columns count, hence the + 1: points from x = 10 to x = 19 give a width of 10.
    mAreaWidth = static_cast<float>(static_cast<int64_t>(maxX) - minX + 1);
    mAreaHeight = static_cast<float>(static_cast<int64_t>(maxY) - minY + 1);
    mPolygon.clear();
    // Points come from the file and may lie further apart than the integer range reaches.
    for (const IntPoint& p : points)
        mPolygon.push_back(IntPoint{SaturateInt32(int64_t{p.x} - minX), SaturateInt32(int64_t{p.y} - minY)});
}

void IniParticleEmitter::Start(float x, float y) {
    // The previous place is set too, so the first births do not get spread along a line from
    // wherever the emitter stood before.
    mPrevX = mLocX = x;
    mPrevY = mLocY = y;
    mStopped = false;
    // A negative age switches off the lifetime check in Spawn. With another lifetime the count
    // starts at 0, and a lifetime of 0 ends the emitter at the first Spawn, before any birth.
    mAge = mInfo.fLifetime == -1.0f ? -1.0f : 0.0f;
}

// Even-odd test: each edge crossing to the right of the point flips the answer. For the square
// (0,0), (10,0), (10,10), (0,10) and the point (5,5), only the edge at x = 10 lies to the right,
// so one flip leaves it inside. An empty polygon contains nothing.
bool IniParticleEmitter::PointInPolygon(int32_t x, int32_t y) const {
    bool inside = false;
    const size_t n = mPolygon.size();
    for (size_t i = 0; i < n; ++i) {
        const IntPoint& a = mPolygon[i];
        const IntPoint& b = mPolygon[(i + 1) % n];
        // An edge counts only when exactly one end has a smaller y. A corner shared by two edges
        // is thus not counted twice on the way through, and level edges are skipped, which keeps
        // the division below from dividing by zero.
        if ((a.y < y) == (b.y < y)) continue;
        const int64_t cross = (static_cast<int64_t>(y) - a.y) * (static_cast<int64_t>(b.x) - a.x) /
                              (static_cast<int64_t>(b.y) - a.y);
        if (static_cast<int64_t>(x) - a.x < cross) inside = !inside;
    }
    return inside;
}

// Tries random pixels until one is not fully transparent; if every try fails, the last pixel is
// used anyway. It calls the generator directly rather than the table, so it advances the
// generator's state. The result is measured from the mask's top left corner.
PointF IniParticleEmitter::PickMaskPoint() {
    const TTexture* mask = mInfo.mMaskTexture.Get();
    if (!mask || mask->GetWidth() <= 0 || mask->GetHeight() <= 0) return PointF{};
    int32_t px = 0, py = 0;
    for (int t = 0; t < kMaskTries; ++t) {
        px = Rand() % mask->GetWidth();
        py = Rand() % mask->GetHeight();
        if (mask->GetAlphaAt(px, py) != 0) break;
    }
    return PointF{static_cast<float>(px), static_cast<float>(py)};
}

// The twentieth candidate is taken without a test, so the search always yields a point, perhaps
// one outside the polygon but within the area size. Coordinates start at the corner of the
// bounding box, as SetPolygonArea stored them.
PointF IniParticleEmitter::PickPolygonPoint() {
    PointF point;
    for (int t = 0; t < kPolygonTries; ++t) {
        point.x = mAreaWidth * NextFraction();
        point.y = mAreaHeight * NextFraction();
        if (t == kPolygonTries - 1 || PointInPolygon(TruncToInt32(point.x), TruncToInt32(point.y))) break;
    }
    return point;
}

// Gives a birth place relative to the emitter. Point, rectangle and ellipse areas are centred on
// it, while mask and polygon offsets run from their top left corner, so there the emitter marks
// that corner. An unknown type adds no offset.
PointF IniParticleEmitter::PickAreaOffset() {
    const float w = mAreaWidth, h = mAreaHeight;
    PointF offset;
    switch (mAreaType) {
        case kAreaPoint:
            offset.x = 4.0f * NextFraction() - 2.0f;
            offset.y = 4.0f * NextFraction() - 2.0f;
            break;
        case kAreaRect:
            offset.x = -w / 2.0f + w * NextFraction();
            offset.y = -h / 2.0f + h * NextFraction();
            break;
        case kAreaEllipse:
            // An ellipse without area holds no point: such particles start at the centre.
            if (!(w > 0.0f) || !(h > 0.0f)) break;
            for (int t = 0; t < kEllipseTries; ++t) {
                const float x = -w / 2.0f + w * NextFraction();
                const float y = -h / 2.0f + h * NextFraction();
                const float nx = x / (w / 2.0f), ny = y / (h / 2.0f);
                // With w = 100 and h = 50, the candidate (30, 10) gives 0.36 + 0.16 = 0.52 and is
                // kept; (40, 20) gives 0.64 + 0.64 = 1.28 and is drawn again.
                if (nx * nx + ny * ny <= 1.0f) {
                    offset.Set(x, y);
                    break;
                }
            }
            break;
        case kAreaMask:
            offset = PickMaskPoint();
            break;
        case kAreaPolygon:
            offset = PickPolygonPoint();
            break;
        default:
            break;
    }
    return offset;
}

// Fills the slot just past the live ones, so the caller must make sure that mAlive is below
// kMaxParticles, as the loop in Spawn does.
void IniParticleEmitter::CreateParticle() {
    IniEmitterInfo& info = mInfo;
    IniParticle& p = mParticles[mAlive];
    p.age = 0.0f;
    p.life = info.fParticleLifeMin + (info.fParticleLifeMax - info.fParticleLifeMin) * NextFraction();
    // The rates below divide by the life, so it must stay above zero. The negated comparison
    // catches a NaN as well.
    if (!(p.life > 0.01f)) p.life = 0.01f;

    const float along = NextFraction();
    // Births are scattered along the emitter's path since the last Spawn, so a fast-moving emitter
    // leaves a continuous trail instead of clumps.
    p.x = mPrevX + (mLocX - mPrevX) * along;
    p.y = mPrevY + (mLocY - mPrevY) * along;
    const PointF offset = PickAreaOffset();
    p.x += offset.x;
    p.y += offset.y;

    // Subtracting a quarter turn makes direction 0 point up, since y grows downwards. A direction
    // of pi with no spread gives pi / 2, so vx is about 0 and vy is positive: straight down. The
    // spread is centred on the direction.
    const float angle = info.fSpread * NextFraction() + (info.fDirection - kHalfPi) - info.fSpread / 2.0f;
    const float speed = info.fSpeedMin + (info.fSpeedMax - info.fSpeedMin) * NextFraction();
    p.vx = std::cos(angle) * speed;
    p.vy = std::sin(angle) * speed;

    p.gravity = info.fGravityMin + (info.fGravityMax - info.fGravityMin) * NextFraction();
    p.radialAccel = info.fRadialAccelMin + (info.fRadialAccelMax - info.fRadialAccelMin) * NextFraction();
    p.tangentialAccel =
        info.fTangentialAccelMin + (info.fTangentialAccelMax - info.fTangentialAccelMin) * NextFraction();

    // The variation moves the starting size towards the end size, and the rate then covers the
    // rest in one lifetime. From 1 to 3 with variation 0.5 and fraction 1 the particle starts at
    // 2; with a life of 2 it grows by 0.5 per unit of time. Spin and colours work alike.
    p.size = info.fSizeStart + (info.fSizeEnd - info.fSizeStart) * info.fSizeVar * NextFraction();
    p.sizeDelta = (info.fSizeEnd - p.size) / p.life;
    p.spin = info.fSpinStart + (info.fSpinEnd - info.fSpinStart) * info.fSpinVar * NextFraction();
    p.spinDelta = (info.fSpinEnd - p.spin) / p.life;

    const ColorF& start = info.mColorStart;
    const ColorF& end = info.mColorEnd;
    p.r = start.r + (end.r - start.r) * info.fColorVar * NextFraction();
    p.g = start.g + (end.g - start.g) * info.fColorVar * NextFraction();
    p.b = start.b + (end.b - start.b) * info.fColorVar * NextFraction();
    // The raised alphas are written back into the settings, so they hold for later births too.
    if (info.mColorStart.a < 0.005f) info.mColorStart.a = 0.005f;
    if (info.mColorEnd.a < 0.005f) info.mColorEnd.a = 0.005f;
    // start and end refer to the settings themselves, so the raised alphas already apply here.
    p.a = start.a + (end.a - start.a) * info.fAlphaVar * NextFraction();

    p.dr = (end.r - p.r) / p.life;
    p.dg = (end.g - p.g) / p.life;
    p.db = (end.b - p.b) / p.life;
    p.da = (end.a - p.a) / p.life;
    p.centreX = p.centreY = -1;

    const std::vector<RectI>& rects = info.mTextureRects;
    if (rects.empty()) {
        const TTexture* texture = info.mTexture.Get();
        p.rect = texture ? RectI{0, 0, texture->GetWidth(), texture->GetHeight()} : RectI{};
    } else if (info.bUseRandomRect) {
        p.rect = rects[static_cast<size_t>(NextTableValue()) % rects.size()];
    } else {
        // Counts up before use: with three rectangles and the counter at 0, births take 1, 2, 0.
        // As emitters share the counter, one with fewer rectangles may find it past its own end,
        // and it then restarts at 0.
        if (++ParticleRectCounter >= static_cast<int32_t>(rects.size()) || ParticleRectCounter < 0)
            ParticleRectCounter = 0;
        p.rect = rects[static_cast<size_t>(ParticleRectCounter)];
    }
    ++mAlive;
}

void IniParticleEmitter::Spawn(float dt) {
    // Checked before the births, so the call that reaches the lifetime emits nothing. Particles
    // already alive go on until their own life ends.
    if (mAge >= 0.0f) {
        mAge += dt;
        if (mAge >= mInfo.fLifetime) mStopped = true;
    }
    // Retire the dead: the last live particle fills the hole, and that slot is looked at again.
    for (int32_t i = 0; i < mAlive;) {
        IniParticle& p = mParticles[i];
        p.age += dt;
        if (p.age >= p.life) {
            p = mParticles[mAlive - 1];
            --mAlive;
        } else {
            ++i;
        }
    }
    if (!mStopped) {
        // The fraction is carried so that slow rates still emit: 10 per second at 0.25 s gives
        // 2.5, so 2 births and 0.5 kept; the next call gives 3.0 and 3 births.
        const float count = static_cast<float>(mInfo.nEmission) * dt + mResidue;
        const float whole = std::trunc(count);
        // An infinite or NaN count would otherwise stay in the residue and spoil every later call.
        mResidue = std::isfinite(count) ? count - whole : 0.0f;
        // Births beyond the free slots are dropped; only the fraction carries over.
        for (float made = 0.0f; made < whole && mAlive < kMaxParticles; made += 1.0f) CreateParticle();
    }
    // Taken after the births, which need the old place. The owner moves mLocX and mLocY between
    // calls.
    mPrevX = mLocX;
    mPrevY = mLocY;
}

void IniParticleEmitter::Update(float dt) {
    for (int32_t i = 0; i < mAlive; ++i) {
        IniParticle& p = mParticles[i];
        float rx = p.x - mLocX, ry = p.y - mLocY;
        const float length = std::sqrt(rx * rx + ry * ry);
        // A particle exactly on the emitter has no direction; a zero vector leaves it with gravity
        // alone and avoids dividing by zero.
        if (length > 0.0f) {
            rx /= length;
            ry /= length;
        } else {
            rx = ry = 0.0f;
        }
        // Radial acceleration acts along the line from the emitter, and tangential acceleration at
        // a right angle to it. For a particle straight to the right, rx = 1 and ry = 0, so radial
        // changes vx and tangential changes vy.
        p.vx += (rx * p.radialAccel - ry * p.tangentialAccel) * dt;
        p.vy += (ry * p.radialAccel + rx * p.tangentialAccel) * dt;
        p.vy += p.gravity * dt;
        // The whole velocity each update: speeds are pixels per update.
        p.x += p.vx;
        p.y += p.vy;
        p.spin += p.spinDelta * dt;
        p.size += p.sizeDelta * dt;
        p.r += p.dr * dt;
        p.g += p.dg * dt;
        p.b += p.db * dt;
        p.a += p.da * dt;
        if (p.a < 0.0f) p.a = 0.0f;
    }
}

// The area is tested before each particle, so the last one drawn may go over the limit. Particles
// skipped for their rectangle count neither as area nor as drawn.
int32_t IniParticleEmitter::Draw(float offsetX, float offsetY) {
    TTexture* texture = mInfo.mTexture.Get();
    if (!texture) return 0;
    const int64_t width = texture->GetWidth(), height = texture->GetHeight();
    // Like ParticlesFX, the particles of one frame cover at most kMostDrawnArea pixels; the
    // rest are not drawn that frame.
    double area = 0.0;
    int32_t drawn = 0;
    for (int32_t i = 0; i < mAlive && area < ParticlesFX::kMostDrawnArea; ++i) {
        const IniParticle& p = mParticles[i];
        if (static_cast<int64_t>(p.rect.x) + p.rect.w > width || static_cast<int64_t>(p.rect.y) + p.rect.h > height)
            continue;
        // Drawn at most the effects' largest side across, as a textured quad from its
        // threshold on (ParticlesFX): a stretched copy first makes the whole picture.
        const float side = static_cast<float>(std::max(p.rect.w, p.rect.h));
        // A negative size mirrors the sprite and is bounded alike.
        float size = p.size;
        if (side > 0.0f && std::fabs(size) * side > ParticlesFX::kMaxDrawnSide)
            size = std::copysign(ParticlesFX::kMaxDrawnSide / side, size);
        DrawParams d;
        d.Init(PointF{0.0f, 0.0f}, 1.0f, 1.0f, 0);
        d.transform.Scale(size);
        if (std::fabs(size) * side > ParticlesFX::kQuadFromSide) d.flags |= kDrawAsQuad;
        // The turn stays in the matrix, whose rotation the draw call does not apply: the
        // sprites show unturned, as the effects were tuned.
        const float turn = p.spin * p.age;
        // The turn is the current spin times the age, in hundredths of what Rotate takes: spin 20
        // at age 2 passes -0.4.
        if (turn != 0.0f) d.transform.Rotate(-turn / 100.0f);
        d.transform.SetTranslation(p.x + mDrawOffsetX + offsetX, p.y + mDrawOffsetY + offsetY);
        d.SetSourceRect(static_cast<float>(p.rect.x), static_cast<float>(p.rect.y), static_cast<float>(p.rect.w),
                        static_cast<float>(p.rect.h));
        d.blend = mInfo.mBlend;
        d.colorR = p.r;
        d.colorG = p.g;
        d.colorB = p.b;
        d.colorA = p.a;
        d.alpha = p.a;
        texture->Draw(d);
        // Size scales both sides: size 2 with a 32 x 16 rectangle covers 64 x 32 = 2048 pixels. It
        // uses the limited size, not p.size.
        area += std::fabs(static_cast<double>(size) * p.rect.w * size * p.rect.h);
        ++drawn;
    }
    return drawn;
}
