// The test binaries' entry point: every test process runs headless, with a per-user
// folder of its own that is removed when the process ends.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "core/Log.h"
#include "render/Display.h"

namespace {

// Every test starts as it would alone in its process, as CTest runs it: in the build folder,
// with an empty per-user data folder and no log open, whatever the tests before it in the
// same process left (a binary run whole runs them one after another).
// The display's sizes, scales and orientation too: many tests set them for what they draw.
class FreshStartForEveryTest : public ::testing::EmptyTestEventListener {
public:
    explicit FreshStartForEveryTest(std::string userData) : mUserData(std::move(userData)) {}
    void OnTestStart(const ::testing::TestInfo&) override {
        mDisplay.Restore();
        DestroyLog();
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(mUserData, ec))
            std::filesystem::remove_all(entry.path(), ec);
        if (chdir(testsupport::BuildDir().c_str()) != 0) ADD_FAILURE() << "cannot enter the build folder";
    }

private:
    std::string mUserData;
    // The display globals as the process started with them.
    TDisplayGlobals mDisplay = TDisplayGlobals::Take();
};

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // SDL must not turn SIGTERM into a quit event inside tests.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
    // Tests start in the build folder, where the build's assets are, from wherever the
    // binary was started (CTest starts them there too).
    if (chdir(testsupport::BuildDir().c_str()) != 0) return 2;
    testsupport::TempDir userData;
    setenv("XDG_DATA_HOME", userData.Path().c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStartForEveryTest(userData.Path()));
    return RUN_ALL_TESTS();
}
