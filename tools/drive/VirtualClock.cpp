#include "VirtualClock.h"

#include <cstdlib>
#include <vector>

#include "app/FramePacer.h"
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
    // The frame loop's pacer rests between frames until the next one is due on the display;
    // here a frame is due whenever the run steps one, so the pacer reads the virtual clock
    // and rests not at all. It still chooses which frames draw (every frame while things
    // move quickly, every other one while they drift) from the frames' virtual times, the
    // same way every run, whatever the machine's load.
    GetFramePacer() = TFramePacer([] { return static_cast<uint64_t>(gNow) * 1000u; }, [](uint64_t) {},
                                  [](uint64_t) { return false; });
}

void UseRealTimePacing() { GetFramePacer() = TFramePacer(); }

void Frame() {
    gNow += gFrameMs;
    RunFrame();
}

}  // namespace drive
