// The hint effects over scene objects (xo hint, blink, back arrow) and the object rules that
// start them, with a hidden-object profile installed for the tests that need one.
#include <gtest/gtest.h>

#include "XmlFixture.h"
#include "core/BaseUserInfo.h"
#include "core/Random.h"
#include "scene/GameSpace.h"
#include "scene/HintEffects.h"
#include "scene/HintTargets.h"
#include "scene/HopaProfile.h"
#include "scene/Object.h"

using testsupport::XmlElement;

namespace {

// Hands out a pointer to its own member, typed as the base class, so the profile lives exactly as
// long as the provider and the caller has to find out for itself that it is a hidden-object one.
class HopaProvider : public TProfileProvider {
public:
    TBaseUserInfo* GetProfile() override { return &profile; }
    THopaBaseUserInfo profile;
};

// The overridden kind makes this space count as a room for the blink rule; a bare TGameSpace does
// not pass, as the "not in a room" case below shows.
class RoomSpace : public TGameSpace {
public:
    int32_t GetKind() const override { return kSpaceRoom; }
};

class HintEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes whatever is drawn from this generator repeat from run to run.
        SRand(7);
        SetProfileProvider(&provider);
    }
    // The provider is a member of the fixture and dies with it, so the global pointer to it has to
    // be cleared first.
    void TearDown() override { SetProfileProvider(nullptr); }

    // Returns the live options, so a test can change a switch between two updates and see the next
    // update follow it.
    THopaHintOptions& Options() { return provider.profile.mHintOptions; }

    HopaProvider provider;
};

}  // namespace

// The limit is the area times 15 / 10000 with the fraction dropped: 50 x 50 gives 3.75, so 3, and
// 10 x 10 gives 0.15, so no sparkles at all.
TEST_F(HintEffectsTest, XoHintKeepsFifteenSparklesPerTenThousandSquarePixels) {
    struct Case {
        int32_t size;
        size_t limit;
    } cases[] = {{100, 15}, {50, 3}, {10, 0}};
    for (const Case& c : cases) {
        TEffectRoomXoHint hint(20, 30, 20 + c.size, 30 + c.size);
        EXPECT_EQ(hint.mLimit, static_cast<int32_t>(c.limit)) << c.size;
        size_t most = 0;
        // 400 steps of 0.02 make 8 seconds, several sparkle lifetimes, so the hint has time to
        // fill up and to replace finished sparkles. Each update must return false: the hint does
        // not end by itself.
        for (int i = 0; i < 400; ++i) {
            EXPECT_FALSE(hint.Update(0.02f));
            // The peak is kept because the count drops whenever a sparkle ends. Comparing it for
            // equality afterwards proves both that the limit is reached and that it is not
            // exceeded.
            most = std::max(most, hint.mParticles.GetCount());
            for (size_t k = 0; k < hint.mParticles.GetCount(); ++k) {
                auto* p = static_cast<TEffectRoomXoItemHint*>(hint.mParticles.GetAt(k));
                EXPECT_TRUE(p->mStartX >= 20 && p->mStartX <= 20 + c.size && p->mStartY >= 30 &&
                            p->mStartY <= 30 + c.size);
            }
        }
        EXPECT_EQ(most, c.limit) << c.size;
        EXPECT_FALSE(hint.IsFinished());
    }
}

