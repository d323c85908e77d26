// The board's effects: their timings in updates of the fixed 16 ms step, the listener
// calls they make and when, and the random draws they take from the shared generator.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DrawingTest.h"
#include "FakeSoundBackend.h"
#include "TestSupport.h"
#include "core/Random.h"
#include "core/sound/SoundManager.h"
#include "graphics/particles/ParticleSystem.h"
#include "board/AppearEffects.h"
#include "board/BoardListeners.h"
#include "board/EffectBonusChange.h"
#include "board/FlightEffects.h"
#include "mahjong/Layout.h"
#include "board/TileEffects.h"

namespace {

constexpr float kStep = 0.016f;

// Writes down every call the effects make, with the update it came in.
struct Recorder : EffectRemoverListener,
                  SwapListener,
                  BonusChangeListener,
                  EffectGoListener,
                  BoardAppearEffect2Listener {
    int update = 0;
    std::vector<std::string> calls;
    std::vector<int> at;
    void* lastTag = nullptr;

    void Note(const std::string& call) {
        calls.push_back(call);
        at.push_back(update);
    }
    void OnRemoverFinished(EffectRemover*, void* tag) override {
        lastTag = tag;
        Note("finished");
    }
    void OnTargetReached(EffectRemover*, int32_t index, void* tag) override {
        lastTag = tag;
        Note("target " + std::to_string(index));
    }
    void OnSwapFinished(void* tag) override {
        lastTag = tag;
        Note("swap");
    }
    void OnChangeFinished(void* tag) override {
        lastTag = tag;
        Note("change");
    }
    void OnEffectGoFinished(EffectGo*) override { Note("gone"); }
    void OnEffectGoLeaving(EffectGo*) override { Note("leaving"); }
    void OnAppearFinished() override { Note("appeared"); }
    int UpdateOf(const std::string& call) const {
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i] == call) return at[i];
        return -1;
    }
};

// Steps the effect until it reports finished (or the limit); returns the updates it took.
int RunToEnd(DrawObject& effect, Recorder* rec = nullptr, int limit = 2000) {
    for (int n = 1; n <= limit; ++n) {
        if (rec) rec->update = n;
        if (effect.Update(kStep)) return n;
    }
    return -1;
}

// The shared generator's next values from a given seed, without moving it.
std::vector<int> RandsFrom(uint32_t seed, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(RandStep(seed));
    return out;
}

class BoardEffectsTest : public testsupport::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        SRand(1);
    }
};

}  // namespace

// ---- Captions

TEST_F(BoardEffectsTest, CaptionFadesInHoldsThenLeavesWithTheTimesItWasGiven) {
    struct Case {
        float hold, fadeOut;
        float leaving;  // seconds at which the leave is reported
    } cases[] = {
        {0.5f, 1.5f, 1.0f},  // the board's usual caption: stands still until 1.0 s
        {0.0f, 0.5f, 1.0f},  // no hold: still waits for 1.0 s of elapsed time
        {3.0f, 1.5f, 3.0f + kStep},  // armed at 3.0 s, reported one update later
        {0.5f, 0.0f, 1.0f},  // no fade-out: gone on the update after the leave
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hold " + std::to_string(c.hold) + " fade " + std::to_string(c.fadeOut));
        Recorder rec;
        EffectGo caption("textures/loc/missing", 680, 384, c.hold, &rec, 2, c.fadeOut);
        EXPECT_EQ(caption.mId, 2);
        const int total = RunToEnd(caption, &rec);
        ASSERT_GT(total, 0);
        ASSERT_EQ(rec.calls, (std::vector<std::string>{"leaving", "gone"}));
        const float leaving = rec.UpdateOf("leaving") * kStep;
        EXPECT_NEAR(leaving, c.leaving, kStep + 1e-4f);
        // The fade-out runs its own time from the leave; the growth to 1.1 takes 0.75 s.
        EXPECT_NEAR((total - rec.UpdateOf("leaving")) * kStep, std::max(c.fadeOut, kStep), kStep + 1e-4f);
        if (c.fadeOut >= 0.75f) {
            EXPECT_FLOAT_EQ(caption.mScaleValue.GetValue(), 1.1f);
        }
        EXPECT_TRUE(caption.Update(kStep));  // later updates only report the end
        EXPECT_EQ(rec.calls.size(), 2u);
    }
}

