// The shipped tilesets and layouts: they load without a complaint in the log, every face
// has its picture, every deal of every layout of the game types that deal pairs can be
// cleared (an exact search decides it), and a greedy player (taking the first offered
// move, asking for a shuffle whenever none is left) clears the usual layouts.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ExactSolver.h"
#include "GameTypesFixture.h"
#include "mahjong/GameTypes.h"
#include "mahjong/LayoutLogical.h"
#include "mahjong/LayoutRainbow.h"
#include "mahjong/LayoutRivers.h"
#include "mahjong/LayoutSolitaire.h"
#include "mahjong/LayoutWall.h"
#include "mahjong/StageCatalog.h"
#include "SoftwareCanvas.h"
#include "XmlFixture.h"

using namespace layouttest;

namespace {

class DemoLayoutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(canvas.Ok());
        testsupport::UseGameIdentity();
        DestroyLog();  // this test reads only its own lines
        char buffer[4096];
        ASSERT_NE(getcwd(buffer, sizeof(buffer)), nullptr);
        oldDir = buffer;
        ASSERT_EQ(chdir(testsupport::BuildDir().c_str()), 0);
        gTilesetCatalog.Clear();
        LoadTilesets("tilesets/tilesets.xml");
    }
    void TearDown() override {
        gTilesetCatalog.Clear();
        EXPECT_EQ(chdir(oldDir.c_str()), 0);
    }
    std::string Log() {
        DestroyLog();
        return testsupport::ReadFile(testsupport::UserFolder() + "/log.txt");
    }
    testsupport::SoftwareCanvas canvas;
    std::string oldDir;
};

const char* const kUsualLayouts[] = {"layouts/usual1.xml", "layouts/usual2.xml", "layouts/usual3.xml",
                                     "layouts/usual4.ini"};

bool Read(Layout_t& layout, const std::string& path) {
    return path.size() > 4 && path.substr(path.size() - 4) == ".ini" ? layout.LoadIni(path) : layout.LoadXml(path);
}

}  // namespace

TEST_F(DemoLayoutsTest, TilesetsHaveEveryFaceTheGameDeals) {
    ASSERT_EQ(gTilesetCatalog.GetCount(), 4);
    for (const char* name : {"classic", "jade", "halves"}) {
        Tileset* tileset = FindTileset(name);
        ASSERT_NE(tileset, nullptr) << name;
        EXPECT_TRUE(tileset->mPreview.GetTexture().IsValid()) << name;
        ASSERT_TRUE(gTilesetCatalog.SelectByName(name));
        ASSERT_EQ(tileset->GetEntryCount(), 59) << name;
        for (int i = 0; i < tileset->GetEntryCount(); ++i)
            EXPECT_TRUE(tileset->GetEntry(i)->mImage.GetTexture().IsValid()) << name << " entry " << i;
        Layout_t layout;
        std::set<int> types;
        for (int kind : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16}) {
            const int entry = layout.FindFaceByType(kind);
            EXPECT_GE(entry, kFirstSpecialEntry) << name << " kind " << kind;
            types.insert(entry);
        }
        EXPECT_EQ(types.size(), 15u);
        if (std::string(name) == "halves") {
            // The logical pairs' set: the halves of 22 signs, each sign a pair.
            LayoutLogicPair_t logical;
            std::vector<int32_t> pool;
            for (int32_t face = 1; face < kFirstSpecialEntry; face += 2) pool.push_back(face);
            EXPECT_EQ(logical.LogicalPool(), pool);
            continue;
        }
        // The two matching families.
        EXPECT_TRUE(layout.FacesMatch(28, 31, true));
        EXPECT_TRUE(layout.FacesMatch(36, 39, true));
        EXPECT_FALSE(layout.FacesMatch(31, 36, true));
    }
    EXPECT_EQ(Log().find("File not found"), std::string::npos);
}

