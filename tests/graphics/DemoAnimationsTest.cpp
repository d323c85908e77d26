/*
 * Loads the shipped demo animations from the build folder and plays them on a software canvas: a
 * frame list read from an ini file, the same picture cut into strip cells, and a particle emitter
 * run for about a second. It passes only if the data files and their pictures fit together.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "SoftwareCanvas.h"
#include "TestSupport.h"
#include "graphics/AnimObject2.h"
#include "graphics/CadrImage.h"
#include "graphics/particles/IniParticleEmitter.h"

using namespace testsupport;

// The shipped twinkle sprite and glitter emitter load with their generated pictures and play.
TEST(DemoAnimationsTest, TwinkleAndGlitterLoadAndPlay) {
    SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.Ok());
    ScopedWorkDir dir;  // keeps the build folder's files untouched
    ASSERT_EQ(chdir(BuildDir().c_str()), 0);

    AnimObject2 twinkle;
    twinkle.Load("fx/twinkle.ini");
    EXPECT_EQ(twinkle.mFrames, std::vector<int32_t>({0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(twinkle.mDelays, std::vector<int32_t>(8, 3));
    EXPECT_EQ(twinkle.mDrawAdditive, 1);

    TCadrImage strip;
    strip.mImage.Load("textures/fx/twinkle");
    ASSERT_TRUE(strip.mImage.GetTexture().IsValid());
    strip.SetFrames(0.05f, 8, 48, 48);
    const RectI last = strip.GetFrameRects()[7];
    // Eight cells of 48 x 48 lie in four columns: cell 7 is column 7 % 4 = 3, row 7 / 4 = 1, so it
    // starts at 144, 48, and two rows make the height 96.
    EXPECT_EQ(std::vector<int>({last.x, last.y, last.w, last.h}), std::vector<int>({144, 48, 48, 48}));
    EXPECT_EQ(strip.mImage.GetTexture()->GetHeight(), 96);

    IniParticleEmitter glitter("fx/glitter.ini", RefPtr<TTexture>());
    ASSERT_TRUE(glitter.mInfo.mTexture.IsValid());
    EXPECT_EQ(glitter.mInfo.mTextureRects.size(), 2u);
    EXPECT_EQ(glitter.mInfo.mBlend, kBlendAdd);
    glitter.Start(680, 700);
    for (int i = 0; i < 60; ++i) {
        glitter.Spawn(0.016f);
        glitter.Update(0.016f);
    }
    EXPECT_GT(glitter.GetAlive(), 20);
    EXPECT_FALSE(glitter.mStopped);
    glitter.Draw(0, 0);
    EXPECT_GT(canvas.Capture().CountDifferent(Rgba{0, 0, 0, 0}), 100);
}
