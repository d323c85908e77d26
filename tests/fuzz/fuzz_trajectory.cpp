// Trajectory path files: the input is the path-set file a trajectory effector names; its
// first byte picks the path index (some beyond the set) and the durations. The effector
// reads the file, moves a scene object along the path to the end of a few passes, is
// cloned, and the clone runs on after the original is gone.
// fuzz-dict: binary.dict
#include <tinyxml.h>

#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "scene/Object.h"
#include "scene/TrajectoryEffector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Input input(data, size);
    const std::string file = input.Write("fuzz/path.bin");
    const int index = size > 0 ? static_cast<int>(data[0] % 6) - 1 : 0;
    const char* times[] = {"1", "0.5;0;2", "0", "3;;x;1;1;1;1;1"};
    TiXmlElement element("effector");
    element.SetAttribute("type", "trajectory");
    element.SetAttribute("trajfile", file.c_str());
    element.SetAttribute("trajindex", index);
    element.SetAttribute("time", times[size > 1 ? data[1] % 4 : 0]);
    element.SetAttribute("loop", size > 2 && data[2] % 2 ? "1" : "-1");
    element.SetAttribute("normalize", size > 3 && data[3] % 2 ? "1" : "0");

    std::unique_ptr<TEffector> copy;
    TObject object;
    {
        TTrajectoryEffector effector;
        effector.Load(&element);
        effector.SetTarget(&object);
        for (int i = 0; i < 120; ++i) effector.Update(0.05f);
        copy.reset(effector.Clone());
        effector.Stop();
        effector.Start();
        effector.Update(0.05f);
    }
    for (int i = 0; i < 60; ++i) copy->Update(0.05f);
    copy->Stop();
    return 0;
}
