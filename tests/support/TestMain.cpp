// The test binaries' entry point: every test process runs headless, with a per-user
// folder of its own that is removed when the process ends.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestSupport.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // SDL must not turn SIGTERM into a quit event inside tests.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
    testsupport::TempDir userData;
    setenv("XDG_DATA_HOME", userData.Path().c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
