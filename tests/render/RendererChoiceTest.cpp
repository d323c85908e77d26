// The renderer chosen without a GPU: the system's device folder is asked first, and where
// a GPU device is listed, a child process (this test program started again) says what the
// accelerated renderer would be, so that no OpenGL driver is ever loaded here.
#include <gtest/gtest.h>

#include <chrono>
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

// The real child, on the video driver in force; this process never maps a driver. Its time
// is the child's start plus, offscreen, the loading of an OpenGL driver (Mesa's rasteriser
// and its compiler: 2 to 3 s alone in the checked build, several times that on a loaded
// machine): the bound given is far above both, since only a child that never answers
// should fail here.
TEST(RendererChoice, AChildProcessSaysWhatTheAcceleratedRendererWouldBe) {
    constexpr int kGenerousMs = 120000;
    ASSERT_FALSE(DriverMapped());
    AcceleratedAnswer dummy;
    ASSERT_TRUE(AskAcceleratedRenderer(dummy, kGenerousMs)) << dummy.failure;
    EXPECT_FALSE(dummy.made);  // the dummy video driver has none

    // Offscreen, SDL draws with EGL: on a GPU where there is one, on Mesa's rasteriser else.
    const std::string before = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    AcceleratedAnswer offscreen;
    const bool answered = AskAcceleratedRenderer(offscreen, kGenerousMs);
    setenv("SDL_VIDEODRIVER", before.c_str(), 1);
    ASSERT_TRUE(answered) << offscreen.failure;
    if (offscreen.made) {
        EXPECT_FALSE(offscreen.glName.empty());
    }
    std::printf("offscreen: made %d, OpenGL \"%s\"\n", offscreen.made ? 1 : 0, offscreen.glName.c_str());
    EXPECT_FALSE(DriverMapped());
}

long long ElapsedMs(const std::chrono::steady_clock::time_point& since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
}

// A child that hangs, crashes or says anything but an answer keeps its driver out of the
// game: on a system that lists a GPU the choice is then the software renderer, with the
// reason. Only "made" on a driver that draws with a GPU gives the accelerated renderer. The
// children answer without asking SDL; they are given far more than the game's wait (this
// test program, sanitizers and all, takes seconds to start on a loaded machine), except the
// one that hangs, which gets the game's own wait and must be given up on after it.
TEST(RendererChoice, OnlyAChildThatMadeTheRendererOnAGpuGivesTheAcceleratedOne) {
    constexpr int kGenerousMs = 120000;
    TempDir dev;
    MakeDirs(dev / "dri");
    ASSERT_TRUE(WriteFile(dev / "dri/renderD128", ""));
    const struct {
        const char* act;
        RendererChoice choice;
        const char* why;
    } cases[] = {
        {"hang", RendererChoice::kSoftware, "no answer from the child process within 1000 ms"},
        {"crash", RendererChoice::kSoftware, "the child process "},  // a signal, or a sanitizer's exit code
        {"garbage", RendererChoice::kSoftware, "the child process gave no answer (\"?ELF?? made"},
        {"flood", RendererChoice::kSoftware, "the child process said more than an answer"},
        {"none", RendererChoice::kSoftware, "a child process could make no accelerated renderer"},
        {"made:", RendererChoice::kSoftware, "names no OpenGL driver"},
        {"made:llvmpipe (LLVM 15.0.6, 256 bits)", RendererChoice::kSoftware, "the software rasteriser \"llvmpipe"},
        {"made:Mesa Intel(R) UHD Graphics 620 (KBL GT2)", RendererChoice::kAccelerated,
         "made the accelerated renderer on \"Mesa Intel(R) UHD Graphics 620"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.act);
        const bool hangs = std::string(c.act) == "hang";
        setenv("KM_RENDERER_PROBE_TEST", c.act, 1);
        const auto start = std::chrono::steady_clock::now();
        const RendererDecision decision = ChooseRenderer(dev.Path(), hangs ? kRendererProbeTimeoutMs : kGenerousMs);
        const long long took = ElapsedMs(start);
        unsetenv("KM_RENDERER_PROBE_TEST");
        EXPECT_EQ(decision.choice, c.choice);
        EXPECT_NE(decision.why.find(c.why), std::string::npos) << decision.why;
        if (hangs) {
            // The wait, then stopping the child: some seconds at most on a loaded machine.
            EXPECT_GE(took, kRendererProbeTimeoutMs);
            EXPECT_LT(took, kRendererProbeTimeoutMs + 30000);
        }
    }
    // No GPU listed: no child at all, whatever it would do.
    setenv("KM_RENDERER_PROBE_TEST", "made:Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 1);
    TempDir noGpu;
    const RendererDecision none = ChooseRenderer(noGpu.Path());
    unsetenv("KM_RENDERER_PROBE_TEST");
    EXPECT_EQ(none.choice, RendererChoice::kSoftware);
    EXPECT_NE(none.why.find("the system lists no GPU"), std::string::npos) << none.why;
}

TEST(RendererChoice, SdlRenderDriverNamesAreKnownWithoutCase) {
    std::string known;
    EXPECT_TRUE(SdlKnowsRenderDriver("software", known));
    EXPECT_NE(known.find("software"), std::string::npos) << known;
    EXPECT_TRUE(SdlKnowsRenderDriver("SOFTWARE", known));
    EXPECT_FALSE(SdlKnowsRenderDriver("vulkan-of-the-future", known));
    EXPECT_FALSE(SdlKnowsRenderDriver("", known));
    EXPECT_FALSE(SdlKnowsRenderDriver(nullptr, known));
}

}  // namespace
