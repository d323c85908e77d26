// Which renderer the game asks SDL for when SDL_RENDER_DRIVER names none SDL knows. With a
// GPU it is SDL's accelerated renderer. Without one, OpenGL runs on a software rasteriser
// (Mesa's llvmpipe), which spends far more of the processor on each frame than SDL's own
// software renderer does, so that one is taken. Whether there is a GPU is first asked of
// the system: where it lists no GPU device, no OpenGL driver is loaded at all. Where it
// lists one, OpenGL is asked for its name in a short-lived child process (this same
// program, started again), so that the driver and compiler it loads, some 60 MiB, never
// stay in the game, and a driver that hangs or crashes does so in the child. Only a child
// that answers in time that it made the renderer on a driver that draws with a GPU sends
// the game to the accelerated renderer; anything else is the software renderer.
#pragma once

#include <SDL.h>

#include <string>

// What the game asks of an accelerated renderer.
constexpr Uint32 kAcceleratedFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE;

// How long the game waits for the child's answer. A GPU driver makes its renderer in some
// hundreds of milliseconds; the window stays black while the game waits, and a child that
// takes longer costs only the accelerated renderer, not the start.
constexpr int kRendererProbeTimeoutMs = 1000;

enum class RendererChoice {
    kAccelerated,  // a GPU draws
    kSoftware,     // no GPU, or none that could be vouched for: SDL's software renderer
};

struct RendererDecision {
    RendererChoice choice = RendererChoice::kSoftware;
    std::string why;  // for the log
};

// The choice, over the devices listed under that folder, waiting that long for the child.
RendererDecision ChooseRenderer(const std::string& deviceFolder = "/dev", int timeoutMs = kRendererProbeTimeoutMs);

// Whether the system lists a device a GPU driver draws with: a DRI render node
// (dri/renderD*) or NVIDIA's device (nvidia0), under the given device folder.
bool SystemListsGpu(const std::string& deviceFolder = "/dev");

// What the child process says of the accelerated renderer SDL would make: whether one could
// be made at all, and the name its OpenGL driver gives itself (empty for other renderers).
// False when the child gave no answer that can be read, `failure` then saying why (no
// answer within the time allowed - the child is then stopped -, ended by a signal or with
// an error, or an answer that is not one).
//
// For tests, KM_RENDERER_PROBE_TEST in the environment makes the child misbehave or answer
// without asking SDL: "hang", "crash", "garbage" (a line that is no answer), "flood" (more than an answer),
// "none" or "made:NAME".
struct AcceleratedAnswer {
    bool made = false;
    std::string glName;
    std::string failure;
};
bool AskAcceleratedRenderer(AcceleratedAnswer& answer, int timeoutMs = kRendererProbeTimeoutMs);

// Whether an OpenGL driver of that name (GL_RENDERER) rasterises on the processor.
bool IsSoftwareRasteriser(const char* glRenderer);
// The name the OpenGL driver behind the renderer gives itself; empty for other renderers.
std::string GlRendererName(SDL_Renderer* renderer);
// Whether SDL has a render driver of that name (the names SDL_RENDER_DRIVER takes, compared
// as SDL does, without case); `known` gets the names it has, comma-separated.
bool SdlKnowsRenderDriver(const char* name, std::string& known);
