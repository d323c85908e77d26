// An in-memory byte stream with the byte interface of the engine's buffers, for save and
// load round trips in tests. Reading past the end gives 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

struct ByteStream {
    std::vector<uint8_t> bytes;
    size_t read = 0;
    void PutByte(uint8_t b) { bytes.push_back(b); }
    uint8_t GetByte() { return read < bytes.size() ? bytes[read++] : 0; }
};

}  // namespace testsupport
