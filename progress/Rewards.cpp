/*
 * Builds the reward list from an XML description, stores got flags and lasting counters in the
 * profile buffer, and grants rewards whose counter has reached their threshold. LoadRewards
 * creates each object by its type name, lets it read its element and then loads the pictures.
 * EvaluateRewards passes the counters to each reward's Check, which hands one number to Grant. The
 * profile matches flags to rewards by position, so the list has to be filled before a profile is
 * read.
 */
#include "progress/Rewards.h"

#include <tinyxml.h>

#include "core/BufferBin.h"
#include "core/Xml.h"
#include "mahjong/StageCatalog.h"

TRewardConnector gRewardConnector;
std::vector<TReward*> gRewardList;

// The order differs from that of the members and must match Load. LayOutProfileTail subtracts
// kSavedBytes to find where the reward flags end, so another counter here has to change that
// constant too.
void TRewardConnector::Save(TBaseBuffer& buffer) const {
    buffer.WriteInt(mTotalScore);
    buffer.WriteInt(mRemovedColls);
    buffer.WriteInt(mLevelsCompleted);
    buffer.WriteInt(mLevelsWithoutShuffle);
    buffer.WriteInt(mLevelsWithoutHint);
    buffer.WriteInt(m3StarLevels);
}

void TRewardConnector::Load(TBaseBuffer& buffer) {
    mTotalScore = buffer.ReadInt();
    mRemovedColls = buffer.ReadInt();
    mLevelsCompleted = buffer.ReadInt();
    mLevelsWithoutShuffle = buffer.ReadInt();
    mLevelsWithoutHint = buffer.ReadInt();
    m3StarLevels = buffer.ReadInt();
}

void TRewardConnector::ResetRunCounters() {
    mLevelScore = 0;
    mPairsIn10Sec = 0;
    mLevelsCompletedThisRun = 0;
}

void TRewardConnector::ResetAll() { *this = TRewardConnector(); }

void TReward::ClearNew() {
    mGot = false;
    mNew = false;
}

// Takes one byte, as SaveState writes, and leaves mNew as it was.
void TReward::LoadState(TBaseBuffer& buffer) { mGot = buffer.ReadBool(); }

void TReward::SaveState(TBaseBuffer& buffer) const { buffer.PutByte(mGot ? 1 : 0); }

void TReward::Read(const TiXmlElement* element) {
    mHint = GetXmlString(element, "hint");
    mHintComplete = GetXmlString(element, "hintcomplete");
    mValue = GetXmlInt(element, "value", 0);
    mImageName = GetXmlString(element, "image");
    mImageNotGetName = GetXmlString(element, "imagenotget");
    mSmallName = GetXmlString(element, "small");
    mX = GetXmlInt(element, "x", 0);
    mY = GetXmlInt(element, "y", 0);
    mTipX = GetXmlInt(element, "tipx", 0);
    mTipY = GetXmlInt(element, "tipy", 0);
    mImage.mTextureName = mImageName;
    mImageNotGet.mTextureName = mImageNotGetName;
    mSmall.mTextureName = mSmallName;
}

void TReward::LoadImages() {
    mImage.Load(mImageName);
    mImageNotGet.Load(mImageNotGetName);
    mSmall.Load(mSmallName);
}

void TReward::ReleaseImages() {
    mImage.UnloadTexture();
    mImageNotGet.UnloadTexture();
    mSmall.UnloadTexture();
}

// Reaching the threshold exactly is enough: with mValue 50, 49 fails and 50 grants. A description
// without a value has threshold 0, which a counter still at 0 already meets.
bool TReward::Grant(int32_t value) {
    if (mGot) return false;
    bool granted = value >= mValue;
    mGot = granted;
    mNew = granted;
    return granted;
}

bool TRewardPercentComplete::Check(const TRewardConnector& stats) {
    // Without levels nothing can be completed: the share is 0 rather than a division by zero.
    int64_t total = CountAllLevels(gStageCatalog.mStages);
    // Multiplying first in 64 bits keeps the fraction and cannot overflow; the division drops the
    // rest, so 29 of 30 levels give 2900 / 30 = 96.
    int64_t percent = total > 0 ? int64_t(stats.mLevelsCompleted) * 100 / total : 0;
    // A huge counter from a profile could exceed 32 bits here and change sign in the cast.
    if (percent > INT32_MAX) percent = INT32_MAX;
    if (percent < INT32_MIN) percent = INT32_MIN;
    return Grant(static_cast<int32_t>(percent));
}

TReward* CreateReward(const std::string& type) {
    if (type == "scores") return new TRewardScores();
    if (type == "pairs10") return new TRewardRemovePairs10sec();
    if (type == "percent") return new TRewardPercentComplete();
    if (type == "removecolls") return new TRewardRemoveColls();
    if (type == "3stars") return new TReward3StarsCount();
    if (type == "hint") return new TRewardNotUseHint();
    if (type == "shuffle") return new TRewardNotUseShuffle();
    return nullptr;
}

void ReadRewardList(const TiXmlElement* element) {
    std::vector<TiXmlElement*> children;
    GetXmlChildren(element, "reward", children);
    for (const TiXmlElement* child : children) {
        TReward* reward = CreateReward(GetXmlString(child, "type"));
        // An unknown type takes no place in the list, and so no flag in the profile.
        if (!reward) continue;
        reward->Read(child);
        gRewardList.push_back(reward);
    }
}

void LoadRewards(const std::string& path) {
    if (TiXmlElement* root = LoadXml(path)) ReadRewardList(root);
    ReleaseSharedXml();
    for (TReward* reward : gRewardList) reward->LoadImages();
}

bool EvaluateRewards(const TRewardConnector& stats, std::vector<TReward*>& granted) {
    // Rewards are appended without clearing the vector, so the result speaks for this call alone
    // only if the caller passes it empty.
    for (TReward* reward : gRewardList)
        if ((reward->GetKind() & 3) != 0 && reward->Check(stats)) granted.push_back(reward);
    return !granted.empty();
}

void DeleteRewards() {
    for (TReward* reward : gRewardList) delete reward;
    gRewardList.clear();
}
