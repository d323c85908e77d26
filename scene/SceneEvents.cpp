#include "scene/SceneEvents.h"

#include <algorithm>

#include "core/Ticks.h"

std::vector<std::string> gBlockedEventNames;
std::vector<EventRecord> gPendingEvents;
SceneEventListener* gEventListener = nullptr;

EventRecord::EventRecord(const std::string& name, uint32_t delayMs, const std::string& parameter)
    : mName(name), mCreated(GetTicks()), mDelay(delayMs) {
    mParams[0] = parameter;
}

EventRecord::EventRecord(const FlagRecord& flag)
    // A negative number from a description would wrap to a wait of weeks: it delivers at once.
    : EventRecord(flag.mName, flag.mValue > 0 ? static_cast<uint32_t>(flag.mValue) : 0u, flag.mText) {}

bool IsEventBlocked(const std::string& name) {
    return std::find(gBlockedEventNames.begin(), gBlockedEventNames.end(), name) != gBlockedEventNames.end();
}

bool IsEventPending(const std::string& name) {
    for (const EventRecord& pending : gPendingEvents)
        if (pending.mName == name) return true;
    return false;
}

void PostEvent(const EventRecord& record, bool unfiltered) {
    if (!unfiltered && (IsEventBlocked(record.mName) || IsEventPending(record.mName))) return;
    if (record.mDelay > 0) {
        gPendingEvents.push_back(record);
        return;
    }
    if (gEventListener) {
        const EventRecord copy = record;
        gEventListener->OnEvent(copy.mName, copy);
    }
}

int DeliverDueEvents(uint32_t now) {
    // Take the due records out first: the listener may post new events while it runs.
    std::vector<EventRecord> due;
    auto keep = gPendingEvents.begin();
    for (auto it = gPendingEvents.begin(); it != gPendingEvents.end(); ++it) {
        // Signed difference of the tick counts: right across a wrap of the counter, and a
        // record stamped after `now` is simply not due yet.
        const int64_t waited = static_cast<int32_t>(now - it->mCreated);
        if (waited >= static_cast<int64_t>(it->mDelay)) {
            due.push_back(std::move(*it));
        } else {
            if (keep != it) *keep = std::move(*it);
            ++keep;
        }
    }
    gPendingEvents.erase(keep, gPendingEvents.end());
    for (const EventRecord& record : due)
        if (gEventListener) gEventListener->OnEvent(record.mName, record);
    return static_cast<int>(due.size());
}

void DestroyEventQueue() {
    std::vector<EventRecord>().swap(gPendingEvents);
    std::vector<std::string>().swap(gBlockedEventNames);
    gEventListener = nullptr;
}
