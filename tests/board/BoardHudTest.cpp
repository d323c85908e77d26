// The board screen's surroundings: the recharging aid buttons (through the window manager's
// input path), the free-tiles caption and the background crossfader.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "DrawingTest.h"
#include "FakeSoundBackend.h"
#include "XmlFixture.h"
#include "core/InputEvent.h"
#include "core/Xml.h"
#include "mahjong/MahjongSettings.h"
#include "core/Random.h"
#include "core/sound/SoundManager.h"
#include "board/BackgroundCrossfader.h"
#include "board/BoardListeners.h"
#include "board/BoardMahjong.h"
#include "board/HudWidgets.h"
#include "board/RechargeButton.h"
#include "progress/UserInfo.h"
#include "ui/SimpleTextImage.h"
#include "ui/UIInfoHolder.h"
#include "ui/Window.h"
#include "ui/WindowManager.h"

using namespace testsupport;

namespace {

constexpr float kStep = 0.016f;
constexpr Rgba kGrey{128, 128, 128, 255};

struct Clicks : TStandartRegenerateButtonListener {
    std::vector<int> ids;
    void OnButtonClick(int, TMyWindow*, int buttonId, TMyButton*) override { ids.push_back(buttonId); }
};

class RechargeButtonTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        SRand(1);
        // The four cells of the strip in four colours: normal, over, down, disabled.
        Solid("cells/over.png", 119, 61, kGreen);
        // A 119 x 244 strip: rows 0-60 red, 61-121 green, 122-182 blue, 183-243 grey.
        const Rgba bands[4] = {kRed, kGreen, kBlue, kGrey};
        ASSERT_TRUE(WriteImage(Asset("textures/gui/gamescreen/hint.png"), 119, 244,
                               [&](int, int y) { return bands[y / 61]; }));
        dir.Write("assets/sounds.xml", "<sounds><sound id='hint' name='ready'/></sounds>");
        GetSoundManager()->LoadSounds("sounds.xml");
        host = new TMyWindow();
        host->SetRect(0, 0, 1360, 768);
        GetWindowManager()->PushWindow(host, true, 0);
        button = CreateAidButton(host, AidButton::kHint, 30.0f, &clicks);
    }
    void TearDown() override {
        testsupport::DestroyWindowManagerAndTestWindows();
        DestroySoundManager();
    }
    void Send(int type, int x, int y) {
        InputEvent e;
        e.type = type;
        e.param = type == kEventMove ? 0 : 1;
        e.x = x;
        e.y = y;
        GetWindowManager()->HandleEvent(e);
    }
    void Click() {
        Send(kEventMove, 350, 730);
        Send(kEventLeftDown, 350, 730);
        Send(kEventLeftUp, 350, 730);
    }
    // Frame updates of the whole window stack, as the frame loop runs them.
    void Run(int updates, float dt = kStep) {
        for (int n = 0; n < updates; ++n) GetWindowManager()->Update(dt);
    }
    int FillWidth() {
        canvas.Clear(kClear);
        button->DrawSelf();
        const CanvasImage shot = canvas.Capture();
        int width = 0;
        for (int x = 295; x < 295 + 119; ++x)
            if (shot.At(x, 703 + 30) == kRed) ++width;
        return width;
    }
    size_t ReadyPlays() const { return sound.PlaysOf("ready.ogg").size(); }

    FakeSoundBackend sound;  // before the sound manager exists
    Clicks clicks;
    TMyWindow* host = nullptr;
    TRegenerateButtonGT2* button = nullptr;
};

}  // namespace

TEST_F(RechargeButtonTest, BuiltChargedInItsPlaceAndClickableThroughTheWindowManager) {
    EXPECT_EQ(button->GetX(), 295);
    EXPECT_EQ(button->GetY(), 703);
    EXPECT_EQ(button->GetWidth(), 119);
    EXPECT_EQ(button->GetHeight(), 61);
    EXPECT_TRUE(button->IsCharged());
    EXPECT_FLOAT_EQ(button->mMinAlpha, 0.9f);
    EXPECT_EQ(button->mReadySound, "hint");
    Run(1);
    EXPECT_FALSE(button->mDisabled);
    Click();
    EXPECT_EQ(clicks.ids.size(), 1u);
}

