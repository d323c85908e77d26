// A screen's picture behind its room: left out, and never decoded, where the room's first
// layer paints over every pixel of it; drawn wherever anything of it can show. Either way
// the canvas comes out exactly as when the picture is drawn under the room.
#include <gtest/gtest.h>

#include <string>

#include "DrawingTest.h"
#include "graphics/StaticImage.h"
#include "graphics/Texture.h"
#include "scene/Factories.h"
#include "scene/ToolList.h"
#include "screens/BackgroundRoom.h"

using namespace testsupport;

namespace {

// Pictures that differ from pixel to pixel, so a picture drawn a pixel off shows.
Rgba Behind(int x, int y) {
    return Rgba{static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 5), static_cast<uint8_t>(200 - x % 50), 255};
}
Rgba Front(int x, int y) {
    return Rgba{static_cast<uint8_t>(255 - y % 200), static_cast<uint8_t>(x * 3), static_cast<uint8_t>(x + y), 255};
}

class BackgroundRoomTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        ASSERT_TRUE(WriteImage(Asset("behind.jpg"), 1360, 768, Behind));
        // A room's pictures are read from "textures/".
        ASSERT_TRUE(WriteImage(Asset("textures/front.jpg"), 1360, 768, Front));
        ASSERT_TRUE(WriteImage(Asset("textures/narrow.jpg"), 1300, 768, Front));
        ASSERT_TRUE(WriteImage(Asset("textures/larger.jpg"), 1400, 800, Front));
        // Opaque but for a translucent band: a picture with an alpha channel.
        ASSERT_TRUE(WriteImage(Asset("textures/frontalpha.png"), 1360, 768, [](int x, int y) {
            Rgba c = Front(x, y);
            c.a = y >= 300 && y < 340 ? 128 : 255;
            return c;
        }));
        ASSERT_TRUE(WriteSolidImage(Asset("textures/cloud.png"), 90, 40, Rgba{250, 250, 255, 200}));
        CreateFactories();
    }
    void TearDown() override {
        DestroyToolLists();
        DestroyFactories();
    }

    // A room whose first object is the front picture with these attributes, a cloud over it.
    void LoadRoom(TBackgroundRoom& room, const std::string& common, const std::string& front) {
        dir.Write("assets/behindroom.xml", "<room><Common name='behind' " + common +
                                               "/><Objects><object id='back' " + front +
                                               "/><object id='cloud' name='cloud' x='400' y='90'/></Objects></room>");
        room.Load("behindroom.xml");
    }
    // The screen's picture as a screen loads its background (decoded when first drawn).
    static void LoadBehind(StaticImage& picture) { picture.Load("behind"); }
    CanvasImage DrawScreen(TBackgroundRoom& room, StaticImage& picture, bool pictureAlways) {
        canvas.Clear(Rgba{0, 0, 0, 255});
        if (pictureAlways)
            picture.Draw(1.0f);
        else
            room.DrawBehind(picture, 1.0f);
        room.Draw();
        return canvas.Capture();
    }
};

struct CoverCase {
    const char* what;
    const char* common;  // attributes of the room's Common element
    const char* front;   // attributes of the front object
    bool covers;
};

}  // namespace

TEST_F(BackgroundRoomTest, APictureTheRoomPaintsOverIsNeitherDrawnNorDecodedAndThePixelsStayTheSame) {
    const CoverCase cases[] = {
        {"an opaque picture over all of it", "", "name='front' x='0' y='0'", true},
        {"a larger opaque picture reaching past it", "", "name='larger' x='-20' y='-16'", true},
        {"an opaque picture moved so that an edge lies inside it", "", "name='front' x='-10' y='-5'", false},
        {"an opaque picture shown translucent", "", "name='front' x='0' y='0' alpha='0.99'", false},
        {"a picture with an alpha channel", "", "name='frontalpha' x='0' y='0'", false},
        {"a picture narrower than it", "", "name='narrow' x='0' y='0'", false},
        {"a picture half a pixel off", "", "name='front' x='0.5' y='0'", false},
        {"a picture stretched", "", "name='narrow' x='0' y='0' scalex='1.05'", false},
        {"a picture hidden", "", "name='front' x='0' y='0' visible='0'", false},
        {"a picture added", "", "name='front' x='0' y='0' blendmode='additive'", false},
        {"a picture clipped", "", "name='front' x='0' y='0' cliprect='0.0.1360.700'", false},
        {"a room clipped", "cliprect='0.0.1000.768'", "name='front' x='0' y='0'", false},
        {"an object of its own class", "", "name='front' x='0' y='0' type='transp'", false},
        {"an object drawn in the second layer", "", "name='front' x='0' y='0' drawz='1'", false},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.what);
        TBackgroundRoom room;
        LoadRoom(room, c.common, c.front);
        StaticImage picture;
        LoadBehind(picture);
        ASSERT_TRUE(picture.GetTexture().IsValid());
        ASSERT_FALSE(picture.GetTexture()->IsDecoded());
        // Twice: with the room's picture decoded at its first draw, and after.
        const CanvasImage first = DrawScreen(room, picture, false);
        const CanvasImage second = DrawScreen(room, picture, false);
        EXPECT_EQ(picture.GetTexture()->IsDecoded(), !c.covers);
        const CanvasImage under = DrawScreen(room, picture, true);
        EXPECT_TRUE(first == under);
        EXPECT_TRUE(second == under);
    }
}

// The offset of the 4:3 crop moves the picture and the room alike: still covered.
TEST_F(BackgroundRoomTest, TheCropsOffsetMovesBothAlike) {
    TBackgroundRoom room;
    LoadRoom(room, "", "name='front' x='0' y='0'");
    StaticImage picture;
    LoadBehind(picture);
    gCanvasOffsetX = -168;
    const CanvasImage left = DrawScreen(room, picture, false);
    const bool decoded = picture.GetTexture()->IsDecoded();
    const CanvasImage under = DrawScreen(room, picture, true);
    gCanvasOffsetX = 0;
    EXPECT_FALSE(decoded);
    EXPECT_TRUE(left == under);
}