TEST_F(BoardEffectsTest, CaptionIsOpaqueAndUnscaledWhileItHolds) {
    Solid("textures/loc/cap.png", 40, 20, testsupport::kRed);
    EffectGo caption("textures/loc/cap", 100, 100, 0.5f, nullptr, 0, 1.5f);
    for (int n = 0; n < 40; ++n) caption.Update(kStep);  // 0.64 s: faded in, not yet leaving
    EXPECT_EQ(caption.mState, EffectGo::kWaiting);
    EXPECT_FLOAT_EQ(caption.mAlphaValue.GetValue(), 1.0f);
    canvas.Clear(testsupport::kClear);
    caption.Draw(1.0f);
    ExpectBounds(80, 90, 119, 109);
    EXPECT_EQ(canvas.At(100, 100), testsupport::kRed);
    // Leaving: it grows about its centre while it fades.
    for (int n = 0; n < 70; ++n) caption.Update(kStep);
    EXPECT_EQ(caption.mState, EffectGo::kLeaving);
    EXPECT_GT(caption.mScaleValue.GetValue(), 1.05f);
    EXPECT_LT(caption.mAlphaValue.GetValue(), 1.0f);
}

// ---- Tiles appearing

namespace {

// A layout whose draw rows hold hand-made tiles, each with a picture of its own.
struct AppearFixture {
    Layout_t layout;
    std::vector<std::unique_ptr<TileQuarter>> tiles;
    std::vector<std::unique_ptr<StaticImage>> pictures;

    TileQuarter* Add(size_t row, int kind, bool exists = true, bool picture = true) {
        if (layout.mDrawRows.size() <= row) layout.mDrawRows.resize(row + 1);
        tiles.emplace_back(new TileQuarter());
        TileQuarter* t = tiles.back().get();
        t->mExists = exists;
        t->mTileKind = kind;
        if (picture) {
            pictures.emplace_back(new StaticImage());
            pictures.back()->SetPosition(100.0f + 60.0f * static_cast<float>(tiles.size()), 200.0f, true);
            t->mTileImage = pictures.back().get();
        }
        layout.mDrawRows[row].push_back(t);
        return t;
    }
    ~AppearFixture() {
        for (auto& t : tiles) t->mTileImage = nullptr;  // the pictures are the fixture's
        layout.mDrawRows.clear();
    }
};

}  // namespace

TEST_F(BoardEffectsTest, TilesAppearAfterRandomDelaysAndTheBoardIsToldOnEveryUpdateOnceAllAreIn) {
    AppearFixture f;
    for (int i = 0; i < 30; ++i) f.Add(static_cast<size_t>(i % 3), kTileOrdinary);
    f.Add(0, kTileOrdinary + 1);                        // a special tile: no image
    f.Add(1, kTileOrdinary, /*exists*/ false);          // an empty cell
    f.Add(2, kTileOrdinary, true, /*picture*/ false);   // no picture
    Recorder rec;
    SRand(1);
    const std::vector<int> rands = RandsFrom(1, 30);
    BoardAppearEffect2 effect(&f.layout, &rec);
    ASSERT_EQ(effect.mImages.size(), 30u);
    float longest = 0.0f;
    for (size_t i = 0; i < effect.mImages.size(); ++i) {
        // One draw per image in draw-row order: (rand mod 100000) / 100000 x 1.5 s.
        EXPECT_FLOAT_EQ(effect.mImages[i]->mStartDelay, static_cast<float>(rands[i] % 100000) / 100000.0f * 1.5f);
        EXPECT_LE(effect.mImages[i]->mStartDelay, 0.4916f);
        EXPECT_FLOAT_EQ(effect.mImages[i]->GetAlpha(), 0.0f);
        longest = std::max(longest, effect.mImages[i]->mStartDelay);
    }
    int first = -1;
    for (int n = 1; n <= 100 && first < 0; ++n) {
        rec.update = n;
        effect.Update(kStep);
        if (!rec.calls.empty()) first = n;
    }
    ASSERT_GT(first, 0);
    // The last tile starts after its delay and fades for 0.3 s; everything is in by 0.79 s.
    EXPECT_LE(first * kStep, 0.79f + 2 * kStep);
    EXPECT_GE(first * kStep, longest + 0.3f);
    for (AlphaStaticImage* image : effect.mImages) EXPECT_FLOAT_EQ(image->GetAlpha(), 1.0f);
    effect.Update(kStep);
    effect.Update(kStep);
    EXPECT_EQ(rec.calls.size(), 3u);  // told again on every update while it holds
}