TEST_F(RechargeButtonTest, RechargeDisablesTheButtonGrowsTheFillAndPlaysTheReadySoundOnce) {
    button->StartRecharge();
    EXPECT_FALSE(button->IsCharged());
    ASSERT_NE(button->mSparkles, nullptr);
    ASSERT_NE(button->mGlow, nullptr);
    Run(1);
    EXPECT_TRUE(button->mDisabled);
    Click();
    EXPECT_TRUE(clicks.ids.empty());  // cannot be pressed while it recharges
    // Under one pixel of fill the whole normal cell shows (about the first quarter second),
    // so the disabled look never flashes up at the start.
    EXPECT_EQ(FillWidth(), 119);
    struct {
        float seconds;  // since the recharge began
        int width;      // trunc(119 x seconds / 30), the whole cell while that is 0
    } table[] = {{0.2f, 119}, {0.32f, 1}, {7.5f, 29}, {15.0f, 59}, {29.5f, 117}};
    float now = kStep;
    for (const auto& row : table) {
        while (now + kStep / 2 < row.seconds) {
            Run(1);
            now += kStep;
        }
        SCOPED_TRACE(row.seconds);
        EXPECT_NEAR(FillWidth(), row.width, 1);
        EXPECT_TRUE(button->mDisabled);
        EXPECT_EQ(ReadyPlays(), 0u);
    }
    Run(static_cast<int>((30.0f - now) / kStep) + 2);
    EXPECT_FALSE(button->mDisabled);
    EXPECT_TRUE(button->IsCharged());
    EXPECT_EQ(ReadyPlays(), 1u);
    Send(kEventMove, 10, 10);  // off the button: the normal cell itself
    EXPECT_EQ(FillWidth(), 119);
    Run(60);
    EXPECT_EQ(ReadyPlays(), 1u);
    Click();
    EXPECT_EQ(clicks.ids.size(), 1u);
}

TEST_F(RechargeButtonTest, PausingStopsTheFillAndResumingGoesOnFromThere) {
    button->StartRecharge();
    Run(100);
    const float before = button->mProgress.GetValue();
    button->SetPaused(true);
    EXPECT_FALSE(button->IsPaused());  // the widget's own flag is not touched
    Run(200);
    EXPECT_FLOAT_EQ(button->mProgress.GetValue(), before);
    button->SetPaused(false);
    Run(100);
    EXPECT_NEAR(button->mProgress.GetValue(), 200 * kStep / 30.0f, 1e-3f);
}

TEST_F(RechargeButtonTest, SetChargedCutsARechargeShortWithoutTheSound) {
    button->StartRecharge();
    Run(50);
    button->SetCharged();
    EXPECT_EQ(button->mSparkles, nullptr);
    EXPECT_EQ(button->mGlow, nullptr);
    Run(5);
    EXPECT_FALSE(button->mDisabled);
    EXPECT_EQ(ReadyPlays(), 0u);
}

TEST_F(RechargeButtonTest, ARechargeTimeOfZeroChargesAtTheNextUpdate) {
    button->mRechargeTime = 0.0f;
    button->StartRecharge();
    Run(1);
    EXPECT_TRUE(button->IsCharged());
    EXPECT_FALSE(button->mDisabled);
    EXPECT_EQ(ReadyPlays(), 1u);
    EXPECT_EQ(button->mSparkles, nullptr);  // it spawned nothing and is gone
    ASSERT_NE(button->mGlow, nullptr);      // the glow fades out over 0.3 s
    Run(18);
    EXPECT_NE(button->mGlow, nullptr);
    Run(2);
    EXPECT_EQ(button->mGlow, nullptr);
}

TEST(RechargeEffects, SparklesFallFromTheirStripEveryTenthOfASecond) {
    SRand(1);
    TRegenerBtnOtl2Effect sparkles(100, 200, 60, 40, 1.0f);
    int spawned = 0;
    size_t seen = 0;
    for (int n = 0; n < 60; ++n) {  // 0.96 s
        sparkles.Update(kStep);
        if (sparkles.mParticles.size() > seen) {
            ++spawned;
            const Particle* p = sparkles.mParticles.back();
            EXPECT_GE(p->mStartX, 100.0f);
            EXPECT_LE(p->mStartX, 160.0f);
            EXPECT_GE(p->mStartY, 200.0f);
            EXPECT_LE(p->mStartY, 240.0f);
            EXPECT_FLOAT_EQ(p->mSpeedY, 3.0f);
            // Drifting towards the middle of the strip.
            EXPECT_FLOAT_EQ(p->mSpeedX, p->mStartX > 130.0f ? -0.6f : 0.6f);
            EXPECT_FLOAT_EQ(p->mAlphaStep, 0.002f);
        }
        seen = sparkles.mParticles.size();
    }
    EXPECT_GE(spawned, 8);
    EXPECT_LE(spawned, 10);
    EXPECT_FALSE(sparkles.IsFinished());  // its sparkles take 500 updates to fade
}

