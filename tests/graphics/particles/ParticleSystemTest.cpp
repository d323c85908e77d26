#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "ImageFixtures.h"
#include "SoftwareCanvas.h"
#include "TestSupport.h"
#include "core/Random.h"
#include "core/TextUtils.h"
#include "graphics/Texture.h"
#include "graphics/particles/LineBase.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/particles/ParticlesFX.h"

using testsupport::Rgba;

namespace {

constexpr float kStep = 0.016f;

// Particle files are INI files: lines end with CRLF.
std::string Crlf(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystem& LoadEffect(std::initializer_list<const char*> lines) {
        dir.Write("assets/particles/test.ini", Crlf(lines));
        EXPECT_TRUE(system.Load("particles/test.ini"));
        return system;
    }

    testsupport::ScopedWorkDir dir;
    ParticleSystem system;
};

}  // namespace

TEST_F(ParticleSystemTest, SectionsInByteOrderAndTheirRoles) {
    LoadEffect({"[Main]", "X=15", "Y=25", "Time=1.5", "[Item2]", "PivotX=2", "LineIndex=1", "[Item10]", "PivotX=10",
                "LineIndex=0", "TrMoveItems=1", "[Item1]", "PivotX=1", "ShapeName=dust", "[ItemLine]", "PivotX=99",
                "Type=2", "Points=1,100,100,20,20", "LineIndex=7", "[Line0]", "Type=7", "[Line1]", "Type=3",
                "Points=1;0;0,0,10,0", "ShapeName=dust"});
    const auto& emitters = system.GetEmitters();
    ASSERT_EQ(emitters.size(), 4u);
    EXPECT_EQ(emitters[0]->mDesc.pivotX, 1);
    EXPECT_EQ(emitters[1]->mDesc.pivotX, 10);
    EXPECT_EQ(emitters[2]->mDesc.pivotX, 2);
    EXPECT_EQ(emitters[3]->mDesc.pivotX, 99);  // ItemLine is an emitter...
    // ...and path 0; Line0's unknown type takes no number, so Line1 is path 1.
    ASSERT_EQ(system.GetPaths().size(), 2u);
    EXPECT_EQ(system.GetPaths()[0]->GetType(), 2);
    EXPECT_EQ(system.GetPaths()[1]->GetType(), 3);
    EXPECT_EQ(emitters[0]->mPath, nullptr);
    EXPECT_EQ(emitters[1]->mPath, system.GetPaths()[0]);
    EXPECT_TRUE(emitters[1]->mMovesParticles);
    EXPECT_EQ(emitters[2]->mPath, system.GetPaths()[1]);
    EXPECT_FALSE(emitters[2]->mMovesParticles);
    EXPECT_EQ(emitters[3]->mPath, nullptr);  // index 7 is past the paths
    for (const ParticlesFX* fx : emitters) {
        EXPECT_EQ(fx->mDuration, 1.5f);
        EXPECT_EQ(fx->mX, 15.0f);
        EXPECT_EQ(fx->mY, 25.0f);
    }
    EXPECT_EQ(system.GetShapes().size(), 1u);
    EXPECT_EQ(system.GetShapes().count("dust"), 1u);
}

TEST_F(ParticleSystemTest, DefaultsAndMissingFiles) {
    LoadEffect({"[Item]", "LineIndex=0", "NUMBER=0,1"});
    ASSERT_EQ(system.GetEmitters().size(), 1u);
    EXPECT_EQ(system.GetEmitters()[0]->mDuration, 2.0f);
    EXPECT_EQ(system.GetEmitters()[0]->mPath, nullptr);  // no "Line" section
    EXPECT_EQ(system.GetStartX(), 0.0f);

    // A missing file changes nothing.
    EXPECT_FALSE(system.Load("particles/none.ini"));
    EXPECT_EQ(system.GetEmitters().size(), 1u);
    // A fresh system without emitters finishes at its first update.
    ParticleSystem empty;
    EXPECT_FALSE(empty.Load("particles/none.ini"));
    EXPECT_TRUE(empty.Update(kStep));
    EXPECT_TRUE(empty.IsFinished());
    // A file saved with bare "\n" line ends reads as one header: no emitter.
    dir.Write("assets/particles/unix.ini", "[Item]\nNUMBER=0,1\n");
    ParticleSystem unix;
    unix.Load("particles/unix.ini");
    EXPECT_TRUE(unix.GetEmitters().empty() || unix.GetEmitters()[0]->mDesc.number.IsEmpty());
}

