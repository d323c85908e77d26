/*
 * Checks how named events are posted, held back and delivered, on a clock the tests move by hand.
 * A posted record with no delay goes straight to the listener, while a delayed one waits in
 * gPendingEvents until DeliverDueEvents is called with a tick at which its delay has run out. The
 * queue, the listener and the blocked names are globals shared by the tests, so the fixture calls
 * DestroyEventQueue before and after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Ticks.h"
#include "scene/SceneEvents.h"

namespace {

uint32_t gNow = 0;

struct RecordingListener : SceneEventListener {
    void OnEvent(const std::string& name, const EventRecord& record) override {
        names.push_back(name);
        records.push_back(record);
        // Posts from inside the callback, so the pending list changes while a delivery is still
        // running.
        if (repostOnDelivery) PostEvent(EventRecord(name, 100, "again"));
    }
    std::vector<std::string> names;
    std::vector<EventRecord> records;
    bool repostOnDelivery = false;
};

class SceneEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gNow = 1000;
        // The lambda reads gNow at each call, so assigning gNow sets the creation tick of records
        // made afterwards. Delivery is separate: it goes by the tick passed to DeliverDueEvents.
        SetTickSource([] { return gNow; });
        DestroyEventQueue();
    }
    void TearDown() override {
        DestroyEventQueue();
        SetTickSource(nullptr);
    }
    RecordingListener listener;
};

}  // namespace

TEST_F(SceneEventsTest, RecordStartsWithItsParameterAndTheTickCount) {
    const EventRecord record("closepocket", 250, "door");
    EXPECT_EQ(record.mName, "closepocket");
    EXPECT_EQ(record.mIndex, -1);
    EXPECT_EQ(record.mParams[0], "door");
    EXPECT_EQ(record.mParams[1], "");
    EXPECT_EQ(record.mParams[2], "");
    EXPECT_EQ(record.mCreated, 1000u);
    EXPECT_EQ(record.mDelay, 250u);
    EXPECT_EQ(record.mSource, nullptr);
}

TEST_F(SceneEventsTest, AFlagBecomesARecordOfItsNameNumberAndText) {
    struct Case {
        FlagRecord flag;
        // The flag's number becomes the delay, and a negative one is clamped: -5 gives 0, not the
        // huge value a plain conversion to unsigned would give.
        uint32_t delay;
    } cases[] = {{{"door", 7, "open"}, 7u}, {{"door", 0, ""}, 0u}, {{"door", -5, "x"}, 0u}};
    for (const Case& c : cases) {
        const EventRecord record(c.flag);
        EXPECT_EQ(record.mName, "door");
        EXPECT_EQ(record.mDelay, c.delay) << c.flag.mValue;
        EXPECT_EQ(record.mParams[0], c.flag.mText);
        EXPECT_EQ(record.mIndex, -1);
        EXPECT_EQ(record.mCreated, 1000u);
        EXPECT_EQ(record.mSource, nullptr);
    }
}

TEST_F(SceneEventsTest, DelayedPostsWaitAndFilteredRepeatsOfAPendingNameAreDropped) {
    struct Case {
        bool unfiltered;
        size_t pendingAfterTwoPosts;
    } cases[] = {{false, 1}, {true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unfiltered ? "unfiltered" : "filtered");
        DestroyEventQueue();
        gEventListener = &listener;
        PostEvent(EventRecord("findtool", 500, "lamp"), c.unfiltered);
        PostEvent(EventRecord("findtool", 500, "key"), c.unfiltered);
        // When filtered, the second post is dropped and does not replace the first, so "lamp"
        // stays in front either way.
        EXPECT_EQ(gPendingEvents.size(), c.pendingAfterTwoPosts);
        EXPECT_EQ(gPendingEvents.front().mParams[0], "lamp");
        EXPECT_TRUE(IsEventPending("findtool"));
        EXPECT_FALSE(IsEventPending("FindTool"));  // names match exactly
        EXPECT_TRUE(listener.names.empty());
    }
}

TEST_F(SceneEventsTest, ImmediatePostsReachTheListenerOrVanish) {
    PostEvent(EventRecord("goback", 0, ""));
    EXPECT_FALSE(IsEventPending("goback"));
    EXPECT_TRUE(gPendingEvents.empty());

    gEventListener = &listener;
    PostEvent(EventRecord("goback", 0, "hall"));
    ASSERT_EQ(listener.names, std::vector<std::string>{"goback"});
    EXPECT_EQ(listener.records[0].mParams[0], "hall");
}

TEST_F(SceneEventsTest, BlockedNamesPassOnlyUnfiltered) {
    gEventListener = &listener;
    gBlockedEventNames.push_back("lockloc");
    PostEvent(EventRecord("lockloc", 0, ""));
    // A delay does not get a blocked name through: it is refused when posted, not when due.
    PostEvent(EventRecord("lockloc", 300, ""));
    EXPECT_TRUE(listener.names.empty());
    EXPECT_TRUE(gPendingEvents.empty());
    EXPECT_TRUE(IsEventBlocked("lockloc"));

    PostEvent(EventRecord("lockloc", 0, ""), true);
    EXPECT_EQ(listener.names, std::vector<std::string>{"lockloc"});
}

TEST_F(SceneEventsTest, DueRecordsAreDeliveredInPostingOrderAndLeaveTheList) {
    gEventListener = &listener;
    PostEvent(EventRecord("late", 900, ""));
    PostEvent(EventRecord("early", 100, ""));
    gNow = 1050;
    // Created at 1050 with delay 50, this falls due at 1100, the same tick as "early" (1000 +
    // 100), so posting order decides between them.
    PostEvent(EventRecord("middle", 50, ""));

    EXPECT_EQ(DeliverDueEvents(1099), 0);
    EXPECT_EQ(DeliverDueEvents(1100), 2);
    EXPECT_EQ(listener.names, (std::vector<std::string>{"early", "middle"}));
    ASSERT_EQ(gPendingEvents.size(), 1u);
    EXPECT_EQ(gPendingEvents[0].mName, "late");

    // Once delivered, the name may be posted again.
    PostEvent(EventRecord("early", 100, ""));
    EXPECT_TRUE(IsEventPending("early"));
}

TEST_F(SceneEventsTest, DeliveryCopesWithAWrappedTickCountAndWithListenersThatPost) {
    gNow = 0xFFFFFF00u;
    gEventListener = &listener;
    listener.repostOnDelivery = true;
    PostEvent(EventRecord("findtool", 0x200, ""));
    EXPECT_EQ(DeliverDueEvents(0x000000F0u), 0);  // 0x1F0 ms after the post, across the wrap
    EXPECT_EQ(DeliverDueEvents(0x00000100u), 1);
    EXPECT_EQ(listener.names, std::vector<std::string>{"findtool"});
    // The listener's own post waits for the next round.
    ASSERT_EQ(gPendingEvents.size(), 1u);
    // The repost was due 100 ms after 0xFFFFFF00, well before tick 0x100, yet it is not delivered
    // in the same call. It is also a filtered post of the same name, so the delivered record must
    // have stopped counting as pending before the listener ran.
    EXPECT_EQ(gPendingEvents[0].mParams[0], "again");
}