// The solitaire levels' cards: four suits of fourteen faces, then faces for the pairs, all
// drawn; the solitaire layouts deal every card once on it and play out.
TEST_F(DemoLayoutsTest, CardTilesetCarriesTheSuitsAndPlaysTheSolitaireLayouts) {
    Tileset* cards = FindTileset("cards");
    ASSERT_NE(cards, nullptr);
    EXPECT_TRUE(cards->mPreview.GetTexture().IsValid());
    ASSERT_TRUE(gTilesetCatalog.SelectByName("cards"));
    ASSERT_GT(cards->GetEntryCount(), kSolitaireCardEntries);
    for (int i = 0; i < cards->GetEntryCount(); ++i) {
        EXPECT_TRUE(cards->GetEntry(i)->mImage.GetTexture().IsValid()) << "entry " << i;
        EXPECT_EQ(cards->GetEntry(i)->mGroup, i < kSolitaireCardEntries ? i / kSolitaireSuitSize + 1 : 0) << i;
        EXPECT_EQ(cards->GetEntry(i)->mType, 0) << i;
    }
    for (const char* path : {"layouts/solitaire1.xml", "layouts/solitaire2.xml"}) {
        LayoutSolitare2_t layout;
        ASSERT_TRUE(layout.LoadXml(path)) << path;
        SRand(1);
        layout.Deal(true);
        std::multiset<int> cardsDealt;
        for (int i = 0; i < layout.mTileCount; ++i)
            if (layout.SuitOf(layout.First(i).mFace) != 0) cardsDealt.insert(layout.First(i).mFace);
        EXPECT_EQ(cardsDealt.size(), 52u) << path;
        EXPECT_EQ(std::set<int>(cardsDealt.begin(), cardsDealt.end()).size(), 52u) << path;
        EXPECT_EQ((layout.mTileCount - 52) % 2, 0) << path;
        EXPECT_TRUE(SolveWithShuffles(layout)) << path;
    }
}

// Every deal of each shipped layout of each game type that deals pairs can be cleared,
// decided by the exact search: the first deal, and the shuffle after random play, which
// deals a board that can be cleared unless the deal's search has proved that no deal of
// the tiles left can (the no-moves notice then says that only undo helps). 100 seeds a
// layout (KM_DEAL_SEEDS asks for another count), one test a layout so that they run side
// by side.
struct PairingLayout {
    const char* path;
    const char* tileset;
    int gameType;  // its row of the game-type table makes the rule class
};

void PrintTo(const PairingLayout& game, std::ostream* out) { *out << game.path; }

class EveryDealOfAPairingLayout : public DemoLayoutsTest, public ::testing::WithParamInterface<PairingLayout> {};

TEST_P(EveryDealOfAPairingLayout, CanBeCleared) {
    const char* asked = std::getenv("KM_DEAL_SEEDS");
    const uint32_t seeds = asked && std::atoi(asked) > 0 ? static_cast<uint32_t>(std::atoi(asked)) : 100u;
    const PairingLayout& game = GetParam();
    ASSERT_TRUE(gTilesetCatalog.SelectByName(game.tileset)) << game.tileset;
    const GameTypeRow* row = FindGameType(game.gameType);
    ASSERT_NE(row, nullptr) << game.gameType;
    std::unique_ptr<Layout_t> layout(row->mMakeRules());
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        ASSERT_TRUE(Read(*layout, game.path)) << game.path;
        SRand(seed);
        layout->Deal(true);
        const Solved solved = SolveExactly(*layout, 10.0);
        EXPECT_EQ(solved, Solved::kClearable) << game.path << ", seed " << seed << ": " << ToString(solved);
        // Random moves, as many as half the tiles at most, then the shuffle.
        const int moves = RandomInt(0, layout->mTileCount / 2);
        for (int k = 0; k < moves && !layout->IsCleared(); ++k) {
            layout->ComputeMoves();
            if (layout->mMoves.empty()) break;
            TakeMove(*layout, layout->mMoves[static_cast<size_t>(RandomInt(0, static_cast<int>(layout->mMoves.size()) - 1))]);
        }
        if (layout->IsCleared()) continue;
        layout->Deal(true);
        const Solved shuffled = SolveExactly(*layout, 10.0);
        if (shuffled == Solved::kClearable) continue;
        EXPECT_EQ(shuffled, Solved::kStuck) << game.path << ", shuffle, seed " << seed;
        EXPECT_EQ(layout->mLastDealPlan.mOutcome, PlanOutcome::kImpossible)
            << game.path << ", shuffle, seed " << seed << ": a board that cannot be cleared, and no proof that none could";
        EXPECT_TRUE(layout->IsBeyondShuffle()) << game.path << ", shuffle, seed " << seed;
    }
}