TEST_F(ParticleSystemTest, ImagesGiveTheSourceRectangle) {
    ASSERT_TRUE(testsupport::WriteSolidImage(dir.Path() + "/assets/particles/dot.png", 12, 8, Rgba{255, 255, 255, 255}));
    testsupport::SoftwareCanvas canvas;  // textures need a renderer, and must go before it
    ASSERT_TRUE(canvas.Ok());
    dir.Write("assets/particles/images.ini", Crlf({"[Item1]", "Image=particles/dot", "[Item2]", "Image=particles/dot",
                                                   "TextRect=2,2,4,4", "[Item3]", "Image=particles/missing"}));
    ParticleSystem local;
    ASSERT_TRUE(local.Load("particles/images.ini"));
    const auto& emitters = local.GetEmitters();
    ASSERT_EQ(emitters.size(), 3u);
    EXPECT_TRUE(emitters[0]->mDesc.texture);
    EXPECT_EQ(emitters[0]->mDesc.rectW, 12);
    EXPECT_EQ(emitters[0]->mDesc.rectH, 8);
    EXPECT_EQ(emitters[1]->mDesc.rectW, 4);
    EXPECT_FALSE(emitters[2]->mDesc.texture);
    EXPECT_EQ(emitters[2]->mDesc.rectW, 0);
}

TEST_F(ParticleSystemTest, UpdateFinishesWhenEveryEmitterHas) {
    LoadEffect({"[Main]", "Time=0.2", "[ItemA]", "NUMBER=0,2", "EMISSION_RANGE=0,1", "LIFE=0,0.1", "[ItemB]",
                "NUMBER=0,2", "EMISSION_RANGE=0,1", "LIFE=0,0.4"});
    system.SetPosition(100.0f, 50.0f);
    EXPECT_EQ(system.GetEmitters()[0]->mX, 100.0f);
    int updates = 0;
    int shortDone = -1;
    while (!system.Update(0.05f) && updates < 100) {
        if (shortDone < 0 && system.GetEmitters()[0]->mFinished) shortDone = updates;
        ++updates;
    }
    EXPECT_TRUE(system.IsFinished());
    EXPECT_TRUE(system.GetEmitters()[1]->mFinished);
    // The longer lives keep the system going after the short emitter has finished: the
    // first particles of 0.4 s outlive the 0.2 s of emission.
    EXPECT_GE(shortDone, 0);
    EXPECT_LT(shortDone, updates);
    EXPECT_GE(updates, 8);

    system.SetPosition(0.0f, 0.0f);
    EXPECT_FALSE(system.GetEmitters()[0]->mFinished);
    EXPECT_FALSE(system.Update(0.05f));
}

TEST_F(ParticleSystemTest, EmitterRunsItsPathOnceAndCarriesItsParticles) {
    for (int carry = 0; carry <= 1; ++carry) {
        std::string move = "TrMoveItems=" + std::to_string(carry);
        LoadEffect({"[Main]", "Time=1", "[Item]", "NUMBER=0,1", "EMISSION_RANGE=0,1", "LIFE=0,100",
                    "TRAJECTORY_SPEED=0,1", "LineIndex=0", move.c_str(), "[Line]", "Type=2",
                    "Points=5,400,300,200,100"});
        ParticlesFX* fx = system.GetEmitters()[0];
        LineBase* path = system.GetPaths()[0];
        system.SetPosition(0.0f, 0.0f);
        system.Update(0.25f);
        // The speed in the text is replaced by the trajectory speed: a quarter of the time
        // is a quarter of the 600-pixel track.
        EXPECT_EQ(path->mSpeed, 1.0f);
        EXPECT_EQ(fx->mX, 450.0f);
        EXPECT_EQ(fx->mY, 250.0f);
        ASSERT_EQ(fx->mParticles.size(), 1u);
        const float startX = fx->mParticles[0].x;
        system.Update(0.25f);  // half way: the bottom-right corner
        EXPECT_EQ(fx->mX, 500.0f);
        EXPECT_EQ(fx->mY, 350.0f);
        const float moved = fx->mParticles[0].x - startX;
        if (carry)
            EXPECT_FLOAT_EQ(moved, 50.0f);
        else
            EXPECT_FLOAT_EQ(moved, 0.0f);
        system.Update(0.5f);  // progress 1: back at the start
        EXPECT_EQ(fx->mX, 300.0f);
        EXPECT_EQ(fx->mY, 250.0f);
    }

    // Without a trajectory speed the emitter stays at the path's start.
    LoadEffect({"[Item]", "LineIndex=0", "[Line]", "Type=2", "Points=5,400,300,200,100"});
    system.Update(0.5f);
    EXPECT_EQ(system.GetEmitters()[0]->mX, 300.0f);
    EXPECT_EQ(system.GetEmitters()[0]->mY, 250.0f);
}

