// Which renderer the game asks SDL for when SDL_RENDER_DRIVER names none. With a GPU it is
// SDL's accelerated renderer. Without one, OpenGL runs on a software rasteriser (Mesa's
// llvmpipe), which spends far more of the processor on each frame than SDL's own software
// renderer does, so that one is taken. Whether there is a GPU is first asked of the system:
// where it lists no GPU device, no OpenGL driver is loaded at all. Where it lists one,
// OpenGL is asked for its name in a short-lived child process (this same program, started
// again), so that the driver and compiler it loads, some 60 MiB, never stay in the game.
#pragma once

#include <SDL.h>

#include <string>

// What the game asks of an accelerated renderer.
constexpr Uint32 kAcceleratedFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE;

enum class RendererChoice {
    kAccelerated,  // a GPU draws
    kSoftware,     // no GPU: SDL's software renderer
    kAskRenderer,  // the child could not tell: make the accelerated one and ask it
};

RendererChoice ChooseRenderer();

// Whether the system lists a device a GPU driver draws with: a DRI render node
// (dri/renderD*) or NVIDIA's device (nvidia0), under the given device folder.
bool SystemListsGpu(const std::string& deviceFolder = "/dev");

// What the child process says of the accelerated renderer SDL would make: whether one could
// be made at all, and the name its OpenGL driver gives itself (empty for other renderers).
// False when the child gave no answer within the time allowed (it is then stopped).
struct AcceleratedAnswer {
    bool made = false;
    std::string glName;
};
bool AskAcceleratedRenderer(AcceleratedAnswer& answer, int timeoutMs = 5000);

// Whether an OpenGL driver of that name (GL_RENDERER) rasterises on the processor.
bool IsSoftwareRasteriser(const char* glRenderer);
// The name the OpenGL driver behind the renderer gives itself; empty for other renderers.
std::string GlRendererName(SDL_Renderer* renderer);