TEST_F(BoardEffectsTest, ALayoutOfSpecialTilesOnlyAppearsAtTheFirstUpdate) {
    AppearFixture f;
    f.Add(0, kTileOrdinary + 1);
    f.Add(0, kTileOrdinary + 4);
    Recorder rec;
    BoardAppearEffect2 effect(&f.layout, &rec);
    EXPECT_TRUE(effect.mImages.empty());
    EXPECT_TRUE(effect.AllAppeared());
    effect.Update(kStep);
    EXPECT_EQ(rec.calls, std::vector<std::string>{"appeared"});
}

TEST_F(BoardEffectsTest, TheTileSoundPlaysWhenATileStartsButNeverOverItself) {
    testsupport::FakeSoundBackend sound;
    dir.Write("assets/sounds.xml", "<sounds><sound id='collappear' name='collappear'/></sounds>");
    GetSoundManager()->LoadSounds("sounds.xml");
    AppearFixture f;
    for (int i = 0; i < 12; ++i) f.Add(0, kTileOrdinary);
    BoardAppearEffect2 effect(&f.layout, nullptr);
    // The delays lie between 0 and 0.49 s: after 0.25 s several tiles have started.
    int started = 0;
    for (int n = 0; n < 16; ++n) effect.Update(kStep);
    for (AlphaStaticImage* image : effect.mImages) started += image->mStartDelay <= 0.0f ? 1 : 0;
    ASSERT_GE(started, 2);
    EXPECT_EQ(sound.PlaysOf("collappear.ogg").size(), 1u);  // the first still plays
    sound.Finish(sound.LastSourceOf("collappear.ogg"));
    for (int n = 0; n < 30; ++n) effect.Update(kStep);
    EXPECT_EQ(sound.PlaysOf("collappear.ogg").size(), 2u);
    DestroySoundManager();
}

// ---- Tile effects

TEST_F(BoardEffectsTest, RemovedTileCopyShowsThroughItsDelayThenFades) {
    struct Case {
        float delay, fade;
        int updates;  // until finished
    } cases[] = {
        {0.0f, 0.25f, 16},  // 0.25 s / 16 ms = 15.6 updates
        {0.1f, 0.25f, 7 + 16},
        {0.15f, 0.25f, 10 + 16},  // about the board's longest collapse delay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("delay " + std::to_string(c.delay));
        TileQuarter tile;
        SimpleEffect2 copy(300, 200, RefPtr<TTexture>(), &tile, c.delay, c.fade);
        EXPECT_EQ(copy.GetName(), std::string(1, '\x01'));
        EXPECT_EQ(copy.mTag, &tile);
        int n = 0;
        while (!copy.Update(kStep) && n < 200) {
            ++n;
            if (copy.mDelay > 0.0f) {
                EXPECT_FLOAT_EQ(copy.mImage.GetAlpha(), 1.0f);
            }
        }
        EXPECT_EQ(n + 1, c.updates);
        EXPECT_FLOAT_EQ(copy.mImage.GetAlpha(), 0.0f);
    }
}

TEST_F(BoardEffectsTest, RemovedTileCopyDrawsWithItsOwnAlphaFactor) {
    Solid("t/face.png", 20, 20, testsupport::kWhite);
    StaticImage face;
    face.Load("t/face");
    SimpleEffect2 copy(50, 50, face.GetTexture(), nullptr, 0.5f, 0.25f);
    copy.mAlphaFactor = 0.0f;
    canvas.Clear(testsupport::kClear);
    copy.Draw(1.0f);  // the owner's factor is not used
    ExpectNothingDrawn();
    copy.mAlphaFactor = 1.0f;
    copy.Draw(0.0f);
    ExpectBounds(40, 40, 59, 59);
}

