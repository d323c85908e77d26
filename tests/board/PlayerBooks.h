// The random player's own books of a run: every statistic the rewards read, the level score
// (ScoreBooks.h), and each level end's input and outcome, kept from what the player sees
// happen (pairs taken, undo records restored, hints and shuffles given, what the bonus-time
// counters report and the count the running one shows, how each level was ended) by the
// rules the player is told, never read from the game's counters. The player checks the
// game's against them when the board rests, when a level's outcome is recorded and in what
// its level-complete popup shows.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ScoreBooks.h"
#include "board/LevelEnd.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"

namespace playerbooks {

// How the player ended a level (or the clock did).
enum class End { kNone, kCleared, kCompleted, kTimeUp, kLost };

// What the level-complete popup says.
struct PopupClaims {
    LevelCompleteInfo info;
    bool nextEnabled = true;
    bool rewardShown = false;
    // The six statistics' values as the popup writes them, in its order: total score,
    // three-star levels, percent completed, tiles removed, levels without a hint, without a
    // shuffle.
    std::vector<std::u16string> statistics;
    // Once it has counted and shown its stars: the score it reads, and the gold stars its
    // pixels show lit (-1: not judged; starsSeen says what the pixels showed otherwise).
    std::u16string countedScore;
    int litStars = -1;
    std::string starsSeen;
};

class PlayerBooks {
public:
    using FaultSink = std::function<void(const std::string&)>;

    // levels: the levels of the one stage played, of one game type; timed: the countdown
    // runs; pairTime: the seconds a pair is worth, as the player set it; rewards: the game's
    // reward list, whose kinds and values the books read, and whose got flags they check.
    PlayerBooks(int levels, int32_t gameType, bool timed, float pairTime, const std::vector<TReward*>& rewards,
                FaultSink fault)
        : mLevels(levels), mTimed(timed), mPairTime(pairTime), mFault(std::move(fault)),
          mRewardList(&rewards), mScore(gameType == kGameCollectors) {
        mResults.assign(static_cast<size_t>(levels), LevelResult());
        for (const TReward* reward : rewards) mRewards.push_back(Reward{KindOf(reward), reward->mValue, false});
    }

    // --- what the player sees happen ---

    void LevelStarted(int level) {
        mLevel = level;
        mHint = mShuffle = mDecided = mCompletion = false;
        mUnits = 0;
        mEndCaptions = mPopups = 0;
        mAsked = End::kNone;
        mScore.LevelStarted();
    }
    // The tiles appear: the counters' credits start from none.
    void PlayBegins() { mUnits = 0; }
    // What the player is about to do to end the level (kNone once done).
    void Asked(End end) { mAsked = end; }
    void PairTaken(int tiles) {
        if (mDecided) Fault("a pair was taken once the level was decided");
        mRemoved += tiles;
    }
    void UndoRecord(int32_t action) {
        if (mDecided) Fault("a step was undone once the level was decided");
        if (action == kUndoFace && mRemoved > 0) --mRemoved;
    }
    // The developer keys were switched on or off (by the backquote key).
    void DeveloperKeys(bool on) { mDeveloperKeys = on; }
    // A hint costs its points unless the developer keys are on.
    void Hint(bool charged) {
        if (mDecided) Fault("a hint was given once the level was decided");
        if (charged == mDeveloperKeys)
            Fault(std::string("a hint ") + (charged ? "cost points with the developer keys on" : "cost nothing"));
        mHint = true;
        mWithoutHint = 0;
        mScore.HintGiven(!mDeveloperKeys);
    }
    // A shuffle in play costs its points; a decided level's shuffle (for a new tile set) is free.
    void Shuffle(bool charged) {
        if (charged != !mDecided)
            Fault(charged ? "a shuffle was taken once the level was decided" : "a shuffle in play cost nothing");
        if (charged) mShuffle = true;
        if (!mDecided) mScore.ShuffleTaken();
    }
    // A counter ended: its pairs are seconds off the rated time in timed play, until the
    // level's end is decided.
    void CounterReported(int units) {
        if (mTimed && !mDecided) mUnits += units;
    }
    void Caption(int id) {
        if (id < 1 || id > 3) return;
        if (++mEndCaptions > 1) Fault("a second end caption showed for one level");
        if (!mDecided) Fault("an end caption showed before the level's outcome was recorded");
        const int want = mCompletion ? 1 : mWon ? 2 : 3;
        if (mDecided && id != want)
            Fault("caption " + std::to_string(id) + " showed for a level ended with caption " + std::to_string(want));
    }

