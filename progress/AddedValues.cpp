/*
 * Turns a profile's added values into bytes and back, driven by the row table. mValues runs
 * parallel to the rows, which Reset sets up and Read relies on by calling it first. Bytes past the
 * known rows stay in mLater, and Write puts them back last.
 */
#include "progress/AddedValues.h"

#include <cstdint>
#include <string>

#include "core/BufferBin.h"

const std::vector<AddedValueRow>& AddedValueRows() {
    // Static because each TAddedValues keeps the table's address.
    static const std::vector<AddedValueRow> rows = {
#define KM_ADDED_VALUE_ROW(name, bytes, byDefault, lowest, highest) {#name, bytes, byDefault, lowest, highest},
        KM_ADDED_VALUES(KM_ADDED_VALUE_ROW)
#undef KM_ADDED_VALUE_ROW
    };
    return rows;
}

TAddedValues::TAddedValues(const std::vector<AddedValueRow>& rows) : mRows(&rows) { Reset(); }

void TAddedValues::Reset() {
    mValues.clear();
    for (const AddedValueRow& row : *mRows) mValues.push_back(row.byDefault);
    mLater.clear();
}

bool TAddedValues::HoldsAny() const {
    for (size_t i = 0; i < mRows->size(); ++i)
        if (mValues[i] != (*mRows)[i].byDefault) return true;
    return !mLater.empty();
}

void TAddedValues::Write(TBaseBuffer& values) const {
    for (size_t i = 0; i < mRows->size(); ++i) {
        if ((*mRows)[i].bytes == 1)
            values.PutByte(static_cast<uint8_t>(mValues[i]));
        else
            values.WriteInt(mValues[i]);
    }
    for (uint8_t byte : mLater) values.PutByte(byte);
}

void TAddedValues::Read(TBaseBuffer& values) {
    Reset();
    for (size_t i = 0; i < mRows->size() && !values.AtEnd(); ++i) {
        const AddedValueRow& row = (*mRows)[i];
        // A build that saved the value wrote all of its bytes.
        if (values.Remaining() < row.bytes) {
            values.NoteBadValue(std::string("the added value ") + row.name + " cut short");
            // The cut bytes stay unread: with 2 left for a 4-byte row, the row keeps its default
            // and both bytes end up in mLater.
            break;
        }
        const int32_t value = row.bytes == 1 ? values.GetByte() : values.ReadInt();
        values.NoteIfOutside(std::string("the added value ") + row.name + " of", value, row.lowest, row.highest);
        // A value outside its range is noted but still stored.
        mValues[i] = value;
    }
    const std::vector<uint8_t>& bytes = values.Bytes();
    mLater.assign(bytes.end() - static_cast<std::ptrdiff_t>(values.Remaining()), bytes.end());
}