TEST_F(BoardEffectsTest, RingPulsesOnceOrForeverWithANewRandomRingEachTime) {
    // Draws per start: ring (mod 4), start scale, grow time.
    const std::vector<int> r = RandsFrom(1, 9);
    const char* rings[4] = {"textures/rings/ringyellow", "textures/rings/ringblue", "textures/rings/ringgreen",
                            "textures/rings/ringpurple"};
    SRand(1);
    EffectChange3One once(100, 100, 0, 0, 0, 0, 0, 3.0f, 0.3f);
    EXPECT_EQ(once.mImage.GetTextureName(), rings[r[0] % 4]);
    EXPECT_FLOAT_EQ(once.mScaleValue.mFrom, 0.35f + static_cast<float>(r[1] % 100000) / 100000.0f * 0.05f);
    const float grow = 0.3f + static_cast<float>(r[2] % 100000) / 100000.0f * 0.1f;
    EXPECT_FLOAT_EQ(once.mScaleValue.mDuration, grow);
    const int updates = RunToEnd(once);
    EXPECT_EQ(updates, static_cast<int>(std::ceil(grow / kStep - 1e-3f)));
    EXPECT_EQ(once.mCyclesDone, 1);

    SRand(1);
    EffectChange3One pulse(100, 100, 5, -5, 0, 0, 0, 2.0f, 0.7f);
    pulse.mCycles = -1;
    EXPECT_FLOAT_EQ(pulse.mPosX, 105.0f);
    EXPECT_FLOAT_EQ(pulse.mPosY, 95.0f);
    std::vector<std::string> seen{pulse.mImage.GetTextureName()};
    for (int n = 0; n < 300; ++n) {
        ASSERT_FALSE(pulse.Update(kStep));
        if (pulse.mScaleValue.mElapsed == 0.0f) seen.push_back(pulse.mImage.GetTextureName());  // restarted
    }
    ASSERT_GE(seen.size(), 3u);  // a new run after every 0.7 s or so
    EXPECT_EQ(seen[1], rings[r[3] % 4]);
    EXPECT_EQ(seen[2], rings[r[6] % 4]);
}

TEST_F(BoardEffectsTest, RingsDrawThePicturesTheBoardHoldsInsteadOfLoadingTheirOwn) {
    for (const char* colour : {"yellow", "blue", "green", "purple"})
        Solid(std::string("textures/rings/ring") + colour + ".png", 8, 8, testsupport::kWhite);
    const std::vector<StaticImage> held = EffectChange3One::LoadRingPictures();
    ASSERT_EQ(held.size(), 4u);
    for (const StaticImage& picture : held) ASSERT_TRUE(picture.GetTexture().IsValid()) << picture.GetTextureName();
    SRand(1);
    for (int i = 0; i < 12; ++i) {
        EffectChange3One ring(100, 100, 0, 0, 0, 0, 0, 3.0f, 0.3f);
        const TTexture* drawn = ring.mImage.GetTexture().Get();
        EXPECT_TRUE(std::any_of(held.begin(), held.end(),
                                [&](const StaticImage& picture) { return picture.GetTexture().Get() == drawn; }))
            << ring.mImage.GetTextureName() << " was loaded again";
    }
}

TEST_F(BoardEffectsTest, ScoreNumberRisesHalfAPixelPerUpdateAndFadesAfterFourTenths) {
    TScoreEffect2 score(20, 300, 400);
    int n = 0, opaque = 0;
    while (!score.Update(kStep) && n < 200) {
        ++n;
        if (score.mTextAlpha == 1.0f) opaque = n;
    }
    ++n;
    EXPECT_EQ(opaque, 24);  // the fade starts on the update that reaches 0.4 s (the 25th)
    EXPECT_TRUE(n - opaque == 25 || n - opaque == 26) << n - opaque;
    EXPECT_FLOAT_EQ(score.mPosY, 400.0f - 0.5f * static_cast<float>(n));
}

TEST_F(BoardEffectsTest, HintMarkTurnsAndStillShowsAtFiveSeconds) {
    Solid("textures/effect/hint.png", 16, 16, testsupport::kGreen);
    MahjongHintEffect left(200, 200, 1), right(200, 200, -1);
    for (int n = 0; n < 20; ++n) {  // 20 x 0.25 s: exactly 5.0 s
        EXPECT_FALSE(left.Update(0.25f));
        EXPECT_FALSE(right.Update(0.25f));
    }
    EXPECT_FLOAT_EQ(left.mImage.GetAngle(), -5.0f);
    EXPECT_FLOAT_EQ(right.mImage.GetAngle(), 5.0f);
    canvas.Clear(testsupport::kClear);
    left.Draw(0.0f);  // drawn at full alpha whatever the factor
    EXPECT_EQ(canvas.At(200, 200), testsupport::kGreen);
    EXPECT_TRUE(left.Update(0.001f));
}

