#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/IniFile.h"
#include "core/Random.h"
#include "graphics/particles/ParticlesFX.h"

namespace {

constexpr float kStep = 0.016f;

// An emitter read from "Key=Value" lines (joined with CRLF into an "Item" section),
// placed at (400, 300) with the given duration.
std::unique_ptr<ParticlesFX> MakeEmitter(std::initializer_list<const char*> lines, float duration = 1.0f) {
    std::string text = "[Item]\r\n";
    for (const char* line : lines) text += std::string(line) + "\r\n";
    IniFile_t ini;
    ini.Parse(text.data(), text.size());
    std::unique_ptr<ParticlesFX> fx(new ParticlesFX());
    fx->mDesc.Read(ini.GetSection("Item"));
    fx->mDuration = duration;
    fx->Restart(400.0f, 300.0f);
    return fx;
}

}  // namespace

TEST(ParticleEmitter, DescriptionDefaults) {
    auto fx = MakeEmitter({});
    const ParticleEmitterDesc& d = fx->mDesc;
    EXPECT_TRUE(d.intense);
    EXPECT_TRUE(d.fixSize);
    EXPECT_FALSE(d.neverEnding);
    EXPECT_FALSE(d.drawAdditive);
    EXPECT_EQ(d.shape, 0);
    EXPECT_EQ(d.framesCount, 1);
    EXPECT_EQ(d.rectW, 0);
    EXPECT_TRUE(d.number.IsEmpty());
    EXPECT_TRUE(d.color.IsEmpty());
    EXPECT_EQ(fx->mOutlineSide, 0);

    auto set = MakeEmitter({"Intense=0", "FixSize=2", "TextRect=1,2,30,40", "Shape=3", "NeverEnding=1",
                            "Image=particles/spark", "PivotX=8", "COLOR=0,0xFFFFFF"});
    EXPECT_FALSE(set->mDesc.intense);
    EXPECT_FALSE(set->mDesc.fixSize);  // only 1 is true
    EXPECT_EQ(set->mDesc.rectX, 1);
    EXPECT_EQ(set->mDesc.rectH, 40);
    EXPECT_EQ(set->mDesc.shape, 3);
    EXPECT_TRUE(set->mDesc.neverEnding);
    EXPECT_EQ(set->mDesc.imageName, "particles/spark");
    EXPECT_EQ(set->mDesc.pivotX, 8);
    EXPECT_EQ(set->mDesc.color.Lookup(0.5f), 0x00FFFFFFu);

    auto partial = MakeEmitter({"TextRect=5,6"});
    EXPECT_EQ(partial->mDesc.rectX, 5);
    EXPECT_EQ(partial->mDesc.rectY, 6);
    EXPECT_EQ(partial->mDesc.rectW, 0);
}

TEST(ParticleEmitter, ConstructionRestartsTheSharedSequence) {
    SRand(12345);
    Rand();
    ParticlesFX first;
    int a[6];
    for (int& v : a) v = Rand();
    ParticlesFX second;
    for (int v : a) EXPECT_EQ(Rand(), v);
    // The restart point is the seed followed by 1023 draws.
    SRand(ParticlesFX::kSeed);
    for (int i = 0; i < ParticlesFX::kSeedDraws; ++i) Rand();
    EXPECT_EQ(Rand(), a[0]);
}