TEST(RechargeEffects, GlowPeriodsAndDelaysComeFromTheSharedGenerator) {
    SRand(1);
    uint32_t state = 1;
    TRegenerBtnOtl2EffectBack glow(10, 100, 1.5f, 3.0f, 0.0f, "textures/gui/hint/", 5.0f);
    for (const AlphaStaticImage& frame : glow.mGlowFrames) {
        const float period = 1.5f + static_cast<float>(RandStep(state) % 100000) / 100000.0f * 1.5f;
        const float delay = static_cast<float>(RandStep(state) % 100000) / 100000.0f;
        EXPECT_FLOAT_EQ(frame.mFade.mDuration, period);
        EXPECT_LE(period, 1.9916f);
        EXPECT_FLOAT_EQ(frame.mStartDelay, delay);
        EXPECT_LT(delay, 0.3277f);
        EXPECT_EQ(frame.mMode, AlphaStaticImage::kPulse);
    }
}

// ---- The free-tiles caption

TEST(FreeTilesCaption, FadesInHoldsFiveSecondsFadesOutAndTakesTheBoxWithIt) {
    FreeTilesHint hint;
    TMyWindow box;
    box.SetRect(10, 10, 20, 20);
    hint.mLinkedBox = &box;
    hint.Draw();
    EXPECT_FLOAT_EQ(box.mAlpha, 0.0f);  // at rest: hidden, so the box takes no input
    EXPECT_FALSE(box.IsInteractive());
    hint.Show();
    float t = 0.0f, fullAt = -1.0f, goneAt = -1.0f;
    for (int n = 0; n < 600 && goneAt < 0.0f; ++n) {
        hint.Update(kStep);
        t += kStep;
        hint.Draw();
        if (fullAt < 0.0f && box.mAlpha == 1.0f) fullAt = t;
        if (fullAt > 0.0f && box.mAlpha == 0.0f) goneAt = t;
    }
    EXPECT_NEAR(fullAt, 1.0f, 2 * kStep);
    EXPECT_NEAR(goneAt, 7.0f, 3 * kStep);  // 1 s in, 5 s held, 1 s out
    // Shown again from the middle of a fade-out, it fades in over the rest of the way.
    hint.Show();
    hint.Update(0.5f);
    hint.Hide();
    hint.Update(0.25f);
    EXPECT_NEAR(hint.mAlpha.GetValue(), 0.25f, 1e-4f);
    hint.Show();
    EXPECT_NEAR(hint.mAlpha.mDuration, 0.75f, 1e-4f);
}

TEST(FreeTilesCaption, APointerOnTheBoxKeepsItUp) {
    FreeTilesHint hint;
    TMyWindow box;
    box.SetRect(10, 10, 20, 20);
    hint.mLinkedBox = &box;
    hint.Show();
    for (int n = 0; n < 63; ++n) hint.Update(kStep);  // in, and held a little
    for (int n = 0; n < 600; ++n) {  // ten seconds with the pointer on the box
        hint.OnMouseMove(15, 15);
        hint.Update(kStep);
    }
    EXPECT_FLOAT_EQ(hint.mAlpha.GetValue(), 1.0f);
    for (int n = 0; n < 400; ++n) hint.Update(kStep);
    EXPECT_FLOAT_EQ(hint.mAlpha.GetValue(), 0.0f);
}

// The board's frame runs before the window's children update; a switched-off aid must
// stay disabled through the button's own update, in every frame, charged or recharging.
TEST_F(RechargeButtonTest, AnAidSwitchedOffByThePresetStaysDisabledThroughWholeFrames) {
    TBoardMahjong board;
    board.mHintButton = button;
    TBaseMahjongSettings& preset = GetUserInfo()->GetMahjongSettings();
    auto frame = [&] {
        board.Update(kStep);
        Run(1);
    };
    for (int recharge : {0, -3}) {
        preset.mHintRecharge = recharge;
        button->SetCharged();
        for (int n = 0; n < 3; ++n) frame();
        EXPECT_TRUE(button->mDisabled) << recharge;
        Click();
        EXPECT_TRUE(clicks.ids.empty()) << recharge;
        // Also while a recharge started earlier runs out.
        button->mRechargeTime = 0.5f;
        button->StartRecharge();
        for (int n = 0; n < 40; ++n) frame();
        EXPECT_TRUE(button->IsCharged());
        EXPECT_TRUE(button->mDisabled) << recharge;
    }
    // Switched on again, the charge alone decides.
    preset.mHintRecharge = 15;
    frame();
    EXPECT_FALSE(button->mDisabled);
    Click();
    EXPECT_EQ(clicks.ids.size(), 1u);
    board.mHintButton = nullptr;
}

