#include <gtest/gtest.h>

#include "OrvaneCommon/SharedPtr.h"

namespace {
struct Counted {
    explicit Counted(int* deaths) : mDeaths(deaths) {}
    virtual ~Counted() { ++*mDeaths; }
    int* mDeaths;
};
using Ptr = SharedPtr<Counted>;
}  // namespace

TEST(SharedPtr, HandlesMadeFromOnePlainPointerShareOneCount) {
    int deaths = 0;
    Counted* object = new Counted(&deaths);
    {
        Ptr first(object);
        {
            Ptr second(object);  // joins the existing count
            Ptr copy = second;
            EXPECT_EQ(Ptr::CountOf(object), 3);
        }
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(Ptr::CountOf(object), 1);
        EXPECT_TRUE(first == object);
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Ptr::mAllPtrs.count(object), 0u);
}

TEST(SharedPtr, AssignmentCountsTheNewPointeeBeforeReleasingTheOld) {
    int deaths = 0;
    Counted* a = new Counted(&deaths);
    Ptr p(a);
    p = p;
    p = a;
    EXPECT_EQ(Ptr::CountOf(a), 1);
    EXPECT_EQ(deaths, 0);

    Ptr q(a);
    q = q.Get();  // replacing an object by itself never deletes it
    EXPECT_EQ(Ptr::CountOf(a), 2);

    Counted* b = new Counted(&deaths);
    p = b;
    EXPECT_EQ(Ptr::CountOf(a), 1);
    EXPECT_EQ(Ptr::CountOf(b), 1);
    q.Reset();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(q);
    EXPECT_TRUE(q.IsNull());
    p = Ptr();
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(Ptr::mAllPtrs.empty());
}

TEST(SharedPtr, NullHandlesTouchNoRegistry) {
    Ptr empty;
    Ptr fromNull(nullptr);
    Ptr copy = empty;
    EXPECT_TRUE(Ptr::mAllPtrs.empty());
    EXPECT_TRUE(empty == fromNull);
}

TEST(SharedPtrDeathTest, ReleasingAnUnknownPointerEndsTheProcess) {
    int deaths = 0;
    Counted object(&deaths);
    EXPECT_DEATH(Ptr::Release(&object), "it != mAllPtrs.end\\(\\)");
    Ptr::mAllPtrs[&object] = 0;
    EXPECT_DEATH(Ptr::Release(&object), "it->second > 0");
    Ptr::mAllPtrs.clear();
}
