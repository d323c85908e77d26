#include "VirtualClock.h"

#include <cstdlib>
#include <vector>

#include "app/GameApp.h"
#include "core/Ticks.h"

namespace drive {

namespace {

uint32_t gNow = 1000;
uint32_t gFrameMs = 16;

}  // namespace

bool PrepareHeadlessRun(std::string& userDir, const char* prefix) {
    if (userDir.empty()) {
        std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!mkdtemp(name.data())) return false;
        userDir = name.data();
    }
    setenv("XDG_DATA_HOME", userDir.c_str(), 1);
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!std::getenv("ALSOFT_DRIVERS")) setenv("ALSOFT_DRIVERS", "null", 1);
    return true;
}

void UseVirtualClock(uint32_t frameMs) {
    gFrameMs = frameMs;
    SetTickSource([] { return gNow; });
}

void Frame() {
    gNow += gFrameMs;
    RunFrame();
}

}  // namespace drive
