/*
 * Checks the ownership rules of the strong, weak and counted handles by their counts and by a
 * pointee that tallies its own destruction. StrongCount covers the owning handles, while
 * HolderCount adds the weak ones and can stay above zero after the pointee is gone.
 */
#include <gtest/gtest.h>

#include "core/RefPtr.h"

namespace {

// Writes to its test's counter as it dies, so the counter is declared before the handles: locals
// are destroyed in reverse order.
struct Tracked {
    explicit Tracked(int* deaths) : mDeaths(deaths) {}
    virtual ~Tracked() { ++*mDeaths; }
    int* mDeaths;
};

}  // namespace

TEST(RefPtr, NullHandleIsEmptyAndHarmless) {
    RefPtr<Tracked> empty(nullptr);
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.HolderCount(), 0);
    empty.Release();
    RefPtr<Tracked> copy(empty);
    EXPECT_FALSE(copy.IsValid());
    WeakRefPtr<Tracked> weak(empty);
    EXPECT_FALSE(weak.Lock().IsValid());
}

TEST(RefPtr, LastStrongHandleDeletesExactlyOnce) {
    int deaths = 0;
    auto* first = new RefPtr<Tracked>(new Tracked(&deaths));
    RefPtr<Tracked> second(*first);
    EXPECT_EQ(second.StrongCount(), 2);
    delete first;
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(second.IsValid());
    second.Reset();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(second.IsValid());
}

TEST(RefPtr, SelfAndSamePointeeAssignmentChangeNoCount) {
    int deaths = 0;
    RefPtr<Tracked> a(new Tracked(&deaths));
    RefPtr<Tracked> b(a);
    auto& alias = a;
    a = alias;
    a = b;
    EXPECT_EQ(a.StrongCount(), 2);
    EXPECT_EQ(a.HolderCount(), 2);
    EXPECT_EQ(deaths, 0);
}

TEST(RefPtr, ReassignmentReleasesTheOldPointee) {
    int deathsA = 0, deathsB = 0;
    RefPtr<Tracked> a(new Tracked(&deathsA));
    RefPtr<Tracked> b(new Tracked(&deathsB));
    // The first pointee had no other owner, so it dies during the assignment.
    a = b;
    EXPECT_EQ(deathsA, 1);
    EXPECT_EQ(deathsB, 0);
    EXPECT_EQ(b.StrongCount(), 2);
}

// The texture cache's life cycle: a weak entry never keeps the pointee alive and
// recognises a dead entry by an empty Lock.
TEST(RefPtr, WeakHandleFollowsTheCacheLifeCycle) {
    int deaths = 0;
    WeakRefPtr<Tracked> cacheEntry;
    RefPtr<Tracked> caller;
    {
        RefPtr<Tracked> loader(new Tracked(&deaths));
        cacheEntry = WeakRefPtr<Tracked>(loader);
        EXPECT_EQ(loader.HolderCount(), 2);
        caller = loader;
        EXPECT_EQ(caller.StrongCount(), 2);
        // Two strong handles, loader and caller, and the weak cache entry.
        EXPECT_EQ(caller.HolderCount(), 3);
    }
    EXPECT_EQ(caller.StrongCount(), 1);
    EXPECT_EQ(caller.HolderCount(), 2);
    {
        // Lock adds a strong handle of its own; the inner scope ends it, leaving caller the sole
        // owner for the Reset below.
        RefPtr<Tracked> again = cacheEntry.Lock();
        ASSERT_TRUE(again.IsValid());
        EXPECT_EQ(again.Get(), caller.Get());
        EXPECT_EQ(caller.StrongCount(), 2);
    }
    caller.Reset();
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(cacheEntry.Expired());
    EXPECT_FALSE(cacheEntry.Lock().IsValid());
    // The dead entry still counts itself as a holder.
    EXPECT_EQ(cacheEntry.HolderCount(), 1);
    cacheEntry = WeakRefPtr<Tracked>();  // frees the cell; ASan reports a leak otherwise
}

TEST(CountedPtr, SharesAndFreesWithTheLastHolder) {
    CountedPtr<int> a(new int(5));
    {
        CountedPtr<int> b(a);
        EXPECT_EQ(a.UseCount(), 2);
        b.Reset(new int(6));
        EXPECT_EQ(a.UseCount(), 1);
        EXPECT_EQ(*b, 6);
    }
    // Here a is the sole holder, so a Reset that freed its old pointer before comparing would
    // leave it holding freed memory.
    a.Reset(a.Get());  // same pointee: nothing happens
    EXPECT_EQ(*a, 5);
}
