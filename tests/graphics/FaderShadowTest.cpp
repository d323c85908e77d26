/*
 * Checks the timing, listener calls and drawing of the two darkening effects, TFaderShadow and
 * TShadow. The timing tests feed fixed steps to Update and compare the alpha, the phase and the
 * recorded order of listener calls. The drawing test renders over white and reads pixels back, and
 * the last one samples the shipped shadow picture itself. Listeners are plain pointers to locals
 * that live as long as the test body.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "SoftwareCanvas.h"
#include "TestSupport.h"
#include "graphics/FaderShadow.h"
#include "graphics/Texture.h"

namespace {

// Keeps the calls in order, so that a test can compare the whole sequence and catch a repeated or
// misplaced report as well as a lost one.
struct FaderLog : TFaderListener {
    void OnFaderStart(TFader*) override { calls.push_back("start"); }
    void OnFaderMiddle(TFader*) override { calls.push_back("middle"); }
    void OnFaderEnd(TFader*) override { calls.push_back("end"); }
    std::vector<std::string> calls;
};

struct ShadowLog : TShadowListener {
    void OnShadowShown() override { calls.push_back("shown"); }
    void OnShadowGone() override { calls.push_back("gone"); }
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

}  // namespace

// The phases last 0.5 s in, 0.5 s out and 0.2 s of hold, which makes 1.2 s. The start is reported
// from within Start, the middle by the update that reaches full alpha.
TEST(FaderShadow, MiddleAfterHalfASecondEndAfterOnePointTwo) {
    TFaderShadow fader;
    FaderLog log;
    fader.SetListener(&log);
    EXPECT_EQ(fader.GetPhase(), TFaderShadow::kIdle);
    fader.Start();
    EXPECT_EQ(log.calls, Calls{"start"});
    fader.Update(0.25f);
    EXPECT_FLOAT_EQ(fader.GetAlpha(), 0.5f);
    fader.Update(0.25f);
    EXPECT_EQ(log.calls, (Calls{"start", "middle"}));
    EXPECT_FLOAT_EQ(fader.GetAlpha(), 1.0f);
    fader.Update(0.5f);  // cleared, now holding
    EXPECT_FLOAT_EQ(fader.GetAlpha(), 0.0f);
    EXPECT_EQ(fader.GetPhase(), TFaderShadow::kHolding);
    fader.Update(0.1f);
    EXPECT_EQ(log.calls.size(), 2u);
    fader.Update(0.1f);
    EXPECT_EQ(log.calls, (Calls{"start", "middle", "end"}));
    EXPECT_EQ(fader.GetPhase(), TFaderShadow::kIdle);
    // Once idle, further updates must not report the end again.
    fader.Update(1.0f);
    EXPECT_EQ(log.calls.size(), 3u);
}

TEST(FaderShadow, SmallStepsMeetTheMiddleAndEndWithinOneStep) {
    TFaderShadow fader;
    // The clock is moved before each Update, so a callback records the time at the end of the step
    // that caused it. A value left at -1 means the call never came and fails the lower bounds
    // below.
    struct Timed : TFaderListener {
        double now = 0, middle = -1, end = -1;
        void OnFaderMiddle(TFader*) override { middle = now; }
        void OnFaderEnd(TFader*) override { end = now; }
    } timed;
    fader.SetListener(&timed);
    fader.Start();
    const float step = 0.016f;
    for (int i = 0; i < 200; ++i) {
        timed.now += step;
        fader.Update(step);
    }
    // A phase can only end on a step. 0.5 s needs 32 steps of 0.016 (0.512 s); if each phase
    // starts on a fresh step, the end comes after 32 + 32 + 13 steps, at 1.232 s, inside the limit
    // of 1.248 s. The 1e-6 absorbs rounding in the summed clock.
    EXPECT_GE(timed.middle, 0.5 - 1e-6);
    EXPECT_LT(timed.middle, 0.5 + 2 * step);
    EXPECT_GE(timed.end, 1.2 - 1e-6);
    EXPECT_LT(timed.end, 1.2 + 3 * step);
}

TEST(FaderShadow, NoHoldEndsWithTheFadeOut) {
    TFaderShadow fader;
    FaderLog log;
    fader.SetListener(&log);
    // With no hold, the end is reported by the same update that finishes the fade-out, without
    // waiting for another one.
    fader.mHoldTime = 0.0f;
    fader.Start();
    fader.Update(0.5f);
    fader.Update(0.5f);
    EXPECT_EQ(log.calls, (Calls{"start", "middle", "end"}));
}

TEST(FaderShadow, RestartWhileFadingOutBeginsAgainFromClear) {
    TFaderShadow fader;
    FaderLog log;
    fader.SetListener(&log);
    fader.Start();
    fader.Update(0.5f);
    fader.Update(0.2f);
    EXPECT_EQ(fader.GetPhase(), TFaderShadow::kFadingOut);
    // The restart must drop the alpha to 0 rather than carry on from the half-faded value, and the
    // interrupted run never reports its end.
    fader.Start();
    EXPECT_FLOAT_EQ(fader.GetAlpha(), 0.0f);
    EXPECT_EQ(fader.GetPhase(), TFaderShadow::kFadingIn);
    EXPECT_EQ(log.calls, (Calls{"start", "middle", "start"}));
}

TEST(FaderShadow, StayingRangeDarkensAndNeverReportsMiddleOrEnd) {
    TFaderShadow fader;
    FaderLog log;
    fader.SetListener(&log);
    fader.mStay = 1;
    fader.StartRange(0.0f, 0.7f, 0.2f);
    // Five seconds of updates run far past the usual 1.2 s, so a middle or end that was merely
    // late would show up in the log.
    for (int i = 0; i < 50; ++i) fader.Update(0.1f);
    EXPECT_FLOAT_EQ(fader.GetAlpha(), 0.7f);
    EXPECT_EQ(log.calls, Calls{"start"});
}

TEST(Shadow, RisesReportsOneUpdateLateThenFallsAndReportsGone) {
    TShadow shadow;
    ShadowLog log;
    shadow.mListener = &log;
    shadow.FadeIn();
    shadow.Update(0.5f);
    EXPECT_FLOAT_EQ(shadow.mAlpha, 0.5f);
    EXPECT_FALSE(shadow.Update(0.5f));
    EXPECT_FLOAT_EQ(shadow.mAlpha, 1.0f);
    EXPECT_TRUE(log.calls.empty());  // arrival is noticed on the next update
    // The update that notices the arrival reports it and turns the phase round. Update keeps
    // returning false until the fall is over as well.
    EXPECT_FALSE(shadow.Update(0.5f));
    EXPECT_EQ(log.calls, Calls{"shown"});
    EXPECT_EQ(shadow.mPhase, TShadow::kDisappearing);
    shadow.Update(0.5f);
    shadow.Update(0.5f);
    EXPECT_FLOAT_EQ(shadow.mAlpha, 0.0f);
    EXPECT_EQ(log.calls.size(), 1u);
    // Only the update that reports the shadow gone returns true; the one after it returns false
    // again, so a caller has to act on that single result.
    EXPECT_TRUE(shadow.Update(0.5f));
    EXPECT_EQ(log.calls, (Calls{"shown", "gone"}));
    EXPECT_EQ(shadow.mGone, 1);
    EXPECT_FALSE(shadow.Update(0.5f));
}

TEST(Shadow, StayKeepsFullStrengthAndOnlyReportsShown) {
    TShadow shadow;
    ShadowLog log;
    shadow.mListener = &log;
    shadow.mStay = 1;
    shadow.FadeIn();
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(shadow.Update(0.5f));
    EXPECT_FLOAT_EQ(shadow.mAlpha, 1.0f);
    EXPECT_EQ(log.calls, Calls{"shown"});
}

TEST(Shadow, ZeroTargetIsShownOnTheNextUpdate) {
    TShadow shadow;
    ShadowLog log;
    shadow.mListener = &log;
    shadow.mTargetAlpha = 0.0f;
    shadow.FadeIn();
    // Fading from 0 to 0 leaves nothing to run, so the fade is finished at once and even a 0.01 s
    // update reports it.
    EXPECT_TRUE(shadow.mFade.IsFinished());
    shadow.Update(0.01f);
    EXPECT_EQ(log.calls, Calls{"shown"});
}

TEST(FaderShadow, DrawsTheShadowImageAtTheFadersAlpha) {
    testsupport::ScopedWorkDir dir;
    testsupport::SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.Ok());
    const testsupport::Rgba white{255, 255, 255, 255};
    // Written before the fader is made, because the fader already reads the picture's header when
    // it is constructed.
    ASSERT_TRUE(testsupport::WriteSolidImage(dir.Path() + "/assets/textures/gui/sh1.png", 200, 100, {0, 0, 0, 255}));
    TFaderShadow fader;
    // Made at start-up, the fader reads only the sheet's header; its pixels wait for the
    // first fade that shows.
    RefPtr<TTexture> sheet = TextureCache()[kShadowImageName].Lock();
    ASSERT_TRUE(sheet.IsValid());
    EXPECT_FALSE(sheet->IsDecoded());
    EXPECT_EQ(sheet->GetWidth(), 200);
    canvas.Clear(white);
    fader.Draw();  // idle: alpha 0 draws nothing
    EXPECT_EQ(canvas.At(100, 50), white);
    EXPECT_FALSE(sheet->IsDecoded());
    fader.Start();
    fader.Update(0.25f);
    fader.Draw();
    EXPECT_TRUE(sheet->IsDecoded());
    // Black at alpha 0.5 over white gives 255 * 0.5 = 127.5; the tolerance of 2 allows for
    // rounding in the blend.
    EXPECT_TRUE(canvas.At(0, 0).Near({128, 128, 128, 255}, 2)) << testsupport::ToString(canvas.At(0, 0));
    EXPECT_TRUE(canvas.At(199, 99).Near({128, 128, 128, 255}, 2));
    EXPECT_EQ(canvas.At(200, 100), white);  // drawn from the top-left corner at its own size
    fader.Update(0.25f);
    // Without this clear the second draw would darken the grey left by the first, and the pixel
    // would not prove full alpha.
    canvas.Clear(white);
    fader.Draw();
    EXPECT_EQ(canvas.At(100, 50), (testsupport::Rgba{0, 0, 0, 255}));

    TShadow shadow;
    shadow.mTargetAlpha = 0.5f;
    shadow.FadeIn();
    shadow.Update(1.0f);
    canvas.Clear(white);
    shadow.Draw();
    EXPECT_TRUE(canvas.At(100, 50).Near({128, 128, 128, 255}, 2)) << testsupport::ToString(canvas.At(100, 50));
}

TEST(FaderShadow, ShippedShadowImageIsAnOpaqueBlackCanvas) {
    SDL_Surface* loaded = testsupport::ReadImage(testsupport::BuildDir() + "/assets/textures/gui/sh1.png");
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 fixes the byte order in memory as red, green, blue, alpha on any platform, which the
    // indexing of p below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 1360);
    EXPECT_EQ(rgba->h, 768);
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    // Strides of 97 and 89 sample 8 rows by 16 columns, enough to notice a wrong picture without
    // testing every pixel.
    for (int y = 0; y < rgba->h; y += 97)
        for (int x = 0; x < rgba->w; x += 89) {
            // Rows are stepped by pitch, since a surface row may be padded beyond w * 4 bytes.
            const uint8_t* p = pixels + y * rgba->pitch + x * 4;
            ASSERT_EQ(p[0] | p[1] | p[2], 0) << x << "," << y;
            ASSERT_EQ(p[3], 255) << x << "," << y;
        }
    SDL_FreeSurface(rgba);
}