TEST_F(ParticleSystemTest, SecondLoadReplacesEmittersAndKeepsShapes) {
    LoadEffect({"[Item1]", "ShapeName=a", "[Item2]", "[Line]", "Type=0"});
    EXPECT_EQ(system.GetEmitters().size(), 2u);
    LoadEffect({"[Item1]", "ShapeName=b"});
    EXPECT_EQ(system.GetEmitters().size(), 1u);
    EXPECT_TRUE(system.GetPaths().empty());
    EXPECT_EQ(system.GetShapes().size(), 2u);
}

// The demo effects from the build's assets, drawn on the software renderer.
TEST(ParticleEffects, DemoEffectsDrawParticles) {
    testsupport::SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.Ok());
    const Rgba background{16, 48, 40, 255};
    // Each effect must stay inside its own region: a burst around its place (the sprites'
    // top-left corners sit on the particles), the halo on its ellipse around the middle.
    const struct {
        const char* file;
        float x, y;
        int updates;
        int left, top, right, bottom;
    } effects[] = {{"particles/sparkle.ini", 680.0f, 384.0f, 6, 580, 284, 820, 524},
                   {"particles/halo.ini", 470.0f, 384.0f, 60, 440, 250, 960, 540}};
    for (const auto& e : effects) {
        ParticleSystem effect;
        ASSERT_TRUE(effect.Load(e.file)) << e.file;
        for (const ParticlesFX* fx : effect.GetEmitters()) ASSERT_TRUE(fx->mDesc.texture) << e.file;
        effect.SetPosition(e.x, e.y);
        for (int i = 0; i < e.updates; ++i) effect.Update(kStep);
        canvas.Clear(background);
        effect.DrawParticles();
        testsupport::CanvasImage shot = canvas.Capture();
        if (const char* keep = std::getenv("KM_KEEP_SHOTS"))
            shot.SavePng(std::string(keep) + "/" + GetFileBaseName(e.file) + ".png");
        EXPECT_GT(shot.CountDifferent(background), 200) << e.file;
        int l, t, r, b;
        ASSERT_TRUE(shot.Bounds(background, l, t, r, b)) << e.file;
        EXPECT_GE(l, e.left) << e.file;
        EXPECT_GE(t, e.top) << e.file;
        EXPECT_LE(r, e.right) << e.file;
        EXPECT_LE(b, e.bottom) << e.file;
    }
}


