// Where the parts of a profile file after its level results lie. The reward flags carry no
// count: what ends the file (the statistics, the preset and the help-page record, if any)
// has a size the file tells, and between the flags and the statistics there may lie the
// added-values block (progress/AddedValuesBlock.h) or, in a file of a game before the
// block, the earlier form of the help-page record (progress/HelpPageRecord.h), each found
// from its end by its tag. What is left is the flags, however many the game that saved the
// file listed.
#pragma once

#include <cstddef>

#include "progress/HelpPageRecord.h"

class TBaseBuffer;

struct ProfileTail {
    size_t rewardFlags = 0;        // one byte each, from the read position
    size_t earlierHelpRecord = 0;  // bytes of the help-page record's earlier form after them
    size_t addedValues = 0;        // bytes of the added-values block after them
    size_t pairTimes = 0;          // pair times of the preset after the statistics
    HelpPageRecordSize helpRecord; // the record that ends the file (bytes 0: none)
};

// The tail of the profile from the buffer's read position (its first reward flag) to its
// end. The help-page record gives the number of pair times; a file without it holds those
// of the first game types, as many as the preset's last bytes show. A file too short for
// what follows the flags holds `listedRewards` flags (read as zeros past its end).
ProfileTail LayOutProfileTail(const TBaseBuffer& buffer, size_t listedRewards);