TEST_F(HintEffectsTest, XoSparkleRisesAndIsGoneAfterTwoSecondsOfMotion) {
    for (int n = 0; n < 20; ++n) {
        TEffectRoomXoItemHint p(300, 400);
        EXPECT_LT(p.mStartDelay, 1.0f);
        // Waiting: nothing moves, not finished.
        float t = 0.0f;
        // The loop ends before the step that would reach the delay, so mStarted must still be
        // false after it. A delay under 0.01 skips the loop altogether.
        while (t + 0.01f < p.mStartDelay) {
            EXPECT_FALSE(p.Update(0.01f));
            t += 0.01f;
        }
        EXPECT_FALSE(p.mStarted);
        float motion = 0.0f;
        while (!p.Update(0.01f)) {
            // Steps spent waiting add nothing, so the total measures the moving time alone,
            // whatever delay was drawn.
            if (p.mStarted) motion += 0.01f;
            ASSERT_LT(motion, 3.0f);
        }
        EXPECT_NEAR(motion, 2.0f, 0.05f);
        // Screen y grows downwards, so a rise of 50 to 100 pixels is a negative difference.
        const float rise = p.mRise.mToY - p.mRise.mFromY;
        EXPECT_TRUE(rise <= -50.0f && rise >= -100.0f) << rise;
        EXPECT_EQ(p.mRise.mToX, 300.0f);
        EXPECT_FALSE(p.mRise.IsDone()) << "the rise outlasts the sparkle";
    }
}

TEST_F(HintEffectsTest, BlinkWaitsThenLastsTwoDurations) {
    EffectBlink now(10, 20, 1.0f, "textures/effect/single_particle", 0.0f);
    EXPECT_EQ(now.mStartDelay, 0.0f);
    // 19 steps of 0.1 reach 1.9 of the 2 seconds. The last step is 0.11 so that the sum clearly
    // passes 2.0 and rounding cannot decide the result.
    for (int i = 0; i < 19; ++i) EXPECT_FALSE(now.Update(0.1f)) << i;
    EXPECT_TRUE(now.Update(0.11f));

    // The last argument is the upper bound of the start delay, not the delay itself; with 0 above,
    // the blink starts at once.
    EffectBlink later(10, 20, 1.0f, "textures/effect/single_particle", 5.0f);
    const float delay = later.mStartDelay;
    EXPECT_GT(delay, 0.0f);
    EXPECT_LT(delay, 5.0f);
    float t = 0.0f;
    while (!later.Update(0.05f)) {
        t += 0.05f;
        ASSERT_LT(t, 10.0f);
    }
    EXPECT_NEAR(t, delay + 2.0f, 0.1f);
}

TEST_F(HintEffectsTest, BackArrowPulsesForItsLifetime) {
    TEffectBackHint arrow(50, 60, "textures/gui/backarrow", 6.0f);
    float lowest = 1.0f;
    float t = 0.0f;
    while (!arrow.Update(0.1f)) {
        t += 0.1f;
        // The scale is sampled every 0.1 seconds and may miss the exact bottom of the pulse, hence
        // the tolerance on 0.9.
        lowest = std::min(lowest, arrow.mImage.mImageScaleX);
        ASSERT_LT(t, 10.0f);
    }
    EXPECT_NEAR(t, 6.0f, 0.15f);
    EXPECT_NEAR(lowest, 0.9f, 0.01f);
}

TEST_F(HintEffectsTest, ObjectBlinksAtItsOffsetsOnceTheIntervalIsUp) {
    Options().mBlinkInterval = 3.0f;
    RoomSpace room;
    XmlElement e("<object id='o' x='100' y='200' w='40' h='60' hint_mod='show_hint' by='12'/>");
    TObject o;
    o.Load(e.get(), "");
    o.mOwnerSpace = &room;
    // 29 steps of 0.1 stop at 2.9, short of the 3 second interval; the 0.11 step then passes it
    // without relying on an exact float sum.
    for (int i = 0; i < 29; ++i) o.Update(0.1f);
    EXPECT_EQ(o.mXoHint, nullptr);
    o.Update(0.11f);
    auto* blink = dynamic_cast<EffectBlink*>(o.mXoHint);
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->mImage.mImageX, static_cast<float>(o.GetCenterX()));
    // The object's y of 200 plus its by of 12; the offset counts from y, not from the middle of
    // the 60 pixel height.
    EXPECT_EQ(blink->mImage.mImageY, 212.0f);
    EXPECT_EQ(o.mBlinkTimer, 0.0f);
    // The sparkle ends and is dropped; no new one before the next full interval.
    for (int i = 0; i < 120 && o.mXoHint; ++i) o.Update(0.1f);
    EXPECT_EQ(o.mXoHint, nullptr);

    // Locking drops a running sparkle, and a locked object never blinks.
    o.mBlinkTimer = 5.0f;
    // The timer was set past the 3 second interval, so one tiny update is enough to start a
    // sparkle.
    o.Update(0.01f);
    ASSERT_NE(o.mXoHint, nullptr);
    o.Lock();
    EXPECT_EQ(o.mXoHint, nullptr);
    // 5 seconds exceed the interval, so an unlocked object would have blinked by now.
    for (int i = 0; i < 50; ++i) o.Update(0.1f);
    EXPECT_EQ(o.mXoHint, nullptr);
}

