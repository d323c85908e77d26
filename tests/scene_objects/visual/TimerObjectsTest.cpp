// Timers, counters, show sequences and delayed sound loops on their timelines, with the
// lists they run and their saved state.
#include <gtest/gtest.h>

#include <unistd.h>

#include "SceneObjectFixture.h"
#include "TestSupport.h"
#include "core/BufferBin.h"
#include "scene_objects/visual/TimerObjects.h"

using namespace testsupport;

namespace {

class TimerObjectsTest : public SceneObjectTest {};

// Which child of the object is shown: its id, or "-" for none.
std::string Shown(TObject* parent) {
    for (TObject* child : parent->GetChildren())
        if (child->IsVisible()) return child->GetName();
    return "-";
}

TEST_F(TimerObjectsTest, ATimerClicksItselfItsDelayAfterEachActivation) {
    Load("<object type=\"timer\" id=\"t\" time=\"3\" maxclicks=\"2\" aac=\"x\" active=\"1\"/>"
         "<object id=\"x\" active=\"0\"/>");
    auto* timer = Get<TTimerObject>("t");
    EXPECT_FALSE(timer->IsActive());  // it waits for an activation
    Step(0.25f, 20);
    EXPECT_EQ(space->Take(), "");
    for (int round = 0; round < 3; ++round) {
        timer->Activate(0, 0, 0);
        Step(0.25f, 11);  // 2.75 s
        EXPECT_EQ(space->Take(), "") << round;
        Step(0.25f);
        // Two click steps (a list for the first only); the third activation runs without effect.
        const char* clicks[] = {"activate x; clicked t", "clicked t", ""};
        EXPECT_EQ(space->Take(), clicks[round]) << round;
        EXPECT_EQ(timer->IsActive(), round == 2) << round;
    }

    // The saved state keeps a timer halfway through its delay.
    Load("<object type=\"timer\" id=\"t\" time=\"3\" aac=\"x\"/><object id=\"x\" active=\"0\"/>");
    Get("t")->Activate(0, 0, 0);
    Step(0.25f, 6);
    TBufferBin buffer;
    space->SaveObjectsState(buffer);
    Load("<object type=\"timer\" id=\"t\" time=\"3\" aac=\"x\"/><object id=\"x\" active=\"0\"/>");
    space->LoadObjectsState(buffer);
    EXPECT_TRUE(buffer.AtEnd());
    EXPECT_FLOAT_EQ(Get<TTimerObject>("t")->mElapsed, 1.5f);
    Step(0.25f, 5);
    EXPECT_EQ(space->Take(), "");
    Step(0.25f);
    EXPECT_EQ(space->Take(), "activate x; clicked t");
}

TEST_F(TimerObjectsTest, ACounterRunsItsEventOnTheNthActivationOnly) {
    const std::string room = "<object type=\"counter\" id=\"c\" count=\"3\" aae=\"x\"/><object id=\"x\" active=\"0\"/>";
    Load(room);
    const char* expected[] = {"", "", "activate x", "", ""};
    for (int i = 0; i < 5; ++i) {
        Get("c")->Activate(0, 0, 0);
        EXPECT_EQ(space->Take(), expected[i]) << "activation " << i + 1;
        if (i == 0) {
            // One activation in, the count is saved and restored.
            TBufferBin buffer;
            space->SaveObjectsState(buffer);
            Load(room);
            space->LoadObjectsState(buffer);
            EXPECT_EQ(Get<TActivateCounter>("c")->mRemaining, 2);
        }
    }
    // Without a count it fires on the first activation.
    Load("<object type=\"counter\" id=\"c\" aae=\"x\"/><object id=\"x\" active=\"0\"/>");
    Get("c")->Activate(0, 0, 0);
    EXPECT_EQ(space->Take(), "activate x");
}

TEST_F(TimerObjectsTest, AShowSequenceShowsEachChildInTurnWithPauses) {
    const struct {
        const char* attributes;
        const char* timeline;  // the child shown at 0, 0.25, 0.5 ... s
    } cases[] = {
        {"showtime=\"1\" delaytime=\"0.5\" count=\"2\"", "aaaa--bbbb--cccc--aaaa--bbbb--cccc-----"},
        // No pause: the next child shows in the update that hid the one before.
        {"showtime=\"1\" delaytime=\"0\" count=\"-1\"", "aaaabbbbccccaaaabbbbccccaaaa"},
        {"showtime=\"0.5\" delaytime=\"0.25\" count=\"1\"", "aa-bb-cc-----"},
    };
    for (const auto& c : cases) {
        Load(std::string("<object type=\"seq_show\" id=\"s\" active=\"1\" ") + c.attributes +
             "><object id=\"a\"/><object id=\"b\"/><object id=\"c\"/></object>");
        TObject* s = Get("s");
        EXPECT_FALSE(Get("b")->IsVisible());  // started at load: the first child alone
        EXPECT_FALSE(Get("c")->IsVisible());
        std::string timeline = Shown(s);
        while (timeline.size() < std::string(c.timeline).size()) {
            Step(0.25f);
            timeline += Shown(s);
        }
        EXPECT_EQ(timeline, c.timeline) << c.attributes;
    }
    // Locked, an activation does not start it; not "active", it waits.
    Load("<object type=\"seq_show\" id=\"s\"><object id=\"a\"/><object id=\"b\"/></object>");
    TObject* s = Get("s");
    Step(0.25f, 8);
    EXPECT_EQ(Shown(s), "a");  // children keep their own visibility until it starts
    s->Lock();
    s->ActivateNoArgs();
    Step(0.25f, 4);
    EXPECT_EQ(Shown(s), "a");
    s->Unlock();
    s->ActivateNoArgs();
    Step(0.25f, 6);
    EXPECT_EQ(Shown(s), "b");
}

// Writes down the clock whenever the delay sound plays.
struct RecordingLoop : TDelayLoopsSoundObject {
    std::vector<float> plays;
    float clock = 0.0f;
    void PlayDelaySound() override { plays.push_back(clock); }
};

struct ActivationLog : TObjectListener {
    void ActivateObjects(const std::vector<ObjectRef>& refs) override {
        for (const ObjectRef& r : refs) activated.push_back(r.mObject);
    }
    std::vector<std::string> activated;
};

TEST_F(TimerObjectsTest, ADelayLoopPlaysItsSoundAfterEachDelay) {
    const struct {
        const char* attributes;
        std::vector<float> plays;  // within the first 7 s
        bool event;
    } cases[] = {
        {"delays=\"1,2\" loop=\"-1\"", {1.0f, 3.0f, 4.0f, 6.0f, 7.0f}, false},
        {"delays=\"1,2\" loop=\"1\"", {1.0f, 3.0f}, true},
        {"delays=\"0,1\" loop=\"-1\"", {}, false},   // a first delay of 0 stays silent
        {"delays=\"1,0,2\" loop=\"-1\"", {1.0f}, false},  // a later 0 ends it
        {"loop=\"-1\"", {}, false},
    };
    for (const auto& c : cases) {
        RecordingLoop loop;
        ActivationLog log;
        XmlElement e((std::string("<object type=\"delay_loops_sound\" sound=\"ding\" aae=\"after\" ") + c.attributes +
                      "/>").c_str());
        loop.Load(e.get(), "rooms/test/");
        loop.SetListenerTree(&log);
        EXPECT_EQ(loop.GetType(), 62);
        for (int i = 0; i < 8; ++i) loop.Update(0.25f);  // nothing before the activation
        loop.Activate(0, 0, 0);
        for (int i = 0; i < 28; ++i) {
            loop.clock += 0.25f;
            loop.Update(0.25f);
        }
        EXPECT_EQ(loop.plays, c.plays) << c.attributes;
        EXPECT_EQ(log.activated, c.event ? std::vector<std::string>{"after"} : std::vector<std::string>{})
            << c.attributes;
        EXPECT_EQ(loop.mSoundName, "ding");
    }
}

}  // namespace

