// Path-set files: the binary paths are read, measured, and a mover travels each of them
// to its end, as the movers of an effect do.
// fuzz-dict: binary.dict
#include "FuzzSupport.h"
#include "graphics/particles/MoveObj.h"
#include "graphics/particles/SplinePath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Input input(data, size);
    SplinePathSet paths;
    if (!paths.Load(input.Write("fuzz/paths.bin"))) return 0;
    for (int32_t i = 0; i < paths.GetCount() && i < 16; ++i) {
        SplinePath* path = paths.GetPath(i);
        if (!path) continue;
        path->ComputeLength();
        MoveObj_t mover(300.0f, path);
        mover.mFixedAngle = 0;
        for (int step = 0; step < 200 && !mover.IsArrived(); ++step) mover.Update(0.016f);
    }
    paths.GetPath(-1);
    paths.GetPath(paths.GetCount());
    return 0;
}
