// The multi-tool object: tools handed on to the parts that need them, in order or not, only
// under the pointer with "checkcoords", the object's own tool use once every part is served,
// a plain click that hands a tool out, and the rectangle of an object without a size.
#include <gtest/gtest.h>

#include <memory>

#include "SceneObjectFixture.h"
#include "core/BufferBin.h"
#include "scene/Tool.h"
#include "scene/ToolList.h"
#include "scene_objects/puzzles/MultiToolObject.h"

using namespace testsupport;

namespace {

class MultiToolTest : public SceneObjectTest {
protected:
    void SetUp() override {
        SceneObjectTest::SetUp();
        key = MakeTool("key");
        gear = MakeTool("gear");
    }
    static std::unique_ptr<TTool> MakeTool(const char* id) {
        std::unique_ptr<TTool> tool(new TTool());
        tool->mId = id;
        tool->mRoomTool = 1;
        return tool;
    }
    // Part a (needs the key) at (100, 100) and part b (needs the gear) at (200, 50), 50 x 50.
    void LoadLock(const std::string& attributes) {
        Load("<object type=\"multytool\" id=\"m\" aat=\"opened\" " + attributes +
             "><object id=\"a\" tool=\"key\" x=\"100\" y=\"100\" w=\"50\" h=\"50\" cob=\"1\"/>"
             "<object id=\"b\" tool=\"gear\" x=\"200\" y=\"50\" w=\"50\" h=\"50\" cob=\"1\"/></object>"
             "<object id=\"opened\"/>");
        lock = Get<TMultyToolObject>("m");
    }
    bool Apply(TTool* tool, int x, int y) {
        SceneMouseEvent e = At(x, y);
        e.mTool = tool;
        return lock->OnMouseDown(e);
    }
    bool Served(const char* part) { return Get(part)->mUsedWithTool != 0; }

    std::unique_ptr<TTool> key, gear;
    TMultyToolObject* lock = nullptr;
};

TEST_F(MultiToolTest, PartsTakeTheirToolsInOrderOnlyWithKeepOrder) {
    struct Case {
        const char* attributes;
        bool gearFirstServes;
    } cases[] = {{"keeporder=\"1\"", false}, {"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        LoadLock(c.attributes);
        EXPECT_EQ(lock->AcceptsTool(gear.get()), c.gearFirstServes);
        EXPECT_TRUE(Apply(gear.get(), 220, 70));
        EXPECT_EQ(Served("b"), c.gearFirstServes);
        EXPECT_EQ(lock->mWrongClick != 0, !c.gearFirstServes);
        EXPECT_TRUE(Apply(key.get(), 120, 120));
        EXPECT_TRUE(Served("a"));
        EXPECT_EQ(lock->mDone != 0, c.gearFirstServes);
        if (!c.gearFirstServes) {
            EXPECT_TRUE(Apply(gear.get(), 220, 70));
        }
        EXPECT_TRUE(lock->mDone);
        EXPECT_NE(space->Take().find("activate opened"), std::string::npos);

        // A done object ignores every press, with a tool or without.
        EXPECT_FALSE(Apply(key.get(), 120, 120));
        EXPECT_FALSE(Apply(nullptr, 120, 120));
        EXPECT_EQ(space->Take(), "");

        // Done is part of the saved state.
        TBufferBin buffer;
        space->SaveObjectsState(buffer);
        LoadLock(c.attributes);
        space->LoadObjectsState(buffer);
        EXPECT_TRUE(lock->mDone);
    }
}

TEST_F(MultiToolTest, WithCheckCoordsAToolGoesOnlyToAPartUnderThePointer) {
    LoadLock("checkcoords=\"1\"");
    EXPECT_TRUE(Apply(key.get(), 220, 70));  // on part b, which needs the gear
    EXPECT_FALSE(Served("a"));
    EXPECT_FALSE(Served("b"));
    EXPECT_TRUE(Apply(key.get(), 120, 120));
    EXPECT_TRUE(Served("a"));
    EXPECT_FALSE(Apply(key.get(), 10, 10));  // beside every part
}

TEST_F(MultiToolTest, APlainClickOnAStepWithAToolRecordHandsItOutAndHidesTheObject) {
    struct Listener : TObjectListener {
        bool OnToolsGiven(const std::vector<ToolUseRecord>& tools, TObject*, float delay) override {
            given = tools.size() == 1 ? tools[0].mToolId : "?";
            givenDelay = delay;
            return true;
        }
        bool OnObjectClicked(TObject*) override { return ++clicks, true; }
        std::string given;
        float givenDelay = 0.0f;
        int clicks = 0;
    } listener;
    gUsedToolList.clear();
    Load("<object type=\"multytool\" id=\"m\" tools=\"wrench,false\" x=\"10\" y=\"10\" w=\"40\" h=\"40\" cob=\"1\"/>");
    auto* m = Get<TMultyToolObject>("m");
    m->mListener = &listener;
    EXPECT_TRUE(m->OnMouseDown(At(20, 20)));
    EXPECT_EQ(listener.given, "wrench");
    EXPECT_FLOAT_EQ(listener.givenDelay, 0.1f);
    EXPECT_EQ(listener.clicks, 1);
    ASSERT_EQ(gUsedToolList.size(), 1u);
    EXPECT_FALSE(m->IsVisible());
    EXPECT_TRUE(m->IsLocked());
    gUsedToolList.clear();
}

TEST_F(MultiToolTest, AnObjectWithoutASizeReportsTheBoundsOfTheOriginAndItsParts) {
    LoadLock("");
    float x, y, w, h;
    lock->GetRect(x, y, w, h);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(w, 250.0f);
    EXPECT_EQ(h, 150.0f);
    lock->mWidth = 30.0f;
    lock->GetRect(x, y, w, h);
    EXPECT_EQ(w, 30.0f);
    EXPECT_EQ(h, 0.0f);
}

}  // namespace