const PairingLayout kPairingLayouts[] = {
    {"layouts/usual1.xml", "classic", 0},     {"layouts/usual2.xml", "jade", 0},
    {"layouts/usual3.xml", "classic", 0},     {"layouts/usual4.ini", "classic", 0},
    {"layouts/pairs1.xml", "halves", 4},      {"layouts/pairs2.xml", "halves", 4},
    {"layouts/rivers1.xml", "classic", 6},    {"layouts/rivers2.xml", "classic", 6},
    {"layouts/solitaire1.xml", "cards", 10},  {"layouts/solitaire2.xml", "cards", 10},
    {"layouts/wall1.xml", "classic", 11},     {"layouts/wall2.xml", "classic", 11},
    {"layouts/rainbow1.xml", "classic", 14},  {"layouts/rainbow2.xml", "classic", 14},
};

// Game types whose deal plans nothing (the collectors deal each face at random and are
// checked by their own tests): every other row of the table needs a layout above.
const std::set<int> kDealsWithoutAPlan = {9};

// The first deals of every level of the stage list read (gStageCatalog) whose game type
// plans its deal, each layout, game type and tileset once: every deal of the seeds given that
// the exact search does not find clearable, one line each. A level plays under its own
// tileset or else the first of its game type's rule, as the board plays it.
std::vector<std::string> UnclearableFirstDeals(uint32_t firstSeed, uint32_t seeds) {
    std::vector<std::string> faults;
    std::set<std::string> checked;
    for (StageInfo* stage : gStageCatalog.mStages)
        for (TLevelInfo* info : stage->mLevels) {
            if (info->mKind != kLevelMahjong) continue;
            const auto* level = static_cast<const TLevelInfoMahjong*>(info);
            if (kDealsWithoutAPlan.count(level->mLayType)) continue;
            std::string tileset = level->mTilesetName;
            const GameTypeTilesets* rule = FindGameTypeTilesets(level->mLayType);
            if (tileset.empty() && rule && !rule->mTilesetNames.empty()) tileset = rule->mTilesetNames.front();
            const std::string what =
                level->mFileName + " (game type " + std::to_string(level->mLayType) + ", tileset " + tileset + ")";
            if (!checked.insert(what).second) continue;
            const GameTypeRow* row = FindGameType(level->mLayType);
            if (!row || !gTilesetCatalog.SelectByName(tileset)) {
                faults.push_back(what + ": no such game type or tileset");
                continue;
            }
            std::unique_ptr<Layout_t> layout(row->mMakeRules());
            for (uint32_t seed = firstSeed; seed < firstSeed + seeds; ++seed) {
                if (!Read(*layout, level->mFileName)) {
                    faults.push_back(what + ": the layout is not read");
                    break;
                }
                SRand(seed);
                layout->Deal(true);
                const Solved solved = SolveExactly(*layout, 10.0);
                if (solved != Solved::kClearable)
                    faults.push_back(what + ", seed " + std::to_string(seed) + ": the first deal " +
                                     (solved == Solved::kStuck ? "cannot be cleared" : "was not decided in time"));
            }
        }
    return faults;
}

// Every shipped level's first deal can be cleared, read from the shipped stage list, so that
// a level added there is checked whatever list of layouts above names it (10 seeds past the
// ones the layouts' own tests deal).
TEST_F(DemoLayoutsTest, EveryShippedLevelsFirstDealCanBeCleared) {
    gStageCatalog.Clear();
    LoadStages("stages.xml");
    ASSERT_GE(CountAllLevels(gStageCatalog.mStages), 14);
    for (const std::string& fault : UnclearableFirstDeals(101, 10)) ADD_FAILURE() << fault;
    gStageCatalog.Clear();
}

// The check finds a level whose first deal no one can clear: a stage list of a shipped
// layout and of a tower of two tiles, one on the other.
TEST_F(DemoLayoutsTest, AShippedLevelWhoseFirstDealCannotBeClearedFailsTheFirstDealCheck) {
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::WriteFile(dir / "assets/layouts/pyramid.xml",
                                       testsupport::ReadFile("assets/layouts/usual1.xml")));
    ASSERT_TRUE(testsupport::WriteFile(dir / "assets/layouts/tower.xml",
                                       "<layout><info name=\"Tower\" items=\"2\" layers=\"2\" rows=\"20\" cols=\"40\"/>"
                                       "<coll i=\"0;8;18;1;0\"/><coll i=\"1;8;18;1;0\"/></layout>"));
    const std::string stages = "<stages folder=\"" + dir.Path() +
                               "/assets/layouts/\"><stage><level filename=\"pyramid.xml\" laytype=\"0\"/>"
                               "<level filename=\"tower.xml\" laytype=\"0\"/></stage>"
                               "<tilesets gametype=\"0\" tilesets=\"classic\"/></stages>";
    testsupport::XmlElement element(stages.c_str());
    gStageCatalog.Clear();
    ParseStagesElement(element.get());
    ASSERT_EQ(CountAllLevels(gStageCatalog.mStages), 2);
    const std::vector<std::string> faults = UnclearableFirstDeals(1, 3);
    gStageCatalog.Clear();
    ASSERT_EQ(faults.size(), 3u);
    for (const std::string& fault : faults) {
        EXPECT_NE(fault.find("tower.xml"), std::string::npos) << fault;
        EXPECT_NE(fault.find("cannot be cleared"), std::string::npos) << fault;
    }
}

