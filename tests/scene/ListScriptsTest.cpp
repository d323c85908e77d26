// A completed item list's scripts: the first step of each of its lists reaches the room's
// listener, in the order unlock, lock, visible, hide, activate, deactivate, tasks, tasks
// removed; later steps and empty lists send nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/GameSpace.h"
#include "scene/ItemsList.h"
#include "scene/Room.h"
#include "scene/ToolList.h"

namespace {

struct Heard : SpaceListener {
    std::vector<std::string> lines;
    void Say(const char* what, const std::vector<ObjectRef>& refs) {
        for (const ObjectRef& r : refs) lines.push_back(std::string(what) + " " + r.mObject);
    }
    void UnlockObjects(const std::vector<ObjectRef>& refs) override { Say("unlock", refs); }
    void LockObjects(const std::vector<ObjectRef>& refs) override { Say("lock", refs); }
    void ShowObjects(const std::vector<ObjectRef>& refs) override { Say("visible", refs); }
    void HideObjects(const std::vector<ObjectRef>& refs) override { Say("hide", refs); }
    void ActivateObjects(const std::vector<ObjectRef>& refs) override { Say("activate", refs); }
    void DeactivateObjects(const std::vector<ObjectRef>& refs) override { Say("deactivate", refs); }
    void AddTasks(const std::vector<std::string>& tasks) override {
        for (const std::string& t : tasks) lines.push_back("tasks " + t);
    }
    void RemoveTasks(const std::vector<std::string>& tasks) override {
        for (const std::string& t : tasks) lines.push_back("tasksr " + t);
    }
};

ObjectRefSteps Steps(const std::string& first, const std::string& second) {
    return {{ObjectRef{"", "", first}}, {ObjectRef{"", "", second}}};
}

TEST(ListScripts, OnlyTheFirstStepOfEachListIsSentInItsOrder) {
    Heard heard;
    {
        TRoom room;
        room.SetSpaceListener(&heard);
        room.mSetToolsToOpenPocketAuto = false;
        ItemsList list;
        // Filled in another order than they are sent; "hide" has no step at all.
        list.mDeactivate = Steps("d1", "d2");
        list.mActivate = Steps("a1", "a2");
        list.mVisible = Steps("v1", "v2");
        list.mLock = Steps("l1", "l2");
        list.mUnlock = Steps("u1", "u2");
        list.mTasksR = {{"r1"}, {"r2"}};
        list.mTasks = {{"t1", "t2"}, {"t3"}};
        room.ApplyListScripts(list);
        room.SetSpaceListener(nullptr);
    }
    DestroyToolLists();
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"unlock u1", "lock l1", "visible v1", "activate a1",
                                                     "deactivate d1", "tasks t1", "tasks t2", "tasksr r1"}));
}

}  // namespace