TEST(ParticleEmitter, TwoEmittersProduceTheSameParticles) {
    auto run = [] {
        auto fx = MakeEmitter({"NUMBER=0,30", "EMISSION_RANGE=0,1", "NUMBER_VAR=0,6", "LIFE=0,0.3", "LIFE_VAR=0,0.2",
                               "START_SPREAD=0,6.28", "VELOCITY=0,2", "WEIGHT=0,0.5", "WEIGHT_VAR=0,1",
                               "WIDTH=0,60", "HEIGHT=0,20", "SIZE=0,1;1,0", "SIZE_VAR=0,0.3", "ALPHA=0,255;1,0"});
        for (int i = 0; i < 40; ++i) {
            fx->Update(kStep);
            fx->Motion(1.0f);
        }
        return fx;
    };
    auto a = run();
    auto b = run();
    ASSERT_GT(a->mParticles.size(), 0u);
    ASSERT_EQ(a->mParticles.size(), b->mParticles.size());
    for (size_t i = 0; i < a->mParticles.size(); ++i) {
        EXPECT_EQ(a->mParticles[i].x, b->mParticles[i].x);
        EXPECT_EQ(a->mParticles[i].y, b->mParticles[i].y);
        EXPECT_EQ(a->mParticles[i].life, b->mParticles[i].life);
        EXPECT_EQ(a->mParticles[i].size, b->mParticles[i].size);
        EXPECT_EQ(a->mParticles[i].colour, b->mParticles[i].colour);
    }
}

TEST(ParticleEmitter, EmissionTopsThePopulationUp) {
    auto fx = MakeEmitter({"NUMBER=0,10", "EMISSION_RANGE=0,1", "LIFE=0,0.05"});
    fx->Update(kStep);
    ASSERT_EQ(fx->mParticles.size(), 10u);
    // New particles are aged in the update that emits them.
    EXPECT_FLOAT_EQ(fx->mParticles[0].age, kStep);
    for (int i = 0; i < 3; ++i) fx->Update(kStep);
    EXPECT_EQ(fx->mParticles.size(), 10u);
    fx->Update(kStep);  // every life of 0.05 s has run out
    EXPECT_EQ(fx->mParticles.size(), 0u);
    fx->Update(kStep);
    EXPECT_EQ(fx->mParticles.size(), 10u);

    // Without "NUMBER" or "EMISSION_RANGE" nothing is emitted; without "LIFE" particles
    // die at their first update.
    auto noRange = MakeEmitter({"NUMBER=0,10", "LIFE=0,1"});
    noRange->Update(kStep);
    EXPECT_TRUE(noRange->mParticles.empty());
    auto noLife = MakeEmitter({"NUMBER=0,10", "EMISSION_RANGE=0,1"});
    noLife->Update(kStep);
    EXPECT_TRUE(noLife->mParticles.empty());
}

TEST(ParticleEmitter, PopulationLimitFromTheFileIsBounded) {
    // A mistyped limit must not make the emitter try to allocate a billion particles.
    auto fx = MakeEmitter({"NUMBER=0,1000000000", "EMISSION_RANGE=0,1", "LIFE=0,1"});
    fx->Update(kStep);
    EXPECT_EQ(fx->mParticles.size(), static_cast<size_t>(ParticlesFX::kMaxParticles));
    fx->Update(kStep);
    EXPECT_EQ(fx->mParticles.size(), static_cast<size_t>(ParticlesFX::kMaxParticles));
}

TEST(ParticleEmitter, FallingLimitCullsTheOldest) {
    for (bool neverEnding : {false, true}) {
        auto fx = MakeEmitter({"NUMBER=0,10;0.55,10;0.551,5", "EMISSION_RANGE=0,1", "LIFE=0,10", "WIDTH=0,200",
                               neverEnding ? "NeverEnding=1" : "NeverEnding=0"});
        fx->Update(0.1f);
        ASSERT_EQ(fx->mParticles.size(), 10u);
        const std::vector<FxParticle> before = fx->mParticles;
        for (int i = 0; i < 6; ++i) fx->Update(0.1f);  // progress 0.6: the limit is 5
        if (neverEnding) {
            EXPECT_EQ(fx->mParticles.size(), 10u);
            continue;
        }
        ASSERT_EQ(fx->mParticles.size(), 5u);
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(fx->mParticles[i].x, before[i + 5].x);
    }
}

