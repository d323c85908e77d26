/*
 * Runs particle emitters from small ini files and compares births, motion and painting with
 * numbers worked out by hand. Spawn ages and retires particles and then makes new ones, Update
 * moves and fades the living, and Draw paints them. Random choices come from a global table read
 * through a global cursor, and rectangles used in turn come from a global counter. Both are set
 * back before each test, so a test can say exactly which table value a particle received.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "ImageFixtures.h"
#include "SoftwareCanvas.h"
#include "TestSupport.h"
#include "core/Random.h"
#include "graphics/particles/IniParticleEmitter.h"
#include "graphics/particles/ParticlesFX.h"

using testsupport::Rgba;

namespace {

// A fresh canvas is transparent black, so tests can look for painted pixels without clearing it
// first.
const Rgba kClear{0, 0, 0, 0};

// Gives each test a scratch folder with a two-coloured texture, a canvas and the shared random
// state at its start.
class IniParticleEmitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in set-up keeps the test body from running, so no test draws on a canvas
        // that could not be made.
        ASSERT_TRUE(canvas.Ok());
        // Emitters share these two globals. Without the reset, a test's values would depend on
        // which tests ran before it.
        ParticleRandomCursor = 0;
        ParticleRectCounter = 0;
        // 64 x 32: a red left half and a blue right half.
        ASSERT_TRUE(testsupport::WriteImage(dir.Path() + "/assets/fx/dots.png", 64, 32, [](int x, int) {
            return x < 32 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
        }));
    }
    // An emitter file of one "Default" section with CRLF line ends.
    std::string WriteEmitter(std::initializer_list<const char*> keys) {
        // A test's keys come after the ImageFile line, so a test can name another picture, and the
        // later line counts. Each call overwrites the same file: build the emitter before writing
        // the next one, or keep the path only when the text is to be reused.
        std::string text = "[Default]\r\nImageFile=fx/dots\r\n";
        for (const char* key : keys) text += std::string(key) + "\r\n";
        dir.Write("assets/fx/emitter.ini", text);
        return "fx/emitter.ini";
    }
    // Turns a table entry into a share of a range: an entry of 41 gives about 0.00125, and 32767
    // gives 1.
    static float Fraction(int32_t index) { return static_cast<float>(ParticleRandomTable[index]) / 32767.0f; }

    testsupport::ScopedWorkDir dir;
    testsupport::SoftwareCanvas canvas;
};

// One particle's state at one step. Floats are compared exactly, since a repeated run must match
// to the last bit; rectX shows which rectangle was picked.
struct Snapshot {
    float x, y, vx, vy, size, a;
    int32_t rectX;
    bool operator==(const Snapshot& o) const {
        return x == o.x && y == o.y && vx == o.vx && vy == o.vy && size == o.size && a == o.a && rectX == o.rectX;
    }
};

}  // namespace

// The table takes 65,536 successive values of the shared generator, which goes on from
// there: from the initial state the table starts with the sequence's first values and the
// next value drawn is its 65,537th.
TEST_F(IniParticleEmitterTest, RandomTableTakesTheSharedSequenceWhichGoesOnFromThere) {
    for (uint32_t seed : {1u, 9u}) {
        SCOPED_TRACE(seed);
        SRand(seed);
        FillParticleRandomTable();
        // A private copy of the state replays the sequence beside the shared generator. RandStep
        // advances it, so after the loop it stands where the shared one should stand.
        uint32_t state = seed;
        for (int i = 0; i < kParticleRandomTableSize; ++i) ASSERT_EQ(ParticleRandomTable[i], RandStep(state)) << i;
        EXPECT_EQ(Rand(), RandStep(state));
    }
    // Fixed numbers for seed 1. The loop above compares the table with RandStep and would not
    // notice if both changed together.
    const int32_t first[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    SRand(1);
    FillParticleRandomTable();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ParticleRandomTable[i], first[i]);
    // An emitter made after start-up filled the table leaves the table and the sequence alone.
    const int32_t kept = ParticleRandomTable[12345];
    SRand(5);
    // Draws the value that follows seed 5, then seeds again. If making the emitter took even one
    // number from the generator, the last check would see a later value.
    const int expectedNext = Rand();
    SRand(5);
    IniParticleEmitter emitter(WriteEmitter({}), RefPtr<TTexture>());
    EXPECT_EQ(ParticleRandomTable[12345], kept);
    EXPECT_EQ(Rand(), expectedNext);
}

TEST_F(IniParticleEmitterTest, FirstParticleTakesItsValuesFromTheTableInOrder) {
    IniParticleEmitter emitter(WriteEmitter({"nEmission=100", "fSpeedMin=1", "fSpeedMax=3", "fSizeStart=1",
                                             "fSizeEnd=2", "fSizeVar=1"}),
                               RefPtr<TTexture>());
    emitter.Start(100.0f, 200.0f);
    // 100 per second for 0.01 s.
    emitter.Spawn(0.01f);  // exactly one birth
    ASSERT_EQ(emitter.GetAlive(), 1);
    const IniParticle& p = emitter.GetParticle(0);
    EXPECT_FLOAT_EQ(p.life, 1.0f + 2.0f * Fraction(0));
    // table 1: along the path (no move), 2 and 3: the point area's +-2 offsets.
    EXPECT_FLOAT_EQ(p.x, 100.0f + 4.0f * Fraction(2) - 2.0f);
    EXPECT_FLOAT_EQ(p.y, 200.0f + 4.0f * Fraction(3) - 2.0f);
    // The spread is half a turn, centred on the direction less a quarter turn, so the angle runs
    // from 0 to pi. Sines are then not negative, which on a canvas with y downwards means falling.
    const float angle = 3.1415927f * Fraction(4) + (3.1415927f - 1.5707964f) - 3.1415927f / 2.0f;
    const float speed = 1.0f + 2.0f * Fraction(5);
    EXPECT_NEAR(p.vx, std::cos(angle) * speed, 1e-5f);
    EXPECT_NEAR(p.vy, std::sin(angle) * speed, 1e-5f);
    EXPECT_FLOAT_EQ(p.size, 1.0f + Fraction(9));  // after gravity, radial and tangential
    // No rectangles given: the whole texture, taken without a table value.
    EXPECT_EQ(std::vector<int>({p.rect.x, p.rect.y, p.rect.w, p.rect.h}), std::vector<int>({0, 0, 64, 32}));
    // Entries 0 to 9 are used up to the size, and five more follow it. Adding or dropping one draw
    // shifts the values of every later particle.
    EXPECT_EQ(ParticleRandomCursor, 15);
    EXPECT_EQ(p.centreX, -1);
}

TEST_F(IniParticleEmitterTest, EmissionRateCarriesTheFractionFromUpdateToUpdate) {
    IniParticleEmitter emitter(WriteEmitter({"nEmission=50", "fParticleLifeMin=10", "fParticleLifeMax=10"}),
                               RefPtr<TTexture>());
    emitter.Start(0, 0);
    std::vector<int> alive;
    for (int i = 0; i < 4; ++i) {
        // 50 x 0.016 is 0.8 of a particle per update. The sums run 0.8, 1.6, 1.4 and 1.2, each
        // leaving its fraction for the next, so births are 0, 1, 1, 1 and 0.2 remains.
        emitter.Spawn(0.016f);
        alive.push_back(emitter.GetAlive());
    }
    EXPECT_EQ(alive, std::vector<int>({0, 1, 2, 3}));
    EXPECT_NEAR(emitter.mResidue, 0.2f, 1e-4f);
}

TEST_F(IniParticleEmitterTest, NoMoreThan500ParticlesLiveAndDroppedBirthsAreNotOwed) {
    IniParticleEmitter emitter(
        WriteEmitter({"nEmission=100000", "fParticleLifeMin=10", "fParticleLifeMax=10"}), RefPtr<TTexture>());
    emitter.Start(0, 0);
    // 100000 x 0.016 asks for 1600 births with 500 slots. The other 1100 are forgotten: carried
    // over, they would burst out as soon as slots came free.
    emitter.Spawn(0.016f);
    EXPECT_EQ(emitter.GetAlive(), IniParticleEmitter::kMaxParticles);
    EXPECT_LT(emitter.mResidue, 1.0f);
    const uint16_t cursor = ParticleRandomCursor;
    emitter.Spawn(0.016f);
    EXPECT_EQ(emitter.GetAlive(), IniParticleEmitter::kMaxParticles);
    EXPECT_LT(emitter.mResidue, 1.0f);
    EXPECT_EQ(ParticleRandomCursor, cursor);  // nobody was born
    // Once they die, the slots fill again, still up to 500.
    emitter.Spawn(10.0f);
    EXPECT_EQ(emitter.GetAlive(), IniParticleEmitter::kMaxParticles);
}

TEST_F(IniParticleEmitterTest, LifeBelowAHundredthIsRaisedToIt) {
    // The whole range from -1 to 0 lies below the smallest life, so whatever is drawn becomes
    // 0.01.
    IniParticleEmitter emitter(WriteEmitter({"nEmission=100", "fParticleLifeMin=-1", "fParticleLifeMax=0"}),
                               RefPtr<TTexture>());
    emitter.Start(0, 0);
    emitter.Spawn(0.01f);
    ASSERT_EQ(emitter.GetAlive(), 1);
    EXPECT_EQ(emitter.GetParticle(0).life, 0.01f);
    // Stopping emission keeps new births from hiding the death. Two steps of 0.005 use up the 0.01
    // exactly, and a life used up exactly is over.
    emitter.mStopped = true;
    emitter.Spawn(0.005f);
    EXPECT_EQ(emitter.GetAlive(), 1);
    emitter.Spawn(0.005f);
    EXPECT_EQ(emitter.GetAlive(), 0);
}

TEST_F(IniParticleEmitterTest, TextureRectanglesAreCheckedAgainstTheTexture) {
    IniParticleEmitter emitter(WriteEmitter({"TextureRect0=0,0,32,32", "TextureRect1=32,0,32,32",
                                             "TextureRect2=40,0,32,32", "TextureRect3=0,0,64,32"}),
                               RefPtr<TTexture>());
    ASSERT_TRUE(emitter.mInfo.mTexture.IsValid());
    std::vector<int> xs, ws;
    for (const RectI& r : emitter.mInfo.mTextureRects) {
        xs.push_back(r.x);
        ws.push_back(r.w);
    }
    EXPECT_EQ(xs, std::vector<int>({0, 32, 0}));  // 40 + 32 > 64 is skipped, reading goes on
    EXPECT_EQ(ws, std::vector<int>({32, 32, 64}));

    struct Case {
        const char* text;
        bool accepted;
    };
    // The texture is 64 x 32. A trailing comma passes, while a leading or doubled one, a space
    // before a comma, a missing number and a negative position do not. Touching the edge is
    // allowed: 56 + 8 = 64 and 24 + 8 = 32 pass, but 24 + 9 = 33 fails.
    const Case cases[] = {{"0,0,8,8", true},    {"0,0,8,8,", true},    {"1,2,3", false},     {"0,0,8", false},
                          {",0,0,8,8", false},  {"0 ,0,8,8", false},   {"0,0,,8,8", false},  {"-1,0,8,8", false},
                          {"0,-1,8,8", false},  {"0,0,65,8", false},   {"0,24,8,9", false},  {"56,24,8,8", true},
                          {"ab", false}};
    for (const Case& c : cases) EXPECT_EQ(emitter.AddTextureRect(c.text), c.accepted) << c.text;

    // The list starts at number 0: without it nothing is read.
    IniParticleEmitter gap(WriteEmitter({"TextureRect1=0,0,32,32"}), RefPtr<TTexture>());
    EXPECT_TRUE(gap.mInfo.mTextureRects.empty());
    // No texture, no rectangles.
    IniParticleEmitter blind(WriteEmitter({"ImageFile=fx/none", "TextureRect0=0,0,1,1"}), RefPtr<TTexture>());
    EXPECT_TRUE(blind.mInfo.mTextureRects.empty());
}

TEST_F(IniParticleEmitterTest, InTurnRectanglesAlternateAcrossEmittersStartingWithTheSecond) {
    const std::string path = WriteEmitter({"nEmission=100", "fParticleLifeMin=10", "fParticleLifeMax=10",
                                           "bUseRandomRect=0", "TextureRect0=0,0,32,32", "TextureRect1=32,0,32,32"});
    IniParticleEmitter a(path, RefPtr<TTexture>()), b(path, RefPtr<TTexture>());
    a.Start(0, 0);
    b.Start(0, 0);
    std::vector<int> xs;
    for (int i = 0; i < 2; ++i) {
        a.Spawn(0.01f);
        // New particles are added behind the living ones, so the last index is the one just born.
        xs.push_back(a.GetParticle(a.GetAlive() - 1).rect.x);
        b.Spawn(0.01f);
        xs.push_back(b.GetParticle(b.GetAlive() - 1).rect.x);
    }
    // The shared counter goes 1, 2, 3, 4 over the four births. Modulo two rectangles this picks
    // the second, first, second, first, so one emitter gets x 32 each time and the other 0.
    EXPECT_EQ(xs, std::vector<int>({32, 0, 32, 0}));

    // Picked at random, each rectangle is one more table value.
    ParticleRandomCursor = 0;
    IniParticleEmitter random(WriteEmitter({"nEmission=100", "TextureRect0=0,0,32,32", "TextureRect1=32,0,32,32"}),
                              RefPtr<TTexture>());
    random.Start(0, 0);
    random.Spawn(0.01f);
    // Fifteen values as for a particle without a choice of rectangles, plus entry 15 for the
    // rectangle.
    EXPECT_EQ(ParticleRandomCursor, 16);
    EXPECT_EQ(random.GetParticle(0).rect.x, (ParticleRandomTable[15] % 2) * 32);
}

TEST_F(IniParticleEmitterTest, DefaultDirectionSprayDownwardsInAHalfTurnFan) {
    // The file does not exist, so the emitter runs on its built-in values. The rate is then raised
    // by hand: 1000 x 0.2 s gives 200 particles.
    IniParticleEmitter emitter("fx/missing.ini", RefPtr<TTexture>());
    EXPECT_EQ(emitter.mInfo.nEmission, 50);
    EXPECT_FALSE(emitter.mInfo.mTexture.IsValid());
    emitter.mInfo.nEmission = 1000;
    emitter.Start(300, 300);
    emitter.Spawn(0.2f);
    ASSERT_EQ(emitter.GetAlive(), 200);
    int left = 0, right = 0;
    for (int i = 0; i < emitter.GetAlive(); ++i) {
        const IniParticle& p = emitter.GetParticle(i);
        // The angles run from 0 to pi. In floats the sine of the upper end can come out a hair
        // below 0, hence the small allowance.
        EXPECT_GE(p.vy, -1e-6f);
        EXPECT_NEAR(std::hypot(p.vx, p.vy), 1.0f, 1e-5f);
        EXPECT_LE(std::fabs(p.x - 300.0f), 2.0f);
        EXPECT_LE(std::fabs(p.y - 300.0f), 2.0f);
        (p.vx < 0 ? left : right)++;
    }
    // About half of the 200 should go each way. The loose bound of 50 only rules out a fan that
    // leans to one side.
    EXPECT_GT(left, 50);
    EXPECT_GT(right, 50);
    // Without a texture nothing is drawn.
    emitter.Draw(0, 0);
    EXPECT_EQ(canvas.Capture().CountDifferent(kClear), 0);
}

TEST_F(IniParticleEmitterTest, ParticlesMoveByTheirWholeVelocityEveryUpdate) {
    // Straight to the right at 2 pixels per update, falling at 10 per second squared.
    IniParticleEmitter emitter(
        WriteEmitter({"nEmission=100", "fParticleLifeMin=2", "fParticleLifeMax=2", "fDirection=1.5707964",
                      "fSpread=0", "fSpeedMin=2", "fSpeedMax=2", "fGravityMin=10", "fGravityMax=10", "fSizeStart=1",
                      "fSizeEnd=3", "fSizeVar=0", "colColorStartA=1", "colColorEndA=0", "fAlphaVar=0"}),
        RefPtr<TTexture>());
    emitter.Start(0, 0);
    emitter.Spawn(0.01f);
    ASSERT_EQ(emitter.GetAlive(), 1);
    // A copy, because Update changes the particle in place and the checks need the values from
    // birth.
    const IniParticle start = emitter.GetParticle(0);
    emitter.Update(0.1f);
    emitter.Update(0.5f);
    const IniParticle& p = emitter.GetParticle(0);
    // Speed counts per update, not per second: two updates of different length each move x by the
    // full 2.
    EXPECT_NEAR(p.x, start.x + 4.0f, 1e-4f);
    EXPECT_NEAR(p.vy, start.vy + 6.0f, 1e-4f);
    // Gravity acts before the move. The speed gains 10 x 0.1 = 1, the particle moves, then it
    // gains 10 x 0.5 = 5 and moves by the 6 reached so far. Moving first would give 0 + 1 instead
    // of 1 + 6.
    EXPECT_NEAR(p.y, start.y + 2 * start.vy + 1.0f + 6.0f, 1e-4f);
    EXPECT_NEAR(p.size, 1.0f + 0.6f * 1.0f, 1e-5f);  // (3 - 1) / 2 s
    // The end alpha 0 was raised to 0.005; alpha never goes below 0.
    EXPECT_EQ(emitter.mInfo.mColorEnd.a, 0.005f);
    EXPECT_NEAR(p.a, 1.0f + 0.6f * (0.005f - 1.0f) / 2.0f, 1e-5f);
    // Alpha stands at about 0.70 and loses almost 0.5 per second, so ten more seconds would take
    // it far below 0.
    emitter.Update(10.0f);
    EXPECT_EQ(emitter.GetParticle(0).a, 0.0f);

    // Radial acceleration pushes away from the emitter's location.
    IniParticleEmitter pushed(WriteEmitter({"nEmission=100", "fSpeedMin=0", "fSpeedMax=0", "fRadialAccelMin=100",
                                            "fRadialAccelMax=100", "SrcAreaType=1", "SrcAreaSizeX=40",
                                            "SrcAreaSizeY=40"}),
                              RefPtr<TTexture>());
    pushed.Start(500, 500);
    pushed.Spawn(0.01f);
    const IniParticle before = pushed.GetParticle(0);
    pushed.Update(0.1f);
    const IniParticle& after = pushed.GetParticle(0);
    // 100 x 0.1 s gives an outward speed of 10, applied whole in the one update. The 40 x 40 area
    // puts the birth off the centre; at the centre itself there would be no outward direction.
    EXPECT_NEAR(std::hypot(after.x - 500, after.y - 500), std::hypot(before.x - 500, before.y - 500) + 10.0f, 1e-3f);
}

TEST_F(IniParticleEmitterTest, LifetimeEndsEmissionWhileParticlesLiveOn) {
    IniParticleEmitter emitter(
        WriteEmitter({"nEmission=10", "fLifetime=2", "fParticleLifeMin=5", "fParticleLifeMax=5", "fSpeedMin=1"}),
        RefPtr<TTexture>());
    emitter.Start(0, 0);
    std::vector<bool> stopped;
    for (int i = 0; i < 4; ++i) {
        emitter.Spawn(0.5f);
        stopped.push_back(emitter.mStopped);
    }
    // Each call adds 0.5 s, so the age reaches the lifetime of 2 in the fourth. The stop is found
    // before births are made, leaving 3 x 5 = 15 particles.
    EXPECT_EQ(stopped, std::vector<bool>({false, false, false, true}));
    EXPECT_EQ(emitter.GetAlive(), 15);  // the fourth update emits nothing
    const float y = emitter.GetParticle(0).y;
    emitter.Spawn(0.5f);
    emitter.Update(0.5f);
    EXPECT_EQ(emitter.GetAlive(), 15);
    EXPECT_NE(emitter.GetParticle(0).y, y);
    // With these ten calls the clock has run 7.5 s in all. The last particles were born at 1.5 s
    // and live 5 s, so the emitter is empty by then.
    for (int i = 0; i < 10; ++i) emitter.Spawn(0.5f);
    EXPECT_EQ(emitter.GetAlive(), 0);

    // A lifetime of -1 emits for as long as the emitter exists.
    IniParticleEmitter endless(WriteEmitter({"nEmission=1", "fParticleLifeMin=0.1", "fParticleLifeMax=0.1"}),
                               RefPtr<TTexture>());
    endless.Start(0, 0);
    // The age takes the value -1 at the start and marks an emitter without an end.
    EXPECT_EQ(endless.mAge, -1.0f);
    for (int i = 0; i < 100; ++i) endless.Spawn(1.0f);
    EXPECT_FALSE(endless.mStopped);
}

TEST_F(IniParticleEmitterTest, EllipseWithoutAreaStartsParticlesAtItsCentre) {
    IniParticleEmitter flat(WriteEmitter({"nEmission=100", "SrcAreaType=2", "SrcAreaSizeX=0", "SrcAreaSizeY=10"}),
                            RefPtr<TTexture>());
    // The width is 0, so the ellipse has no inside to pick from. Births must still go ahead, at
    // the location itself.
    flat.Start(50, 60);
    flat.Spawn(0.1f);  // would never find a point inside
    ASSERT_EQ(flat.GetAlive(), 10);
    for (int i = 0; i < flat.GetAlive(); ++i) {
        EXPECT_EQ(flat.GetParticle(i).x, 50.0f);
        EXPECT_EQ(flat.GetParticle(i).y, 60.0f);
    }

    IniParticleEmitter oval(WriteEmitter({"nEmission=1000", "SrcAreaType=2", "SrcAreaSizeX=40", "SrcAreaSizeY=20"}),
                            RefPtr<TTexture>());
    oval.Start(50, 60);
    oval.Spawn(0.1f);
    ASSERT_EQ(oval.GetAlive(), 100);
    for (int i = 0; i < oval.GetAlive(); ++i) {
        // The sizes 40 and 20 are full widths. Dividing by the half axes 20 and 10 turns the
        // ellipse into a unit circle, so a point at x = 70, y = 60 gives exactly 1.
        const float dx = (oval.GetParticle(i).x - 50) / 20, dy = (oval.GetParticle(i).y - 60) / 10;
        EXPECT_LE(dx * dx + dy * dy, 1.0f + 1e-4f);
    }
}

TEST_F(IniParticleEmitterTest, PolygonAreaEmitsInsideItsClosedOutline) {
    IniParticleEmitter emitter(WriteEmitter({"nEmission=1000"}), RefPtr<TTexture>());
    emitter.SetPolygonArea({{10, 10}, {50, 10}, {10, 50}});  // the last point joins the first
    EXPECT_EQ(emitter.mAreaType, IniParticleEmitter::kAreaPolygon);
    // The outline's box counts both end columns: 50 - 10 + 1.
    EXPECT_EQ(emitter.mAreaWidth, 41.0f);
    EXPECT_EQ(emitter.mAreaHeight, 41.0f);
    // Points are given relative to the box's upper left corner at (10, 10), so the outline here
    // runs (0, 0), (40, 0), (0, 40). On the slanted side x + y is 40: 1 + 30 lies inside, 30 + 30
    // outside.
    EXPECT_TRUE(emitter.PointInPolygon(5, 5));
    EXPECT_TRUE(emitter.PointInPolygon(1, 30));
    EXPECT_FALSE(emitter.PointInPolygon(30, 30));
    EXPECT_FALSE(emitter.PointInPolygon(-1, 5));  // only the closing edge back to the first point rules it out

    emitter.Start(200, 300);
    emitter.Spawn(0.1f);
    ASSERT_EQ(emitter.GetAlive(), 100);
    for (int i = 0; i < emitter.GetAlive(); ++i) {
        const IniParticle& p = emitter.GetParticle(i);
        // The box's corner is put at the emitter's location, so subtracting 200 and 300 leads back
        // to outline coordinates. No Update has run, so the particles are still where they were
        // born.
        EXPECT_TRUE(emitter.PointInPolygon(static_cast<int32_t>(p.x - 200), static_cast<int32_t>(p.y - 300)))
            << p.x << "," << p.y;
    }
}

TEST_F(IniParticleEmitterTest, MaskAreaEmitsFromItsOpaquePixels) {
    ASSERT_TRUE(testsupport::WriteImage(dir.Path() + "/assets/fx/mask.png", 16, 16, [](int x, int) {
        return Rgba{255, 255, 255, static_cast<uint8_t>(x < 8 ? 0 : 255)};
    }));
    RefPtr<TTexture> mask = LoadTexture("fx/mask");
    ASSERT_TRUE(mask.IsValid());
    // Mask points are drawn from the shared generator, so it is seeded to make the test
    // repeatable.
    SRand(1);
    IniParticleEmitter emitter(WriteEmitter({"nEmission=1000", "SrcAreaType=3"}), mask);
    emitter.Start(100, 100);
    const uint16_t cursor = ParticleRandomCursor;
    emitter.Spawn(0.05f);
    ASSERT_EQ(emitter.GetAlive(), 50);
    // A particle of the point area takes 15 table values. Two of these are its position offsets,
    // which the mask replaces, leaving 13.
    EXPECT_EQ(ParticleRandomCursor, cursor + 50 * 13);  // mask points come from the shared generator
    for (int i = 0; i < emitter.GetAlive(); ++i) {
        const IniParticle& p = emitter.GetParticle(i);
        // The mask's upper left corner lies at the location 100, 100. Its opaque columns 8 to 15
        // become x 108 to 115, while all 16 rows can be hit.
        EXPECT_GE(p.x, 108.0f);
        EXPECT_LT(p.x, 116.0f);
        EXPECT_GE(p.y, 100.0f);
        EXPECT_LT(p.y, 116.0f);
    }
}

TEST_F(IniParticleEmitterTest, SameFileGivesTheSameParticlesEveryRun) {
    const std::string path =
        WriteEmitter({"nEmission=200", "fParticleLifeMin=0.2", "fParticleLifeMax=0.6", "fSpread=6.28",
                      "fSpeedMin=0.5", "fSpeedMax=3", "fGravityMin=-20", "fGravityMax=40", "fTangentialAccelMin=-5",
                      "fTangentialAccelMax=5", "fSizeVar=1", "fSizeEnd=0.2", "colColorStartA=1", "SrcAreaType=1",
                      "SrcAreaSizeX=100", "SrcAreaSizeY=30", "TextureRect0=0,0,32,32", "TextureRect1=32,0,32,32"});
    // Both globals go back to the start for each run. A leftover cursor would feed the second run
    // other table entries.
    auto run = [&path]() {
        ParticleRandomCursor = 0;
        ParticleRectCounter = 0;
        IniParticleEmitter emitter(path, RefPtr<TTexture>());
        emitter.Start(400, 400);
        std::vector<Snapshot> seen;
        int peak = 0;
        for (int step = 0; step < 90; ++step) {
            emitter.mLocX = 400.0f + step;  // moving emitter: births spread along the path
            // Births come first, so a new particle already gets its first move in the step it is
            // born in.
            emitter.Spawn(0.016f);
            emitter.Update(0.016f);
            peak = std::max(peak, emitter.GetAlive());
            for (int i = 0; i < emitter.GetAlive(); ++i) {
                const IniParticle& p = emitter.GetParticle(i);
                seen.push_back(Snapshot{p.x, p.y, p.vx, p.vy, p.size, p.a, p.rect.x});
            }
        }
        // 200 births a second with lives of 0.2 to 0.6 s keep roughly 80 alive, well clear of both
        // limits.
        EXPECT_GT(peak, 50);
        EXPECT_LE(peak, IniParticleEmitter::kMaxParticles);
        // Stopped, every particle retires within its life of at most 0.6 s.
        emitter.mStopped = true;
        // 40 x 0.016 is 0.64 s, just longer than the longest life.
        for (int step = 0; step < 40; ++step) emitter.Spawn(0.016f);
        EXPECT_EQ(emitter.GetAlive(), 0);
        return seen;
    };
    const std::vector<Snapshot> first = run();
    const std::vector<Snapshot> second = run();
    // Two empty runs would also be equal and prove nothing.
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second);
}

TEST_F(IniParticleEmitterTest, DrawsEachParticleWithItsRectangleColourAndSize) {
    IniParticleEmitter emitter(
        WriteEmitter({"nEmission=100", "fParticleLifeMin=5", "fParticleLifeMax=5", "fSpeedMin=0", "fSpeedMax=0",
                      "SrcAreaType=9", "fSizeStart=2", "fSizeEnd=2", "colColorStartR=1", "colColorStartG=1",
                      "colColorStartB=1", "colColorStartA=1", "colColorEndR=1", "colColorEndG=1", "colColorEndB=1",
                      "colColorEndA=1", "bUseRandomRect=0", "TextureRect0=32,0,8,8", "TextureRect1=0,0,8,8"}),
        RefPtr<TTexture>());
    emitter.Start(100, 100);  // an unknown area type adds no offset
    emitter.Spawn(0.01f);
    ASSERT_EQ(emitter.GetAlive(), 1);
    emitter.mDrawOffsetX = 5;
    // The particle at 100, 100 is shifted by the call's 10, 20 and the emitter's own x offset 5,
    // so its upper left corner is at 115, 120. Eight pixels at size 2 make 16, ending at 130 and
    // 135.
    emitter.Draw(10, 20);
    int l, t, r, b;
    ASSERT_TRUE(canvas.Capture().Bounds(kClear, l, t, r, b));
    EXPECT_EQ(std::vector<int>({l, t, r, b}), std::vector<int>({115, 120, 130, 135}));  // 8 x 8 at size 2
    EXPECT_EQ(canvas.At(120, 125), (Rgba{255, 0, 0, 255}));                            // the second rectangle

    // A rectangle outside the texture (possible only by hand) is not drawn.
    canvas.Clear(kClear);
    emitter.mInfo.mTextureRects.clear();
    emitter.mInfo.mTextureRects.push_back(RectI{60, 0, 8, 8});
    ParticleRectCounter = 0;
    // The first particle carries its own copy of its rectangle, so emptying the list does not
    // touch it. Only the new one gets the rectangle whose right edge, 60 + 8, is past the
    // texture's 64.
    emitter.Spawn(0.01f);
    ASSERT_EQ(emitter.GetAlive(), 2);
    emitter.Draw(10, 20);
    ASSERT_TRUE(canvas.Capture().Bounds(kClear, l, t, r, b));
    EXPECT_EQ(std::vector<int>({l, t, r, b}), std::vector<int>({115, 120, 130, 135}));
}

// A size that scales an 8-pixel rectangle to 1600 pixels made every frame of an effect of a
// few hundred particles take seconds on the software renderer: a particle is drawn at most
// 512 pixels across, mirrored or not, and one below that keeps its size.
TEST_F(IniParticleEmitterTest, ParticlesAreDrawnAtMostTheBoundAcross) {
    const struct {
        const char* size;
        int side;
    } cases[] = {{"200", 512}, {"-200", 512}, {"40", 320}};
    // Eight pixels at size 200 would be 1600 and are held at 512; a negative size mirrors the
    // picture under the same limit. At 40 the side is 320 and stays.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // Named strings, because the key list holds bare pointers into them that must stay valid
        // until the file is written.
        const std::string start = std::string("fSizeStart=") + c.size, end = std::string("fSizeEnd=") + c.size;
        IniParticleEmitter emitter(
            WriteEmitter({"nEmission=100", "fParticleLifeMin=5", "fParticleLifeMax=5", "fSpeedMin=0", "fSpeedMax=0",
                          "SrcAreaType=9", start.c_str(), end.c_str(), "colColorStartA=1", "colColorEndA=1",
                          "bUseRandomRect=0", "TextureRect0=0,0,8,8"}),
            RefPtr<TTexture>());
        emitter.Start(100, 100);
        emitter.Spawn(0.01f);
        ASSERT_EQ(emitter.GetAlive(), 1);
        canvas.Clear(kClear);
        emitter.Draw(0, 0);
        int l, t, r, b;
        ASSERT_TRUE(canvas.Capture().Bounds(kClear, l, t, r, b));
        // The bounds include both end pixels, hence the + 1. One pixel of tolerance covers
        // rounding at the edges.
        EXPECT_NEAR(r - l + 1, c.side, 1);
        EXPECT_NEAR(b - t + 1, c.side, 1);
    }
    // Like the particle system's emitters, a frame draws particles until they have covered
    // about eight canvases: 32 of the largest side, not all 500.
    IniParticleEmitter emitter(WriteEmitter({"nEmission=100000", "fParticleLifeMin=5", "fParticleLifeMax=5",
                                             "fSpeedMin=0", "fSpeedMax=0", "SrcAreaType=9", "fSizeStart=200",
                                             "fSizeEnd=200", "colColorStartA=1", "colColorEndA=1", "bUseRandomRect=0",
                                             "TextureRect0=0,0,8,8"}),
                               RefPtr<TTexture>());
    emitter.Start(100, 100);
    // 1000 births are asked for, so all 500 slots fill, each with a particle at the largest side.
    emitter.Spawn(0.01f);
    ASSERT_EQ(emitter.GetAlive(), IniParticleEmitter::kMaxParticles);
    // Draw returns how many it painted. Each costs 512 x 512 = 262,144 pixels of the frame's
    // allowance, and the cast drops a last particle that would fit only in part.
    EXPECT_EQ(emitter.Draw(0, 0), static_cast<int32_t>(ParticlesFX::kMostDrawnArea / (512.0 * 512.0)));
}