TEST(GameTypeDeals, EveryGameTypeThatPlansItsDealHasItsDealsChecked) {
    for (const GameTypeRow& row : AllGameTypes()) {
        if (kDealsWithoutAPlan.count(row.mCode)) continue;
        const bool listed = std::any_of(std::begin(kPairingLayouts), std::end(kPairingLayouts),
                                        [&](const PairingLayout& game) { return game.gameType == row.mCode; });
        EXPECT_TRUE(listed) << "game type " << row.mCode << " (" << row.mNameTerm
                            << ") has no layout in kPairingLayouts";
    }
}

// A test's name: the layout file's stem and the entry's place in the list ("layouts/usual4.ini",
// the fourth entry -> "usual4_3"), so that two game types played on one layout file get
// tests of their own (a name given twice stops the whole binary).
std::string PairingLayoutName(const ::testing::TestParamInfo<PairingLayout>& info) {
    std::string name = info.param.path;
    name = name.substr(name.find('/') + 1);
    return name.substr(0, name.find('.')) + "_" + std::to_string(info.index);
}

TEST(GameTypeDeals, TwoGameTypesOnOneLayoutFileGetTestsOfTheirOwnNames) {
    const PairingLayout first{"layouts/usual1.xml", "classic", 0}, second{"layouts/usual1.xml", "classic", 11};
    EXPECT_NE(PairingLayoutName(::testing::TestParamInfo<PairingLayout>(first, 0)),
              PairingLayoutName(::testing::TestParamInfo<PairingLayout>(second, 1)));
    EXPECT_EQ(PairingLayoutName(::testing::TestParamInfo<PairingLayout>(first, 3)), "usual1_3");
}

INSTANTIATE_TEST_SUITE_P(ShippedLayouts, EveryDealOfAPairingLayout, ::testing::ValuesIn(kPairingLayouts),
                         PairingLayoutName);

// A shuffle of the all-card layout with an odd number of cards left deals the same cards
// again (none that a foundation has taken), and what it deals can be cleared.
TEST_F(DemoLayoutsTest, ShuffleOfTheCardLayoutKeepsTheCardsAndCanBeCleared) {
    ASSERT_TRUE(gTilesetCatalog.SelectByName("cards"));
    LayoutSolitare2_t cards;
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        ASSERT_TRUE(cards.LoadXml("layouts/solitaire1.xml"));
        SRand(seed);
        cards.ResetPlayState();
        cards.Deal(true);
        ASSERT_EQ(cards.mTileCount, 52);
        // One card played: 51 left, then the shuffle.
        cards.ComputeMoves();
        ASSERT_FALSE(cards.mMoves.empty());
        TakeMove(cards, cards.mMoves[0]);
        std::set<int> before;
        for (int i = 0; i < cards.mTileCount; ++i)
            if (cards.IsOnBoard(i)) before.insert(cards.First(i).mFace);
        cards.Deal(true);
        std::set<int> faces;
        for (int i = 0; i < cards.mTileCount; ++i)
            if (cards.IsOnBoard(i)) {
                EXPECT_NE(cards.SuitOf(cards.First(i).mFace), 0) << "seed " << seed << ", tile " << i;
                faces.insert(cards.First(i).mFace);
            }
        // The same 51 cards again: the one played stays played.
        EXPECT_EQ(faces, before) << "seed " << seed;
        EXPECT_EQ(SolveExactly(cards), Solved::kClearable) << "seed " << seed;
    }
}

