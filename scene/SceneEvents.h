// Scene events: named notifications the scene layer posts for the game that embeds it
// (a raised flag, "closepocket", "goback", "findtool" ...). PostEvent filters a record and
// hands it to the scene-event listener at once, or keeps it in the pending list when it
// carries a delay. Main thread only; the lists have no lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/StepValues.h"

class TObject;

struct EventRecord {
    EventRecord() = default;
    // Stamped with the current tick count; index -1, no source.
    EventRecord(const std::string& name, uint32_t delayMs, const std::string& parameter);
    // A raised flag: its name, its number as the delay in milliseconds, its text as the
    // parameter.
    explicit EventRecord(const FlagRecord& flag);

    std::string mName;
    int32_t mIndex = -1;
    std::string mParams[3];
    int32_t mReserved[3] = {0, 0, 0};
    uint32_t mCreated = 0;  // GetTicks() when the record was built
    uint32_t mDelay = 0;    // milliseconds to wait before delivery; 0 delivers at once
    TObject* mSource = nullptr;  // not owned
};

class SceneEventListener {
public:
    virtual ~SceneEventListener() = default;
    virtual void OnEvent(const std::string& name, const EventRecord& record) = 0;
};

// Names that are neither posted (unless unfiltered) nor raised as object flags.
extern std::vector<std::string> gBlockedEventNames;
// Posted records that carry a delay, in posting order.
extern std::vector<EventRecord> gPendingEvents;
// Not owned; null drops every event that would be delivered at once.
extern SceneEventListener* gEventListener;

// Unless unfiltered, a blocked name or a name already pending is dropped. A record with a
// delay waits in the pending list; any other goes to the listener, or nowhere without one.
void PostEvent(const EventRecord& record, bool unfiltered = false);
// Whether a pending record has exactly this name (case-sensitive).
bool IsEventPending(const std::string& name);
bool IsEventBlocked(const std::string& name);
// Hands every pending record whose delay has passed by `now` to the listener, in posting
// order, and removes it (dropped when no listener is set). Records posted by the listener
// meanwhile wait for the next call. Returns the number of records taken out.
int DeliverDueEvents(uint32_t now);
// Empties both lists and forgets the listener.
void DestroyEventQueue();