namespace {

// The shipped "timers.xml" room played at the game's 16 ms step.
TEST_F(TimerObjectsTest, TimersRoomCountsItsThreeSignalsAndLightsTheLamp) {
    ASSERT_EQ(chdir(BuildDir().c_str()), 0);
    space.reset(new FixtureSpace());
    const std::string text = ReadFile("assets/rooms/timers.xml");
    ASSERT_FALSE(text.empty());
    ASSERT_TRUE(space->LoadText(text));
    space->LoadTextures();
    space->Show();
    constexpr float kFrame = 0.016f;
    TObject* stars = Get("stars");
    EXPECT_EQ(Shown(stars), "star1");
    Step(kFrame, 100);  // 1.6 s: the second star
    EXPECT_EQ(Shown(stars), "star2");
    EXPECT_EQ(space->Take(), "");

    EXPECT_TRUE(Click(600, 480));  // the dark lamp
    EXPECT_EQ(space->Take(), "activate clock,bell,count; clicked start");
    int frames = 0;
    bool lit = false;
    while (!lit && frames < 400) {
        Step(kFrame);
        ++frames;
        for (const std::string& l : space->lines) lit |= l == "activate lamp";
    }
    ASSERT_TRUE(lit);
    EXPECT_NEAR(frames * kFrame, 3.0f, 0.05f);
    // The clock's click and the bell's end are the second and third counts.
    const std::string trace = space->Take();
    EXPECT_NE(trace.find("clicked clock"), std::string::npos) << trace;
    EXPECT_NE(trace.find("activate count; activate lamp"), std::string::npos) << trace;
    EXPECT_FALSE(Get("clock")->IsActive());
    Step(kFrame, 400);
    EXPECT_EQ(space->Take(), "");  // nothing more: the bell rang its two delays once
}

}  // namespace
