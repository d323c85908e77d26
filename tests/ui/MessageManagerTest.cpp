/*
 * Checks the message hub, which queues messages by name and hands them to the subscribed listeners
 * when Dispatch is called. Listeners write what they hear into one shared log, so a test can
 * compare the order of calls across several of them. A hook in each listener lets a test
 * unsubscribe, post or delete in the middle of a delivery. Each test gets its own hub and an empty
 * log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/MessageManager.h"

namespace {

// Global, so that entries outlive a listener deleted during a test. SetUp has to empty it because
// it also outlives the test.
std::vector<std::string> gHeard;

struct Listener : TMyMessageListener {
    explicit Listener(std::string tag) : tag(std::move(tag)) {}
    void OnMessage(SharedPtr<TMyMessage> message) override {
        gHeard.push_back(tag + ":" + message->GetName());
        // The hook runs last, after the call is logged, so a listener that unsubscribes itself
        // here is still on record.
        if (onMessage) onMessage(message->GetName());
    }
    std::string tag;
    std::function<void(const std::string&)> onMessage;
};

// Counts live messages, so a test can see when the hub lets one go.
struct CountedMessage : TMyMessage {
    explicit CountedMessage(const std::string& name) : TMyMessage(name) { ++live; }
    ~CountedMessage() override { --live; }
    // Shared by all tests, so a test has to end with every counted message released for the next
    // one to start from 0.
    static int live;
};
int CountedMessage::live = 0;

using Heard = std::vector<std::string>;

class MessageManagerTest : public ::testing::Test {
protected:
    void SetUp() override { gHeard.clear(); }
    // Listeners local to a test body are gone by now, so they left their channels while the hub
    // still existed.
    void TearDown() override { DestroyMessageManager(); }
    TMyMessageManager* hub = GetMessageManager();
};

}  // namespace

TEST_F(MessageManagerTest, NewestFirstAndOncePerNamePerFrame) {
    Listener a("l");
    hub->Subscribe(&a, "A");
    hub->Subscribe(&a, "B");
    EXPECT_TRUE(hub->Post("A"));
    EXPECT_TRUE(hub->Post("B"));
    // A is still pending, so a second post is refused and the first keeps its place in the queue.
    EXPECT_FALSE(hub->Post("A"));
    EXPECT_FALSE(hub->Post(""));
    ASSERT_EQ(hub->Pending().size(), 2u);
    // Pending lists the oldest message first, while Dispatch delivers from the other end.
    EXPECT_EQ(hub->Pending()[0]->GetName(), "A");
    EXPECT_TRUE(gHeard.empty());  // nothing is delivered inside Post
    hub->Dispatch();
    EXPECT_EQ(gHeard, (Heard{"l:B", "l:A"}));
    EXPECT_TRUE(hub->Pending().empty());
    hub->Dispatch();
    EXPECT_EQ(gHeard.size(), 2u);
}

TEST_F(MessageManagerTest, SubscriptionsAreSetsAndEmptyChannelsGo) {
    Listener a("a"), b("b");
    EXPECT_FALSE(hub->Subscribe(&a, ""));
    EXPECT_TRUE(hub->Subscribe(&a, "X"));
    // Subscribing again succeeds but adds no second entry.
    EXPECT_TRUE(hub->Subscribe(&a, "X"));
    EXPECT_TRUE(hub->Subscribe(&b, "X"));
    hub->Post("X");
    hub->Dispatch();
    EXPECT_EQ(gHeard, (Heard{"a:X", "b:X"}));  // once each, in subscription order

    // Holding this pointer keeps the old channel allocated, so the channel made later cannot reuse
    // its address and pass for the same one.
    SharedPtr<TMyMessageChannel> first = hub->FindChannel("X");
    hub->Unsubscribe(&a);
    EXPECT_EQ(hub->FindChannel("X"), first);
    hub->Unsubscribe(&b);
    EXPECT_TRUE(hub->FindChannel("X").IsNull());
    EXPECT_TRUE(hub->Channels().empty());
    hub->Subscribe(&b, "X");
    EXPECT_NE(hub->FindChannel("X"), first);
    EXPECT_EQ(hub->FindChannel("x").Get(), nullptr);  // names are case-sensitive
}

TEST_F(MessageManagerTest, SelfUnsubscribeKeepsTheCurrentDeliveryWhole) {
    Listener quitter("q"), stayer("s");
    // Unsubscribe without a name leaves every channel. Leaving while N is delivered therefore also
    // keeps q from hearing M later in the same Dispatch, while s still gets it.
    quitter.onMessage = [&](const std::string&) { hub->Unsubscribe(&quitter); };
    hub->Subscribe(&quitter, "M");
    hub->Subscribe(&stayer, "M");
    hub->Subscribe(&quitter, "N");
    hub->Post("M");
    hub->Post("N");
    hub->Dispatch();
    // N first (newest): the quitter leaves there, yet the rest of this dispatch's M copy
    // was taken before and still has it.
    EXPECT_EQ(gHeard, (Heard{"q:N", "s:M"}));
    gHeard.clear();
    hub->Post("M");
    hub->Post("N");
    hub->Dispatch();
    EXPECT_EQ(gHeard, (Heard{"s:M"}));
}

TEST_F(MessageManagerTest, RepostInsideDeliveryWaitsForTheNextFrame) {
    Listener echo("e");
    int rounds = 0;
    echo.onMessage = [&](const std::string& name) {
        // Rounds 1 and 2 post again and round 3 does not. The post succeeds because the message
        // being delivered no longer counts as pending under its name.
        if (++rounds < 3) {
            EXPECT_TRUE(hub->Post(name));
        }
    };
    hub->Subscribe(&echo, "Ping");
    hub->Post("Ping");
    // Three deliveries need three dispatches, and the two spare ones show that nothing more
    // follows.
    for (int frame = 0; frame < 5; ++frame) hub->Dispatch();
    EXPECT_EQ(gHeard, (Heard{"e:Ping", "e:Ping", "e:Ping"}));
}

TEST_F(MessageManagerTest, MessagesLiveUntilTheirDispatchEnds) {
    Listener a("a");
    hub->Subscribe(&a, "Kept");
    // The test keeps no pointer of its own, so the live count shows what the hub holds.
    EXPECT_TRUE(hub->Enqueue(SharedPtr<TMyMessage>(new CountedMessage("Kept"))));
    EXPECT_FALSE(hub->Enqueue(SharedPtr<TMyMessage>(new CountedMessage("Kept"))));
    EXPECT_EQ(CountedMessage::live, 1);  // the duplicate went at once
    // A message that nobody subscribes to is still queued, and it is released by the same
    // Dispatch.
    EXPECT_TRUE(hub->Enqueue(SharedPtr<TMyMessage>(new CountedMessage("Nobody"))));
    EXPECT_FALSE(hub->Enqueue(SharedPtr<TMyMessage>(new CountedMessage(""))));
    EXPECT_EQ(CountedMessage::live, 2);
    hub->Dispatch();
    EXPECT_EQ(CountedMessage::live, 0);
    EXPECT_EQ(gHeard, (Heard{"a:Kept"}));
    hub->Enqueue(SharedPtr<TMyMessage>(new CountedMessage("Left")));
    // Clear drops the pending message undelivered and removes the channel of a listener that is
    // still subscribed.
    hub->Clear();
    EXPECT_EQ(CountedMessage::live, 0);
    EXPECT_TRUE(hub->Channels().empty());
}

TEST_F(MessageManagerTest, DeletedListenerLeavesItsChannels) {
    auto* a = new Listener("a");
    Listener b("b");
    hub->Subscribe(a, "X");
    hub->Subscribe(a, "Y");
    hub->Subscribe(&b, "X");
    delete a;
    // Y lost its only listener and went with it, while X stays for b.
    EXPECT_EQ(hub->Channels().size(), 1u);
    hub->Post("X");
    hub->Dispatch();
    EXPECT_EQ(gHeard, (Heard{"b:X"}));
    // Without a hub the destructor has nothing to leave, and creates none.
    DestroyMessageManager();
    { Listener late("late"); }
    // The member hub dangles from here on. The check uses FindMessageManager, which only looks,
    // whereas GetMessageManager would create a new hub.
    EXPECT_EQ(FindMessageManager(), nullptr);
}

// One listener's OnMessage deletes another that is later in the same delivery; the copy
// of the listener list must not call through the deleted one.
TEST_F(MessageManagerTest, ListenerDeletedDuringDeliveryIsNotCalled) {
    Listener first("first");
    auto* second = new Listener("second");
    Listener third("third");
    // Runs while Go is being delivered, with second next in line. The listener after the deleted
    // one must still get its call.
    first.onMessage = [&](const std::string&) {
        delete second;
        second = nullptr;
    };
    hub->Subscribe(&first, "Go");
    hub->Subscribe(second, "Go");
    hub->Subscribe(&third, "Go");
    hub->Post("Go");
    hub->Dispatch();
    EXPECT_EQ(gHeard, (Heard{"first:Go", "third:Go"}));
}
