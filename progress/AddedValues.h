// The values builds added to the profile after its fixed layout: one row of the table
// below each, kept in the added-values block of the profile file (progress/AddedValuesBlock.h)
// in the order of the rows. The row is all there is to a value: its default (a new game, a
// new player, a profile saved before it), its bytes in the block, the range a save of it
// holds, and whether the block must be written at all come from the table, so no two of
// them can drift apart (README, Recipes, "A saved value").
//
// KM_ADDED_VALUES(ROW) lists the rows as ROW(kName, bytes, default, lowest, highest):
//   kName            AddedValue::kName in the code, and its name in the log;
//   bytes            its bytes in the block: 1 for a true or false or a small count, 4 for
//                    an int32;
//   default          what a new game, a new player and a profile saved before it read;
//   lowest, highest  the values a save of it holds; any other makes the file damaged.
// A new value goes at the end, say ROW(kHintsTaken, 4, 0, 0, INT32_MAX): a row taken away
// or put before another moves the values of every profile saved with it. None yet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#define KM_ADDED_VALUES(ROW)

enum class AddedValue : size_t {
#define KM_ADDED_VALUE_NAME(name, bytes, byDefault, lowest, highest) name,
    KM_ADDED_VALUES(KM_ADDED_VALUE_NAME)
#undef KM_ADDED_VALUE_NAME
};

class TBaseBuffer;

struct AddedValueRow {
    const char* name;
    size_t bytes;  // 1 or 4
    int32_t byDefault;
    int32_t lowest, highest;
};

// The rows of KM_ADDED_VALUES, in their order.
const std::vector<AddedValueRow>& AddedValueRows();

// One profile's added values: one for each row of a table, and the bytes a later build
// wrote after them (its own values, unknown here), kept to be written back unchanged.
class TAddedValues {
public:
    // The game's table unless a test gives one of its own (kept by reference).
    explicit TAddedValues(const std::vector<AddedValueRow>& rows = AddedValueRows());
    // Every value at its default, no later bytes: a new game, a new player.
    void Reset();
    int32_t& Value(size_t row) { return mValues[row]; }
    int32_t Value(size_t row) const { return mValues[row]; }
    int32_t& Value(AddedValue value) { return Value(static_cast<size_t>(value)); }
    int32_t Value(AddedValue value) const { return Value(static_cast<size_t>(value)); }
    // A value other than its default, or a later build's bytes: only then is the block
    // written, so that a profile with every value at its default keeps the file's layout and
    // builds before the block read it.
    bool HoldsAny() const;
    // The values in the order of the rows, each in its bytes, then the later build's bytes.
    void Write(TBaseBuffer& values) const;
    // Reads them as Write writes them, from the start of `values` (the block's values): a
    // value the bytes end before takes its default (a profile saved before the value, or
    // without the block); one outside its range, or cut short, is noted in `values` as a
    // value no save holds (TBaseBuffer::NoteBadValue); the bytes after them are kept as a
    // later build's.
    void Read(TBaseBuffer& values);

    std::vector<uint8_t> mLater;

private:
    const std::vector<AddedValueRow>* mRows;
    std::vector<int32_t> mValues;
};