// A size graph that scales a 32-pixel sprite to 6720 pixels (210 times) used to make one
// frame take minutes on the software renderer: a particle is drawn at most 512 pixels across,
// turned or upright, and a sprite below that keeps its size.
TEST_F(ParticleSystemTest, ParticlesAreDrawnAtMostTheBoundAcross) {
    ASSERT_TRUE(testsupport::WriteSolidImage(dir.Path() + "/assets/particles/star.png", 32, 32, Rgba{255, 0, 0, 255}));
    testsupport::SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.Ok());
    const Rgba background{0, 0, 0, 255};
    const struct {
        const char* size;
        const char* angle;
        int side;
    } cases[] = {{"SIZE=0,210", "Angle=0", 512}, {"SIZE=0,210", "Angle=0.7", 512}, {"SIZE=0,2", "Angle=0", 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " " + c.angle);
        dir.Write("assets/particles/big.ini", Crlf({"[Item1]", "Image=particles/star", c.angle, "Intense=0",
                                                   "COLOR=0,0xFFFFFF", "NUMBER=0,1", "EMISSION_RANGE=0,1",
                                                   "LIFE=0,1", c.size}));
        ParticleSystem effect;  // its textures go before the canvas
        ASSERT_TRUE(effect.Load("particles/big.ini"));
        effect.SetPosition(400.0f, 100.0f);
        effect.Update(kStep);
        ASSERT_EQ(effect.GetEmitters()[0]->mParticles.size(), 1u);
        canvas.Clear(background);
        effect.DrawParticles();
        int l, t, r, b;
        ASSERT_TRUE(canvas.Capture().Bounds(background, l, t, r, b));
        // A turned square is wider than its side: its diagonal spans side * sqrt(2) at most.
        const int across = std::max(r - l, b - t) + 1;
        EXPECT_GE(across, c.side - 1);
        EXPECT_LE(across, static_cast<int>(c.side * 1.42f) + 1);
        EXPECT_EQ(across == c.side || across == c.side + 1, std::string(c.angle) == "Angle=0") << across;
    }
}

// The draw order (oldest first, or newest first with DrawReverse) decides which of two
// overlapping sprites shows; the intense pass adds a white core at 0.4 of the size and
// takes one value of the shared generator per particle.
TEST(ParticleEffects, DrawOrderAndIntensePass) {
    testsupport::ScopedWorkDir dir;
    ASSERT_TRUE(testsupport::WriteSolidImage(dir.Path() + "/assets/particles/dot.png", 20, 20, Rgba{255, 255, 255, 255}));
    testsupport::SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.Ok());
    const Rgba black{0, 0, 0, 255};
    auto particle = [](uint32_t colour) {
        FxParticle p;
        p.x = 100.0f;
        p.y = 100.0f;
        p.colour = colour;
        return p;
    };
    struct Case {
        bool reverse, intense;
        Rgba core, edge;
        int draws;
    };
    const Case cases[] = {
        {false, false, Rgba{0, 0, 255, 255}, Rgba{0, 0, 255, 255}, 0},  // the newer, blue, on top
        {true, false, Rgba{255, 0, 0, 255}, Rgba{255, 0, 0, 255}, 0},   // the older, red, on top
        {true, true, Rgba{255, 255, 255, 255}, Rgba{255, 0, 0, 255}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "reverse " << c.reverse << " intense " << c.intense);
        ParticlesFX fx;
        fx.mDesc.texture = LoadTexture("particles/dot");
        ASSERT_TRUE(fx.mDesc.texture.IsValid());
        fx.mDesc.rectW = fx.mDesc.rectH = 20;
        fx.mDesc.drawReverse = c.reverse;
        fx.mDesc.intense = c.intense;
        fx.mParticles = {particle(0xFFFF0000u), particle(0xFF0000FFu)};
        canvas.Clear(black);
        SRand(77);
        fx.Draw();
        uint32_t state = 77;
        for (int i = 0; i < c.draws; ++i) RandStep(state);
        EXPECT_EQ(Rand(), RandStep(state));
        EXPECT_EQ(canvas.At(102, 102), c.core) << testsupport::ToString(canvas.At(102, 102));
        EXPECT_EQ(canvas.At(115, 115), c.edge) << testsupport::ToString(canvas.At(115, 115));
    }
}

