#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "TestSupport.h"
#include "core/BufferBin.h"
#include "mahjong/MahjongSettings.h"
#include "progress/AddedValues.h"
#include "progress/Rewards.h"

// A profile file's bytes as the tests make them: read from the fixtures, and changed field by
// field with the checksum in its first four bytes made to match, so that only the game's
// value checks stand between such a file and the player.
namespace profilebytes {

inline std::string Fixture(const std::string& name) {
    return testsupport::ReadFile(testsupport::SourceDir() + "/tests/progress/fixtures/profile-two-changed-bytes/" +
                                 name);
}

inline std::string WithChecksum(const std::string& data) {
    const uint32_t crc = Crc32(reinterpret_cast<const uint8_t*>(data.data()), data.size(), 0);
    return std::string{char(crc), char(crc >> 8), char(crc >> 16), char(crc >> 24)} + data;
}

// The file with the 32-bit value at a file offset.
inline std::string WithInt(const std::string& file, size_t at, int32_t value) {
    std::string data = file.substr(4);
    for (size_t i = 0; i < 4; ++i) data[at - 4 + i] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
    return WithChecksum(data);
}

// The file with the byte at a file offset.
inline std::string WithByte(const std::string& file, size_t at, uint8_t value) {
    std::string data = file.substr(4);
    data[at - 4] = static_cast<char>(value);
    return WithChecksum(data);
}

// The values a build with one saved value more than this one writes in the added-values
// block (README, Recipes, "A saved value"): this build's own values at their defaults, as
// its table writes them, then the one this build does not know, an int32 of 42.
inline std::string ValuesOfALaterBuild() {
    TBaseBuffer own;
    TAddedValues().Write(own);
    return std::string(own.Bytes().begin(), own.Bytes().end()) + std::string("\x2A\x00\x00\x00", 4);
}

// The data of a profile file (no checksum) with the added-values block holding `values`
// where it goes: right after the reward flags, so before the statistics, the preset of
// `pairTimes` pair times and the `recordBytes` of the help-page record that end the file.
inline std::string WithAddedValues(const std::string& data, const std::string& values, size_t pairTimes,
                                   size_t recordBytes = 0) {
    std::string block = values;
    for (size_t i = 0; i < 4; ++i) block += static_cast<char>((values.size() >> (8 * i)) & 0xFF);
    block += "adds";
    const size_t tail = TRewardConnector::kSavedBytes + TBaseMahjongSettings::BinarySize(pairTimes) + recordBytes;
    return std::string(data).insert(data.size() - tail, block);
}

// The data of a profile file (no checksum) with `flags` more reward flags after its own, as
// a game with a longer reward list saves them: where the added-values block would go, before
// the statistics, the preset of `pairTimes` pair times and the `recordBytes` of the
// help-page record that end the file.
inline std::string WithMoreRewardFlags(const std::string& data, const std::string& flags, size_t pairTimes,
                                       size_t recordBytes = 0) {
    const size_t tail = TRewardConnector::kSavedBytes + TBaseMahjongSettings::BinarySize(pairTimes) + recordBytes;
    return std::string(data).insert(data.size() - tail, flags);
}

}  // namespace profilebytes
