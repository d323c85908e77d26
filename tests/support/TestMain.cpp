// The test binaries' entry point: every test process runs headless, with a per-user
// folder of its own that is removed when the process ends.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "TestSupport.h"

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
    return RUN_ALL_TESTS();
}
