// The demo asset generator as the build runs it: its exit code decides whether the build
// goes on with the asset set it made.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "TestSupport.h"

using testsupport::BuildDir;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Runs the generator into a folder; its exit code, or -1 when it did not exit normally.
int RunAssetGen(const std::string& folder, const std::string& log) {
    // Leak checking is off as in the build rule: the libraries it draws with keep caches.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" + BuildDir() + "/tools/assetgen/assetgen' '" +
                                folder + "' > '" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(AssetGen, FilesThatCannotBeWrittenFailTheRun) {
    TempDir dir;
    // A plain file where the generator needs a folder: nothing can be written below it.
    ASSERT_TRUE(WriteFile(dir / "blocked", "not a folder"));
    EXPECT_EQ(RunAssetGen(dir / "blocked/assets", dir / "log.txt"), 1);
    EXPECT_NE(testsupport::ReadFile(dir / "log.txt").find("assetgen: cannot write"), std::string::npos);
}
