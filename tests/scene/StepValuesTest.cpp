/*
 * Parses short texts into nested lists and compares the result: ';' separates steps, ',' separates
 * the items of a step and '.' the fields of an item. An item with the wrong number of fields still
 * yields an empty record, so later items keep their index. Object references differ from the other
 * lists in what an empty text does: they clear the list, the others leave it as it was.
 */
#include <gtest/gtest.h>

#include "scene/StepValues.h"

namespace {
std::string Show(const ObjectRef& r) { return r.mRoom + "|" + r.mPocket + "|" + r.mObject; }

// Every step as "room|pocket|object" records joined by spaces, steps joined by ';'.
std::string Show(const ObjectRefSteps& steps) {
    // An empty step prints nothing between its semicolons, so "||a;;||b" shows three steps, the
    // middle one without records.
    std::string out;
    for (size_t s = 0; s < steps.size(); ++s) {
        if (s) out += ";";
        for (size_t i = 0; i < steps[s].size(); ++i) out += (i ? " " : "") + Show(steps[s][i]);
    }
    return out;
}
}  // namespace

TEST(StepValues, ObjectReferencesByFieldCountStepAndSpacing) {
    // One field is the object, two are room and object, three are room, pocket and object. So
    // "b.c" gives "b||c", with the pocket left empty.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"a", "||a"},
        {"a;b.c;d.e.f", "||a;b||c;d|e|f"},
        {"a;;b", "||a;||b"},                // empty steps are dropped
        {"a;,;b", "||a;;||b"},              // a step of empty items stays, without records
        {" a , b ", "||a ||b"},             // spaces around separators do not count
        {"a.b.c.d,x", "|| ||x"},            // four fields: an empty record in its place
        {"r . o", "r||o"},
    };
    for (const Case& c : cases) {
        ObjectRefSteps steps;
        ParseObjectRefSteps(steps, "", c.text);
        EXPECT_EQ(Show(steps), c.expected) << c.text;
    }
}

TEST(StepValues, LongKeyWinsAndTheListIsEmptiedFirst) {
    ObjectRefSteps steps;
    ParseObjectRefSteps(steps, "a", "");
    EXPECT_EQ(Show(steps), "||a");
    // The last text is the long key. It replaces both the short key "a" and the record left by the
    // call before.
    ParseObjectRefSteps(steps, "a", "b");
    EXPECT_EQ(Show(steps), "||b");
    ParseObjectRefSteps(steps, "", "");
    EXPECT_TRUE(steps.empty());
}

TEST(StepValues, FlagsTakeANumberOrAText) {
    // A second field counts as a number only if it is not zero: "door.7" gives value 7 and no
    // text, while "door.0" keeps "0" as text with value 0.
    struct Case {
        const char* item;
        const char* name;
        int value;
        const char* text;
    } cases[] = {
        {"door", "door", 0, ""},    {"door.0", "door", 0, "0"},   {"door.open", "door", 0, "open"},
        {"door.7", "door", 7, ""},  {"door.7.x", "door", 7, "x"}, {"a.b.c.d", "", 0, ""},
    };
    for (const Case& c : cases) {
        FlagSteps steps;
        ParseFlagSteps(steps, c.item);
        ASSERT_EQ(steps.size(), 1u) << c.item;
        ASSERT_EQ(steps[0].size(), 1u) << c.item;
        EXPECT_EQ(steps[0][0].mName, c.name) << c.item;
        EXPECT_EQ(steps[0][0].mValue, c.value) << c.item;
        EXPECT_EQ(steps[0][0].mText, c.text) << c.item;
    }
}

TEST(StepValues, StatesNeedExactlyTwoFieldsAndTasksStayWhole) {
    StateSteps states;
    ParseStateSteps(states, "name,name.v,a.b.c");
    ASSERT_EQ(states.size(), 1u);
    ASSERT_EQ(states[0].size(), 3u);
    EXPECT_EQ(states[0][0].mName, "");
    EXPECT_EQ(states[0][1].mName, "name");
    EXPECT_EQ(states[0][1].mValue, "v");
    EXPECT_EQ(states[0][2].mName, "");

    TaskSteps tasks;
    ParseTaskSteps(tasks, "find.key, open ; x");
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0], (std::vector<std::string>{"find.key", "open"}));
    EXPECT_EQ(tasks[1], (std::vector<std::string>{"x"}));
}

TEST(StepValues, EmptyTextLeavesTaskFlagAndStateListsAlone) {
    TaskSteps tasks{{"keep"}};
    FlagSteps flags{{FlagRecord{"keep", 1, ""}}};
    StateSteps states{{StateRecord{"keep", "1"}}};
    ParseTaskSteps(tasks, "");
    ParseFlagSteps(flags, "");
    ParseStateSteps(states, "");
    EXPECT_EQ(tasks.size(), 1u);
    EXPECT_EQ(flags.size(), 1u);
    EXPECT_EQ(states.size(), 1u);
    // Text that is not empty replaces the old content: appending to "keep" would give three steps,
    // not two.
    ParseTaskSteps(tasks, "a;b");
    EXPECT_EQ(tasks.size(), 2u);
}