// Ten thousand particles at the largest side cover thousands of canvases a frame, seconds on
// the software renderer: an emitter draws its particles in their order until they have
// covered about eight canvases of pixels, and the rest not that frame. 64 sprites drawn 512
// pixels across, each 8 pixels right of the last, reach the bound with the 32nd.
TEST(ParticleEffects, AFrameDrawsParticlesUntilTheyCoverTheBoundOfPixels) {
    testsupport::SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.Ok());
    // The shipped effects stay far below it: every particle of every frame is drawn.
    for (const char* file : {"particles/sparkle.ini", "particles/halo.ini", "particles/flashfxred.ini"}) {
        ParticleSystem effect;
        ASSERT_TRUE(effect.Load(file)) << file;
        effect.SetPosition(680.0f, 384.0f);
        for (int i = 0; i < 200 && !effect.Update(kStep); ++i) {
            for (ParticlesFX* fx : effect.GetEmitters())
                ASSERT_EQ(fx->Draw(), static_cast<int32_t>(fx->mParticles.size())) << file << " frame " << i;
        }
    }
    testsupport::ScopedWorkDir dir;
    ASSERT_TRUE(testsupport::WriteSolidImage(dir.Path() + "/assets/particles/dot.png", 32, 32, Rgba{255, 255, 255, 255}));
    const Rgba black{0, 0, 0, 255};
    const int fit = static_cast<int>(ParticlesFX::kMostDrawnArea / (512.0 * 512.0));
    ASSERT_EQ(fit, 32);
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "newest first" : "oldest first");
        ParticlesFX fx;
        fx.mDesc.texture = LoadTexture("particles/dot");
        ASSERT_TRUE(fx.mDesc.texture.IsValid());
        fx.mDesc.rectW = fx.mDesc.rectH = 32;
        fx.mDesc.intense = false;
        fx.mDesc.drawReverse = reverse;
        for (int i = 0; i < 2 * fit; ++i) {
            FxParticle p;
            p.x = static_cast<float>(8 * i);
            p.y = 100.0f;
            p.size = 16.0f;
            p.colour = 0xFFFFFFFFu;
            fx.mParticles.push_back(p);
        }
        canvas.Clear(black);
        EXPECT_EQ(fx.Draw(), fit);
        int l, t, r, b;
        ASSERT_TRUE(canvas.Capture().Bounds(black, l, t, r, b));
        // Oldest first the sprites from x 0 to 8 * 31 show; newest first those from 8 * 32 on.
        EXPECT_EQ(l, reverse ? 8 * fit : 0);
        EXPECT_EQ(r, reverse ? 8 * (2 * fit - 1) + 511 : 8 * (fit - 1) + 511);
    }
}

// Every particle costs a dozen graph lookups an update: the emitters of one effect keep at
// most kMaxParticles live particles together, each emitting into what the emitters before
// it left (a file of hundreds of emitters asked for millions).
TEST_F(ParticleSystemTest, TheEmittersShareOneBoundOfLiveParticles) {
    const int32_t most = ParticlesFX::kMaxParticles;
    LoadEffect({"[Item1]", "NUMBER=0,6000", "EMISSION_RANGE=0,1", "LIFE=0,5", "[Item2]", "NUMBER=0,6000",
                "EMISSION_RANGE=0,1", "LIFE=0,5", "[Item3]", "NUMBER=0,6000", "EMISSION_RANGE=0,1", "LIFE=0,5"});
    system.SetPosition(100.0f, 100.0f);
    for (int i = 0; i < 3; ++i) {
        system.Update(kStep);
        const auto& emitters = system.GetEmitters();
        ASSERT_EQ(emitters.size(), 3u);
        EXPECT_EQ(emitters[0]->mParticles.size(), 6000u);
        EXPECT_EQ(emitters[1]->mParticles.size(), static_cast<size_t>(most - 6000));
        EXPECT_EQ(emitters[2]->mParticles.size(), 0u);
    }
    // Room made by the first emitter's dying particles goes to whoever emits next.
    LoadEffect({"[Item1]", "NUMBER=0,6000", "EMISSION_RANGE=0,1", "LIFE=0,0.02", "[Item2]", "NUMBER=0,6000",
                "EMISSION_RANGE=0,1", "LIFE=0,5"});
    system.SetPosition(100.0f, 100.0f);
    system.Update(kStep);
    EXPECT_EQ(system.GetEmitters()[0]->mParticles.size(), 6000u);
    EXPECT_EQ(system.GetEmitters()[1]->mParticles.size(), static_cast<size_t>(most - 6000));
    system.Update(kStep);  // the first emitter's particles have lived out and are replaced
    EXPECT_EQ(system.GetEmitters()[0]->mParticles.size(), 6000u);
    EXPECT_EQ(system.GetEmitters()[1]->mParticles.size(), static_cast<size_t>(most - 6000));
}
