#include "core/Task.h"

#include "core/Ticks.h"

TMyTask::TMyTask() : mDue(GetTicks()) {}

bool TMyTask::Run() { return true; }

bool TMyTask::IsDue() {
    if (mDue == kNever) return false;
    return static_cast<int32_t>(GetTicks() - mDue) >= 0;
}

bool TMyTask::Tick() {
    uint32_t now = GetTicks();
    // After a long stall start afresh instead of running a burst of catch-up steps.
    if (static_cast<int32_t>(now - mDue) > 1000) mDue = GetTicks();
    bool result;
    do {
        mDue = mRescheduleFromNow ? now + static_cast<uint32_t>(mPeriod) : mDue + static_cast<uint32_t>(mPeriod);
        result = Run();
    } while (result && mCatchUp && mDue < now);
    return result;
}