    // The level's end is decided and recorded. The player's end (or the clock's), the clock,
    // the layout's tile count and layers, and the count the running counter shows (-1: none).
    struct Seen {
        float clock = 0.0f;
        int32_t tiles = 0, layers = 0, gameType = 0, runningCount = -1;
    };
    void LevelRecorded(const LevelEndInput& input, const LevelEndOutcome& outcome, const Seen& seen) {
        if (mDecided) {
            Fault("a second outcome was recorded for a decided level");
            return;
        }
        mDecided = true;
        const End end = mAsked == End::kNone ? End::kTimeUp : mAsked;
        mAsked = End::kNone;
        mWon = end != End::kLost;
        mCompletion = end == End::kCleared || end == End::kCompleted;
        const int units = mUnits + (mTimed && seen.runningCount > 0 ? seen.runningCount : 0);
        auto check = [this](bool ok, const std::string& what) {
            if (!ok) Fault("level end: " + what);
        };
        check(input.mWon == mWon, std::string("rated as ") + (input.mWon ? "won" : "lost"));
        check(input.mNoHintUsed == !mHint, std::string("counted ") + (input.mNoHintUsed ? "without" : "with") +
                                               " a hint, the player " + (mHint ? "took one" : "took none"));
        check(input.mNoShuffleUsed == !mShuffle, std::string("counted ") + (input.mNoShuffleUsed ? "without" : "with") +
                                                     " a shuffle, the player " + (mShuffle ? "took one" : "took none"));
        check(input.mBonusUnits == units, "credited " + std::to_string(input.mBonusUnits) +
                                              " bonus units, the counters counted " + std::to_string(units));
        check(input.mLevelIndex == mLevel && input.mStageIndex == 0, "recorded for level " +
                                                                          std::to_string(input.mLevelIndex) + " of stage " +
                                                                          std::to_string(input.mStageIndex));
        check(input.mTiles == seen.tiles && input.mGameType == seen.gameType && input.mLayerCount == seen.layers,
              "the layout's tiles, type or layers");
        check(static_cast<int32_t>(input.mClock) == static_cast<int32_t>(seen.clock), "the time played");

        Expected& e = mExpected;
        e = Expected();
        e.info.mWon = mWon;
        e.info.mTime = static_cast<int32_t>(seen.clock);
        e.info.mTiles = seen.tiles;
        e.info.mGameType = seen.gameType;
        e.info.mStars = mWon && EarnsStars(seen.gameType)
                            ? Stars(static_cast<float>(e.info.mTime), units, seen.tiles, mPairTime)
                            : 0;
        const int32_t least = seen.gameType == 21 ? 0 : 100;
        e.info.mScore = std::max(std::min(mWon ? mScore.LevelScore() : 0, 99999), least);
        LevelResult& result = mResults[static_cast<size_t>(mLevel)];
        e.info.mNewBest = e.info.mScore > result.mBestScore;
        if (mCompletion) {
            ++mCompletedThisRun;
            // The last level of the one stage, with every other level of it done, leads no further.
            bool othersDone = true;
            for (int i = 0; i + 1 < mLevels; ++i) othersDone = othersDone && mResults[static_cast<size_t>(i)].mBestScore > 0;
            e.lastOfAll = mLevel + 1 == mLevels && othersDone;
        }
        if (result.mBestStars == 0 && e.info.mStars > 0) ++mCompleted;
        if (e.info.mStars == 3 && result.mBestStars != 3) ++mThreeStars;
        if (mWon) mTotal += e.info.mScore;
        if (!mHint) ++mWithoutHint;
        if (!mShuffle) ++mWithoutShuffle;
        result.mTime = e.info.mTime;
        result.mBestScore = std::max(result.mBestScore, e.info.mScore);
        result.mBestStars = std::max(result.mBestStars, e.info.mStars);
        for (size_t i = 0; i < mRewards.size(); ++i) {
            Reward& reward = mRewards[i];
            if (reward.got || Counter(reward.kind) < reward.value) continue;
            reward.got = true;
            e.granted.push_back(i);
        }

        const LevelCompleteInfo& got = outcome.mInfo;
        check(got.mWon == e.info.mWon && got.mStars == e.info.mStars && got.mScore == e.info.mScore &&
                  got.mTime == e.info.mTime && got.mNewBest == e.info.mNewBest && got.mTiles == e.info.mTiles &&
                  got.mGameType == e.info.mGameType,
              "outcome " + Describe(got) + ", the books say " + Describe(e.info));
        check(outcome.mRewardGranted == !e.granted.empty(), "a reward granted: " + std::to_string(outcome.mRewardGranted));
        std::vector<size_t> granted;
        for (const TReward* reward : outcome.mGranted) granted.push_back(IndexOf(reward));
        check(granted == e.granted, "granted " + std::to_string(granted.size()) + " rewards, the books " +
                                        std::to_string(e.granted.size()));
    }

