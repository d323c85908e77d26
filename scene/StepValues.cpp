/*
 * Turns the text of scene descriptions into step lists. ParseSteps makes the two outer cuts and
 * hands each item, in order, to a small function that builds one record from it. The public
 * functions differ in that record and in how they treat an empty text.
 */
#include "scene/StepValues.h"

#include <cstdlib>

#include "core/TextUtils.h"

namespace {
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> pieces;
    SplitString(text.c_str(), sep, pieces);
    return pieces;
}

// Cuts the text into steps and each step into items; parse turns one item into a record.
template <typename T, typename Parse>
void ParseSteps(StepList<T>& out, const std::string& text, Parse parse) {
    const std::vector<std::string> steps = Split(text, ';');
    out.clear();
    // Sized first, so out[s] exists for each step. Dropped empty pieces do not count: "a;;b" gives
    // a as step 0 and b as step 1.
    out.resize(steps.size());
    for (size_t s = 0; s < steps.size(); ++s) {
        for (const std::string& item : Split(steps[s], ',')) out[s].push_back(parse(item));
    }
}
}  // namespace

void ParseObjectRefSteps(ObjectRefSteps& out, const std::string& shortValue, const std::string& longValue) {
    // Cleared before the test for empty text, so an object without after-lists ends with no steps.
    out.clear();
    const std::string& text = longValue.empty() ? shortValue : longValue;
    if (text.empty()) return;
    ParseSteps(out, text, [](const std::string& item) {
        const std::vector<std::string> f = Split(item, '.');
        ObjectRef ref;
        // The number of fields decides their meaning: in "hall.key" the first is the room, and in
        // "hall.chest.key" the chest is the pocket.
        if (f.size() == 1) {
            ref.mObject = f[0];
        } else if (f.size() == 2) {
            ref.mRoom = f[0];
            ref.mObject = f[1];
        } else if (f.size() == 3) {
            ref.mRoom = f[0];
            ref.mPocket = f[1];
            ref.mObject = f[2];
        }
        return ref;
    });
}

void ParseTaskSteps(TaskSteps& out, const std::string& value) {
    if (value.empty()) return;
    ParseSteps(out, value, [](const std::string& item) { return item; });
}

void ParseFlagSteps(FlagSteps& out, const std::string& value) {
    if (value.empty()) return;
    ParseSteps(out, value, [](const std::string& item) {
        const std::vector<std::string> f = Split(item, '.');
        FlagRecord flag;
        if (f.size() == 1) {
            flag.mName = f[0];
        } else if (f.size() == 2) {
            flag.mName = f[0];
            flag.mValue = std::atoi(f[1].c_str());
            // atoi gives 0 for text that does not start with a number. So "alarm.500" has value
            // 500 and no text, "alarm.red" has value 0 and text "red", and "alarm.0" also keeps
            // "0" as text.
            if (flag.mValue == 0) flag.mText = f[1];
        } else if (f.size() == 3) {
            flag.mName = f[0];
            flag.mValue = std::atoi(f[1].c_str());
            flag.mText = f[2];
        }
        return flag;
    });
}

void ParseStateSteps(StateSteps& out, const std::string& value) {
    if (value.empty()) return;
    ParseSteps(out, value, [](const std::string& item) {
        const std::vector<std::string> f = Split(item, '.');
        StateRecord state;
        // Any other number of fields leaves the record empty, but it still takes its place in the
        // step. The value stays text, so "door.01" keeps its leading zero.
        if (f.size() == 2) {
            state.mName = f[0];
            state.mValue = f[1];
        }
        return state;
    });
}
