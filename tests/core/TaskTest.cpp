/*
 * Drives periodic tasks with a hand-set clock: the fixture makes gNow the tick source, and the
 * tests move it, call Tick() and check how often Run() ran and where mDue landed.
 */
#include <gtest/gtest.h>

#include "core/Task.h"
#include "core/Ticks.h"

namespace {

uint32_t gNow = 0;

struct CountingTask : TMyTask {
    bool Run() override {
        ++runs;
        return true;
    }
    int runs = 0;
};

class TaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        gNow = 1000;
        SetTickSource([] { return gNow; });
    }
    // The tick source outlives the fixture, so it is taken back here, or later tests would read
    // gNow.
    void TearDown() override { SetTickSource(nullptr); }
};

}  // namespace

TEST_F(TaskTest, DueTimesAndNever) {
    CountingTask task;
    EXPECT_EQ(task.mDue, 1000u);
    EXPECT_TRUE(task.IsDue());
    task.mDue = 1010;
    EXPECT_FALSE(task.IsDue());
    gNow = 1010;
    EXPECT_TRUE(task.IsDue());
    task.mDue = TMyTask::kNever;
    EXPECT_FALSE(task.IsDue());
}

TEST_F(TaskTest, RescheduleFromNowRunsOncePerCall) {
    CountingTask task;
    task.mPeriod = 16;
    task.mRescheduleFromNow = true;
    task.mCatchUp = true;
    task.mDue = 1000;
    gNow = 1100;  // far behind, but rescheduling from now never catches up
    task.Tick();
    EXPECT_EQ(task.runs, 1);
    EXPECT_EQ(task.mDue, 1116u);
}

TEST_F(TaskTest, CatchUpRunsUntilDueIsPast) {
    CountingTask task;
    task.mPeriod = 16;
    task.mCatchUp = true;
    task.mDue = 1000;
    gNow = 1050;
    task.Tick();
    EXPECT_EQ(task.runs, 4);  // due 1016, 1032, 1048, 1064
    EXPECT_EQ(task.mDue, 1064u);
}

TEST_F(TaskTest, StallLongerThanASecondRestartsFromNow) {
    CountingTask task;
    task.mPeriod = 16;
    task.mCatchUp = true;
    task.mDue = 1000;
    gNow = 5000;
    // The task is 4,000 ticks behind, some 250 periods of 16. It runs once and is due at 5000 +
    // 16, with no burst of catch-up runs.
    task.Tick();
    EXPECT_EQ(task.runs, 1);
    EXPECT_EQ(task.mDue, 5016u);
}