TEST(ParticleEmitter, LivesStayWithinTheReachOfTheFraction) {
    auto fx = MakeEmitter({"NUMBER=0,300", "EMISSION_RANGE=0,1", "LIFE=0,1", "LIFE_VAR=0,1"});
    fx->Update(kStep);
    ASSERT_EQ(fx->mParticles.size(), 300u);
    float lo = 10.0f, hi = 0.0f;
    for (const FxParticle& p : fx->mParticles) {
        lo = std::min(lo, p.life);
        hi = std::max(hi, p.life);
    }
    EXPECT_GE(lo, 0.5f);
    EXPECT_LE(hi, 0.82767f);
    EXPECT_GT(hi - lo, 0.2f);
}

TEST(ParticleEmitter, StartDirections) {
    const struct {
        const char* direction;
        float x, y;
    } cases[] = {{"START_DIRECTION=0,0", 0.0f, -1.0f}, {"START_DIRECTION=0,1.5708", 1.0f, 0.0f},
                 {"START_DIRECTION=0,3.14159", 0.0f, 1.0f}};
    for (const auto& c : cases) {
        auto fx = MakeEmitter({"NUMBER=0,5", "EMISSION_RANGE=0,1", "LIFE=0,1", c.direction});
        fx->Update(kStep);
        ASSERT_EQ(fx->mParticles.size(), 5u);
        for (const FxParticle& p : fx->mParticles) {
            EXPECT_NEAR(p.dirX, c.x, 1e-4f) << c.direction;
            EXPECT_NEAR(p.dirY, c.y, 1e-4f) << c.direction;
        }
    }

    auto delta = MakeEmitter({"NUMBER=0,8", "EMISSION_RANGE=0,1", "LIFE=0,1", "UseDeltaAngle=1",
                              "START_DIRECTION=0,6.2832"});
    delta->Update(kStep);
    ASSERT_EQ(delta->mParticles.size(), 8u);
    EXPECT_NEAR(delta->mAngleStep, 0.7854f, 1e-4f);
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_NEAR(delta->mParticles[k].dirX, std::cos(k * 0.7854f), 1e-4f);
        EXPECT_NEAR(delta->mParticles[k].dirY, std::sin(k * 0.7854f), 1e-4f);
    }
}

TEST(ParticleEmitter, SpawnShapes) {
    auto area = MakeEmitter({"NUMBER=0,100", "EMISSION_RANGE=0,1", "LIFE=0,1", "WIDTH=0,60", "HEIGHT=0,21"});
    area->Update(kStep);
    for (const FxParticle& p : area->mParticles) {
        EXPECT_TRUE(p.x >= 370.0f && p.x <= 430.0f) << p.x;
        EXPECT_TRUE(p.y >= 290.0f && p.y <= 310.0f) << p.y;
        EXPECT_EQ(p.x, std::floor(p.x));
    }

    auto outline = MakeEmitter({"NUMBER=0,8", "EMISSION_RANGE=0,1", "LIFE=0,1", "Shape=2", "WIDTH=0,100",
                                "HEIGHT=0,50"});
    outline->Update(kStep);
    ASSERT_EQ(outline->mParticles.size(), 8u);
    for (size_t i = 0; i < 8; i += 4) {
        const FxParticle* p = &outline->mParticles[i];
        EXPECT_EQ(p[0].y, 275.0f);  // top
        EXPECT_EQ(p[1].x, 450.0f);  // right
        EXPECT_EQ(p[2].y, 325.0f);  // bottom
        EXPECT_EQ(p[3].x, 350.0f);  // left
        EXPECT_TRUE(p[0].x >= 350.0f && p[0].x <= 450.0f);
        EXPECT_TRUE(p[1].y >= 275.0f && p[1].y <= 325.0f);
    }

    auto ellipse = MakeEmitter({"NUMBER=0,40", "EMISSION_RANGE=0,1", "LIFE=0,1", "Shape=3", "WIDTH=0,100",
                                "HEIGHT=0,50"});
    ellipse->Update(kStep);
    ASSERT_EQ(ellipse->mParticles.size(), 40u);
    for (size_t i = 0; i < 40; ++i) {
        const float dx = ellipse->mParticles[i].x - 400.0f;
        const float dy = ellipse->mParticles[i].y - 300.0f;
        if (i % 2 == 0)
            EXPECT_GE(dy, 0.0f);  // below the centre
        else
            EXPECT_LE(dy, 0.0f);  // above
        // On the ellipse of half axes 50 and 25, up to the truncation of y.
        const float outer = (dx / 50) * (dx / 50) + ((std::fabs(dy) + 1) / 25) * ((std::fabs(dy) + 1) / 25);
        const float inner = (dx / 50) * (dx / 50) + (dy / 25) * (dy / 25);
        EXPECT_LE(inner, 1.0001f);
        EXPECT_GE(outer, 1.0f);
    }

    // A flat ellipse starts every particle on the emitter; shape textures are never
    // loaded, so those particles start at the canvas origin.
    auto flat = MakeEmitter({"NUMBER=0,3", "EMISSION_RANGE=0,1", "LIFE=0,1", "Shape=3", "WIDTH=0,100"});
    flat->Update(kStep);
    EXPECT_EQ(flat->mParticles[0].x, 400.0f);
    EXPECT_EQ(flat->mParticles[0].y, 300.0f);
    auto texture = MakeEmitter({"NUMBER=0,3", "EMISSION_RANGE=0,1", "LIFE=0,1", "Shape=1", "WIDTH=0,100"});
    texture->Update(kStep);
    EXPECT_EQ(texture->mParticles[0].x, 0.0f);
    EXPECT_EQ(texture->mParticles[0].y, 0.0f);
}

