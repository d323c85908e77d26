#include <gtest/gtest.h>

#include <unistd.h>

#include "SoftwareCanvas.h"
#include "TestSupport.h"
#include "graphics/Texture.h"
#include "video/VideoWindow.h"

using namespace testsupport;

// The generated demo clip opens and plays every frame through the player.
TEST(DemoClipTest, LanternClipPlaysThrough) {
    SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.Ok());
    ScopedWorkDir dir;  // keeps the build folder's files untouched
    ASSERT_EQ(chdir(BuildDir().c_str()), 0);
    TVideoWindow player;
    ASSERT_FLOAT_EQ(player.Open("video/lantern.ogv"), 12.0f);
    EXPECT_EQ(player.GetFrameWidth(), 160);
    EXPECT_EQ(player.GetFrameHeight(), 112);
    RefPtr<TTexture> texture = CreateTexture(160, 112, kTextureStreaming);
    ASSERT_TRUE(texture.IsValid());
    int frames = 0;
    for (float t = 0.0f; player.DecodeTo(t) && player.mReady; t += 0.999f / 12.0f) {
        player.CopyFrame(texture.Get(), false);
        ++frames;
    }
    EXPECT_EQ(frames, 36);
    EXPECT_TRUE(player.mFrameReady);
}