// ---- Remover lightning

TEST_F(BoardEffectsTest, RemoverBoltReachesItsOneTargetAfterAFlightAndEndsWhenTheSparksFade) {
    Recorder rec;
    int tag = 0;
    EffectRemover remover(100, 100, {{400, 100}}, &rec, &tag);
    // The first bolt bends to the negative side of the chord's left normal (here: upwards).
    ASSERT_EQ(remover.mArcs.size(), 1u);
    EXPECT_EQ(remover.mArcs[0]->mPoints[1].x, 250);
    EXPECT_EQ(remover.mArcs[0]->mPoints[1].y, 100 - 50);
    const int total = RunToEnd(remover, &rec);
    ASSERT_EQ(rec.calls, (std::vector<std::string>{"target 0", "finished"}));
    EXPECT_EQ(rec.lastTag, &tag);
    EXPECT_NEAR(rec.UpdateOf("target 0") * kStep, 1.25f, kStep + 1e-4f);
    // The last bolt is spawned on the arrival update and takes its first 0.03 fade step
    // there: 34 steps in all, so 33 updates later.
    EXPECT_EQ(total - rec.UpdateOf("target 0"), 33);
}

TEST_F(BoardEffectsTest, RemoverBoltsFanOutAndEachTargetIsReportedOnce) {
    Recorder rec;
    const std::vector<IntPoint> targets = {{300, 100}, {300, 100}, {100, 400}};
    EffectRemover remover(100, 100, targets, &rec, nullptr);
    EXPECT_LT(remover.mArcs[0]->mPoints[1].y, 100);  // even: one side
    EXPECT_GT(remover.mArcs[1]->mPoints[1].y, 100);  // odd: the other
    RunToEnd(remover, &rec);
    EXPECT_EQ(rec.calls.size(), 4u);
    for (const char* call : {"target 0", "target 1", "target 2"}) EXPECT_GE(rec.UpdateOf(call), 1) << call;
    EXPECT_EQ(rec.calls.back(), "finished");
}

TEST_F(BoardEffectsTest, RemoverWithoutTargetsEndsAtItsFirstUpdate) {
    Recorder rec;
    EffectRemover remover(100, 100, {}, &rec, nullptr);
    rec.update = 1;
    EXPECT_TRUE(remover.Update(kStep));
    EXPECT_EQ(rec.calls, std::vector<std::string>{"finished"});
}

TEST_F(BoardEffectsTest, RemoverTargetOnItsStartPointArrivesAtOnce) {
    Recorder rec;
    EffectRemover remover(100, 100, {{100, 100}}, &rec, nullptr);
    const int total = RunToEnd(remover, &rec, 500);
    ASSERT_GT(total, 0) << "a flight of no length must not hold the board's queue forever";
    EXPECT_EQ(rec.UpdateOf("target 0"), 1);
}

// Each target's bolts are white or its colour: red, green, blue, magenta, cyan, and
// from the sixth target on the list again; both show on the way to every target.
TEST_F(BoardEffectsTest, RemoverWithMoreTargetsThanColoursRepeatsTheColourList) {
    const uint32_t expected[7] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFF00FFu,
                                  0xFF00FFFFu, 0xFFFF0000u, 0xFF00FF00u};
    std::vector<IntPoint> targets;
    for (int i = 0; i < 7; ++i) targets.push_back(IntPoint{200 + 40 * i, 300});
    EffectRemover remover(100, 100, targets, nullptr, nullptr);
    for (int n = 0; n < 20; ++n) remover.Update(kStep);
    ASSERT_EQ(remover.mParticles.size(), 7u * 20u);
    int white[7] = {}, coloured[7] = {};
    for (size_t k = 0; k < remover.mParticles.size(); ++k) {
        const size_t target = k % 7;
        const uint32_t colour = remover.mParticles[k]->mColor;
        white[target] += colour == 0xFFFFFFFFu;
        coloured[target] += colour == expected[target];
        EXPECT_TRUE(colour == 0xFFFFFFFFu || colour == expected[target])
            << "bolt of target " << target << " has colour " << std::hex << colour;
    }
    for (int target = 0; target < 7; ++target) {
        EXPECT_GT(white[target], 0) << "no white bolt on the way to target " << target;
        EXPECT_GT(coloured[target], 0) << "no coloured bolt on the way to target " << target;
    }
}

