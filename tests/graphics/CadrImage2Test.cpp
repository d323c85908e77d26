/*
 * Checks that an XML-described animation switches items by elapsed time and draws the current one
 * with the right offset, alpha, scale and blend. Each test writes anim.xml, loads it and, where it
 * plays, calls Restart before Update and Draw. Results are read from the animation's fields or
 * from pixels on a software canvas.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ImageFixtures.h"
#include "SoftwareCanvas.h"
#include "TestSupport.h"
#include "graphics/CadrImage2.h"

using testsupport::Rgba;

namespace {

const Rgba kClear{0, 0, 0, 0};
// One distinct colour per item lets a single pixel tell which item was drawn.
const Rgba kColours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};

class CadrImage2Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(canvas.Ok());
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(testsupport::WriteSolidImage(dir.Path() + "/assets/fx/f" + std::to_string(i) + ".png", 10,
                                                     10, kColours[i]));
    }
    // The same file is overwritten on each call, so an animation has to be loaded before the next
    // description is written.
    void WriteAnim(const std::string& root, const std::string& items) {
        dir.Write("assets/anim.xml", "<anim " + root + ">" + items + "</anim>");
    }
    // These offsets are repeated in the drawing test's table, so the two must change together.
    static std::string ThreeItems() {
        return "<item name=\"fx/f0\"/><item name=\"fx/f1\" x=\"5\"/><item name=\"fx/f2\" y=\"-5\"/>";
    }
    static std::vector<int> Steps(TCadrImage2& anim, int updates, float dt) {
        std::vector<int> items;
        for (int i = 0; i < updates; ++i) {
            anim.Update(dt);
            items.push_back(anim.GetCurrentItem());
        }
        return items;
    }

    testsupport::ScopedWorkDir dir;
    testsupport::SoftwareCanvas canvas;
};

}  // namespace

TEST_F(CadrImage2Test, ItemsChangeAtTheTimePerItemAndWrapOrHold) {
    WriteAnim("time=\"0.2\"", ThreeItems());
    for (bool hold : {false, true}) {
        TCadrImage2 anim;
        anim.Load("anim.xml");
        ASSERT_EQ(anim.mItemCount, 3);
        anim.mHoldLast = hold ? 1 : 0;
        anim.Restart();
        // At 0.2 s per item and 0.1 s per update, the item changes on every second update. After
        // item 2, wrapping goes back to 0 on the sixth update, while holding stays on 2.
        const std::vector<int> expected =
            hold ? std::vector<int>{0, 1, 1, 2, 2, 2, 2, 2} : std::vector<int>{0, 1, 1, 2, 2, 0, 0, 1};
        EXPECT_EQ(Steps(anim, 8, 0.1f), expected) << "hold last " << hold;
        EXPECT_FALSE(anim.Update(0.1f));  // never finishes by itself
    }
}

TEST_F(CadrImage2Test, DrawsTheCurrentItemAtItsOffsetOnlyWhilePlaying) {
    WriteAnim("time=\"0.1\" x=\"100\" y=\"50\"", ThreeItems());
    TCadrImage2 anim;
    anim.Load("anim.xml");
    anim.Draw(1.0f);  // not started yet
    EXPECT_EQ(canvas.Capture().CountDifferent(kClear), 0);

    anim.Restart();
    const int offsets[3][2] = {{0, 0}, {5, 0}, {0, -5}};
    for (int i = 0; i < 3; ++i) {
        // Without clearing, the bounds would also take in the item drawn before.
        canvas.Clear(kClear);
        anim.Draw(1.0f);
        int l, t, r, b;
        ASSERT_TRUE(canvas.Capture().Bounds(kClear, l, t, r, b));
        // Bounds are inclusive, so a 10 pixel item at x 100 ends at 109. The item's offset adds to
        // the animation's position: item 1 spans x 105 to 114, and item 2 spans y 45 to 54.
        EXPECT_EQ(std::vector<int>({l, t, r, b}),
                  std::vector<int>({100 + offsets[i][0], 50 + offsets[i][1], 109 + offsets[i][0], 59 + offsets[i][1]}));
        EXPECT_EQ(canvas.At(l, t), kColours[i]);
        // One update equals the time per item, so each pass draws the next item.
        anim.Update(0.1f);
    }
}

TEST_F(CadrImage2Test, AlphaIsTheDescriptionsTimesTheOwnersFactor) {
    WriteAnim("a=\"0.8\"", "<item name=\"fx/f0\"/>");
    TCadrImage2 anim;
    anim.Load("anim.xml");
    anim.Restart();
    anim.Draw(0.5f);
    EXPECT_FLOAT_EQ(anim.GetItems()[0]->mImage.mDrawParams.alpha, 0.4f);
    // 0.8 * 0.5 = 0.4, and 0.4 * 255 = 102. Over a transparent canvas both red and alpha come out
    // at 102.
    EXPECT_TRUE(canvas.At(2, 2).Near(Rgba{102, 0, 0, 102}, 1)) << testsupport::ToString(canvas.At(2, 2));
}

TEST_F(CadrImage2Test, ReadsScaleAndAdditiveForEveryItem) {
    struct Case {
        const char* attribute;
        int32_t blend;
    };
    // Only "1" and "true" are shown to switch additive blending on; "yes" reads as off.
    const Case cases[] = {{"additive=\"1\"", kBlendAdd},
                          {"additive=\"true\"", kBlendAdd},
                          {"additive=\"yes\"", kBlendAlpha},
                          {"", kBlendAlpha}};
    for (const Case& c : cases) {
        WriteAnim(std::string(c.attribute) + " scalex=\"2\" scaley=\"0.5\"", ThreeItems());
        TCadrImage2 anim;
        anim.Load("anim.xml");
        // Checked first, since the loop below would pass without testing anything on an empty
        // list.
        ASSERT_EQ(anim.GetItems().size(), 3u);
        for (const auto& item : anim.GetItems()) {
            EXPECT_EQ(item->mImage.mDrawParams.blend, c.blend) << c.attribute;
            EXPECT_EQ(item->mImage.mImageScaleX, 2.0f);
            EXPECT_EQ(item->mImage.mImageScaleY, 0.5f);
        }
        EXPECT_EQ(anim.GetScaleX(), 2.0f);
    }
    // Defaults: 0.2 s per item, alpha 1, scale 1, position 0.
    WriteAnim("", "<item name=\"fx/f0\"/>");
    TCadrImage2 plain;
    plain.Load("anim.xml");
    EXPECT_FLOAT_EQ(plain.mTimePerItem, 0.2f);
    EXPECT_FLOAT_EQ(plain.mAnimAlpha, 1.0f);
    EXPECT_EQ(plain.GetItems()[0]->mImage.mImageScaleX, 1.0f);

    // A missing file reads nothing.
    TCadrImage2 missing;
    missing.Load("none.xml");
    EXPECT_EQ(missing.mItemCount, 0);
}

TEST_F(CadrImage2Test, AnimationWithoutItemsDrawsNothingAndStaysPut) {
    WriteAnim("time=\"0.1\"", "");
    TCadrImage2 anim;
    anim.Load("anim.xml");
    // Holding the last item is the edge case here: with a count of 0, count minus one would be -1,
    // yet the current item must remain 0.
    anim.mHoldLast = 1;
    anim.Restart();
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(anim.Update(0.1f));
        anim.Draw(1.0f);
    }
    EXPECT_EQ(anim.GetCurrentItem(), 0);
    // Five updates of 0.1 s add nothing, so no time builds up while there is nothing to show.
    EXPECT_EQ(anim.mElapsed, 0.0f);
    EXPECT_EQ(canvas.Capture().CountDifferent(kClear), 0);
}