TEST_F(HintEffectsTest, BlinkNeedsAProfileIntervalARoomAndAHintTarget) {
    struct Case {
        const char* what;
        float interval;
        bool room;
        const char* xml;
        bool blinks;
    } cases[] = {
        {"all met", 1.0f, true, "<object hint_mod='show_hint'/>", true},
        {"blinking off", 0.0f, true, "<object hint_mod='show_hint'/>", false},
        {"not in a room", 1.0f, false, "<object hint_mod='show_hint'/>", false},
        {"no hint target", 1.0f, true, "<object/>", false},
        {"opens a room (the xo hint's)", 1.0f, true, "<object roomxo='r' w='10' h='10'/>", false},
        {"hidden", 1.0f, true, "<object hint_mod='show_hint' v='0'/>", false},
    };
    // The first row meets every condition and each later row breaks one of them, so a failing row
    // points at the rule that broke. 15 steps of 0.1 pass the 1 second interval.
    for (const Case& c : cases) {
        Options().mBlinkInterval = c.interval;
        RoomSpace room;
        TGameSpace bare;
        XmlElement e(c.xml);
        TObject o;
        o.Load(e.get(), "");
        o.mOwnerSpace = c.room ? static_cast<TGameSpace*>(&room) : &bare;
        for (int i = 0; i < 15; ++i) o.Update(0.1f);
        // mXoHint can hold a blink or a room hint, so the cast, not a null check, tells whether it
        // is a blink.
        EXPECT_EQ(dynamic_cast<EffectBlink*>(o.mXoHint) != nullptr, c.blinks) << c.what;
    }
}

TEST_F(HintEffectsTest, XoHintCoversTheStoredRectangleWhileShownAndUnlocked) {
    XmlElement e("<object x='10' y='20' w='100' h='50' roomxo='next'/>");
    TObject o;
    o.Load(e.get(), "");
    // A step of no time is enough here: this hint depends on the object's state and the profile's
    // switch, not on a timer.
    o.Update(0.0f);
    EXPECT_EQ(o.mXoHint, nullptr) << "the profile's switch is off";
    Options().mXoHint = 1;
    o.Update(0.0f);
    auto* xo = dynamic_cast<TEffectRoomXoHint*>(o.mXoHint);
    ASSERT_NE(xo, nullptr);
    EXPECT_EQ(xo->mLeft, 10);
    EXPECT_EQ(xo->mTop, 20);
    // The right and bottom edges are position plus size: 10 + 100 = 110 and 20 + 50 = 70.
    EXPECT_EQ(xo->mRight, 110);
    EXPECT_EQ(xo->mBottom, 70);
    o.Update(0.0f);
    EXPECT_EQ(o.mXoHint, xo) << "one at a time";
    // Hiding drops the hint at once, without waiting for an update.
    o.SetVisible(false);
    EXPECT_EQ(o.mXoHint, nullptr);
    o.SetVisible(true);
    // The object is visible again before the lock, so the lock alone must keep a new hint from
    // starting.
    o.Lock();
    o.Update(0.0f);
    EXPECT_EQ(o.mXoHint, nullptr);
}

