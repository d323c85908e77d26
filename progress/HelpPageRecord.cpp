/*
 * Writes and reads runs of page flags that close with their counts and a tag, so that a reader can
 * find them from the back. FindHelpPageRecord looks at the buffer's end and
 * EarlierHelpPageRecordBytes at the end of a span, neither moving the read position. The sizes
 * they return drive the two read functions, which share ReadPages and consume the whole record.
 */
#include "progress/HelpPageRecord.h"

#include "core/BufferBin.h"

namespace {
constexpr unsigned char kTag[] = {'m', 'o', 'r', 'e'};
constexpr unsigned char kEarlierTag[] = {'h', 'e', 'l', 'p'};
constexpr size_t kTagBytes = 4;
constexpr size_t kCountBytes = 2;
// The largest number a u16 holds; both counts are capped to it when written.
constexpr size_t kMostCount = 0xFFFF;

// Low byte first: 2, 1 give 258. The caller makes sure that both bytes exist.
size_t U16At(const std::vector<uint8_t>& bytes, size_t at) { return size_t(bytes[at]) | size_t(bytes[at + 1]) << 8; }

bool TagAt(const std::vector<uint8_t>& bytes, size_t at, const unsigned char* tag) {
    for (size_t i = 0; i < kTagBytes; ++i)
        if (bytes[at + i] != tag[i]) return false;
    return true;
}

// The page flags of a record: the first `count` into `flags` (the rest of them false), the
// others into `laterPages` byte for byte.
void ReadPages(TBaseBuffer& buffer, size_t pages, bool* flags, size_t count, std::vector<uint8_t>& laterPages) {
    // The test of `pages` comes first, so no byte is read past the record's flags: 2 pages with a
    // `count` of 5 take 2 bytes and leave three flags false.
    for (size_t i = 0; i < count; ++i) flags[i] = i < pages && buffer.ReadBool();
    laterPages.clear();
    for (size_t i = count; i < pages; ++i) laterPages.push_back(buffer.GetByte());
}
}  // namespace

void WriteHelpPageRecord(TBaseBuffer& buffer, const bool* flags, size_t count, const std::vector<uint8_t>& laterPages,
                         size_t pairTimes) {
    // Counts the bytes really written, so the stored number matches them even when the cap cuts
    // the list short: 5 flags and 3 later pages store 8.
    size_t pages = 0;
    for (; pages < count && pages < kMostCount; ++pages) buffer.WriteBool(flags[pages]);
    for (size_t i = 0; i < laterPages.size() && pages < kMostCount; ++i, ++pages) buffer.PutByte(laterPages[i]);
    buffer.WriteShort(static_cast<int32_t>(pages));
    buffer.WriteShort(static_cast<int32_t>(pairTimes < kMostCount ? pairTimes : kMostCount));
    for (unsigned char byte : kTag) buffer.PutByte(byte);
}

HelpPageRecordSize FindHelpPageRecord(const TBaseBuffer& buffer) {
    HelpPageRecordSize found;
    const std::vector<uint8_t>& bytes = buffer.Bytes();
    const size_t fixed = 2 * kCountBytes + kTagBytes;
    if (buffer.Remaining() < fixed) return found;
    const size_t end = bytes.size();
    if (!TagAt(bytes, end - kTagBytes, kTag)) return found;
    // The fixed part is 2 + 2 + 4 = 8 bytes: the page count starts 8 from the end, the pair-time
    // count 6 and the tag 4.
    const size_t pages = U16At(bytes, end - fixed);
    // The record may not start before the read position: with 12 bytes remaining, at most 4 pages
    // fit.
    if (pages + fixed > buffer.Remaining()) return found;
    found.bytes = pages + fixed;
    found.pages = pages;
    found.pairTimes = U16At(bytes, end - kTagBytes - kCountBytes);
    return found;
}

void ReadHelpPageRecord(TBaseBuffer& buffer, const HelpPageRecordSize& record, bool* flags, size_t count,
                        std::vector<uint8_t>& laterPages) {
    ReadPages(buffer, record.pages, flags, count, laterPages);
    for (size_t i = record.pages; i < record.bytes; ++i) buffer.GetByte();  // the counts and the tag
}

size_t EarlierHelpPageRecordBytes(const TBaseBuffer& buffer, size_t span) {
    if (span < kCountBytes + kTagBytes || span > buffer.Remaining()) return 0;
    const std::vector<uint8_t>& bytes = buffer.Bytes();
    const size_t end = buffer.Size() - buffer.Remaining() + span;
    if (!TagAt(bytes, end - kTagBytes, kEarlierTag)) return 0;
    // One count only here, so 3 pages make 3 + 2 + 4 = 9 bytes.
    const size_t record = U16At(bytes, end - kTagBytes - kCountBytes) + kCountBytes + kTagBytes;
    return record <= span ? record : 0;
}

void ReadEarlierHelpPageRecord(TBaseBuffer& buffer, size_t bytes, bool* flags, size_t count,
                               std::vector<uint8_t>& laterPages) {
    // Fewer than six bytes hold no pages; they are just passed over.
    const size_t pages = bytes >= kCountBytes + kTagBytes ? bytes - kCountBytes - kTagBytes : 0;
    ReadPages(buffer, pages, flags, count, laterPages);
    for (size_t i = pages; i < bytes; ++i) buffer.GetByte();  // the count and the tag
}
