// Step lists of scene-object descriptions: what happens after the n-th click, the n-th tool
// use or the event with index n. Steps are cut at ';', the items of a step at ',' and the
// fields of an item at '.'; pieces are trimmed and empty pieces dropped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An object named by an after-list item: "object", "room.object" or "room.pocket.object".
struct ObjectRef {
    std::string mRoom;
    std::string mPocket;
    std::string mObject;
};

// A flag raised by a step: "name", "name.value" (or "name.text" when the number reads as 0)
// or "name.value.text".
struct FlagRecord {
    std::string mName;
    int32_t mValue = 0;
    std::string mText;
};

// A profile pair written by a step: "name.value".
struct StateRecord {
    std::string mName;
    std::string mValue;
};

// Step i (from 0) holds the records of the i-th occurrence of the step's trigger.
template <typename T>
using StepList = std::vector<std::vector<T>>;
using ObjectRefSteps = StepList<ObjectRef>;
using TaskSteps = StepList<std::string>;
using FlagSteps = StepList<FlagRecord>;
using StateSteps = StepList<StateRecord>;

// Empties out, then reads the long key's text, or the short key's when the long one is
// empty. An item with no field or more than three gives an empty record in its place.
void ParseObjectRefSteps(ObjectRefSteps& out, const std::string& shortValue, const std::string& longValue);
// These three leave out unchanged for an empty text; otherwise out is replaced.
void ParseTaskSteps(TaskSteps& out, const std::string& value);
void ParseFlagSteps(FlagSteps& out, const std::string& value);
void ParseStateSteps(StateSteps& out, const std::string& value);