TEST_F(HintEffectsTest, GhostIsATargetOnlyWhileTheProfileAsksForGhostHints) {
    class Ghost : public TObject {
    public:
        int32_t GetType() const override { return 22; }
    } ghost;
    ghost.mHintMode = kHintModeShowHint;  // the profile rule decides first
    EXPECT_FALSE(ghost.IsHintable());
    // The qualified call goes to the base class's AddValue, whatever the derived profile declares
    // under that name.
    provider.profile.TBaseUserInfo::AddValue("ShowGhostsHint", "true");
    EXPECT_TRUE(ghost.IsHintable());
    // The lock wins even while the profile asks for ghost hints.
    ghost.mLocked = 1;
    EXPECT_FALSE(ghost.IsHintable());
    ghost.mLocked = 0;
    SetProfileProvider(nullptr);
    EXPECT_FALSE(ghost.IsHintable()) << "any other profile";
}

namespace {

// A pocket and a mini-game found through the installed lookup.
class FakeSpaces : public THintTargetSpaces {
public:
    TGameSpace* FindPocket(TGameSpace* room, const std::string& name) override {
        return name == "drawer" ? &pocket : nullptr;
    }
    bool IsRoom(const TGameSpace* space) const override { return space != &game; }
    // The pocket has a switch of its own, so a pocket case cannot pass through the flag meant for
    // ordinary rooms.
    bool RoomHasHints(TGameSpace* room) override { return room == &pocket ? pocketHints : roomHints; }
    bool IsMinigame(const TGameSpace* space) const override { return space == &game; }
    bool MinigameHasHints(TGameSpace*) override { return gameHints; }

    RoomSpace pocket, other, current;
    TGameSpace game;
    bool pocketHints = false, gameHints = false, roomHints = false;
};

}  // namespace

TEST_F(HintEffectsTest, PocketMinigameAndRoomTargetsAskTheirSpaces) {
    FakeSpaces spaces;
    spaces.game.mSpaceName = "puzzle";
    spaces.other.mSpaceName = "hall";
    spaces.current.mSpaceName = "here";
    SpaceList registry;
    // The registry holds plain pointers to members of the local spaces, so it must not stay
    // installed after the test.
    registry.mSpaces = {&spaces.game, &spaces.other, &spaces.current};
    registry.mCurrent = &spaces.current;
    RoomSpace owner;

    struct Case {
        const char* xml;
        bool pocketHints, gameHints, roomHints;
        bool hintable;
    } cases[] = {
        {"<object pocket='drawer'/>", true, false, false, true},
        {"<object pocket='drawer'/>", false, false, false, false},
        {"<object pocket='nosuch'/>", true, false, false, false},
        {"<object minigame='puzzle'/>", false, true, false, true},
        {"<object minigame='puzzle'/>", false, false, false, false},
        {"<object minigame='hall'/>", false, false, true, true},  // a room behind the mini-game target
        {"<object room='hall'/>", false, false, true, true},
        {"<object room='hall'/>", false, false, false, false},
        {"<object room='here'/>", false, false, true, false},  // the current space
        {"<object room='nowhere'/>", false, false, true, false},
    };
    SpaceList* savedList = gSpaceList;
    gSpaceList = &registry;
    for (const Case& c : cases) {
        spaces.pocketHints = c.pocketHints;
        spaces.gameHints = c.gameHints;
        spaces.roomHints = c.roomHints;
        XmlElement e(c.xml);
        TObject o;
        o.Load(e.get(), "");
        o.mOwnerSpace = &owner;
        // Each object is asked first without the lookup and then with it, which also shows that
        // the first answer is not remembered.
        gHintTargetSpaces = nullptr;
        EXPECT_FALSE(o.IsHintable()) << c.xml << " without the lookup";
        gHintTargetSpaces = &spaces;
        EXPECT_EQ(o.IsHintable(), c.hintable) << c.xml;
    }
    XmlElement e("<object room='here'/>");
    TObject o;
    o.Load(e.get(), "");
    spaces.roomHints = true;
    EXPECT_TRUE(o.IsRoomTargetHintable(true)) << "always: the current room counts";
    // Both globals point at locals of this test and have to be reset before those are destroyed.
    gHintTargetSpaces = nullptr;
    gSpaceList = savedList;
}
