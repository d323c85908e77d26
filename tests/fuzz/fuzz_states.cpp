// Saved play states inside a scene save: frame strips (both kinds), the value animators,
// key tracks and the sound entry's delay timer. The first byte picks the kind, the rest is
// the saved bytes; the object is then run on, since a state that loads but does not fit
// shows its fault only in the updates after it.
// fuzz-dict: binary.dict
#include <tinyxml.h>

#include "FuzzSupport.h"
#include "core/BufferBin.h"
#include "core/ValueAnimators.h"
#include "core/sound/KeyTrack.h"
#include "core/sound/SoundInfo.h"
#include "graphics/CadrImage.h"

namespace {

// Runs an object's update with frame times from 1 ms to a whole second.
template <typename Step>
void RunOn(Step step) {
    for (float dt : {0.001f, 0.016f, 0.016f, 0.1f, 0.5f, 1.0f, 0.016f, 0.25f}) step(dt);
    for (int i = 0; i < 64; ++i) step(0.016f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Input input(data, size);
    if (size < 1) return 0;
    TBufferBin buffer;
    for (size_t i = 1; i < size; ++i) buffer.PutByte(data[i]);
    switch (data[0] % 8) {
        case 0: {
            TCadrImage strip;
            strip.SetFrames(0.05f, 6, 16, 16);
            strip.mSheetWidth = 64;
            strip.mSheetHeight = 32;
            strip.LoadState(buffer);
            RunOn([&](float dt) { strip.Update(dt); });
            break;
        }
        case 1: {
            TTimeCadrImage strip;
            strip.SetFrames(0.05f, 4, 16, 16);
            strip.mSheetWidth = 64;
            TiXmlElement times("anim");
            times.SetAttribute("ctime", "0.05,0.1,0,0.2");
            strip.ReadTimes(&times);
            strip.LoadState(buffer);
            RunOn([&](float dt) { strip.Update(dt); });
            break;
        }
        case 2: {
            IncValue value;
            value.Load(buffer);
            RunOn([&](float dt) { value.Update(dt); });
            break;
        }
        case 3: {
            IncPoint point;
            point.Load(buffer);
            RunOn([&](float dt) { point.Update(dt); });
            break;
        }
        case 4: {
            SwingValue swing;
            swing.Load(buffer);
            RunOn([&](float dt) { swing.Update(dt); });
            break;
        }
        case 5: {
            KeyTrack track;
            track.Load(buffer);
            RunOn([&](float dt) { track.Update(dt); });
            break;
        }
        case 6: {
            TTimer timer;
            timer.Load(buffer);
            RunOn([&](float dt) { timer.Update(dt); });
            break;
        }
        default: {
            // A strip restored twice from one stream, as a scene with two strips is.
            TCadrImage first, second;
            first.SetFrames(0.02f, 3, 8, 8);
            second.SetFrames(0.02f, 65536, 1, 1);
            second.mSheetWidth = 256;
            first.LoadState(buffer);
            second.LoadState(buffer);
            RunOn([&](float dt) {
                first.Update(dt);
                second.Update(dt);
            });
            break;
        }
    }
    return 0;
}