TEST_F(DemoLayoutsTest, GreedyPlayerClearsEveryUsualLayout) {
    ASSERT_TRUE(gTilesetCatalog.SelectByName("classic"));
    for (const char* path : kUsualLayouts) {
        Layout_t layout;
        ASSERT_TRUE(Read(layout, path)) << path;
        EXPECT_GE(layout.mTileCount, 36) << path;
        EXPECT_LE(layout.mTileCount, 144) << path;
        SRand(1);
        layout.Deal(true);
        EXPECT_FALSE(layout.mMoves.empty()) << path;
        const int shuffles = SolveGreedy(layout, 50);
        EXPECT_GE(shuffles, 0) << path << " was not cleared";
        std::printf("%s: cleared with %d shuffles\n", path, shuffles);
        RecordProperty(path, shuffles);
    }
    const std::string log = Log();
    for (const char* complaint : {"File not found", "outside the grid", "out of range", "not in the tileset",
                                  "could not be read", "missing", "holds no tile"})
        EXPECT_EQ(log.find(complaint), std::string::npos) << complaint << "\n" << log;
}

TEST_F(DemoLayoutsTest, SpecialTilesOfTheDemoLayouts) {
    ASSERT_TRUE(gTilesetCatalog.SelectByName("classic"));
    Layout_t bonus;
    ASSERT_TRUE(bonus.LoadXml("layouts/usual2.xml"));
    bonus.Deal(true);
    std::set<int> kinds;
    for (int i = 0; i < bonus.mTileCount; ++i)
        if (bonus.KindOf(i) != kTileOrdinary) {
            kinds.insert(bonus.KindOf(i));
            EXPECT_EQ(bonus.First(i).mFace, bonus.FindFaceByType(bonus.KindOf(i)) + 1);
            EXPECT_TRUE(bonus.IsTileFree(i));  // they stand apart, ready to be clicked
        }
    EXPECT_EQ(kinds, (std::set<int>{kTileSwap, kTileChange, kTileRemover, kTileTimer}));

    // The goals are walled in: blocked at first, and once they go the walls go and the
    // level is won.
    Layout_t gate;
    ASSERT_TRUE(gate.LoadXml("layouts/usual3.xml"));
    gate.Deal(true);
    std::vector<int> goals, walls;
    for (int i = 0; i < gate.mTileCount; ++i) {
        if (gate.KindOf(i) == kTileGoal) goals.push_back(i);
        if (gate.KindOf(i) == kTileWall) walls.push_back(i);
    }
    ASSERT_EQ(goals.size(), 2u);
    EXPECT_FALSE(walls.empty());
    for (int g : goals) EXPECT_FALSE(gate.IsTileFree(g));
    EXPECT_EQ(SolveGreedy(gate, 50) >= 0, true);
    for (int w : walls) EXPECT_FALSE(gate.IsOnBoard(w));
    int ordinaryLeft = 0;
    for (int i = 0; i < gate.mTileCount; ++i)
        if (gate.IsOnBoard(i) && gate.KindOf(i) == kTileOrdinary) ++ordinaryLeft;
    EXPECT_GT(ordinaryLeft, 0);  // the goals decide, not the ordinary tiles
}

// Every shipped layout file (the other game types' too) reads without a complaint and fits
// the screen: no tile below the canvas's bottom edge.
TEST_F(DemoLayoutsTest, EveryShippedLayoutReadsCleanly) {
    ASSERT_TRUE(gTilesetCatalog.SelectByName("classic"));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator("assets/layouts")) {
        const std::string path = "layouts/" + entry.path().filename().string();
        Layout_t layout;
        ASSERT_TRUE(Read(layout, path)) << path;
        // The count the file states is the number of tiles it holds: the reader plays that many.
        EXPECT_EQ(layout.GetUsedSlots(), layout.mTileCount) << path;
        EXPECT_EQ(layout.mRemainingTiles, layout.mTileCount) << path;
        for (int i = 0; i < layout.mTileCount; ++i) EXPECT_LE(layout.First(i).mImageY + 35, 768.0f) << path;
        layout.Deal(true);
        EXPECT_FALSE(layout.mMoves.empty()) << path;
        ++files;
    }
    EXPECT_GE(files, 16);
    const std::string log = Log();
    for (const char* complaint : {"File not found", "outside the grid", "out of range", "not in the tileset",
                                  "could not be read", "missing", "holds no tile"})
        EXPECT_EQ(log.find(complaint), std::string::npos) << complaint << "\n" << log;
}

