// Ogg Vorbis from samples made in code, for sound fixtures and the demo sounds: no
// outside file is ever needed to test or ship a sound.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// Encodes interleaved float samples (-1..1) with libvorbisenc; the same samples always
// give the same bytes. Empty on failure.
std::string EncodeOggVorbis(const std::vector<float>& samples, int channels, int rate, float quality = 0.4f);

// A sine tone with short fades at both ends.
std::string MakeOggTone(float seconds, float frequency = 440.0f, int channels = 2, int rate = 44100,
                        float amplitude = 0.5f);

}  // namespace testsupport
