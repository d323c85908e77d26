#include "progress/HelpPageRecord.h"

#include <algorithm>

#include "core/BufferBin.h"

namespace {
constexpr unsigned char kTag[] = {'h', 'e', 'l', 'p'};
constexpr size_t kTagBytes = sizeof(kTag);
constexpr size_t kCountBytes = 2;
constexpr size_t kMostPages = 0xFFFF;
}  // namespace

void WriteHelpPageRecord(TBaseBuffer& buffer, const bool* flags, size_t count) {
    if (count > kMostPages) count = kMostPages;
    for (size_t i = 0; i < count; ++i) buffer.WriteBool(flags[i]);
    buffer.WriteShort(static_cast<int32_t>(count));
    for (unsigned char byte : kTag) buffer.PutByte(byte);
}

size_t HelpPageRecordBytes(const TBaseBuffer& buffer, size_t span) {
    if (span < kCountBytes + kTagBytes || span > buffer.Remaining()) return 0;
    const std::vector<uint8_t>& bytes = buffer.Bytes();
    const size_t end = buffer.Size() - buffer.Remaining() + span;
    for (size_t i = 0; i < kTagBytes; ++i)
        if (bytes[end - kTagBytes + i] != kTag[i]) return 0;
    const size_t at = end - kTagBytes - kCountBytes;
    const size_t pages = size_t(bytes[at]) | size_t(bytes[at + 1]) << 8;
    const size_t record = pages + kCountBytes + kTagBytes;
    return record <= span ? record : 0;
}

void ReadHelpPageRecord(TBaseBuffer& buffer, size_t bytes, bool* flags, size_t count) {
    const size_t pages = bytes >= kCountBytes + kTagBytes ? bytes - kCountBytes - kTagBytes : 0;
    for (size_t i = 0; i < count; ++i) flags[i] = i < pages && buffer.ReadBool();
    // The pages past ours, the count and the tag.
    for (size_t i = std::min(count, pages); i < bytes; ++i) buffer.GetByte();
}