TEST_F(RechargeButtonTest, HudPiecesComeFromTheGlobalDescriptionsOrStandWithoutLook) {
    XmlElement descriptions(
        "<interface><object name='undobtn' type='button' x='40' y='700' w='60' h='50' image='cells/over'/>"
        "<object name='MatchesLbl' type='text' x='900' y='10' w='120' h='30'/>"
        "<object name='FreeTilesImage' type='image' x='70' y='640'/></interface>");
    gUIInfoHolder.Load(descriptions.get());
    TMyButton* undo = CreateHudButton(host, "undobtn", 3, &clicks, 0.9f);
    EXPECT_EQ(undo->mId, 3);
    EXPECT_EQ(undo->GetX(), 40);
    EXPECT_FLOAT_EQ(undo->mMinAlpha, 0.9f);
    TMyButton* missing = CreateHudButton(host, "nosuchbutton", 6, &clicks, 0.7f);
    EXPECT_EQ(missing->mId, 6);
    TSimpleTextImage* label = CreateHudLabel(host, "MatchesLbl", "Matches");
    EXPECT_EQ(label->GetX(), 900);
    EXPECT_EQ(label->mTermKey, "Matches");
    int32_t x = 0, y = 0;
    EXPECT_TRUE(FindHudPlace("FreeTilesImage", x, y));
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 640);
    EXPECT_FALSE(FindHudPlace("nosuchplace", x, y));
}

// ---- The background crossfader

namespace {

class CrossfaderTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        Solid("backs/red.png", 8, 8, kRed);
        Solid("backs/blue.png", 8, 8, kBlue);
        Solid("backs/green.png", 8, 8, kGreen);
    }
    void Run(float seconds) {
        for (float t = 0.0f; t + 1e-4f < seconds; t += 0.1f) fader.Update(0.1f);
    }
    BackgroundCrossfader fader;
};

}  // namespace