    // The level-complete popup is made: it says what was recorded, once per level.
    void Popup(const PopupClaims& shown) {
        if (++mPopups > 1) Fault("a second level-complete popup for one level");
        if (!mDecided) return Fault("a level-complete popup for a level not decided");
        const LevelCompleteInfo& e = mExpected.info;
        const LevelCompleteInfo& got = shown.info;
        if (got.mWon != e.mWon || got.mStars != e.mStars || got.mScore != e.mScore || got.mTime != e.mTime)
            Fault("the popup shows " + Describe(got) + ", the books say " + Describe(e));
        if (shown.rewardShown != !mExpected.granted.empty())
            Fault(std::string("the popup ") + (shown.rewardShown ? "says" : "does not say") + " a reward was granted");
        if (!shown.nextEnabled && !(mCompletion && mExpected.lastOfAll))
            Fault("the popup's next level is disabled after a level that did not complete the last one");
        const int percent = mLevels > 0 ? static_cast<int>(static_cast<double>(mCompleted) / mLevels * 100.0) : 0;
        const int want[6] = {mTotal, mThreeStars, percent, mRemoved, mWithoutHint, mWithoutShuffle};
        const char* names[6] = {"total score", "three-star levels", "percent completed", "tiles removed",
                                "levels without a hint", "levels without a shuffle"};
        for (size_t i = 0; i < 6 && i < shown.statistics.size(); ++i)
            if (Digits(shown.statistics[i]) != std::to_string(want[i]))
                Fault("the popup's " + std::string(names[i]) + " reads " + Digits(shown.statistics[i]) + ", the books " +
                      std::to_string(want[i]));
        if (shown.statistics.size() != 6) Fault("the popup shows " + std::to_string(shown.statistics.size()) + " statistics");
        // What it shows once it has counted: the score, and the stars by their pixels (a
        // lost level counts nothing and lights none).
        const std::string counted = Digits(shown.countedScore);
        const std::string wantCounted = std::to_string(e.mWon ? e.mScore : 0);
        if (counted != wantCounted) Fault("the popup counts to " + counted + ", the books say " + wantCounted);
        const int wantLit = e.mWon ? e.mStars : 0;
        if (shown.litStars != wantLit)
            Fault("the popup lights " + std::to_string(shown.litStars) + " gold stars (" + shown.starsSeen +
                  "), the books say " + std::to_string(wantLit));
    }

