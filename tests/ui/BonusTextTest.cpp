/*
 * Checks the floating score text: its placement, its fade and rise over time, its pixels, and its
 * end inside an object queue. Most tests install the block font under the name "scores", build a
 * text from points and a position, step it with Update and compare fields or canvas pixels. The
 * fixture destroys the font manager after each test, so the last test really finds no font.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BlockFont.h"
#include "DrawingTest.h"
#include "render/Display.h"
#include "graphics/ObjectsManager.h"
#include "graphics/fonts/FontManager.h"
#include "ui/BonusText.h"

using namespace testsupport;

namespace {

class BonusTextTest : public DrawingTest {
protected:
    void TearDown() override { TFontManager::Destroy(); }
};

}  // namespace

TEST_F(BonusTextTest, CentredOnItsPointAndKeptOnTheCanvas) {
    InstallBlockFont("scores");
    // "25 points": two digits, a space and six letters = 85 pixels.
    EXPECT_EQ(TBonusText(25, 5, 100).mTextX, 1.0f);
    // Centring would put the right edge 32.5 pixels past the canvas, so the text is pushed back
    // until it ends at the edge.
    EXPECT_EQ(TBonusText(25, gVirtualWidth - 10, 100).mTextX, float(gVirtualWidth - 85));
    EXPECT_EQ(TBonusText(25, 600, 100).mTextX, 600 - 42.5f);
    TBonusText negative(-5, 600, 100);
    EXPECT_EQ(negative.mText.mText, u"-5 points");
    EXPECT_EQ(negative.mText.GetHeight(), kBlockAscent);
}

TEST_F(BonusTextTest, FadesInHoldsThenRisesAndFadesOut) {
    InstallBlockFont("scores");
    TBonusText text(10, 600, 300);
    const float dt = 0.01f;
    float t = 0.0f, peakAt = -1.0f, leaveAt = -1.0f;
    bool finished = false;
    // The time limit ends the loop even if the text never reports that it has finished.
    while (!finished && t < 3.0f) {
        finished = text.Update(dt);
        t += dt;
        const float a = text.mFade.GetValue();
        // Records the first step at full alpha, then the first step below it again.
        if (peakAt < 0 && a >= 0.6f) peakAt = t;
        if (peakAt >= 0 && leaveAt < 0 && a < 0.6f) leaveAt = t;
        // This window lies inside the hold from 0.3 to 1.0 seconds, clear of step rounding at both
        // ends.
        if (t > 0.5f && t < 0.95f) {
            EXPECT_FLOAT_EQ(a, 0.6f);
            EXPECT_FLOAT_EQ(text.mTextY, 300.0f);
        }
    }
    EXPECT_NEAR(peakAt, 0.3f, 0.02f);
    EXPECT_NEAR(leaveAt, 1.0f, 0.03f);
    EXPECT_NEAR(t, 1.3f, 0.03f);
    EXPECT_TRUE(text.IsFinished());
    EXPECT_EQ(text.mFade.GetValue(), 0.0f);
    // The text rises 15 pixels in all; y grows downwards, so mTextY gets smaller.
    EXPECT_NEAR(300.0f - text.mTextY, 15.0f, 0.6f);
}

TEST_F(BonusTextTest, DrawsAtItsFadeAlpha) {
    InstallBlockFont("scores");
    TBonusText text(7, 100, 200);  // "7 points": 75 wide, left edge at 62.5 -> 62
    text.Draw(1.0f);
    ExpectNothingDrawn();  // alpha 0 at the start
    text.Update(0.3f);
    // A second small step takes the text past the end of the fade-in and into the hold.
    text.Update(0.01f);
    text.Draw(1.0f);
    // Box as high as the ascent: baseline (10 + 10) / 2 - 1 = 9 below the top.
    ExpectBounds(62, 199, 62 + 72, 208);
    // 0.6 * 255 = 153.
    EXPECT_NEAR(canvas.At(62, 199).a, 153, 2);
}

// Its own turquoise (5, 248, 234), at the fade's 0.6 over an opaque black canvas.
TEST_F(BonusTextTest, DrawsInItsColour) {
    InstallBlockFont("scores");
    TBonusText text(7, 100, 200);
    text.Update(0.3f);
    text.Update(0.01f);
    canvas.Clear(Rgba{0, 0, 0, 255});
    text.Draw(1.0f);
    EXPECT_TRUE(canvas.At(64, 203).Near(Rgba{3, 148, 140, 255}, 2)) << ToString(canvas.At(64, 203));
}

TEST_F(BonusTextTest, WithoutItsFontItStillRunsOut) {
    ObjectsManager queue(true);
    auto* text = new TBonusText(100, 50, 50);
    EXPECT_EQ(text->mText.mFont, nullptr);
    EXPECT_EQ(text->mTextX, 50.0f);
    queue.Add(text);
    // 200 steps make 2 seconds, more than the 1.3 the text lives. The pointer must not be used
    // after this loop.
    for (int i = 0; i < 200; ++i) {
        queue.Update(0.01f);
        queue.Draw();
    }
    ExpectNothingDrawn();
    EXPECT_EQ(queue.FindByName(""), nullptr);  // finished and deleted by its queue
}
