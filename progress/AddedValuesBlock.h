// The added-values block of the profile file: where the values a build adds to the profile
// go, so that a build before it reads the file whole and writes them back unchanged. The
// file's other parts have no room for them: the reward flags carry no count and are found
// by taking the statistics, the preset and the help-page record from the end, so a byte
// added anywhere after the level results would move them. The block lies right after the
// reward flags (where they end, the statistics begin) and is written only when the
// profile holds such a value:
//   the values, one after another in the order builds added them,
//   the number of their bytes (u32),
//   the four bytes "adds".
// Found from the end of the bytes between the level results and the statistics, as the
// help-page record's earlier form was (progress/HelpPageRecord.h): reward flags are 0 or 1,
// never the tag. A build reads the values it knows from the front and keeps the bytes
// after them, values of later builds, to write back after its own.
#pragma once

#include <cstddef>

class TBaseBuffer;

// The size of the whole block that ends the next `span` bytes of the buffer (from its read
// position); 0 when they do not end with one.
size_t AddedValuesBlockBytes(const TBaseBuffer& buffer, size_t span);
// Reads the block of `bytes` bytes at the read position: the values' bytes go to `values`
// (an empty buffer), to be read from its start.
void ReadAddedValuesBlock(TBaseBuffer& buffer, size_t bytes, TBaseBuffer& values);
// Writes the bytes written to `values` as the block.
void WriteAddedValuesBlock(TBaseBuffer& buffer, const TBaseBuffer& values);
