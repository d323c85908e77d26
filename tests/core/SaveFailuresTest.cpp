/*
 * Provokes two kinds of failed save and follows them to the flag, the listener and the log. The
 * failure state is shared, so the test resets it at the start and again midway to let a second
 * report through.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/BufferBin.h"
#include "core/Log.h"
#include "core/SaveFailures.h"

using namespace testsupport;

namespace {
class RecordingListener : public TSaveFailureListener {
public:
    void OnFirstSaveFailure(const std::string& folder) override { folders.push_back(folder); }
    std::vector<std::string> folders;
};
}  // namespace

// Every failed save is logged; only the first since start-up reaches the listener, with the
// folder that could not be written.
TEST(SaveFailures, TheFirstFailedSaveIsReportedOnceWithItsFolder) {
    DestroyLog();
    UseGameIdentity();
    ResetSaveFailures();
    RecordingListener listener;
    SetSaveFailureListener(&listener);
    TBufferBin buffer;
    buffer.WriteInt(7);
    ASSERT_TRUE(buffer.SaveToFile("user:fine.dat", true, 0));
    EXPECT_FALSE(HasSaveFailed());
    EXPECT_TRUE(listener.folders.empty());

    EXPECT_FALSE(buffer.SaveToFile("user:no/such/folder/a.dat", true, 0));  // cannot be opened
    // A directory under the target's name lets the save get as far as its final rename, which then
    // fails.
    MakeDirs(UserFolder() + "/taken.dat");
    EXPECT_FALSE(buffer.SaveToFile("user:taken.dat", true, 0));  // cannot be renamed into place
    EXPECT_TRUE(HasSaveFailed());
    // Two saves have failed by now, yet the list holds just the first one's folder.
    EXPECT_EQ(listener.folders, std::vector<std::string>{UserFolder() + "/no/such/folder"});

    ResetSaveFailures();
    EXPECT_FALSE(buffer.SaveToFile("user:taken.dat", true, 0));
    // One report from before the reset and one after it.
    EXPECT_EQ(listener.folders.size(), 2u);
    EXPECT_EQ(listener.folders.back(), UserFolder());
    // The listener is a local of this test, so its pointer is withdrawn before it goes out of
    // scope.
    SetSaveFailureListener(nullptr);
    RemoveTree(UserFolder() + "/taken.dat");

    DestroyLog();
    const std::string log = ReadFile(UserFolder() + "/log.txt");
    EXPECT_NE(log.find("could not save " + UserFolder() + "/no/such/folder/a.dat: No such file or directory"), std::string::npos) << log;
    EXPECT_NE(log.find("could not save " + UserFolder() + "/taken.dat: Is a directory"), std::string::npos) << log;
}
