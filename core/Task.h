// Periodic tasks: a task runs when its due time has come and is then rescheduled by its
// period. The frame loop's fixed-step update is the one task of the game.
#pragma once

#include <cstdint>

class TMyTask {
public:
    static constexpr uint32_t kNever = 0xFFFFFFFFu;

    TMyTask();
    virtual ~TMyTask() = default;
    // The task body; true keeps catch-up runs going.
    virtual bool Run();
    virtual bool Tick();
    virtual bool IsDue();

    uint32_t mDue;
    int32_t mPeriod = 0;
    bool mRescheduleFromNow = false;
    bool mCatchUp = false;
};
