/*
 * Checks how a particle object picks its emission area, and when its emitter is made, ended and
 * drawn. Loading settles the area, activation asks for an emitter, and the next update creates it
 * from the ini file with that area. Most tests drive a single object by hand on a test canvas with
 * a one-dot effect written to a work folder. The last two use the shipped background description
 * and a whole room, where the first showing does the activating.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DrawingTest.h"
#include "SceneObjectFixture.h"
#include "XmlFixture.h"
#include "core/BufferBin.h"
#include "core/Xml.h"
#include "scene/ObjectFactory.h"
#include "scene_objects/visual/ParticleObject.h"

using namespace testsupport;

namespace {

// An endless emitter of one 4 x 4 sprite, many per second, straight up.
std::string EmitterIni(const std::string& lifetime) {
    // Zero speeds and equal start and end values keep each dot still and unchanged, so drawn
    // bounds are predictable. Particles live 2 s, longer than these emitters are run, so none dies
    // of age during a test. A lifetime of -1 never ends; a positive one is in seconds.
    return "[Default]\r\nnEmission=200\r\nfLifetime=" + lifetime +
           "\r\nfParticleLifeMin=2\r\nfParticleLifeMax=2\r\nfSpeedMin=0\r\nfSpeedMax=0\r\n"
           "fSizeStart=1\r\nfSizeEnd=1\r\ncolColorStartR=1\r\ncolColorStartG=1\r\ncolColorStartB=1\r\n"
           "colColorStartA=1\r\ncolColorEndR=1\r\ncolColorEndG=1\r\ncolColorEndB=1\r\ncolColorEndA=1\r\n"
           "fColorVar=0\r\nfAlphaVar=0\r\nImageFile=dot\r\nSrcAreaType=0\r\n";
}

class ParticleObjectTest : public DrawingTest {
protected:
    void SetUp() override {
        // GoogleTest does not chain SetUp calls, so an override has to call the base one itself.
        DrawingTest::SetUp();
        Solid("dot.png", 4, 4, kWhite);
        dir.Write("assets/fx/endless.ini", EmitterIni("-1"));
    }
    // The parsed element dies when this returns, so the object must not need it after Load. The
    // result is neither activated nor given its textures.
    std::unique_ptr<TParticleObject> Make(const char* xml) {
        XmlElement e(xml);
        std::unique_ptr<TParticleObject> o(new TParticleObject());
        o->Load(e.get(), "textures/");
        return o;
    }
};

}  // namespace

TEST_F(ParticleObjectTest, PointsRectangleAndTypeChooseTheEmissionArea) {
    // Valid points come first, then a width and height together, then particletype, and 3 when
    // nothing is given. A width alone does not make a rectangle, and points joined by commas do
    // not count as points.
    struct Case {
        const char* xml;
        int area;
        std::vector<std::pair<int, int>> points;
        // With two or more points the box is their bounds, both ends included: x from 10 to 30
        // gives 30 - 10 + 1 = 21. A single point leaves x and y as the attributes set them.
        float x, y, w, h;
    } cases[] = {
        // The last point differs from the first in y only: the polygon stays open.
        {"<object points='10.20;30.40;10.80'/>", 4, {{10, 20}, {30, 40}, {10, 80}}, 10, 20, 21, 61},
        // Different in both: the first point closes it.
        {"<object points='10.20;30.40;50.90'/>", 4, {{10, 20}, {30, 40}, {50, 90}, {10, 20}}, 10, 20, 41, 71},
        // Items that are not two numbers joined by one dot are skipped.
        {"<object points='1.2.3;7;5.6' x='3' y='4'/>", 4, {{5, 6}}, 3, 4, 0, 0},
        {"<object points='10,20;30,40' x='5' y='6' w='50' h='20' particletype='2'/>", 1, {}, 5, 6, 50, 20},
        {"<object points='10,20;30,40' particletype='2'/>", 2, {}, 0, 0, 0, 0},
        {"<object/>", 3, {}, 0, 0, 0, 0},
        {"<object w='50' particletype='0'/>", 0, {}, 0, 0, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto o = Make(c.xml);
        EXPECT_EQ(o->mAreaType, c.area);
        std::vector<std::pair<int, int>> points;
        for (const IntPoint& p : o->mPoints) points.emplace_back(p.x, p.y);
        EXPECT_EQ(points, c.points);
        EXPECT_FLOAT_EQ(o->mX, c.x);
        EXPECT_FLOAT_EQ(o->mY, c.y);
        EXPECT_FLOAT_EQ(o->mWidth, c.w);
        EXPECT_FLOAT_EQ(o->mHeight, c.h);
    }
}

TEST_F(ParticleObjectTest, FactoryMakesItFromItsTypeName) {
    // The factory hands over a raw pointer that the caller owns, and it is deleted through the
    // TObject base.
    std::unique_ptr<TObject> o(MakeObjectByType("particle"));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetType(), 47);
    EXPECT_NE(dynamic_cast<TParticleObject*>(o.get()), nullptr);
}

TEST_F(ParticleObjectTest, ActivationMakesTheEmitterAtTheNextUpdateWithTheObjectsArea) {
    auto rect = Make("<object particle='fx/endless.ini' x='100' y='200' w='60' h='30'/>");
    rect->Update(0.016f);
    EXPECT_EQ(rect->mEmitter, nullptr);  // inactive: nothing runs
    rect->Activate(0, 0, 0);
    // Activate by itself builds nothing; the emitter appears in the update that follows.
    EXPECT_EQ(rect->mEmitter, nullptr);
    rect->Update(0.016f);
    ASSERT_NE(rect->mEmitter, nullptr);
    EXPECT_EQ(rect->mEmitter->mAreaType, IniParticleEmitter::kAreaRect);
    EXPECT_FLOAT_EQ(rect->mEmitter->mAreaWidth, 60.0f);
    EXPECT_FLOAT_EQ(rect->mEmitter->mAreaHeight, 30.0f);
    EXPECT_FLOAT_EQ(rect->mEmitter->mLocX, 100.0f);
    EXPECT_FLOAT_EQ(rect->mEmitter->mLocY, 200.0f);
    EXPECT_FLOAT_EQ(rect->mEmitter->mAge, -1.0f);  // endless
    // Activating again starts the effect afresh.
    IniParticleEmitter* first = rect->mEmitter.get();
    EXPECT_GT(first->GetAlive(), 0);
    rect->Activate(0, 0, 0);
    EXPECT_EQ(rect->mEmitter, nullptr);
    rect->Update(0.016f);
    ASSERT_NE(rect->mEmitter, nullptr);

    auto polygon = Make("<object particle='fx/endless.ini' points='10.20;30.40;10.80'/>");
    polygon->Activate(0, 0, 0);
    polygon->Update(0.016f);
    ASSERT_NE(polygon->mEmitter, nullptr);
    EXPECT_EQ(polygon->mEmitter->mAreaType, IniParticleEmitter::kAreaPolygon);
    // Three points, because the last shares its x with the first and no closing point was added.
    EXPECT_EQ(polygon->mEmitter->mPolygon.size(), 3u);
    EXPECT_FLOAT_EQ(polygon->mEmitter->mAreaWidth, 21.0f);
}

TEST_F(ParticleObjectTest, AFiniteEmitterEndsInactiveOrStartsAgainByTheSpawnStepThatEndsIt) {
    // Each update ages the emitter twice: 0.016 s then 0.032 s in the first, 0.048 s and
    // 0.064 s in the second.
    struct Case {
        const char* lifetime;
        bool activeAfter;
    } cases[] = {{"0.04", false}, {"0.05", true}};
    // A lifetime of 0.04 outlives the first update (0.032) and is passed by the first ageing of
    // the second (0.048), which leaves the object inactive. A lifetime of 0.05 is passed by the
    // second ageing (0.064), which leaves it active to start again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lifetime);
        // Both cases use the same file name, so the second holds only if the ini is read anew.
        dir.Write("assets/fx/short.ini", EmitterIni(c.lifetime));
        auto o = Make("<object particle='fx/short.ini'/>");
        o->Activate(0, 0, 0);
        o->Update(0.016f);
        ASSERT_NE(o->mEmitter, nullptr);
        o->Update(0.016f);
        // The dots had most of their 2 s left, so the end of the emitter does not wait for them.
        EXPECT_EQ(o->mEmitter, nullptr);  // dropped with its particles
        EXPECT_EQ(o->mActive != 0, c.activeAfter);
        // A third update tells the two apart: the active object builds a new emitter, the inactive
        // one stays without.
        o->Update(0.016f);
        EXPECT_EQ(o->mEmitter != nullptr, c.activeAfter);
    }
}

TEST_F(ParticleObjectTest, ResetStopsFreshEmittersButLetsTheRunningOneGoOn) {
    auto o = Make("<object particle='fx/endless.ini'/>");
    o->Activate(0, 0, 0);
    o->Update(0.016f);
    ASSERT_NE(o->mEmitter, nullptr);
    o->ResetState();
    EXPECT_EQ(o->mActive, 0);
    // The active flag decides whether a missing emitter is made, not whether an existing one is
    // kept, so clearing it does not remove the effect.
    o->Update(0.016f);
    EXPECT_NE(o->mEmitter, nullptr);
}

TEST_F(ParticleObjectTest, StateRecordKeepsTheActiveFlag) {
    for (bool active : {false, true}) {
        auto o = Make("<object particle='fx/endless.ini'/>");
        if (active) o->Activate(0, 0, 0);
        TBufferBin buffer;
        o->SaveState(buffer);
        auto back = Make("<object particle='fx/endless.ini'/>");
        // The flag starts as the opposite of the saved one, so a LoadState that left it alone
        // would fail in both rounds.
        back->mActive = active ? 0 : 1;
        back->LoadState(buffer);
        EXPECT_EQ(back->mActive != 0, active);
    }
}

TEST_F(ParticleObjectTest, DrawsOnlyItsParticlesAndOnlyWhileVisible) {
    // This picture is large and red, so drawing it by mistake would break both the empty check and
    // the bounds.
    Solid("pic.png", 100, 100, kRed);
    auto o = Make("<object name='pic' particle='fx/endless.ini' x='300' y='300'/>");
    o->Activate(0, 0, 0);
    o->LoadTextures();
    canvas.Clear(kClear);
    o->DrawTree();
    ExpectNothingDrawn();  // no emitter yet, and the picture is never drawn
    for (int n = 0; n < 5; ++n) o->Update(0.016f);
    canvas.Clear(kClear);
    o->DrawTree();
    // A 4-pixel dot centred on 300 begins at 298; the 100-pixel picture would reach far beyond
    // these bounds.
    ExpectBounds(298, 298, 304, 304, 2);  // the dots, from around the emitter's point
    o->SetVisible(false);
    // Without clearing, the dots of the previous drawing would still be on the canvas.
    canvas.Clear(kClear);
    o->DrawTree();
    ExpectNothingDrawn();
}

// The board's background object, as the board loads it from the shipped description: its
// "active" attribute is the scene object's, so it stays still until it is activated.
TEST(ShippedBoardParticles, MainBackRunsMotesOverTheWholeCanvasOnceActivated) {
    SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.Ok());
    ScopedWorkDir dir;  // restores the working folder afterwards
    // The relative path below is resolved from the build folder, where the shipped assets are.
    ASSERT_EQ(chdir(BuildDir().c_str()), 0);
    TiXmlElement* root = LoadXml("ui/mainback.xml");
    ASSERT_NE(root, nullptr);
    TParticleObject back;
    back.Load(root->FirstChildElement("object"), "textures/");
    // The element tree is finished with once Load has returned; root is not used after this.
    ReleaseSharedXml();
    EXPECT_EQ(back.mAreaType, IniParticleEmitter::kAreaPolygon);
    EXPECT_TRUE(back.IsActive());
    // The loaded flag makes IsActive true, yet an update builds no emitter until Activate has been
    // called.
    back.Update(0.016f);
    EXPECT_EQ(back.mEmitter, nullptr);
    back.Activate(0, 0, 0);
    // Each extreme starts at the opposite edge of the 1360 by 768 canvas, so the first particle
    // replaces it. With no particles at all the checks below would fail.
    int left = 1360, right = 0, top = 768, bottom = 0;
    // 600 updates are 9.6 s, time for the motes to spread.
    for (int n = 0; n < 600; ++n) {
        back.Update(0.016f);
        ASSERT_NE(back.mEmitter, nullptr);  // endless
    }
    for (int i = 0; i < back.mEmitter->GetAlive(); ++i) {
        const IniParticle& p = back.mEmitter->GetParticle(i);
        left = std::min(left, static_cast<int>(p.x));
        right = std::max(right, static_cast<int>(p.x));
        top = std::min(top, static_cast<int>(p.y));
        bottom = std::max(bottom, static_cast<int>(p.y));
    }
    EXPECT_GT(back.mEmitter->GetAlive(), 20);
    // The motes must come within 300 pixels of both sides (1360 - 1060 = 300), which a cluster in
    // the middle would not.
    EXPECT_LT(left, 300);
    EXPECT_GT(right, 1060);
    EXPECT_LT(top, 250);
    EXPECT_GT(bottom, 500);
    canvas.Clear(kClear);
    // LoadTextures was not called on this object, so the motes must draw without it.
    back.DrawTree();
    EXPECT_GT(canvas.Capture().CountDifferent(kClear), 100);
}

namespace {
// GoogleTest wants one fixture class per suite, so the room tests get their own name. This one
// lacks the SetUp above and writes its ini file itself.
class ParticleInRoomTest : public SceneObjectTest {};
}  // namespace

// In a room the first showing activates an object marked active: the particle object then
// emits, without the activation sounds of a plain object.
TEST_F(ParticleInRoomTest, FirstShowStartsAnActiveObjectWithoutItsActivationSounds) {
    dir.Write("assets/fx/endless.ini", EmitterIni("-1"));
    Load("<object type='particle' id='on' particle='fx/endless.ini' active='1' sounda='puff'/>"
         "<object type='particle' id='off' particle='fx/endless.ini' sounda='puff'/>");
    auto* on = Get<TParticleObject>("on");
    auto* off = Get<TParticleObject>("off");
    Step(0.016f);
    EXPECT_EQ(on->mEmitter, nullptr);  // not before the room is shown
    space->Show();
    Step(0.016f);
    EXPECT_NE(on->mEmitter, nullptr);
    EXPECT_EQ(off->mEmitter, nullptr);
    // The second object was not marked active, so showing the room left it idle and it takes an
    // explicit activation. Both ways of starting are thus covered by the sound check at the end,
    // and both objects name a sound.
    off->Activate(0, 0, 0);
    Step(0.016f);
    EXPECT_NE(off->mEmitter, nullptr);
    EXPECT_TRUE(space->sounds.empty());
}