TEST(ParticleEmitter, MotionPerUpdate) {
    auto fx = MakeEmitter({"TANGENT_ACCEL=0,2", "VELOCITY=0,3", "WEIGHT=0,0.5"});
    FxParticle right;
    right.x = 410.0f;
    right.y = 300.0f;
    right.dirX = 1.0f;
    fx->mParticles.push_back(right);
    fx->Motion(1.0f);
    // Along the direction by the velocity, down by the weight, and 2 down across the
    // line from the emitter.
    EXPECT_FLOAT_EQ(fx->mParticles[0].x, 413.0f);
    EXPECT_FLOAT_EQ(fx->mParticles[0].y, 302.5f);
    // The step is per update, whatever dt the updates had.
    fx->Motion(0.25f);
    EXPECT_NEAR(fx->mParticles[0].x, 416.0f, 0.5f);

    auto wander = MakeEmitter({"MOTION_RAND=0,4"});
    wander->mParticles.push_back(right);
    wander->Motion(1.0f);
    const float dx = wander->mParticles[0].x - 410.0f;
    const float dy = wander->mParticles[0].y - 300.0f;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 1.0f, 1e-4f);

    // MoveTo carries the particles only when asked.
    fx->MoveTo(500.0f, 300.0f, false);
    const float x = fx->mParticles[0].x;
    fx->MoveTo(510.0f, 320.0f, true);
    EXPECT_FLOAT_EQ(fx->mParticles[0].x, x + 10.0f);
    EXPECT_EQ(fx->mX, 510.0f);
}

TEST(ParticleEmitter, AgeingSetsSizeColourAndAlpha) {
    auto fx = MakeEmitter({"NUMBER=0,1", "EMISSION_RANGE=0,1", "LIFE=0,1", "SIZE=0,2;1,0", "SPIN=0,0.1",
                           "COLOR=0,0xFF0000;1,0x0000FF", "ALPHA=0,300"});
    fx->Update(0.5f);
    ASSERT_EQ(fx->mParticles.size(), 1u);
    const FxParticle& p = fx->mParticles[0];
    EXPECT_FLOAT_EQ(p.size, 2.0f);
    EXPECT_FLOAT_EQ(p.angle, 0.1f);
    // Alpha is kept to 8 bits: 300 wraps to 44.
    EXPECT_EQ(p.colour, (44u << 24) | 0xFF0000u);
    fx->Update(0.5f);
    EXPECT_FLOAT_EQ(fx->mParticles[0].size, 1.0f);
    EXPECT_EQ(fx->mParticles[0].colour & 0xFFFFFFu, 0x80007Fu);
}

