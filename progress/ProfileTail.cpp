#include "progress/ProfileTail.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/BufferBin.h"
#include "mahjong/GameTypes.h"
#include "mahjong/MahjongSettings.h"
#include "progress/AddedValuesBlock.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"

namespace {
// How many pair times the preset at the end of a file without a help-page record holds:
// the first seven game types' at most, fewer when the file was saved before the last of them
// were added (new types go at the end of the table, so such a preset lists the first rows'
// codes in order and nothing after). A preset that was never chosen holds only type 0
// entries. The count is that of the largest tail that fits after the statistics and reads
// as one of these; seven when none does (a damaged or cut file reads as it always has).
size_t SavedPairTimeCount(const TBaseBuffer& buffer) {
    const size_t most = std::min(GameTypeCount(), kPairTimesWithoutRecord);
    const std::vector<uint8_t>& bytes = buffer.Bytes();
    const auto typeAt = [&](size_t offset) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
        return static_cast<int32_t>(v);
    };
    for (size_t saved = most; saved >= 1; --saved) {
        if (buffer.Remaining() < TRewardConnector::kSavedBytes + TBaseMahjongSettings::BinarySize(saved)) continue;
        const size_t first = bytes.size() - saved * 8;
        bool inOrder = true, unchosen = true;
        for (size_t i = 0; i < saved; ++i) {
            const int32_t type = typeAt(first + i * 8 + 4);
            inOrder = inOrder && type == GameTypeRows()[i].mCode;
            unchosen = unchosen && type == 0;
        }
        if (inOrder || unchosen) return saved;
    }
    return kPairTimesWithoutRecord;
}
}  // namespace

ProfileTail LayOutProfileTail(const TBaseBuffer& buffer, size_t listedRewards) {
    ProfileTail tail;
    // A record that leaves no room for the statistics and its own preset is none.
    tail.helpRecord = FindHelpPageRecord(buffer);
    if (tail.helpRecord.bytes > 0 && tail.helpRecord.bytes + TRewardConnector::kSavedBytes +
                                             TBaseMahjongSettings::BinarySize(tail.helpRecord.pairTimes) >
                                         buffer.Remaining())
        tail.helpRecord = HelpPageRecordSize();
    tail.pairTimes = tail.helpRecord.bytes > 0 ? tail.helpRecord.pairTimes : SavedPairTimeCount(buffer);
    const size_t fixed =
        TRewardConnector::kSavedBytes + TBaseMahjongSettings::BinarySize(tail.pairTimes) + tail.helpRecord.bytes;
    if (buffer.Remaining() < fixed) {
        tail.rewardFlags = listedRewards;
        return tail;
    }
    // Between the results and the statistics: the flags, then the block or the earlier record.
    const size_t span = buffer.Remaining() - fixed;
    tail.addedValues = AddedValuesBlockBytes(buffer, span);
    if (tail.helpRecord.bytes == 0 && tail.addedValues == 0)
        tail.earlierHelpRecord = EarlierHelpPageRecordBytes(buffer, span);
    tail.rewardFlags = span - tail.addedValues - tail.earlierHelpRecord;
    return tail;
}