TEST_F(CrossfaderTest, FirstStartShowsPairAAtOnce) {
    fader.Start("backs/red", "");
    EXPECT_EQ(fader.mState, BackgroundCrossfader::kShowingA);
    EXPECT_FLOAT_EQ(fader.mBaseA.GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(fader.mBaseB.GetAlpha(), 0.0f);
    EXPECT_FALSE(fader.mOverlayA.GetTexture().IsValid());  // no overlay name: no picture
    fader.Update(0.016f);
    canvas.Clear(kClear);
    fader.Draw();
    EXPECT_EQ(canvas.At(4, 4), kRed);
}

TEST_F(CrossfaderTest, ASwitchCrossFadesOverTenSecondsAndAReversedRequestRunsBack) {
    fader.Start("backs/red", "");
    fader.Start("backs/blue", "");  // into the hidden pair B
    EXPECT_EQ(fader.mState, BackgroundCrossfader::kShowingA);
    EXPECT_FLOAT_EQ(fader.mBaseA.GetAlpha(), 1.0f);
    fader.mSwitchPending = true;
    fader.Update(0.1f);
    EXPECT_EQ(fader.mState, BackgroundCrossfader::kShowingB);
    EXPECT_FALSE(fader.mSwitchPending);
    Run(4.9f);
    EXPECT_NEAR(fader.mBaseA.GetAlpha(), 0.5f, 0.02f);
    EXPECT_NEAR(fader.mBaseB.GetAlpha(), 0.5f, 0.02f);
    // Reversed half-way: the outgoing base jumps back to 1 and the incoming to 0.
    fader.mSwitchPending = true;
    fader.Update(0.1f);
    EXPECT_EQ(fader.mState, BackgroundCrossfader::kShowingA);
    EXPECT_NEAR(fader.mBaseB.GetAlpha(), 0.99f, 0.001f);
    EXPECT_NEAR(fader.mBaseA.GetAlpha(), 0.01f, 0.001f);
    Run(10.0f);
    EXPECT_FLOAT_EQ(fader.mBaseA.GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(fader.mBaseB.GetAlpha(), 0.0f);
    // The overlay clock counts from the end of the cross-fade.
    EXPECT_NEAR(fader.mElapsed, 0.0f, 0.01f);
}

TEST_F(CrossfaderTest, ANewGameNeverFadesToAPictureOfAnEarlierRun) {
    fader.Start("backs/red", "");
    fader.Start("backs/blue", "");
    fader.mSwitchPending = true;
    Run(11.0f);
    EXPECT_EQ(fader.mState, BackgroundCrossfader::kShowingB);
    fader.Reset();  // the main menu starts a new game
    fader.Start("backs/green", "");
    EXPECT_EQ(fader.mState, BackgroundCrossfader::kShowingA);
    EXPECT_FLOAT_EQ(fader.mBaseA.GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(fader.mBaseB.GetAlpha(), 0.0f);
    // The board asks for a switch only when both bases hold a picture.
    EXPECT_FALSE(fader.mBaseB.GetTexture().IsValid());
    fader.Update(0.1f);
    canvas.Clear(kClear);
    fader.Draw();
    EXPECT_EQ(canvas.At(4, 4), kGreen);
    // The next level fills pair B again and cross-fades as usual.
    fader.Start("backs/red", "");
    EXPECT_TRUE(fader.mBaseB.GetTexture().IsValid());
}

TEST_F(CrossfaderTest, OverlayFadesInOnceInItsWindowAndOutAfterItsHold) {
    fader.Start("backs/red", "backs/green");
    fader.mOverlayStart = 60.0f;
    fader.mOverlayHold = 90.0f;
    Run(59.4f);
    EXPECT_FLOAT_EQ(fader.mOverlayA.GetAlpha(), 0.0f);
    Run(0.2f);  // inside 60 +- 0.5 s
    EXPECT_GT(fader.mOverlayA.GetAlpha(), 0.0f);
    Run(10.0f);
    EXPECT_FLOAT_EQ(fader.mOverlayA.GetAlpha(), 1.0f);
    Run(79.0f);  // 89.x s after the fade-in began
    EXPECT_FLOAT_EQ(fader.mOverlayA.GetAlpha(), 1.0f);
    Run(1.0f);
    EXPECT_LT(fader.mOverlayA.GetAlpha(), 1.0f);

    // A step that jumps over the whole one-second window skips the overlay.
    BackgroundCrossfader other;
    other.Start("backs/red", "backs/green");
    other.mOverlayStart = 60.0f;
    other.Update(59.0f);
    other.Update(2.0f);
    other.Update(0.1f);
    EXPECT_FLOAT_EQ(other.mOverlayA.GetAlpha(), 0.0f);
}

// The shipped descriptions hold every object the board's HUD looks up, and the demo
// presets offer timed play.
TEST(ShippedHud, DescriptionsAndATimedPresetExist) {
    ScopedWorkDir dir;  // restores the working folder afterwards
    ASSERT_EQ(chdir(BuildDir().c_str()), 0);
    TiXmlElement* root = LoadXml("ui/interface.xml");
    ASSERT_NE(root, nullptr);
    TUIInfoHolder holder;
    holder.Load(root);
    ReleaseSharedXml();
    for (const char* name : {"menubtn", "undobtn", "checkbox", "strelka", "FreeTilesImage", "GameTypeLbl", "MatchesLbl",
                             "TilesRemainingLbl", "MatchesValueLbl", "TilesRemainingValueLbl", "TimerValueLbl",
                             "PokerTableLbl"})
        EXPECT_NE(holder.FindInfo(name), nullptr) << name;
    EXPECT_NE(dynamic_cast<TUIMyButton*>(holder.FindInfo("checkbox")), nullptr);
    EXPECT_TRUE(dynamic_cast<TUIMyButton*>(holder.FindInfo("checkbox"))->mCheckbox);
    EXPECT_NE(dynamic_cast<TUIText*>(holder.FindInfo("TimerValueLbl")), nullptr);

    LoadMahjongSettings("settings.xml");
    bool timed = false;
    for (int i = 0; i < GetMahjongSettingsTable()->PresetCount(); ++i)
        if (GetMahjongSettingsTable()->GetPreset(i).mUseTimer) timed = true;
    EXPECT_TRUE(timed);
    DestroyMahjongSettingsTable();
}
