// Particle files ("particles/*.ini"): the effect is read, placed, and run and drawn for a
// few seconds of its life, as an owner runs it every frame.
// fuzz-dict: ini.dict
#include "FuzzSupport.h"
#include "graphics/particles/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::UseRenderer();
    fuzzsupport::Input input(data, size);
    ParticleSystem effect;
    if (!effect.Load(input.Write("fuzz/effect.ini"))) return 0;
    fuzzsupport::KeepLoadedPictures();
    effect.SetPosition(680.0f, 384.0f);
    // Two seconds of 16 ms updates, drawn (small) early and once more if the effect ends: the
    // software renderer's turned copy of each particle costs far more than its update, and an
    // effect may keep ten thousand particles in each of its emitters, so a second drawing of
    // them all at the end made one seed take most of libFuzzer's time limit.
    fuzzsupport::SmallDrawing small;
    for (int step = 0; step < 125; ++step) {
        const bool finished = effect.Update(0.016f);
        if (step == 8 || finished) effect.DrawParticles();
        if (finished) break;
    }
    return 0;
}
