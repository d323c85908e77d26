// The rewards of "rewards.xml" and the statistics block they are granted against. The
// board changes the counters while a level is played and at its end, then asks
// EvaluateRewards which rewards it granted; the profile file keeps the got flags and the
// lasting counters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Uncopyable.h"
#include "graphics/StaticImage.h"

class TiXmlElement;
class TBaseBuffer;

class TRewardConnector {
public:
    virtual ~TRewardConnector() = default;
    // The six lasting counters, in the profile file's order: kSavedBytes bytes.
    static constexpr size_t kSavedBytes = 6 * 4;
    virtual void Save(TBaseBuffer& buffer) const;
    virtual void Load(TBaseBuffer& buffer);
    // The counters that live for one run or one level: level score, quick pairs, levels
    // completed in this run.
    void ResetRunCounters();
    // Every counter (a progress reset).
    void ResetAll();

    int32_t mLevelScore = 0;
    int32_t mTotalScore = 0;
    int32_t mLevelsWithoutShuffle = 0;
    int32_t mLevelsWithoutHint = 0;
    int32_t mPairsIn10Sec = 0;
    int32_t mRemovedColls = 0;
    int32_t mLevelsCompletedThisRun = 0;
    int32_t mLevelsCompleted = 0;
    int32_t m3StarLevels = 0;
};

extern TRewardConnector gRewardConnector;

class TReward : TUncopyable {
public:
    TReward() = default;
    virtual ~TReward() = default;
    // Not got and not new (a progress reset).
    virtual void ClearNew();
    // Grants the reward the first time its counter reaches mValue; false once got.
    virtual bool Check(const TRewardConnector& stats) { return false; }
    virtual int GetKind() const { return 1; }
    virtual void LoadState(TBaseBuffer& buffer);
    virtual void Read(const TiXmlElement* element);
    virtual void SaveState(TBaseBuffer& buffer) const;
    virtual void LoadImages();
    virtual void ReleaseImages();

    bool mGot = false;
    bool mNew = false;  // granted and not yet shown flying on the map; not saved
    std::string mHint;
    std::string mHintComplete;
    int32_t mValue = 0;
    StaticImage mImage;
    StaticImage mImageNotGet;
    StaticImage mSmall;
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mTipX = 0;
    int32_t mTipY = 0;

protected:
    // The common grant rule of every kind: once got, never again; else got when the
    // counter's value reaches mValue.
    bool Grant(int32_t value);

private:
    // Picture names from the description, loaded by LoadImages.
    std::string mImageName;
    std::string mImageNotGetName;
    std::string mSmallName;
};

class TRewardScores : public TReward {
public:
    bool Check(const TRewardConnector& stats) override { return Grant(stats.mTotalScore); }
};

class TRewardRemovePairs10sec : public TReward {
public:
    bool Check(const TRewardConnector& stats) override { return Grant(stats.mPairsIn10Sec); }
    int GetKind() const override { return 2; }
};

// Share of all levels of the stage catalogue that were completed, in whole percent.
class TRewardPercentComplete : public TReward {
public:
    bool Check(const TRewardConnector& stats) override;
};

class TRewardRemoveColls : public TReward {
public:
    bool Check(const TRewardConnector& stats) override { return Grant(stats.mRemovedColls); }
    int GetKind() const override { return 2; }
};

class TReward3StarsCount : public TReward {
public:
    bool Check(const TRewardConnector& stats) override { return Grant(stats.m3StarLevels); }
};

class TRewardNotUseHint : public TReward {
public:
    bool Check(const TRewardConnector& stats) override { return Grant(stats.mLevelsWithoutHint); }
};

class TRewardNotUseShuffle : public TReward {
public:
    bool Check(const TRewardConnector& stats) override { return Grant(stats.mLevelsWithoutShuffle); }
};

// The rewards in file order; the list owns them. Their order is the order of the got
// flags in the profile file.
extern std::vector<TReward*> gRewardList;

// The reward class of a "type" name (exact match); null for any other text.
TReward* CreateReward(const std::string& type);
// Appends one reward per known "reward" child of the element.
void ReadRewardList(const TiXmlElement* element);
// Reads the description ("rewards.xml") and loads the rewards' pictures.
void LoadRewards(const std::string& path);
// Checks every reward in list order and appends the ones granted now; true when any was.
bool EvaluateRewards(const TRewardConnector& stats, std::vector<TReward*>& granted);
void DeleteRewards();
