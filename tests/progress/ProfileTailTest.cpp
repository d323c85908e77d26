// Where the parts of a profile file after its level results lie (progress/ProfileTail.h):
// the reward flags, which carry no count, are what is left between the results and the
// statistics once the parts of known size are laid out from the end, and the added-values
// block or the help-page record's earlier form after them, found by their tags. Tails
// made byte by byte, read from a position past the results.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/BufferBin.h"
#include "mahjong/GameTypes.h"
#include "mahjong/MahjongSettings.h"
#include "progress/ProfileTail.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"

namespace {

std::string Int(int32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += char((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
}
std::string U16(size_t value) { return std::string{char(value & 0xFF), char((value >> 8) & 0xFF)}; }

// The statistics: six counters, not all zero.
std::string Statistics() { return Int(1234) + Int(40) + Int(2) + Int(0) + Int(0) + Int(1); }

// A preset with `count` pair times: those of the table's first rows in order, or (unchosen)
// all of game type 0.
std::string Preset(size_t count, bool unchosen = false) {
    std::string bytes = Int(30) + Int(30) + Int(3) + std::string("\x00\x01\x01", 3);
    for (size_t i = 0; i < count; ++i) {
        const int32_t type = unchosen || i >= GameTypeCount() ? (unchosen ? 0 : 15) : GameTypeRows()[i].mCode;
        bytes += Int(6000) + Int(type);
    }
    return bytes;
}

std::string AddedValuesBlock(const std::string& values) { return values + Int(int32_t(values.size())) + "adds"; }
std::string EarlierHelpRecord(size_t pages) { return std::string(pages, '\x01') + U16(pages) + "help"; }
std::string HelpRecord(size_t pages, size_t pairTimes) {
    return std::string(pages, '\x00') + U16(pages) + U16(pairTimes) + "more";
}

// The tail laid out from after three bytes the reader has taken (the results' end), with
// two rewards listed.
ProfileTail LayOut(const std::string& tail) {
    TBaseBuffer buffer;
    for (char byte : "abc" + tail) buffer.PutByte(static_cast<uint8_t>(byte));
    for (int i = 0; i < 3; ++i) buffer.GetByte();
    return LayOutProfileTail(buffer, 2);
}

}  // namespace

TEST(ProfileTail, LaysOutTheFlagsAndWhatFollowsThemFromTheEnd) {
    const std::string two("\x00\x01", 2), three("\x00\x01\x01", 3);
    const std::string block = AddedValuesBlock(Int(42));
    const size_t record = HelpRecord(kHelpRecordPages, 8).size();
    const struct {
        const char* name;
        std::string tail;
        size_t flags, earlierRecord, addedValues, pairTimes, helpRecord;
    } cases[] = {
        {"the file's layout", two + Statistics() + Preset(7), 2, 0, 0, 7, 0},
        {"a flag more than the list", three + Statistics() + Preset(7), 3, 0, 0, 7, 0},
        {"a flag fewer", std::string(1, '\x01') + Statistics() + Preset(7), 1, 0, 0, 7, 0},
        {"no flag", Statistics() + Preset(7), 0, 0, 0, 7, 0},
        {"a preset never chosen", two + Statistics() + Preset(7, true), 2, 0, 0, 7, 0},
        {"a preset saved with five game types", two + Statistics() + Preset(5), 2, 0, 0, 5, 0},
        {"the added-values block", two + block + Statistics() + Preset(7), 2, 0, block.size(), 7, 0},
        {"a flag more and the block", three + block + Statistics() + Preset(7), 3, 0, block.size(), 7, 0},
        {"the record's earlier form", two + EarlierHelpRecord(24) + Statistics() + Preset(7), 2, 30, 0, 7, 0},
        {"the record after a preset of eight", two + Statistics() + Preset(8) + HelpRecord(kHelpRecordPages, 8), 2,
         0, 0, 8, record},
        {"a flag more, the block and the record", three + block + Statistics() + Preset(8) +
                                                      HelpRecord(kHelpRecordPages, 8),
         3, 0, block.size(), 8, record},
        // A record whose preset and statistics would not fit before it is none.
        {"a record that leaves no room", two + HelpRecord(kHelpRecordPages, 8), 2, 0, 0, 7, 0},
        // Too short for the statistics and the preset: one flag per listed reward.
        {"a file cut short", two + Statistics(), 2, 0, 0, 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProfileTail tail = LayOut(c.tail);
        EXPECT_EQ(tail.rewardFlags, c.flags);
        EXPECT_EQ(tail.earlierHelpRecord, c.earlierRecord);
        EXPECT_EQ(tail.addedValues, c.addedValues);
        EXPECT_EQ(tail.pairTimes, c.pairTimes);
        EXPECT_EQ(tail.helpRecord.bytes, c.helpRecord);
        // Every byte of a whole tail is laid out.
        if (c.name != std::string("a file cut short") && c.name != std::string("a record that leaves no room")) {
            EXPECT_EQ(tail.rewardFlags + tail.earlierHelpRecord + tail.addedValues + TRewardConnector::kSavedBytes +
                          TBaseMahjongSettings::BinarySize(tail.pairTimes) + tail.helpRecord.bytes,
                      c.tail.size());
        }
    }
}
