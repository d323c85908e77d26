// The renderer chosen without a GPU: the system's device folder is asked first, and where
// a GPU device is listed, a child process (this test program started again) says what the
// accelerated renderer would be, so that no OpenGL driver is ever loaded here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "render/RendererChoice.h"

using namespace testsupport;

namespace {

// Only drivers that rasterise on the processor send the game to SDL's software renderer.
TEST(RendererChoice, SoftwareRasterisersAreKnownByTheirNames) {
    const struct {
        const char* name;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 Software Rasterizer", true},
        {"swrast", true},
        {"GDI Generic", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSoftwareRasteriser(c.name), c.software) << (c.name ? c.name : "(none)");
}

TEST(RendererChoice, AGpuIsARenderNodeOrNvidiasDevice) {
    const struct {
        const char* what;
        std::vector<std::string> files;
        bool gpu;
    } cases[] = {
        {"no dri folder", {}, false},
        {"a card without a render node (a framebuffer only)", {"dri/card0"}, false},
        {"a render node", {"dri/card0", "dri/renderD128"}, true},
        {"NVIDIA's device", {"nvidia0", "nvidiactl"}, true},
    };
    for (const auto& c : cases) {
        TempDir dev;
        MakeDirs(dev / "dri");
        for (const std::string& file : c.files) ASSERT_TRUE(WriteFile(dev / file, ""));
        EXPECT_EQ(SystemListsGpu(dev.Path()), c.gpu) << c.what;
    }
}

bool DriverMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        for (const char* driver : {"_dri.so", "libLLVM", "libGLX_mesa", "libEGL_mesa", "libgallium"})
            if (line.find(driver) != std::string::npos) return true;
    return false;
}

// The child answers for the video driver in force; this process never maps a driver.
TEST(RendererChoice, AChildProcessSaysWhatTheAcceleratedRendererWouldBe) {
    ASSERT_FALSE(DriverMapped());
    AcceleratedAnswer dummy;
    ASSERT_TRUE(AskAcceleratedRenderer(dummy));
    EXPECT_FALSE(dummy.made);  // the dummy video driver has none

    // Offscreen, SDL draws with EGL: on a GPU where there is one, on Mesa's rasteriser else.
    const std::string before = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    AcceleratedAnswer offscreen;
    const bool answered = AskAcceleratedRenderer(offscreen);
    setenv("SDL_VIDEODRIVER", before.c_str(), 1);
    ASSERT_TRUE(answered);
    if (offscreen.made) {
        EXPECT_FALSE(offscreen.glName.empty());
    }
    std::printf("offscreen: made %d, OpenGL \"%s\"\n", offscreen.made ? 1 : 0, offscreen.glName.c_str());
    EXPECT_FALSE(DriverMapped());
}

}  // namespace