// The bolts show white and, as many again, the colour of their target's place in the list:
// red for the first, green for the second.
TEST_F(BoardEffectsTest, RemoverBoltsShowWhiteAndTheColourOfTheirTarget) {
    Solid("textures/effect/particle_lightning.png", 380, 20, testsupport::kWhite);
    EffectRemover remover(680, 384, {{380, 384}, {980, 384}}, nullptr, nullptr);
    for (int n = 0; n < 30; ++n) remover.Update(kStep);
    canvas.Clear(testsupport::Rgba{0, 0, 0, 255});
    remover.Draw(1.0f);
    const testsupport::CanvasImage shot = canvas.Capture();
    auto red = [](const testsupport::Rgba& c) { return c.r > 60 && c.g < 30 && c.b < 30; };
    auto green = [](const testsupport::Rgba& c) { return c.g > 60 && c.r < 30 && c.b < 30; };
    auto white = [](const testsupport::Rgba& c) { return c.r > 60 && c.g > 60 && c.b > 60; };
    int counts[2][3] = {};  // left and right of the start: red, green, white
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            const testsupport::Rgba c = shot.At(x, y);
            int* side = counts[x < 680 ? 0 : 1];
            side[0] += red(c);
            side[1] += green(c);
            side[2] += white(c);
        }
    EXPECT_GT(counts[0][0], 0) << "no red bolt on the way to the first target";
    EXPECT_EQ(counts[0][1], 0);
    EXPECT_GT(counts[1][1], 0) << "no green bolt on the way to the second target";
    EXPECT_EQ(counts[1][0], 0);
    EXPECT_GT(counts[0][2], 0) << "no white bolt";
    EXPECT_GT(counts[1][2], 0) << "no white bolt";
}

// ---- Swap flight

TEST_F(BoardEffectsTest, SwapFlightToItsOwnPlaceIsOverBeforeItStarts) {
    Recorder rec;
    EffectSinus flight(0, nullptr, &rec, 120, 80, 120, 80);
    EXPECT_TRUE(flight.IsFinished());
    EXPECT_TRUE(flight.Update(kStep));
    flight.Draw(1.0f);
    EXPECT_TRUE(rec.calls.empty());
}

TEST_F(BoardEffectsTest, SwapFlightArrivesInHalfASecondAndEndsWhenItsSparklesFade) {
    Solid("t/tile.png", 20, 20, testsupport::kBlue);
    Recorder rec;
    int tag = 0;
    EffectSinus flight(7, &tag, &rec, 100, 300, 500, 300);
    flight.mImage.Load("t/tile");
    canvas.Clear(testsupport::kClear);
    flight.Draw(1.0f);
    EXPECT_EQ(canvas.At(100, 300), testsupport::kBlue);  // the picture starts at the source
    const int total = RunToEnd(flight, &rec);
    ASSERT_EQ(rec.calls, std::vector<std::string>{"swap"});
    EXPECT_EQ(rec.lastTag, &tag);
    EXPECT_NEAR(rec.UpdateOf("swap") * kStep, 0.5f, kStep + 1e-4f);
    // Sparkles come every second update until the arrival and fade 0.03 per update.
    EXPECT_GT(total, rec.UpdateOf("swap"));
    EXPECT_LE(total - rec.UpdateOf("swap"), 34);
}

// ---- Change flashes

