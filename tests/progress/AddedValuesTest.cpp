// The table of the values builds add to the profile (progress/AddedValues.h): each row's
// default, bytes and range give everything a value needs, held here on a table of the
// test's own (the game's has no row yet): the defaults written as no block at all, a value
// set written in its bytes and read back, a block of a build before a value giving its
// default, a later build's bytes kept after this build's values, and what no save holds
// (a value outside its range, one cut short) noted as damage. The game's own rows are held
// to what the table can store.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "core/BufferBin.h"
#include "progress/AddedValues.h"

namespace {

// A count of four bytes, then a true or false of one that defaults to true.
const std::vector<AddedValueRow> kRows = {
    {"Count", 4, 0, 0, INT32_MAX},
    {"Choice", 1, 1, 0, 1},
};

std::vector<uint8_t> Written(const TAddedValues& values) {
    TBaseBuffer buffer;
    values.Write(buffer);
    return buffer.Bytes();
}

// The values read from those bytes; `bad` gets what was noted as no save's value.
TAddedValues ReadFrom(const std::vector<uint8_t>& bytes, std::string* bad = nullptr) {
    TBaseBuffer buffer;
    for (uint8_t byte : bytes) buffer.PutByte(byte);
    TAddedValues values(kRows);
    values.Read(buffer);
    if (bad) *bad = buffer.BadValue();
    return values;
}

}  // namespace

TEST(AddedValues, EachRowGivesItsDefaultItsBytesAndItsRange) {
    TAddedValues values(kRows);
    EXPECT_EQ(values.Value(0), 0);
    EXPECT_EQ(values.Value(1), 1);
    // At their defaults the profile holds none: no block is written.
    EXPECT_FALSE(values.HoldsAny());

    values.Value(0) = 0x01020304;
    EXPECT_TRUE(values.HoldsAny());
    EXPECT_EQ(Written(values), (std::vector<uint8_t>{4, 3, 2, 1, 1}));
    values.Value(1) = 0;
    const std::vector<uint8_t> bytes = Written(values);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{4, 3, 2, 1, 0}));
    std::string bad;
    const TAddedValues back = ReadFrom(bytes, &bad);
    EXPECT_EQ(back.Value(0), 0x01020304);
    EXPECT_EQ(back.Value(1), 0);
    EXPECT_TRUE(back.mLater.empty());
    EXPECT_EQ(bad, "");

    // A block of a build before the second value holds the first alone: the second reads
    // its default; a block without values (or none) reads every default.
    const TAddedValues before = ReadFrom({7, 0, 0, 0});
    EXPECT_EQ(before.Value(0), 7);
    EXPECT_EQ(before.Value(1), 1);
    const TAddedValues none = ReadFrom({});
    EXPECT_EQ(none.Value(0), 0);
    EXPECT_EQ(none.Value(1), 1);
    EXPECT_FALSE(none.HoldsAny());

    // A later build's values after this build's are kept and written back after them.
    const TAddedValues later = ReadFrom({7, 0, 0, 0, 1, 42, 0, 0, 0});
    EXPECT_EQ(later.mLater, (std::vector<uint8_t>{42, 0, 0, 0}));
    EXPECT_TRUE(later.HoldsAny());
    EXPECT_EQ(Written(later), (std::vector<uint8_t>{7, 0, 0, 0, 1, 42, 0, 0, 0}));
    // A reset (a new game, a new player) drops them with the values.
    TAddedValues reset = later;
    reset.Reset();
    EXPECT_FALSE(reset.HoldsAny());
    EXPECT_EQ(reset.Value(0), 0);
}

TEST(AddedValues, WhatNoSaveHoldsIsNoted) {
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* noted;
    } cases[] = {
        {"a count below its lowest", {0xFF, 0xFF, 0xFF, 0xFF}, "the added value Count of -1"},
        {"a true or false stored as 2", {0, 0, 0, 0, 2}, "the added value Choice of 2"},
        {"a count cut short", {7, 0}, "the added value Count cut short"},
    };
    for (const auto& c : cases) {
        std::string bad;
        ReadFrom(c.bytes, &bad);
        EXPECT_EQ(bad, c.noted) << c.name;
    }
}

// Each row of the game's table fits the block: one or four bytes, its default in its range,
// and a one-byte value's range within a byte.
TEST(AddedValues, TheGamesRowsFitTheirBytes) {
    for (const AddedValueRow& row : AddedValueRows()) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(row.bytes == 1 || row.bytes == 4);
        EXPECT_LE(row.lowest, row.byDefault);
        EXPECT_LE(row.byDefault, row.highest);
        if (row.bytes == 1) {
            EXPECT_GE(row.lowest, 0);
            EXPECT_LE(row.highest, 255);
        }
    }
}
