// The help-page record of the profile file: the help pages' flags and pair times the file's
// fixed layout has no room for (a value of another kind goes into the added-values block,
// progress/AddedValuesBlock.h).
// That layout holds the flags of the help pages 1 to 7 among the tips' flags and exactly
// one pair time per game type of the first seven; a profile that holds nothing more is
// written without a record. Otherwise the record ends the file, after the preset:
//   the flags of the help pages from kFirstPageOfHelpRecord on, one byte per page (0 or 1),
//   the number of those pages (u16),
//   the number of pair times the preset before it holds (u16),
//   the four bytes "more".
// Found from the end of the file, it tells a game where the reward flags, the statistics
// and the preset lie whatever its own game-type table, so a game with fewer game types
// reads what it knows and keeps the rest (pair times and page flags past its own) to write
// back unchanged.
//
// The earlier form, which games wrote before the pair-time count existed, is only read: it
// lay between the reward flags and the statistics, always written: the page flags, their
// number (u16) and the four bytes "help". Its preset's pair times carry no count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TBaseBuffer;

struct HelpPageRecordSize {
    size_t bytes = 0;      // the whole record; 0 when the file has none
    size_t pages = 0;      // page flags it holds
    size_t pairTimes = 0;  // pair times of the preset before it
};

// Flags of `count` pages, then `laterPages` (flags of pages past them, kept as read), the
// page count and the pair-time count.
void WriteHelpPageRecord(TBaseBuffer& buffer, const bool* flags, size_t count, const std::vector<uint8_t>& laterPages,
                         size_t pairTimes);
// The record that ends the buffer's data, when one does and lies wholly after the read
// position.
HelpPageRecordSize FindHelpPageRecord(const TBaseBuffer& buffer);
// Reads the record found there (at the read position, which must be its start) into the
// `count` flags, the pages it lacks read as not shown; the flags of pages past `count` go to
// `laterPages` as they are.
void ReadHelpPageRecord(TBaseBuffer& buffer, const HelpPageRecordSize& record, bool* flags, size_t count,
                        std::vector<uint8_t>& laterPages);

// The earlier form: the size of the record that ends the next `span` bytes of the buffer;
// 0 when they do not end with one.
size_t EarlierHelpPageRecordBytes(const TBaseBuffer& buffer, size_t span);
// Reads an earlier record of `bytes` bytes at the read position as ReadHelpPageRecord
// reads the record.
void ReadEarlierHelpPageRecord(TBaseBuffer& buffer, size_t bytes, bool* flags, size_t count,
                               std::vector<uint8_t>& laterPages);