TEST(ParticleEmitter, FinishesOnceTheLastParticleDies) {
    auto fx = MakeEmitter({"NUMBER=0,3", "EMISSION_RANGE=0,1", "LIFE=0,0.3"}, 0.5f);
    int updates = 0;
    while (!fx->mFinished && updates < 1000) {
        fx->Update(0.1f);
        ++updates;
    }
    // Emission until the clock passes 0.5 s, then the last lives of 0.3 s run out.
    EXPECT_TRUE(fx->mFinished);
    EXPECT_GE(updates, 9);
    EXPECT_LE(updates, 11);
    EXPECT_TRUE(fx->mParticles.empty());
    EXPECT_EQ(fx->mElapsed, 0.0f);

    auto endless = MakeEmitter({"NUMBER=0,3", "EMISSION_RANGE=0,1", "LIFE=0,100", "NeverEnding=1"}, 0.5f);
    for (int i = 0; i < 100; ++i) endless->Update(0.1f);
    EXPECT_FALSE(endless->mFinished);
    EXPECT_LE(endless->mElapsed, 0.6f);
    EXPECT_EQ(endless->mParticles.size(), 3u);

    fx->Restart(10.0f, 20.0f);
    EXPECT_FALSE(fx->mFinished);
    EXPECT_EQ(fx->mX, 10.0f);
}

// Every random value of a birth, an ageing step and a motion step, replayed by hand from
// the generator's restart point: adding, dropping or swapping a draw moves every later
// effect in the game.
TEST(ParticleEmitter, RandomDrawsComeInAFixedNumberAndOrder) {
    auto fx = MakeEmitter({"NUMBER=0,1", "EMISSION_RANGE=0,1", "LIFE=0,1", "LIFE_VAR=0,0.5", "WIDTH=0,20",
                           "HEIGHT=0,10", "START_SPREAD=0,2", "AngleType=1", "RandomFrame=1", "SIZE=0,1",
                           "SIZE_VAR=0,0.5", "WEIGHT_VAR=0,1", "MOTION_RAND=0,1"});
    uint32_t state = ParticlesFX::kSeed;
    for (int i = 0; i < ParticlesFX::kSeedDraws; ++i) RandStep(state);
    auto next = [&state] { return RandStep(state); };
    auto fraction = [&next] { return static_cast<float>(next() % 100000) / 100000.0f; };

    // The population jitter of the update (drawn even without a NUMBER_VAR graph); a birth:
    // x and y in the 20 x 10 area, the direction within the spread, the sprite's angle, one
    // unused draw and one for the random frame; then the life; then the ageing's size
    // jitter (drawn even at age 0).
    next();
    const float x = 400.0f + static_cast<float>(-10 + next() % 21);
    const float y = 300.0f + static_cast<float>(-5 + next() % 11);
    const float direction = fraction() * 2.0f + (0.0f - 1.5707964f) - 1.0f;
    const float angle = fraction() * 6.28f;
    next();
    next();
    const float life = -0.25f + fraction() * 0.5f + 1.0f;
    next();
    fx->Update(kStep);
    ASSERT_EQ(fx->mParticles.size(), 1u);
    const FxParticle& p = fx->mParticles[0];
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_FLOAT_EQ(p.dirX, std::cos(direction));
    EXPECT_FLOAT_EQ(p.dirY, std::sin(direction));
    EXPECT_FLOAT_EQ(p.angle, angle);
    EXPECT_FLOAT_EQ(p.life, life);

    // Motion: the weight jitter, then the random step's heading.
    const float weight = -0.5f + fraction();
    const float heading = static_cast<float>(next()) / 32768.0f * 6.2831855f;
    fx->Motion(1.0f);
    EXPECT_FLOAT_EQ(fx->mParticles[0].x, x + std::cos(heading));
    EXPECT_FLOAT_EQ(fx->mParticles[0].y, y + weight + std::sin(heading));
    EXPECT_EQ(Rand(), next());  // nothing else was drawn
}
