// The help-page record's form in the profile file: the flags of the help pages from
// kFirstPageOfHelpRecord on (UserProgress::mHelpPageShown), written right after the reward
// flags: one byte per page (0 or 1), the number of pages (u16), then the four bytes "help".
// The reader finds the reward flags and this record together between the level results
// and the fixed-size statistics and preset; it tells them apart by the record's end, as a
// reward flag is 0 or 1 and never one of the tag's bytes. A profile saved before the record
// existed has none there (every page reads as not shown); a game from before it reads the
// record as flags of rewards it does not list and passes over them.
#pragma once

#include <cstddef>

class TBaseBuffer;

void WriteHelpPageRecord(TBaseBuffer& buffer, const bool* flags, size_t count);
// The size of the record that ends the next `span` bytes of the buffer; 0 when they do not
// end with one.
size_t HelpPageRecordBytes(const TBaseBuffer& buffer, size_t span);
// Reads the record of `bytes` bytes (HelpPageRecordBytes) at the read position into the
// `count` flags: the pages it lacks read as not shown, pages past `count` are passed over.
void ReadHelpPageRecord(TBaseBuffer& buffer, size_t bytes, bool* flags, size_t count);
