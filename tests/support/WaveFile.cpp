/*
 * Walks the chunks of a RIFF/WAVE file and turns its first data chunk into float samples. ReadWave
 * takes the sample layout from the format chunk, which therefore has to come before the data, and
 * sets ok only once samples of a known layout were read with a channel count above zero.
 * CountLoudSamples then works on that result, counting over all channels together.
 */
#include "WaveFile.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "TestSupport.h"

namespace testsupport {

// Little-endian: bytes 01 02 00 00 give 513. The cast to uint8_t stops sign extension, and the
// caller must make sure four bytes are there.
static uint32_t U32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}

static uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

WaveData ReadWave(const std::string& path) {
    WaveData wave;
    std::string b = ReadFile(path);
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return wave;
    int format = 0, bits = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        size_t size = U32(b, at + 4);
        size_t body = at + 8;
        // A chunk that claims more bytes than the file holds is cut at the file's end.
        size_t end = body + size > b.size() ? b.size() : body + size;
        if (id == "fmt " && end - body >= 16) {
            format = U16(b, body);
            wave.channels = U16(b, body + 2);
            wave.rate = static_cast<int>(U32(b, body + 4));
            bits = U16(b, body + 14);
            if (format == 0xFFFE && end - body >= 26) format = U16(b, body + 24);  // extensible: sub-format
        } else if (id == "data") {
            // Format 1 is integer PCM and 3 is float. Dividing by 32768 maps 16384 to 0.5 and
            // -32768 to -1.
            if (format == 1 && bits == 16) {
                for (size_t i = body; i + 2 <= end; i += 2)
                    wave.samples.push_back(static_cast<int16_t>(U16(b, i)) / 32768.0f);
            } else if (format == 3 && bits == 32) {
                for (size_t i = body; i + 4 <= end; i += 4) {
                    uint32_t u = U32(b, i);
                    float f;
                    std::memcpy(&f, &u, sizeof f);
                    wave.samples.push_back(f);
                }
            } else {
                return wave;
            }
            wave.ok = wave.channels > 0;
            return wave;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6.
        at = body + size + (size & 1);
    }
    return wave;
}

size_t CountLoudSamples(const WaveData& wave, float threshold) {
    size_t n = 0;
    for (float s : wave.samples)
        if (std::fabs(s) >= threshold) ++n;
    return n;
}

}  // namespace testsupport
