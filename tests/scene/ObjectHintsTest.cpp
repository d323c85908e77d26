/*
 * Checks which objects offer themselves as hint targets, judged from their loaded attributes and
 * the state of the tools they need, and how the targets of a whole tree are gathered. The tool
 * rule reads the global gToolListPtr, so the first test switches that pointer for each case.
 */
#include <gtest/gtest.h>

#include "XmlFixture.h"
#include "scene/Object.h"
#include "scene/Tool.h"
#include "scene/ToolList.h"

using testsupport::XmlElement;

TEST(ObjectHints, HintTargetsByTheFirstRuleThatDecides) {
    ToolList tools;
    auto* lamp = new TTool();
    lamp->mId = "lamp";
    lamp->mRoomTool = 1;  // complete
    tools.Add(lamp);
    auto* shard = new TTool();
    shard->mId = "shard";  // still missing its part
    tools.Add(shard);

    struct Case {
        const char* xml;
        bool withList;
        bool hintable;
    } cases[] = {
        {"<object roomxo='r'/>", false, true},
        {"<object roomxo='r' v='0'/>", false, false},
        {"<object roomxo='r' locked='1'/>", false, false},
        {"<object roomxo='r' hint_mod='no_hint'/>", false, false},
        {"<object hint_mod='show_hint'/>", false, true},
        {"<object tool='lamp'/>", false, false},  // no designated list
        {"<object tool='lamp'/>", true, true},
        {"<object tool='shard,nosuch'/>", true, false},
        {"<object tool='shard' tools='gift'/>", true, false},  // decided by the tool rule
        {"<object tools='gift'/>", false, true},
        {"<object dialog2='d'/>", false, true},
        {"<object room='elsewhere'/>", false, false},
        {"<object/>", false, false},
    };
    for (const Case& c : cases) {
        gToolListPtr = c.withList ? &tools : nullptr;
        XmlElement e(c.xml);
        TObject o;
        o.Load(e.get(), "");
        EXPECT_EQ(o.IsHintable(), c.hintable) << c.xml;
    }
    // The list is local to this test, so the global pointer must be reset before it goes out of
    // scope.
    gToolListPtr = nullptr;
}

TEST(ObjectHints, CollectHintObjectsWalksTheTree) {
    TObject root;
    auto* a = new TObject();
    a->mHintMode = kHintModeShowHint;
    auto* b = new TObject();
    b->mRoomXoTarget = "r";
    a->AddChild(b);
    root.AddChild(a);
    std::vector<TObject*> hints;
    root.CollectHintObjects(hints);
    // A parent comes before its child, and being a target does not stop the walk below it. The
    // root has nothing to hint at and is left out.
    EXPECT_EQ(hints, (std::vector<TObject*>{a, b}));
}
