// Reads the sample data of a RIFF/WAVE file (16-bit integer or 32-bit float PCM, plain or
// extensible header), so tests can check that sound really came out of OpenAL Soft's
// wave-file writer.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct WaveData {
    bool ok = false;
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;  // interleaved, -1..1
};

WaveData ReadWave(const std::string& path);
// Samples whose magnitude reaches the threshold.
size_t CountLoudSamples(const WaveData& wave, float threshold);

}  // namespace testsupport