    // The level score in play, at rest: the profile's and its copy in the statistics.
    void CompareLevelScore(int32_t profile, int32_t statistics) {
        const int32_t books = mScore.LevelScore();
        if (profile != books || statistics != books)
            Fault("at rest: the level score is " + std::to_string(profile) + " (" + std::to_string(statistics) +
                  " in the statistics), the books say " + std::to_string(books) + " (" +
                  std::to_string(mScore.TimeBonuses()) + " time bonuses, " + std::to_string(mScore.CollectorsCompleted()) +
                  " collectors completed in the run)");
    }
    // The collectors' faces in play, at rest, against the books' (-1: empty).
    void CompareCollectors(const std::vector<int32_t>& shown) {
        const auto& slots = mScore.Slots();
        for (size_t k = 0; k < slots.size(); ++k) {
            const int32_t face = k < shown.size() ? shown[k] : -2;
            if (face != slots[k].face)
                return Fault("at rest: collector " + std::to_string(k) + " shows face " + std::to_string(face) +
                             ", the books " + std::to_string(slots[k].face));
        }
    }

    // The game's statistics and the profile against the books.
    void Compare(const TRewardConnector& stats, const UserProgress& progress, const char* when) {
        const struct {
            const char* name;
            int32_t game, books;
        } rows[] = {
            {"total score", stats.mTotalScore, mTotal},
            {"tiles removed", stats.mRemovedColls, mRemoved},
            {"levels completed", stats.mLevelsCompleted, mCompleted},
            {"levels without a shuffle", stats.mLevelsWithoutShuffle, mWithoutShuffle},
            {"levels without a hint", stats.mLevelsWithoutHint, mWithoutHint},
            {"three-star levels", stats.m3StarLevels, mThreeStars},
            {"levels completed in this run", stats.mLevelsCompletedThisRun, mCompletedThisRun},
            {"pairs in ten seconds", stats.mPairsIn10Sec, 0},
            {"the profile's total score", progress.mScore, mTotal},
        };
        for (const auto& row : rows)
            if (row.game != row.books)
                Fault(std::string(when) + ": " + row.name + " is " + std::to_string(row.game) + ", the books say " +
                      std::to_string(row.books));
        for (size_t i = 0; i < mResults.size(); ++i) {
            const LevelResult kept = i < progress.mLevelResults.size() ? progress.mLevelResults[i] : LevelResult();
            const LevelResult& want = mResults[i];
            if (kept.mBestScore != want.mBestScore || kept.mBestStars != want.mBestStars || kept.mTime != want.mTime)
                Fault(std::string(when) + ": the profile keeps level " + std::to_string(i) + " at best " +
                      std::to_string(kept.mBestScore) + ", " + std::to_string(kept.mBestStars) + " stars, " +
                      std::to_string(kept.mTime) + " s; the books at " + std::to_string(want.mBestScore) + ", " +
                      std::to_string(want.mBestStars) + " stars, " + std::to_string(want.mTime) + " s");
        }
        for (size_t i = 0; i < mRewards.size(); ++i)
            if (mRewardList && i < mRewardList->size() && (*mRewardList)[i]->mGot != mRewards[i].got)
                Fault(std::string(when) + ": reward " + std::to_string(i) + (mRewards[i].got ? " is not" : " is") + " got");
    }

    bool Decided() const { return mDecided; }
    ScoreBooks& Score() { return mScore; }
    const ScoreBooks& Score() const { return mScore; }
    // The outcome the books worked out for the level decided last.
    const LevelCompleteInfo& ExpectedOutcome() const { return mExpected.info; }

    // Whether a game type's won levels earn stars: those the star table lists.
    static bool EarnsStars(int32_t gameType) {
        for (int32_t rated : {0, 4, 11, 9, 10, 14, 6})
            if (gameType == rated) return true;
        return false;
    }

