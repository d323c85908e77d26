/*
 * Checks the object queue by the exact order of its calls. Effect objects and the listeners write
 * short strings through Note into the running test's event list; a test adds objects, steps or
 * draws the queue, then compares what Take returns with the expected sequence. Deletions show up
 * there too, so ownership is tested by the presence or absence of a "delete" entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/DrawObject.h"
#include "graphics/ObjectsManager.h"

namespace {

// Points at the fixture's list only between SetUp and TearDown; outside that span Note drops what
// it is given.
std::vector<std::string>* gEvents = nullptr;

void Note(const std::string& e) {
    if (gEvents) gEvents->push_back(e);
}

// Finishes after a given number of updates and reports its life to the event list.
struct Effect : DrawObject {
    Effect(const std::string& name, int life) : life(life) { mName = name; }
    ~Effect() override { Note("delete " + mName); }
    bool Update(float) override {
        Note("update " + mName);
        // With a life of 2 the first update leaves 1 and returns false, the second reaches 0 and
        // returns true. mFinished is never reset, so later updates return true as well.
        if (--life <= 0) mFinished = 1;
        return mFinished != 0;
    }
    // A factor other than 1 adds " ?" to the entry, so expecting a plain "draw a" also checks the
    // factor that Draw() without arguments passes on.
    void Draw(float factor) override { Note("draw " + mName + (factor == 1.0f ? "" : " ?")); }
    int life;
};

struct Listener : ObjectsManagerListener {
    ObjectsManager* queue = nullptr;
    DrawObject* addOnRemove = nullptr;
    void OnObjectAdded(DrawObject* o) override { Note("added " + o->GetName()); }
    void OnObjectRemoved(DrawObject* o) override {
        Note("removed " + o->GetName() + (o->IsFinished() ? " finished" : ""));
        if (addOnRemove && queue) {
            DrawObject* next = addOnRemove;
            // Cleared before Add because the added object's own removal calls this again: a
            // pointer still set would put an object about to be deleted back into the queue.
            addOnRemove = nullptr;
            queue->Add(next);
        }
    }
    void OnObjectsEmpty() override { Note("empty"); }
};

class ObjectsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { gEvents = &events; }
    void TearDown() override { gEvents = nullptr; }
    // Swapping empties the list, so each expectation sees only what happened since the last Take.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }
    std::vector<std::string> events;
    Listener listener;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(ObjectsManagerTest, OneObjectFinishingInItsFirstUpdate) {
    ObjectsManager queue(true, &listener);
    queue.Add(new Effect("a", 1));
    EXPECT_EQ(Take(), (Events{"added a"}));
    queue.Update(0.016f);
    EXPECT_EQ(Take(), (Events{"update a", "removed a finished", "delete a", "empty"}));
    EXPECT_TRUE(queue.IsEmpty());
    queue.Update(0.016f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(ObjectsManagerTest, NeighboursFinishingTogetherAreBothRemovedWithOneEmpty) {
    ObjectsManager queue(true, &listener);
    queue.Add(new Effect("a", 2));
    queue.Add(new Effect("b", 1));
    queue.Add(new Effect("c", 1));
    Take();
    queue.Update(0.016f);
    // "update c" right after b's deletion shows that removing an object does not make the walk
    // skip its neighbour. There is no "empty", as a still has one update left.
    EXPECT_EQ(Take(), (Events{"update a", "update b", "removed b finished", "delete b", "update c",
                              "removed c finished", "delete c"}));
    queue.Draw();
    EXPECT_EQ(Take(), (Events{"draw a"}));
    queue.Update(0.016f);
    EXPECT_EQ(Take(), (Events{"update a", "removed a finished", "delete a", "empty"}));
}

TEST_F(ObjectsManagerTest, ObjectsAddedByTheListenerJoinTheSameWalk) {
    ObjectsManager queue(true, &listener);
    listener.queue = &queue;
    listener.addOnRemove = new Effect("late", 1);
    queue.Add(new Effect("a", 1));
    Take();
    queue.Update(0.016f);
    // The newcomer keeps the queue from running empty and is stepped in the same update.
    EXPECT_EQ(Take(), (Events{"update a", "removed a finished", "added late", "delete a", "update late",
                              "removed late finished", "delete late", "empty"}));
}

TEST_F(ObjectsManagerTest, RemoveHandsTheObjectBackAndReportsTheEmptyQueue) {
    ObjectsManager queue(true, &listener);
    Effect* a = new Effect("a", 5);
    Effect* b = new Effect("b", 5);
    queue.Add(a);
    queue.Add(b);
    Take();
    EXPECT_TRUE(queue.Remove(a));
    EXPECT_EQ(Take(), (Events{"removed a"}));
    EXPECT_FALSE(queue.Remove(a));
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(queue.Remove(b));
    EXPECT_EQ(Take(), (Events{"removed b", "empty"}));
    // Remove gave up ownership without deleting, so the test must free both.
    delete a;
    delete b;
}

TEST_F(ObjectsManagerTest, ClearDeletesSilentlyAndAddReportsAgain) {
    ObjectsManager queue(true, &listener);
    queue.Add(new Effect("a", 5));
    queue.Add(new Effect("b", 5));
    Take();
    queue.Clear();
    EXPECT_EQ(Take(), (Events{"delete a", "delete b"}));
    EXPECT_EQ(queue.GetCount(), 0u);
    queue.Add(new Effect("c", 5));
    EXPECT_EQ(Take(), (Events{"added c"}));
}

TEST_F(ObjectsManagerTest, AQueueThatDoesNotOwnKeepsFinishedObjects) {
    // Lives on the stack, so a queue that deleted it would be freeing memory that never came from
    // new.
    Effect a("a", 1);
    {
        ObjectsManager queue(false, &listener);
        queue.Add(&a);
        queue.Update(0.016f);
        queue.Update(0.016f);
        queue.Draw();
        EXPECT_EQ(queue.GetCount(), 1u);
        EXPECT_EQ(Take(), (Events{"added a", "update a", "update a", "draw a"}));
    }
    EXPECT_TRUE(Take().empty());  // its destruction deletes nothing
}

TEST_F(ObjectsManagerTest, OwningQueueDeletesItsObjectsWhenDestroyed) {
    {
        ObjectsManager queue;
        queue.Add(new Effect("a", 5));
    }
    EXPECT_EQ(Take(), (Events{"delete a"}));
}

TEST_F(ObjectsManagerTest, FindByNameComparesWholeNames) {
    ObjectsManager queue;
    queue.Add(new Effect("9090", 5));
    DrawObject* target = new Effect("909090", 5);
    queue.Add(target);
    queue.Add(new Effect("909090", 5));
    EXPECT_EQ(queue.FindByName("909090"), target);
    EXPECT_EQ(queue.FindByName("90909"), nullptr);
    // Removes the first of the two equal names, which is target; its twin stays for the queue to
    // delete.
    EXPECT_TRUE(queue.Remove(queue.FindByName("909090")));
    delete target;
}

TEST_F(ObjectsManagerTest, AListenerThatRemovesTheLeavingObjectDoesNotCauseADoubleDelete) {
    struct Meddler : ObjectsManagerListener {
        ObjectsManager* queue = nullptr;
        // Remove must return false here: the object has already left the queue when the listener
        // hears of it, yet is deleted only afterwards.
        void OnObjectRemoved(DrawObject* o) override { EXPECT_FALSE(queue->Remove(o)); }
    } meddler;
    ObjectsManager queue(true, &meddler);
    meddler.queue = &queue;
    queue.Add(new Effect("a", 1));
    queue.Update(0.016f);
    EXPECT_EQ(Take(), (Events{"update a", "delete a"}));
}
