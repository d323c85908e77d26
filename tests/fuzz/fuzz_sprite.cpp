// INI sprite files: the animation is read and ticked through its frames, scales, angles
// and colours for a few seconds of updates.
// fuzz-dict: ini.dict
#include "FuzzSupport.h"
#include "graphics/AnimObject2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Input input(data, size);
    AnimObject2 anim;
    anim.Load(input.Write("fuzz/sprite.ini"));
    anim.Restart();
    for (int step = 0; step < 300; ++step) {
        anim.Tick();
        anim.GetFrameNumber();
        anim.GetFrameScale();
        anim.GetFrameAngle();
    }
    return 0;
}