    // The stars of a won level: the whole seconds played less 4 s for each bonus unit (not
    // below 0), as a share of the pair time for every pair of tiles, floored to a whole
    // percent: within 30 % three stars, within 60 % two, else one.
    static int Stars(float seconds, int units, int tiles, float pairTime) {
        const double rated = std::max(0.0, static_cast<double>(seconds) - 4.0 * units);
        const double budget = static_cast<double>(tiles / 2) * pairTime;
        if (!(budget > 0.0)) return 1;
        const double pct = std::floor(rated / budget * 100.0);
        return pct <= 30 ? 3 : pct <= 60 ? 2 : 1;
    }

private:
    enum class Kind { kScores, kPairs10, kPercent, kRemoved, kThreeStars, kNoHint, kNoShuffle, kNone };
    struct Reward {
        Kind kind;
        int32_t value;
        bool got;
    };
    struct Expected {
        LevelCompleteInfo info;
        bool lastOfAll = false;
        std::vector<size_t> granted;
    };

    static Kind KindOf(const TReward* reward) {
        if (dynamic_cast<const TRewardScores*>(reward)) return Kind::kScores;
        if (dynamic_cast<const TRewardRemovePairs10sec*>(reward)) return Kind::kPairs10;
        if (dynamic_cast<const TRewardPercentComplete*>(reward)) return Kind::kPercent;
        if (dynamic_cast<const TRewardRemoveColls*>(reward)) return Kind::kRemoved;
        if (dynamic_cast<const TReward3StarsCount*>(reward)) return Kind::kThreeStars;
        if (dynamic_cast<const TRewardNotUseHint*>(reward)) return Kind::kNoHint;
        if (dynamic_cast<const TRewardNotUseShuffle*>(reward)) return Kind::kNoShuffle;
        return Kind::kNone;
    }
    int32_t Counter(Kind kind) const {
        switch (kind) {
        case Kind::kScores: return mTotal;
        case Kind::kPairs10: return 0;
        case Kind::kPercent: return mLevels > 0 ? mCompleted * 100 / mLevels : 0;
        case Kind::kRemoved: return mRemoved;
        case Kind::kThreeStars: return mThreeStars;
        case Kind::kNoHint: return mWithoutHint;
        case Kind::kNoShuffle: return mWithoutShuffle;
        default: return INT32_MIN;
        }
    }
    size_t IndexOf(const TReward* reward) const {
        if (mRewardList)
            for (size_t i = 0; i < mRewardList->size(); ++i)
                if ((*mRewardList)[i] == reward) return i;
        return static_cast<size_t>(-1);
    }
    static std::string Describe(const LevelCompleteInfo& i) {
        return std::string(i.mWon ? "won" : "lost") + ", score " + std::to_string(i.mScore) + ", " +
               std::to_string(i.mStars) + " stars, " + std::to_string(i.mTime) + " s" + (i.mNewBest ? ", a new best" : "");
    }
    static std::string Digits(const std::u16string& text) {
        std::string digits;
        for (char16_t c : text)
            if (c >= u'0' && c <= u'9') digits += static_cast<char>(c);
        return digits;
    }
    void Fault(const std::string& what) { mFault(what); }

    const int mLevels;
    const bool mTimed;
    const float mPairTime;
    FaultSink mFault;
    // The game's reward list: the kinds and values are read once, the got flags compared.
    const std::vector<TReward*>* mRewardList;
    std::vector<Reward> mRewards;
    // The lasting statistics and the profile's results.
    int32_t mTotal = 0, mRemoved = 0, mCompleted = 0, mWithoutShuffle = 0, mWithoutHint = 0, mThreeStars = 0;
    int32_t mCompletedThisRun = 0;
    std::vector<LevelResult> mResults;
    // The level in play.
    int mLevel = 0;
    bool mHint = false, mShuffle = false, mDecided = false, mCompletion = false, mWon = false;
    int32_t mUnits = 0;
    int mEndCaptions = 0, mPopups = 0;
    End mAsked = End::kNone;
    Expected mExpected;
    bool mDeveloperKeys = false;
    ScoreBooks mScore;
};

}  // namespace playerbooks
