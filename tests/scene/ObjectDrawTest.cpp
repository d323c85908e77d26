/*
 * Takes scene objects from XML through loading, updating and drawing, and checks positions,
 * animation frames and pixels; a second group works on object trees without drawing. Pixel tests
 * write small pictures first, since an object's size and anchor can depend on its picture, and
 * clear the canvas between shots. A parent owns the children added to it, so tests create children
 * with new and delete one themselves only after removing it. The last test draws the shipped
 * background from the build folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "DrawingTest.h"
#include "XmlFixture.h"
#include "core/Xml.h"
#include "graphics/StaticImage.h"
#include "scene/Effector.h"
#include "scene/Object.h"

using namespace testsupport;

namespace {

class ObjectDrawTest : public DrawingTest {
protected:
    // An object loaded from xml (image folder "textures/") with its textures loaded.
    TObject* Make(const char* xml) {
        // The element lives only for this call, so the object must take everything it needs from
        // it in Load.
        XmlElement e(xml);
        auto* o = new TObject();
        o->Load(e.get(), "textures/");
        o->LoadTextures();
        // The fixture keeps ownership and the test gets a borrowed pointer.
        owned.emplace_back(o);
        return o;
    }
    // Members of the derived fixture are destroyed before its base, so the objects and their
    // textures go before whatever DrawingTest holds.
    std::vector<std::unique_ptr<TObject>> owned;
};

// Frames of a strip: cells 10 wide and 10 high in one row, coloured red, green, blue.
void StripPixels(int x, int, Rgba& out) { out = x < 10 ? kRed : x < 20 ? kGreen : kBlue; }

}  // namespace

TEST_F(ObjectDrawTest, AnchorRuleGivesTheDrawnPosition) {
    Solid("textures/box.png", 100, 60, kRed);
    struct Case {
        const char* xml;
        float x, y;
    } cases[] = {
        {"<object name='box' drawtype='1' x='200' y='100' scale='2'/>", 100, 70},
        {"<object name='box' drawtype='2' x='200' y='100'/>", 200, 40},
        {"<object name='box' drawtype='2' x='200' y='100' scale='0.5'/>", 250, 70},
        {"<object name='box' drawtype='4' x='200' y='100'/>", 150, 40},
        {"<object name='box' x='200' y='100' tcx='10'/>", 210, 100},
    };
    // With the 100 x 60 picture, type 2 puts the bottom edge on the point: y is 100 - 60 = 40, or
    // 100 - 30 = 70 at half scale. Type 4 also centres x, 200 - 50 = 150. Without a draw type the
    // pivot is added, 200 + 10 = 210.
    for (const Case& c : cases) {
        TObject* o = Make(c.xml);
        EXPECT_FLOAT_EQ(o->GetX(), c.x) << c.xml;
        EXPECT_FLOAT_EQ(o->GetY(), c.y) << c.xml;
    }
    // Before its textures are loaded an object has no image and anchors by its own size.
    XmlElement bare("<object drawtype='1' x='200' y='100' w='40' h='20'/>");
    TObject o;
    o.Load(bare.get(), "");
    // Centred by the given 40 x 20: 200 - 20 = 180 and 100 - 10 = 90.
    EXPECT_FLOAT_EQ(o.GetX(), 180);
    EXPECT_FLOAT_EQ(o.GetY(), 90);
}

TEST_F(ObjectDrawTest, ImageDrawsAtTheDrawnPositionWithItsOwnSizeWhenNoneIsGiven) {
    Solid("textures/box.png", 40, 30, kGreen);
    TObject* o = Make("<object name='box' drawtype='1' x='100' y='100'/>");
    EXPECT_FLOAT_EQ(o->mWidth, 40.0f);
    EXPECT_FLOAT_EQ(o->mHeight, 30.0f);
    o->Update(0.016f);
    o->DrawTree();
    // Centred on (100, 100), the 40 x 30 picture starts at (80, 85). The bounds include the last
    // pixel, so they end at 80 + 40 - 1 = 119 and 85 + 30 - 1 = 114.
    ExpectBounds(80, 85, 119, 114);

    TObject* sized = Make("<object name='box' w='10' h='12'/>");
    EXPECT_FLOAT_EQ(sized->mWidth, 10.0f);
    EXPECT_FLOAT_EQ(sized->mHeight, 12.0f);
}

TEST_F(ObjectDrawTest, PivotIsTakenBackOnFirstShow) {
    Solid("textures/box.png", 20, 20, kRed);
    TObject* o = Make("<object name='box' x='50' y='50' tcx='10'/>");
    EXPECT_FLOAT_EQ(o->GetX(), 60.0f);
    // The first show subtracts the pivot from the stored position, 50 - 10 = 40, so position plus
    // pivot gives the described 50 again.
    o->OnFirstShow();
    EXPECT_FLOAT_EQ(o->mX, 40.0f);
    EXPECT_FLOAT_EQ(o->GetX(), 50.0f);
    o->Update(0);
    o->DrawTree();
    ExpectBounds(40, 50, 59, 69);  // drawn from the pivot, which stands at the described point
}

TEST_F(ObjectDrawTest, FrameAnimationLoopsOrStops) {
    ASSERT_TRUE(WriteImage(Asset("textures/strip.png"), 30, 10, [](int x, int y) {
        Rgba c;
        StripPixels(x, y, c);
        return c;
    }));
    const char* loop = "<object name='strip' texrects='0.0.10.10' frames='3' texw='30' framedelay='0.1' animmode='loop'/>";
    const char* once = "<object name='strip' texrects='0.0.10.10' frames='3' texw='30' framedelay='0.1' animmode='noloop'/>";
    TObject* looping = Make(loop);
    TObject* stopping = Make(once);
    std::vector<int> seenLoop, seenOnce;
    // Each step equals the frame delay, so each update advances one frame. The looping strip goes
    // from 2 back to 0, the other stays on its last frame.
    for (int i = 0; i < 5; ++i) {
        looping->Update(0.1f);
        stopping->Update(0.1f);
        seenLoop.push_back(looping->mCurrentFrame);
        seenOnce.push_back(stopping->mCurrentFrame);
    }
    EXPECT_EQ(seenLoop, (std::vector<int>{1, 2, 0, 1, 2}));
    EXPECT_EQ(seenOnce, (std::vector<int>{1, 2, 2, 2, 2}));

    // A frame delay of 0 steps once per update, however long the update; invisible objects animate too.
    TObject* fast = Make("<object name='strip' v='0' texrects='0.0.10.10' frames='3' texw='30' animmode='loop'/>");
    fast->Update(5.0f);
    EXPECT_EQ(fast->mCurrentFrame, 1);

    // The image shows the current cell only.
    looping->mCurrentFrame = 1;
    // The frame was set by hand, so the image must be told; calling Update instead would advance
    // the frame again.
    looping->SyncImage();
    looping->DrawTree();
    ExpectBounds(0, 0, 9, 9);
    EXPECT_EQ(canvas.At(5, 5), kGreen);
}

TEST_F(ObjectDrawTest, BadFrameDataDrawsNothing) {
    Solid("textures/strip.png", 30, 10, kRed);
    // The valid frames are 0 to 2, so 3 and -1 are out of range; the other two cells are 0 wide
    // and, at 40, wider than the 30 pixel texture.
    for (const char* xml :
         {"<object name='strip' texrects='0.0.10.10' frames='3' texw='30' startframe='3' animmode='loop'/>",
          "<object name='strip' texrects='0.0.10.10' frames='3' texw='30' startframe='-1' animmode='loop'/>",
          "<object name='strip' texrects='0.0.0.10' frames='3' texw='30' animmode='loop'/>",
          "<object name='strip' texrects='0.0.40.10' frames='3' texw='30' animmode='noloop'/>"}) {
        canvas.Clear(kClear);
        TObject* o = Make(xml);
        // With no delay given, four updates step four times, more than the three frames, so bad
        // data must stay undrawn through a whole round too.
        for (int i = 0; i < 4; ++i) o->Update(0.5f);
        o->DrawTree();
        ExpectNothingDrawn();
    }
}

TEST_F(ObjectDrawTest, VisibilityOrderAndClip) {
    Solid("textures/red.png", 20, 20, kRed);
    Solid("textures/blue.png", 20, 20, kBlue);
    TObject* parent = Make("<object name='red'/>");
    XmlElement childXml("<object name='blue' x='10' y='10'/>");
    auto* child = new TObject();
    child->Load(childXml.get(), "textures/");
    parent->AddChild(child);
    // Called on the parent after the child is added, because it also loads the textures of the
    // children; the child has none until then.
    parent->LoadTextures();

    parent->DrawTree();
    // Red covers 0 to 19 and blue 10 to 29, so (15, 15) lies in the overlap and shows which was
    // drawn last, while (25, 25) is blue alone.
    EXPECT_EQ(canvas.At(15, 15), kBlue);  // children over the parent
    canvas.Clear(kClear);
    parent->mDrawChildrenFirst = 1;
    parent->DrawTree();
    EXPECT_EQ(canvas.At(15, 15), kRed);  // children under the parent
    EXPECT_EQ(canvas.At(25, 25), kBlue);

    canvas.Clear(kClear);
    parent->SetVisible(false);
    parent->DrawTree();
    ExpectNothingDrawn();  // a hidden parent hides its visible children

    canvas.Clear(kClear);
    parent->SetVisible(true);
    parent->mDrawChildrenFirst = 0;
    parent->mClipRect = RectI{0, 0, 5, 5};
    parent->DrawTree();
    // (2, 2) lies inside the 5 x 5 clip; (8, 8) lies outside it and outside the child, so nothing
    // covers it.
    EXPECT_EQ(canvas.At(2, 2), kRed);
    EXPECT_EQ(canvas.At(8, 8), kClear);   // the parent's own image is clipped
    EXPECT_EQ(canvas.At(15, 15), kBlue);  // its children are not
}

TEST(ObjectTreeOps, SetPositionMovesDirectChildrenByTheSameDelta) {
    TObject parent;
    auto* centred = new TObject();
    centred->mDrawType = kDrawCentred;
    centred->mX = 50;
    centred->mWidth = 10;
    auto* topLeft = new TObject();
    topLeft->mX = 70;
    auto* grandchild = new TObject();
    grandchild->mX = 5;
    topLeft->AddChild(grandchild);
    parent.AddChild(centred);
    parent.AddChild(topLeft);
    // Drawn positions are compared because the two children anchor differently: the centred one
    // starts at 50 - 10 / 2 = 45, the other at 70, and both must shift by 10.
    const float before[2] = {centred->GetX(), topLeft->GetX()};
    parent.SetPosition(10, 0, true);
    EXPECT_FLOAT_EQ(centred->GetX(), before[0] + 10);
    EXPECT_FLOAT_EQ(topLeft->GetX(), before[1] + 10);
    EXPECT_FLOAT_EQ(grandchild->mX, 5);

    // Unlike SetPosition, MoveBy reaches the whole subtree, so the grandchild goes from 5 to 8.
    // The load position adds up both moves: 10 + 3 = 13 and 0 + 4 = 4.
    parent.MoveBy(3, 4);
    EXPECT_FLOAT_EQ(grandchild->mX, 8);
    EXPECT_EQ(parent.mLoadPosX, 13);
    EXPECT_EQ(parent.mLoadPosY, 4);
}

TEST(ObjectTreeOps, AnAlphaOutsideZeroToOneIsIgnored) {
    TObject o;
    o.SetAlpha(0.25f);
    // A value out of range is dropped, not clamped: 1.5 leaves 0.25 in place rather than giving 1.
    o.SetAlpha(1.5f);
    o.SetAlpha(-0.1f);
    EXPECT_FLOAT_EQ(o.mAlpha, 0.25f);
}

TEST(ObjectTreeOps, CentringMovesThePositionToTheCentreOnlyOnce) {
    TObject o;
    o.mX = 10;
    o.mY = 20;
    o.mWidth = 40;
    o.mHeight = 60;
    o.mPivotX = 3;
    // Half the size is added, 10 + 20 = 30 and 20 + 30 = 50, and the pivot is cleared. The second
    // call finds the object already centred; adding again would give 50 for x.
    o.SetCentered();
    EXPECT_EQ(o.mDrawType, kDrawCentred);
    EXPECT_EQ(o.mPivotX, 0);
    EXPECT_FLOAT_EQ(o.mX, 30);
    EXPECT_FLOAT_EQ(o.mY, 50);
    o.SetCentered();
    EXPECT_FLOAT_EQ(o.mX, 30);
}

TEST(ObjectTreeOps, ResettingTheStepsShowsTheObjectAndRewindsItsSteps) {
    TObject o;
    o.mClickStep = 4;
    o.mToolStep = 2;
    o.SetVisible(false);
    o.ResetSteps();
    EXPECT_TRUE(o.IsVisible());
    // Both counters go back to -1, not to 0.
    EXPECT_EQ(o.mClickStep, -1);
    EXPECT_EQ(o.mToolStep, -1);
}

TEST(ObjectTreeOps, LookupsRemovalAndEffectorBinding) {
    TObject root;
    auto* a = new TObject();
    a->SetName("a");
    auto* b = new TObject();
    b->SetName("b");
    b->mNeededTools = {"key"};
    b->mEffectorName = "swing";
    auto* c = new TObject();
    c->SetName("c");
    c->mEffectorName = "swing";
    a->AddChild(b);
    root.AddChild(a);
    root.AddChild(c);
    // Accepting it would give b two parents, and both would delete it.
    root.AddChild(b);  // already in the subtree: ignored
    EXPECT_EQ(root.GetChildren().size(), 2u);

    EXPECT_EQ(root.FindObjectNeedingTool("key"), b);
    EXPECT_EQ(root.FindObjectNeedingTool("coin"), nullptr);
    EXPECT_EQ(root.FindChildById("b"), b);
    EXPECT_EQ(root.FindChildById(""), nullptr);
    EXPECT_EQ(root.FindParentOf(b), a);

    TEffector swing;
    swing.SetName("swing");
    // Binds by name through the whole subtree. Both objects keep the effector, but the effector
    // has a single target, so c, visited after b, replaces it.
    root.BindEffector(&swing);
    EXPECT_EQ(b->mEffector, &swing);
    EXPECT_EQ(c->mEffector, &swing);
    EXPECT_EQ(swing.GetTarget(), c);  // the later one in tree order

    // The root finds b below a and detaches it there. Ownership returns to the caller, which is
    // why the test deletes b at the end.
    EXPECT_TRUE(root.RemoveChild(b));
    EXPECT_TRUE(a->GetChildren().empty());
    EXPECT_EQ(root.GetChildren().size(), 2u);
    EXPECT_FALSE(root.RemoveChild(b));
    delete b;
}

TEST_F(ObjectDrawTest, TexturesReloadAndUnload) {
    Solid("textures/box.png", 16, 8, kRed);
    TObject* o = Make("<object name='box'/>");
    StaticImage* first = o->GetImage();
    ASSERT_NE(first, nullptr);
    // Loading again over loaded textures is allowed, but it may replace the image, so the earlier
    // pointer is not used after this.
    o->LoadTextures();
    ASSERT_NE(o->GetImage(), nullptr);
    EXPECT_TRUE(o->GetImage()->GetTexture().IsValid());
    o->UnloadTextures();
    EXPECT_EQ(o->GetImage(), nullptr);
    o->LoadTextures();
    o->Update(0);
    o->DrawTree();
    ExpectBounds(0, 0, 15, 7);
}

// The board's background: the first object of the shipped "ui/mainback.xml".
TEST(DemoMainBack, BackgroundLoadsUpdatesAndDraws) {
    SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.Ok());
    // Has to be created before the chdir below, or it would not know which folder to return to.
    ScopedWorkDir dir;  // restores the working folder afterwards
    ASSERT_EQ(chdir(BuildDir().c_str()), 0);
    TiXmlElement* root = LoadXml("ui/mainback.xml");
    ASSERT_NE(root, nullptr);
    TObject background;
    background.Load(root->FirstChildElement("object"), "textures/");
    // The root element is not used after this; the object's own data must be enough from here on.
    ReleaseSharedXml();
    EXPECT_EQ(background.mImageName, "textures/board/mainback");
    background.LoadTextures();
    EXPECT_FLOAT_EQ(background.mWidth, 1360.0f);
    EXPECT_FLOAT_EQ(background.mHeight, 768.0f);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(background.Update(0.016f));
    canvas.Clear(kClear);
    background.DrawTree();
    const CanvasImage shot = canvas.Capture();
    EXPECT_EQ(shot.CountDifferent(kClear), 1360 * 768);  // the whole canvas is covered
    // Colours are compared by margins between channels, so slight differences in decoding or
    // scaling do not fail the test.
    const Rgba centre = shot.At(680, 360);
    EXPECT_GT(centre.g, centre.r + 30);  // green cloth in the middle
    EXPECT_GT(centre.g, centre.b + 10);
    const Rgba band = shot.At(680, 18);  // the ivory frame band at the top
    EXPECT_GT(band.r, 200);
    EXPECT_GT(band.g, 200);
    const Rgba corner = shot.At(18, 18);  // a gold corner ornament
    EXPECT_GT(corner.r, 180);
    EXPECT_GT(corner.r, corner.b + 60);
}
