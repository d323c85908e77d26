/*
 * Tests the game's mouse cursors from XML file to screen. Each test writes an XML list beside
 * small generated pictures, loads it with LoadCursors into the collection that GetGameCursors
 * returns, then selects, updates and draws cursors and checks their source rectangles or the
 * pixels on a software canvas. The collection holds two sets that may use the same names: custom
 * cursors, drawn by the game, and system cursors, installed as the hardware pointer. It outlives a
 * single call, so the fixture destroys it after every test.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <tinyxml.h>

#include "ImageFixtures.h"
#include "PeakMemory.h"
#include "PictureBytes.h"
#include "SoftwareCanvas.h"
#include "TestSupport.h"
#include "core/Log.h"
#include "core/Xml.h"
#include "graphics/GameCursors.h"

using testsupport::Rgba;

namespace {

const Rgba kRed{255, 0, 0, 255};
const Rgba kClear{0, 0, 0, 0};

// Covers the reader's choices in one list: both spellings of the system flag, names present in
// both sets with the system one first or second, missing attributes, a hotspot that is not a
// number, and an element that is not a cursor. Tests refer to the entries by their index here, so
// reordering them breaks the expectations.
const char* kCursorsXml =
    "<?xml version=\"1.0\"?>\n"
    "<root><cursors>\n"
    " <cursor name=\"default\" filename=\"c/sys\" hotspot=\"1,2\" system=\"1\"/>\n"
    " <cursor name=\"default\" filename=\"c/arrow\" hotspot=\"5,7\"/>\n"
    " <cursor name=\"handspot\" filename=\"c/strip\" rect=\"0,0,32,32\" frames=\"4\" speed=\"0.1\"/>\n"
    " <cursor name=\"handspot\" filename=\"c/sys\" hotspot=\"3,4\" system=\"true\"/>\n"
    " <cursor name=\"drag\" filename=\"c/arrow\" rect=\"2,3,4,5\" hotspot=\"x,9\"/>\n"
    " <other name=\"ignored\"/>\n"
    "</cursors></root>\n";

class GameCursorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(canvas.Ok());
        ASSERT_TRUE(testsupport::WriteSolidImage(Asset("c/arrow.png"), 10, 12, kRed));
        // 64 x 64 holds exactly the 2 x 2 grid of 32 x 32 cells that "handspot" animates over.
        ASSERT_TRUE(testsupport::WriteSolidImage(Asset("c/strip.png"), 64, 64, kRed));
        ASSERT_TRUE(testsupport::WriteSolidImage(Asset("c/sys.png"), 8, 8, kRed));
    }
    // Runs before the fixture's members are destroyed, so the cursors and their textures go while
    // the canvas still exists.
    void TearDown() override { DestroyGameCursors(); }
    std::string Asset(const std::string& name) const { return dir.Path() + "/assets/" + name; }
    void LoadDefaultFile() {
        dir.Write("assets/cursors.xml", kCursorsXml);
        LoadCursors("cursors.xml");
    }
    static TGameCursor* Current() { return GetGameCursors()->GetCurrent(); }
    // The part of the picture the cursor would draw now, as x, y, width and height. It changes
    // with selection and animation, unlike mRect, which holds what the file gave.
    static std::vector<float> Source(const TGameCursor* c) {
        const DrawParams& p = c->mImage.mDrawParams;
        return {p.srcX, p.srcY, p.srcW, p.srcH};
    }

    testsupport::ScopedWorkDir dir;
    testsupport::SoftwareCanvas canvas;
};

}  // namespace

TEST_F(GameCursorsTest, ReadsEveryCursorInFileOrder) {
    LoadDefaultFile();
    EXPECT_EQ(gSharedXmlDocument, nullptr);
    const std::vector<TGameCursor*>& all = GetGameCursors()->Cursors();
    ASSERT_EQ(all.size(), 5u);
    // One row per cursor in file order. Where the XML leaves an attribute out, the row shows the
    // default: an empty rectangle, hotspot 0, 0, one frame and speed 0.
    const struct {
        const char* name;
        bool system;
        int rect[4];
        int hx, hy, frames;
        float speed;
    } expected[] = {
        {"default", true, {0, 0, 0, 0}, 1, 2, 1, 0.0f},
        {"default", false, {0, 0, 0, 0}, 5, 7, 1, 0.0f},
        {"handspot", false, {0, 0, 32, 32}, 0, 0, 4, 0.1f},
        {"handspot", true, {0, 0, 0, 0}, 3, 4, 1, 0.0f},
        {"drag", false, {2, 3, 4, 5}, 0, 0, 1, 0.0f},  // an unreadable hotspot stays 0, 0
    };
    for (size_t i = 0; i < all.size(); ++i) {
        const auto& e = expected[i];
        const TGameCursor* c = all[i];
        EXPECT_EQ(c->mName, e.name) << i;
        EXPECT_EQ(c->mSystem, e.system) << i;
        EXPECT_EQ(dynamic_cast<const TSystemGameCursor*>(c) != nullptr, e.system) << i;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(c->mRect[k], e.rect[k]) << i;
        EXPECT_EQ(c->mHotspot.x, e.hx) << i;
        EXPECT_EQ(c->mHotspot.y, e.hy) << i;
        EXPECT_EQ(c->mFrames, e.frames) << i;
        EXPECT_FLOAT_EQ(c->mSpeed, e.speed) << i;
        EXPECT_TRUE(c->mImage.GetTexture().IsValid()) << i;  // system cursors load theirs too
    }
    // The custom set is active: "default" skips the system cursor listed first.
    EXPECT_EQ(Current(), all[1]);
    // The selected arrow has no rect of its own, so its source is the whole 10 x 12 picture.
    EXPECT_EQ(Source(all[1]), (std::vector<float>{0, 0, 10, 12}));
    // "drag" has not been selected yet, so its source is still empty; selecting it below is what
    // applies its rectangle.
    EXPECT_EQ(Source(all[4]), (std::vector<float>{0, 0, 0, 0}));
    GetGameCursors()->Select("drag");
    EXPECT_EQ(Source(all[4]), (std::vector<float>{2, 3, 4, 5}));
}

TEST_F(GameCursorsTest, SelectingAndSwitchingSetsKeepsTheName) {
    LoadDefaultFile();
    TGameCursors* cursors = GetGameCursors();
    const std::vector<TGameCursor*>& all = cursors->Cursors();
    cursors->Select("handspot");
    EXPECT_EQ(Current(), all[2]);
    // An unknown name leaves the current cursor in place rather than clearing it.
    cursors->Select("nothing");
    EXPECT_EQ(Current(), all[2]);

    // Changing the set looks up the current name in the other set: "handspot" moves from entry 2
    // to entry 3. Showing or hiding the hardware pointer goes with it, so that two pointers are
    // never on screen together.
    cursors->SetCustom(false);
    EXPECT_EQ(Current(), all[3]);  // the system "handspot", installed as the hardware pointer
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    cursors->Select("drag");  // the system set has no "drag"
    EXPECT_EQ(Current(), all[3]);
    cursors->SetDefault();
    EXPECT_EQ(Current(), all[0]);

    cursors->SetCustom(true);
    EXPECT_EQ(Current(), all[1]);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

TEST_F(GameCursorsTest, AnimatedCursorWalksTheFrameGridRowByRow) {
    LoadDefaultFile();
    TGameCursors* cursors = GetGameCursors();
    cursors->Select("handspot");
    TGameCursor* strip = Current();
    const std::vector<std::vector<float>> frames = {{0, 0, 32, 32}, {32, 0, 32, 32}, {0, 32, 32, 32}, {32, 32, 32, 32}};
    EXPECT_EQ(Source(strip), frames[0]);
    // At 0.1 s a frame, each pair of half-frame updates advances one cell. Eight steps walk the
    // grid twice, so the wrap is checked too: step 4 is back at cell 0 and step 5 at cell 1.
    for (int step = 1; step <= 8; ++step) {
        cursors->UpdateCurrent(0.05f);  // half a frame: nothing moves yet
        EXPECT_EQ(strip->mFrame, (step - 1) % 4);
        cursors->UpdateCurrent(0.05f);
        EXPECT_EQ(Source(strip), frames[step % 4]) << step;
    }
    // Going back to the default and selecting again starts at the first frame.
    cursors->SetDefault();
    // This second goes to the default cursor; the strip must not come back partway through its
    // animation.
    cursors->UpdateCurrent(1.0f);
    cursors->Select("handspot");
    EXPECT_EQ(strip->mFrame, 0);
    EXPECT_EQ(Source(strip), frames[0]);
}

TEST_F(GameCursorsTest, FrameWidthsTheImageCannotHoldDoNotCrash) {
    // Each entry breaks the frame grid in its own way: a cell of width 0, a cell wider than the
    // 64-pixel picture, a picture that does not exist, and a frame count of 0. Computing columns
    // as picture width / cell width would divide by zero or give none.
    dir.Write("assets/bad.xml",
              "<root><cursors>"
              "<cursor name=\"default\" filename=\"c/strip\" rect=\"0,0,0,32\" frames=\"3\"/>"
              "<cursor name=\"wide\" filename=\"c/strip\" rect=\"0,0,100,16\" frames=\"3\"/>"
              "<cursor name=\"none\" filename=\"c/missing\" rect=\"0,0,16,16\" frames=\"2\"/>"
              "<cursor name=\"zero\" filename=\"c/strip\" frames=\"0\"/>"
              "</cursors></root>");
    LoadCursors("bad.xml");
    TGameCursors* cursors = GetGameCursors();
    for (const char* name : {"default", "wide", "none", "zero"}) {
        cursors->Select(name);
        for (int i = 0; i < 5; ++i) {
            // None of these entries has a speed, so a frame lasts 0 s and an update of no time at
            // all must still return.
            cursors->UpdateCurrent(0.0f);
            cursors->DrawCurrent();
        }
    }
    const std::vector<TGameCursor*>& all = cursors->Cursors();
    EXPECT_EQ(Source(all[0]), (std::vector<float>{0, 0, 64, 64}));  // width 0: the whole image
    // 64 / 100 gives no whole column, so one is assumed and the frames run downwards: frame 2
    // starts at y = 2 * 16 = 32. The rectangle keeps its width of 100 even though the picture is
    // narrower.
    EXPECT_EQ(all[1]->FrameRect(2), (CursorRect{0, 32, 100, 16}));   // one column
    // Without a picture there is no width to divide, and the cell stays in the first column.
    EXPECT_EQ(all[2]->FrameRect(1).x, 0);
}

TEST_F(GameCursorsTest, FrameCellsAndHotspotsBeyondTheIntegerRangeDrawNothing) {
    dir.Write("assets/far.xml",
              "<root><cursors>"
              "<cursor name=\"default\" filename=\"c/strip\" rect=\"0,0,64,2000000000\" frames=\"3\"/>"
              "<cursor name=\"far\" filename=\"c/arrow\" hotspot=\"-2147483648,2147483647\"/>"
              "</cursors></root>");
    LoadCursors("far.xml");
    TGameCursors* cursors = GetGameCursors();
    const std::vector<TGameCursor*>& all = cursors->Cursors();
    ASSERT_EQ(all.size(), 2u);
    // One column of very tall frames: the third cell starts past the 32-bit range.
    EXPECT_EQ(all[0]->FrameRect(1), (CursorRect{0, 2000000000, 64, 2000000000}));
    // Its top would be 2 * 2000000000 = 4000000000, above the 32-bit limit of 2147483647, so the
    // cell is empty instead of wrapping to a wrong position.
    EXPECT_EQ(all[0]->FrameRect(2), CursorRect{});
    canvas.Clear(kClear);
    // With the pointer at x = 100, subtracting the hotspot of -2147483648 gives 2147483748, just
    // past the largest int. The position has to be worked out without overflowing, and nothing may
    // land on the canvas.
    cursors->mX = 100;
    cursors->mY = 50;
    for (const char* name : {"default", "far"}) {
        cursors->Select(name);
        for (int i = 0; i < 3; ++i) {
            cursors->UpdateCurrent(1.0f);
            cursors->DrawCurrent();
        }
    }
    EXPECT_EQ(canvas.Capture().CountDifferent(kClear), 0);
}

TEST_F(GameCursorsTest, HotspotLiesOnThePointer) {
    LoadDefaultFile();
    TGameCursors* cursors = GetGameCursors();
    canvas.Clear(kClear);
    cursors->mX = 100;
    cursors->mY = 50;
    cursors->DrawCurrent();
    int l, t, r, b;
    ASSERT_TRUE(canvas.Capture().Bounds(kClear, l, t, r, b));
    // The hotspot 5, 7 puts the top-left corner at 100 - 5 = 95 and 50 - 7 = 43. Bounds are
    // inclusive, so the 10 x 12 picture ends at 104 and 54.
    EXPECT_EQ(l, 95);
    EXPECT_EQ(t, 43);
    EXPECT_EQ(r, 104);
    EXPECT_EQ(b, 54);

    canvas.Clear(kClear);
    cursors->GetCurrent()->DrawAt(100, 50);
    ASSERT_TRUE(canvas.Capture().Bounds(kClear, l, t, r, b));
    EXPECT_EQ(l, 95);
    // DrawAt places the picture one row lower than DrawCurrent does for the same point: 44 instead
    // of 43.
    EXPECT_EQ(t, 44);

    // System cursors are never drawn by the game.
    cursors->SetCustom(false);
    canvas.Clear(kClear);
    cursors->DrawCurrent();
    EXPECT_EQ(canvas.Capture().CountDifferent(kClear), 0);
}

// With no file the collection still exists but has no current cursor, and every call that works on
// the current one must cope with that.
TEST_F(GameCursorsTest, MissingFileLeavesAnEmptySet) {
    LoadCursors("cursors.xml");
    TGameCursors* cursors = GetGameCursors();
    EXPECT_TRUE(cursors->Cursors().empty());
    cursors->SetDefault();
    cursors->Select("default");
    EXPECT_FALSE(cursors->HasCurrent());
    canvas.Clear(kClear);
    cursors->UpdateCurrent(0.1f);
    cursors->DrawCurrent();
    EXPECT_EQ(canvas.Capture().CountDifferent(kClear), 0);
    EXPECT_TRUE(cursors->mPointerInside);
    EXPECT_TRUE(cursors->IsCustom());
}

// Cursor pictures are outside data: an SVG drawing and the headers of a BMP of 30000 x 30000,
// each under a ".png" name, loaded for the software and the system set alike, decode nothing
// (the drawing alone crashed the decoder that guessed formats; the BMP would cost a
// gigabyte). Each file is named in the log once, with what it is. The software cursors
// draw nothing; the system ones install no pointer, so the one before stays.
TEST_F(GameCursorsTest, HostileCursorPicturesLoadAsMissing) {
    testsupport::UseGameIdentity();
    DestroyLog();
    ASSERT_TRUE(testsupport::WriteFile(Asset("c/drawing.png"), picturebytes::Svg()));
    ASSERT_TRUE(testsupport::WriteFile(Asset("c/huge.png"), picturebytes::BmpHeader(30000, 30000)));
    dir.Write("assets/hostile.xml",
              "<root><cursors>"
              "<cursor name=\"default\" filename=\"c/drawing\" hotspot=\"1,1\"/>"
              "<cursor name=\"hand\" filename=\"c/huge\" hotspot=\"1,1\"/>"
              "<cursor name=\"default\" filename=\"c/drawing\" hotspot=\"1,1\" system=\"1\"/>"
              "<cursor name=\"hand\" filename=\"c/huge\" hotspot=\"1,1\" system=\"1\"/>"
              "</cursors></root>");
    // Started after the files are written and before loading, so the growth covers the loading,
    // selecting and drawing below.
    testsupport::PeakMemoryGrowth memory;
    ASSERT_TRUE(memory.Ok());
    // The pointer in place before loading is the reference: neither set may replace it.
    SDL_Cursor* pointer = SDL_GetCursor();
    LoadCursors("hostile.xml");
    TGameCursors* cursors = GetGameCursors();
    ASSERT_EQ(cursors->Cursors().size(), 4u);
    for (const TGameCursor* c : cursors->Cursors()) EXPECT_FALSE(c->mImage.GetTexture().IsValid()) << c->mFilename;

    canvas.Clear(kClear);
    cursors->mX = 100;
    cursors->mY = 50;
    // Goes to the system set and back, so failed pictures are also met again after a switch. A
    // cursor without a picture can still be selected; it just shows nothing.
    for (bool custom : {true, false, true}) {
        cursors->SetCustom(custom);
        for (const char* name : {"default", "hand", "default"}) {
            cursors->Select(name);
            ASSERT_TRUE(cursors->HasCurrent());
            EXPECT_EQ(cursors->GetCurrent()->mSystem, !custom);
            cursors->UpdateCurrent(0.1f);
            cursors->DrawCurrent();
            EXPECT_EQ(SDL_GetCursor(), pointer) << name;
        }
    }
    EXPECT_EQ(canvas.Capture().CountDifferent(kClear), 0);
    // The limit is 64 MiB, while 30000 x 30000 is 900 million pixels, so decoding the BMP could
    // not stay below it.
    EXPECT_LT(memory.KiB(), 64 * 1024);

    const std::string log = testsupport::ReadFile(testsupport::UserFolder() + "/log.txt");
    // Counts every occurrence of a text in the log, going on one character after each hit.
    const auto count = [&log](const std::string& part) {
        size_t n = 0;
        for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++n;
        return n;
    };
    // Two cursors name this picture and it is selected many times, yet the message may appear only
    // once.
    EXPECT_EQ(count("picture c/drawing cannot be loaded: assets/c/drawing.png is an SVG drawing, not a PNG or JPEG "
                    "picture\n"),
              1u)
        << log;
    EXPECT_EQ(count("picture c/huge cannot be loaded: assets/c/huge.png is a BMP picture, not a PNG or JPEG "
                    "picture\n"),
              1u)
        << log;
    // The total of two shows that no further message of this kind, worded differently, slipped
    // past the two exact matches.
    EXPECT_EQ(count("cannot be loaded"), 2u) << log;
}