TEST_F(BoardEffectsTest, ChangeFlashesTwoBurstsPerPictureAndReportsWhenDeleted) {
    dir.Write("assets/particles/flashfxred.ini", "[Main]\r\nTime=0.1\r\n[Item1]\r\nNUMBER=0,5\r\nLIFE=0,0.2\r\n");
    for (const char* colour : {"blue", "green", "yellow"})
        dir.Write(std::string("assets/particles/flashfx") + colour + ".ini",
                  "[Main]\r\nTime=0.1\r\n[Item1]\r\nNUMBER=0,5\r\nLIFE=0,0.2\r\n");
    AppearFixture f;
    std::vector<TileQuarter*> tiles = {f.Add(0, kTileOrdinary), f.Add(0, kTileOrdinary, true, false),
                                       f.Add(0, kTileOrdinary)};
    Recorder rec;
    int tag = 0;
    auto* change = new EffectBonusChange(tiles, &tag, &rec);
    EXPECT_EQ(change->mFlashes.size(), 4u);  // the tile without a picture gets none
    const int total = RunToEnd(*change, &rec, 500);
    EXPECT_GT(total, 0);
    EXPECT_TRUE(rec.calls.empty());  // finished is not enough: the board waits for the deletion
    delete change;
    EXPECT_EQ(rec.calls, std::vector<std::string>{"change"});
    EXPECT_EQ(rec.lastTag, &tag);
}

// A change's flashes, as the shipped flash files draw them, are centred on the tile whose
// face changed: the light of their frames balances on the middle of the tile's picture
// (sprites hanging from their particles by their corners put it 26 pixels right and down).
TEST(BoardEffectAssets, ShippedChangeFlashesAreCentredOnTheirTile) {
    testsupport::SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.Ok());
    testsupport::ScopedWorkDir dir;  // restores the working folder afterwards
    ASSERT_EQ(chdir(testsupport::BuildDir().c_str()), 0);
    const float cx = 600.0f, cy = 350.0f;
    AppearFixture f;
    TileQuarter* tile = f.Add(0, kTileOrdinary);
    tile->mTileImage->SetPosition(cx, cy, true);
    double light = 0.0, sumX = 0.0, sumY = 0.0;
    for (uint32_t seed = 1; seed <= 3; ++seed) {  // a few colours of flash
        SRand(seed);
        EffectBonusChange change({tile}, nullptr, nullptr);
        ASSERT_EQ(change.mFlashes.size(), 2u);
        for (int n = 1; n <= 40 && !change.Update(kStep); ++n) {
            if (n % 4 != 0) continue;
            canvas.Clear(testsupport::Rgba{0, 0, 0, 255});
            change.Draw(1.0f);
            const testsupport::CanvasImage shot = canvas.Capture();
            if (const char* keep = std::getenv("KM_KEEP_SHOTS"))
                shot.SavePng(std::string(keep) + "/flash" + std::to_string(seed) + "-" + std::to_string(n) + ".png");
            // The flash stays well within 250 pixels of its tile.
            for (int y = static_cast<int>(cy) - 250; y <= static_cast<int>(cy) + 250; ++y)
                for (int x = static_cast<int>(cx) - 250; x <= static_cast<int>(cx) + 250; ++x) {
                    const testsupport::Rgba c = shot.At(x, y);
                    const double w = c.r + c.g + c.b;
                    light += w;
                    sumX += w * x;
                    sumY += w * y;
                }
        }
    }
    // Within a few pixels: every emitter starts the generator afresh, so the stars of every
    // flash fly off in the same few directions, which lean a little to one side.
    ASSERT_GT(light, 0.0);
    EXPECT_NEAR(sumX / light, cx, 6.0);
    EXPECT_NEAR(sumY / light, cy, 6.0);
}

// The shipped flash files load, burst and end on their own within a few seconds.
TEST(BoardEffectAssets, ShippedFlashFilesEnd) {
    testsupport::SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.Ok());
    testsupport::ScopedWorkDir dir;  // restores the working folder afterwards
    ASSERT_EQ(chdir(testsupport::BuildDir().c_str()), 0);
    for (const char* name : EffectBonusChange::kFlashFiles) {
        SCOPED_TRACE(name);
        ParticleSystem system;
        ASSERT_TRUE(system.Load(name));
        system.SetPosition(300, 300);
        int n = 0;
        bool drew = false;
        while (!system.Update(kStep) && n < 300) {
            ++n;
            canvas.Clear(testsupport::kClear);
            system.DrawParticles();
            if (n == 10) drew = canvas.Capture().CountDifferent(testsupport::kClear) > 0;
        }
        EXPECT_LT(n, 300);
        EXPECT_TRUE(drew);
    }
}
