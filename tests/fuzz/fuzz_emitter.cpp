// Emitter files read by the INI particle emitter ("Default" section): the emitter is
// started, spawned, updated and drawn for a few seconds, with the demo particle sheet as
// its mask picture.
// fuzz-dict: ini.dict
#include "FuzzSupport.h"
#include "core/IniFile.h"
#include "graphics/Texture.h"
#include "graphics/particles/IniParticleEmitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::UseRenderer();
    static RefPtr<TTexture> mask = LoadTexture("textures/fx/particles");
    fuzzsupport::Input input(data, size);
    IniParticleEmitter emitter(input.Write("fuzz/emitter.ini"), mask);
    emitter.Start(680.0f, 384.0f);
    // A second and a half of 16 ms updates; drawing every tenth, at an eighth of the scale,
    // is enough to reach every drawing path without making the drawing the whole cost of an
    // input (hundreds of particles of the largest size filled the canvas many times over).
    fuzzsupport::SmallDrawing small;
    for (int step = 0; step < 90; ++step) {
        emitter.Spawn(0.016f);
        emitter.Update(0.016f);
        if (step % 10 == 0) emitter.Draw(0.0f, 0.0f);
    }
    return 0;
}