namespace {

// A pairing rule stated to the deal only through its hooks, as a new game type states it:
// two tiles pair only when they lie in the same row of the layout. Every row of the usual
// pyramid holds an even number of tiles.
class TilesOfOneRow : public Layout_t {
public:
    bool FacesMatch(int32_t a, int32_t b, bool facesGiven) const override {
        if (!facesGiven && (a < 0 || b < 0 || a >= kLayoutSlots || b >= kLayoutSlots || First(a).mRow != First(b).mRow))
            return false;
        return Layout_t::FacesMatch(a, b, facesGiven);
    }
    bool CanDealPair(int32_t a, int32_t b) const override { return First(a).mRow == First(b).mRow; }
    int32_t MaxDealPairs(const std::vector<int32_t>& faced, int32_t) const override {
        std::map<int32_t, int32_t> rows;
        for (int32_t tile : faced) ++rows[First(tile).mRow];
        int32_t pairs = 0;
        for (const auto& row : rows) pairs += row.second / 2;
        return pairs;
    }
};

}  // namespace

// Every first deal of a rule that limits which tiles pair, and every shuffle after some
// pairs were taken, can be cleared: the deal plans by the rule's hooks and keeps searching
// in new orders when a search fails.
TEST_F(DemoLayoutsTest, ARuleToldThroughTheDealHooksIsDealtClearablyFirstAndOnShuffle) {
    ASSERT_TRUE(gTilesetCatalog.SelectByName("classic"));
    TilesOfOneRow layout;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        ASSERT_TRUE(layout.LoadXml("layouts/usual1.xml"));
        SRand(seed);
        layout.Deal(true);
        EXPECT_EQ(SolveExactly(layout, 10.0), Solved::kClearable) << "first deal, seed " << seed;
        // A few pairs taken, then the shuffle's deal of the tiles left.
        for (int k = 0; k < 6 && !layout.mMoves.empty(); ++k) {
            TakeMove(layout, layout.mMoves[0]);
            layout.ComputeMoves();
        }
        layout.Deal(true);
        EXPECT_EQ(SolveExactly(layout, 10.0), Solved::kClearable) << "shuffle, seed " << seed;
    }
}

// The deal's first quick searches try a few steps from each position, each time in a new
// random order after a failed one; they find the plan of nearly every deal, and the
// searches after them are far slower. The deals of the first seeds find theirs only in the
// last of the first quick searches; those of the others only in a later search.
TEST_F(DemoLayoutsTest, EachOfTheDealsSearchesFindsPlansTheEarlierOnesMiss) {
    ASSERT_TRUE(gTilesetCatalog.SelectByName("classic"));
    const struct {
        uint32_t seed;
        DealSearch search;
    } cases[] = {
        {89850, DealSearch::kQuick}, {207823, DealSearch::kQuick}, {496718, DealSearch::kQuick},
        {317733, DealSearch::kFull}, {22684, DealSearch::kMoreQuick},
    };
    TilesOfOneRow layout;
    for (const auto& c : cases) {
        ASSERT_TRUE(layout.LoadXml("layouts/usual1.xml"));
        SRand(c.seed);
        layout.Deal(true);
        EXPECT_EQ(layout.mLastDealPlan.mOutcome, PlanOutcome::kPlanned) << c.seed;
        EXPECT_EQ(layout.mLastDealPlan.mSearch, c.search) << c.seed;
        EXPECT_EQ(SolveExactly(layout, 10.0), Solved::kClearable) << c.seed;
    }
}

// When the rule leaves a tile without any partner (a row with an odd number of tiles), no
// deal clears the board, and the layout says so rather than offer a shuffle.
TEST_F(DemoLayoutsTest, ATileTheRuleLeavesWithoutAPartnerIsBeyondShuffle) {
    ASSERT_TRUE(gTilesetCatalog.SelectByName("classic"));
    TilesOfOneRow layout;
    ASSERT_TRUE(layout.LoadXml("layouts/usual1.xml"));
    EXPECT_FALSE(layout.IsBeyondShuffle());
    // Two free tiles of two different rows taken: both rows are left odd.
    std::vector<int32_t> rows;
    for (int32_t t = 0; t < layout.mTileCount && rows.size() < 2; ++t)
        if (layout.IsTileFree(t) && std::find(rows.begin(), rows.end(), layout.First(t).mRow) == rows.end()) {
            rows.push_back(layout.First(t).mRow);
            layout.RemoveTile(t, kUndoFace, false, true);
        }
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(layout.IsBeyondShuffle());
}
