/*
 * Handles a block that is recognised from its back end: values, length, tag. The caller gets the
 * size from AddedValuesBlockBytes, which moves nothing, and passes it to ReadAddedValuesBlock,
 * which consumes the block from the front.
 */
#include "progress/AddedValuesBlock.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/BufferBin.h"

namespace {
constexpr uint8_t kTag[] = {'a', 'd', 'd', 's'};
constexpr size_t kTagBytes = sizeof(kTag);
constexpr size_t kLengthBytes = 4;
}  // namespace

size_t AddedValuesBlockBytes(const TBaseBuffer& buffer, size_t span) {
    if (span < kLengthBytes + kTagBytes || span > buffer.Remaining()) return 0;
    const std::vector<uint8_t>& bytes = buffer.Bytes();
    // Size less Remaining is the read position. With size 100, 40 remaining and span 20, the end
    // is 80, the tag starts at 76 and the length at 72.
    const size_t end = buffer.Size() - buffer.Remaining() + span;
    if (!std::equal(kTag, kTag + kTagBytes, bytes.begin() + static_cast<std::ptrdiff_t>(end - kTagBytes))) return 0;
    size_t length = 0;
    const size_t lengthAt = end - kTagBytes - kLengthBytes;
    // Low byte first: 5, 1, 0, 0 give 261.
    for (size_t i = 0; i < kLengthBytes; ++i) length |= size_t(bytes[lengthAt + i]) << (8 * i);
    return length <= span - kLengthBytes - kTagBytes ? length + kLengthBytes + kTagBytes : 0;
}

void ReadAddedValuesBlock(TBaseBuffer& buffer, size_t bytes, TBaseBuffer& values) {
    const size_t length = bytes >= kLengthBytes + kTagBytes ? bytes - kLengthBytes - kTagBytes : 0;
    for (size_t i = 0; i < length; ++i) values.PutByte(buffer.GetByte());
    for (size_t i = length; i < bytes; ++i) buffer.GetByte();  // the length and the tag
}

void WriteAddedValuesBlock(TBaseBuffer& buffer, const TBaseBuffer& values) {
    for (uint8_t byte : values.Bytes()) buffer.PutByte(byte);
    buffer.WriteInt(static_cast<int32_t>(values.Size()));
    for (uint8_t byte : kTag) buffer.PutByte(byte);
}
