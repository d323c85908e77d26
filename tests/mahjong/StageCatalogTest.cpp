/*
 * Checks the path of the stage list from XML to lookups. ParseStagesElement takes an element built
 * from text in the test and LoadStages takes a file in a work folder; both fill the one global
 * gStageCatalog, which the tests then read directly and through free functions that turn a stage
 * and level into one running index and back. As that catalogue outlives a test, it is emptied
 * around each one, and again between the cases of a loop that parses several lists. The last test
 * reads the list of the build folder and holds it against the layout and tileset files lying
 * beside it.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Log.h"
#include "XmlFixture.h"
#include "mahjong/MahjongSettings.h"
#include "mahjong/StageCatalog.h"

using namespace testsupport;

namespace {

// The catalogue is emptied on both sides of a test: before, so that counts start from nothing, and
// after, because a failed ASSERT leaves the body early while TearDown still runs.
class StageCatalogTest : public ::testing::Test {
protected:
    void SetUp() override { gStageCatalog.Clear(); }
    void TearDown() override { gStageCatalog.Clear(); }
};

// The cast gives null for a level of another class, so the result answers "is it mahjong?" and
// must be checked before use.
TLevelInfoMahjong* AsMahjong(TLevelInfo* level) { return dynamic_cast<TLevelInfoMahjong*>(level); }

}  // namespace

// Eight level elements give six entries. A type is matched by exact case and with its spaces, so
// 'Mahjong' and ' xo' are dropped without leaving a gap, while a level with no type at all becomes
// a mahjong one.
TEST_F(StageCatalogTest, LevelEntriesFollowTheirTypeAndDefaults) {
    XmlElement xml(
        "<stages folder='levels/'>"
        "  <stage mapimage='m' slideshow='s' templeinfo='t'>"
        "    <level filename='a.xml'/>"
        "    <level type='Mahjong' filename='skipped1.xml'/>"
        "    <level type='mahjong' filename='sub/dir.v2/b.ini' laytype='11' time='95.5' name='Wall' tileset='jade'/>"
        "    <level type=' xo' filename='skipped2.xml'/>"
        "    <level type='xo' filename='c'/>"
        "    <level type='click'/>"
        "    <level type='m3' filename='d.xml' laytype='4' name='ignored'/>"
        "    <level laytype='x' time='soon' filename='e\\f.g'/>"
        "  </stage>"
        "</stages>");
    ParseStagesElement(xml.get());
    ASSERT_EQ(gStageCatalog.StageCount(), 1);
    const StageInfo* stage = gStageCatalog.mStages[0];
    EXPECT_EQ(stage->mMapImage, "m");
    EXPECT_EQ(stage->mSlideShow, "s");
    EXPECT_EQ(stage->mTempleInfo, "t");
    // The file is the folder joined with the filename, which leaves "levels/" alone when the
    // filename is missing. The base name starts after the last slash or backslash and loses its
    // extension: "sub/dir.v2/b.ini" gives "b", the dot in the folder name not counting, and
    // "e\f.g" gives "f". A time left out is 20, but one that is no number is 0, as is such a
    // laytype.
    const struct {
        int kind;
        const char* file;
        int layType;  // -1: not a mahjong entry
        float time;
        const char* baseName;
        const char* name;
        const char* tileset;
    } expected[] = {
        {3, "levels/a.xml", 0, 20.0f, "a", "", ""},
        {3, "levels/sub/dir.v2/b.ini", 11, 95.5f, "b", "Wall", "jade"},
        {1, "levels/c", -1, 0, "", "", ""},
        {2, "levels/", -1, 0, "", "", ""},
        {0, "levels/d.xml", -1, 0, "", "", ""},
        {3, "levels/e\\f.g", 0, 0.0f, "f", "", ""},
    };
    // Fatal on a mismatch, since the loop indexes mLevels by the rows of the table.
    ASSERT_EQ(stage->mLevels.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        TLevelInfo* level = stage->mLevels[i];
        const auto& e = expected[i];
        EXPECT_EQ(level->mKind, e.kind) << i;
        EXPECT_EQ(level->mFileName, e.file) << i;
        EXPECT_EQ(level->mName, e.name) << i;
        EXPECT_EQ(level->mTilesetName, e.tileset) << i;
        TLevelInfoMahjong* mahjong = AsMahjong(level);
        // The sign of layType is the expected answer of the cast: the rows with -1 must give null,
        // and their mahjong fields are then skipped.
        ASSERT_EQ(mahjong != nullptr, e.layType >= 0) << i;
        if (!mahjong) continue;
        EXPECT_EQ(mahjong->mLayType, e.layType) << i;
        EXPECT_FLOAT_EQ(mahjong->mLevelTime, e.time) << i;
        EXPECT_EQ(mahjong->mBaseName, e.baseName) << i;
    }
}

// Stages of 4, 0 and 5 levels. The empty one in the middle takes no index of its own but must
// still be stepped over in both directions.
TEST_F(StageCatalogTest, GlobalLevelIndicesWalkTheStagesBothWays) {
    XmlElement xml(
        "<stages>"
        "  <stage><level/><level/><level/><level/></stage>"
        "  <stage/>"
        "  <stage><level/><level/><level/><level/><level/></stage>"
        "</stages>");
    ParseStagesElement(xml.get());
    const StageList& stages = gStageCatalog.mStages;
    EXPECT_EQ(CountAllLevels(stages), 9);
    // Index 4 passes the four levels of stage 0 and the none of stage 1, which leaves level 0 of
    // stage 2.
    EXPECT_EQ(GetLevelByIndex(4, stages), stages[2]->mLevels[0]);
    EXPECT_EQ(GetLevelByIndex(8, stages), stages[2]->mLevels[4]);
    EXPECT_EQ(GetLevelByIndex(3, stages), stages[0]->mLevels[3]);
    // Valid indices run from 0 to 8, so the count itself is already one too far and gives null, as
    // a negative index does.
    EXPECT_EQ(GetLevelByIndex(9, stages), nullptr);
    EXPECT_EQ(GetLevelByIndex(-1, stages), nullptr);
    // The index is the sum of the levels of the stages before, plus the level: stage 2, level 1 is
    // 4 + 0 + 1 = 5. A stage past the end gives the total, 9, and its level adds nothing, so {3,
    // 1} is 9 and not 10.
    const struct {
        int stage, level, global;
    } cases[] = {{0, 0, 0}, {0, 3, 3}, {1, 0, 4}, {2, 1, 5}, {2, 4, 8}, {3, 1, 9}, {7, 0, 9}};
    for (const auto& c : cases) EXPECT_EQ(GetGlobalLevelIndex(c.stage, c.level, stages), c.global) << c.stage;
    // A stage number outside the list is answered with 0 levels or null, so callers may ask
    // without checking it first.
    EXPECT_EQ(gStageCatalog.LevelCount(2), 5);
    EXPECT_EQ(gStageCatalog.LevelCount(3), 0);
    EXPECT_EQ(gStageCatalog.LevelCount(-1), 0);
    EXPECT_EQ(gStageCatalog.GetStage(3), nullptr);
    EXPECT_EQ(CountAllLevels(StageList()), 0);
    EXPECT_EQ(GetLevelByIndex(0, StageList()), nullptr);
}

// Two rules name game type 4 to show which one wins, and the last names no type, which files it
// under 0.
TEST_F(StageCatalogTest, BackgroundsAndTilesetRules) {
    XmlElement xml(
        "<stages>"
        "  <back back='b1'/><back/><back back='b3'/>"
        "  <tilesets gametype='4' canchange='1' needreshuffle='true' tilesets='jade, paper ,'/>"
        "  <tilesets gametype='4' tilesets='other'/>"
        "  <tilesets tilesets=''/>"
        "</stages>");
    ParseStagesElement(xml.get());
    // A back element without its attribute keeps its place as an empty string, so the positions of
    // those after it do not move.
    EXPECT_EQ(gStageCatalog.mBacks, (std::vector<std::string>{"b1", "", "b3"}));
    // The first rule of a type is the one found: "other" from the second never shows. Both '1' and
    // 'true' read as true, and the names lose the spaces around them and the empty piece after the
    // last comma.
    const GameTypeTilesets* rule = FindGameTypeTilesets(4);
    ASSERT_NE(rule, nullptr);
    EXPECT_TRUE(rule->mCanChange);
    EXPECT_TRUE(rule->mNeedReshuffle);
    EXPECT_EQ(rule->mTilesetNames, (std::vector<std::string>{"jade", "paper"}));
    const GameTypeTilesets* usual = FindGameTypeTilesets(0);
    ASSERT_NE(usual, nullptr);
    EXPECT_FALSE(usual->mCanChange);
    EXPECT_TRUE(usual->mTilesetNames.empty());
    // A type without a rule gives null; the search does not fall back to the rule of type 0.
    EXPECT_EQ(FindGameTypeTilesets(14), nullptr);
}

// The map shows two rows of seven level buttons. A list with a stage of more is refused
// whole, with a log line for the stage and one for the list: left out alone, the stages after
// it would move up, and a player's results (kept by a level's place in the whole list) would
// be read and saved onto other levels. Wherever that stage lies, no level the catalogue
// offers sits at another place than in the file; a list whose stages all fit is read whole.
TEST_F(StageCatalogTest, AStageOfMoreLevelsThanTheMapShowsRefusesTheWholeList) {
    ScopedWorkDir work;
    UseGameIdentity();
    // The cases put the stage that is too large in the middle, first and last. The final one holds
    // exactly the limit and an empty stage, both of which are allowed.
    const struct Case {
        std::vector<int> levels;
        int over;  // the stage (from 1) logged as holding too many levels; 0 for none
    } cases[] = {
        {{kStageLevelsShown, kStageLevelsShown + 1, 2, 3}, 2},
        {{kStageLevelsShown + 1, 2, 3}, 1},
        {{2, 3, 40}, 3},
        {{kStageLevelsShown, 0, 2}, 0},
    };
    for (const Case& c : cases) {
        std::string xml = "<stages>", what;
        // Maps each level's file name to its place in the whole list. The names carry stage and
        // level numbers, so no two are alike.
        std::map<std::string, int> placeInFile;
        int place = 0;
        for (size_t s = 0; s < c.levels.size(); ++s) {
            what += std::to_string(c.levels[s]) + " ";
            xml += "<stage mapimage='stage" + std::to_string(s) + "'>";
            for (int l = 0; l < c.levels[s]; ++l) {
                const std::string file = "s" + std::to_string(s) + "l" + std::to_string(l) + ".xml";
                // The place runs on from stage to stage: with stages of 2, 3 and 40 levels,
                // "s1l0.xml" is at 2.
                placeInFile[file] = place++;
                xml += "<level filename='" + file + "'/>";
            }
            xml += "</stage>";
        }
        xml += "<back back='sky'/></stages>";
        SCOPED_TRACE("stages of " + what + "levels");
        // SetUp runs once for the whole test, so each case clears the catalogue and the log file
        // itself; a line left by the case before would pass for a refusal here.
        gStageCatalog.Clear();
        DestroyLog();
        std::remove((UserFolder() + "/log.txt").c_str());
        XmlElement element(xml.c_str());
        ParseStagesElement(element.get());
        // With a refused list this loop has nothing to walk, and the stage count below decides the
        // case.
        for (int s = 0; s < gStageCatalog.StageCount(); ++s)
            for (int l = 0; l < gStageCatalog.LevelCount(s); ++l) {
                const int global = GetGlobalLevelIndex(s, l, gStageCatalog.mStages);
                const TLevelInfo* level = GetLevelByIndex(global, gStageCatalog.mStages);
                ASSERT_NE(level, nullptr);
                EXPECT_EQ(placeInFile.at(level->mFileName), global) << level->mFileName << " moved";
            }
        EXPECT_EQ(gStageCatalog.StageCount(), c.over ? 0 : static_cast<int>(c.levels.size()));
        // The background stands after the stages in the XML and is still read: refusing the stages
        // does not stop the rest of the list.
        EXPECT_EQ(gStageCatalog.mBacks, std::vector<std::string>{"sky"});
        DestroyLog();
        const std::string log = ReadFile(UserFolder() + "/log.txt");
        const bool refused = log.find("stages: the stage list is refused") != std::string::npos;
        EXPECT_EQ(refused, c.over != 0) << log;
        if (c.over) {
            // The logged stage counts from 1 and the vector from 0, hence the minus one: {2, 3,
            // 40} with over at 3 expects "stage 3 holds 40 levels".
            const std::string line = "stages: stage " + std::to_string(c.over) + " holds " +
                                     std::to_string(c.levels[static_cast<size_t>(c.over - 1)]) + " levels, more than the " +
                                     std::to_string(kStageLevelsShown) + " the map shows";
            EXPECT_NE(log.find(line), std::string::npos) << log;
        }
    }
}

// Three ways to have no list: no file, a file whose stage lies straight under the root with no
// stages element around it, and a null element.
TEST_F(StageCatalogTest, MissingOrRootlessFileLeavesTheCatalogueEmpty) {
    ScopedWorkDir work;
    LoadStages();
    EXPECT_EQ(gStageCatalog.StageCount(), 0);
    work.Write("assets/stages.xml", "<list><stage><level/></stage></list>");
    LoadStages();
    EXPECT_EQ(gStageCatalog.StageCount(), 0);
    ParseStagesElement(nullptr);
    EXPECT_EQ(gStageCatalog.StageCount(), 0);
}

// Every game type of the table has two levels (a type added later has its levels at the
// end of the last stage: a profile keeps results by a level's place in the whole list).
TEST_F(StageCatalogTest, DemoCatalogueHasTwoLevelsOfEveryGameType) {
    ScopedWorkDir work;
    work.Write("assets/stages.xml", ReadFile(BuildDir() + "/assets/stages.xml"));
    LoadStages();
    const StageList& stages = gStageCatalog.mStages;
    ASSERT_GE(stages.size(), 2u);
    // No stage of the shipped list is refused: each holds no more levels than the map shows.
    TiXmlDocument file;
    ASSERT_TRUE(file.LoadFile(BuildDir() + "/assets/stages.xml"));
    size_t stageElements = 0;
    // Counted from the XML itself, not through the catalogue, so a list refused whole shows as 0
    // against this number.
    for (const TiXmlElement* e = file.RootElement()->FirstChildElement("stages")->FirstChildElement("stage"); e;
         e = e->NextSiblingElement("stage"))
        ++stageElements;
    EXPECT_EQ(stages.size(), stageElements);
    for (const StageInfo* stage : stages) EXPECT_LE(stage->LevelCount(), kStageLevelsShown);
    for (int type : GameTypeCodes()) {
        int levels = 0;
        for (const StageInfo* stage : stages)
            for (TLevelInfo* level : stage->mLevels) {
                TLevelInfoMahjong* mahjong = AsMahjong(level);
                // Fatal because the layout type is read from the pointer next.
                ASSERT_NE(mahjong, nullptr);
                if (mahjong->mLayType == type) ++levels;
            }
        EXPECT_GE(levels, 2) << "game type " << type;
        const GameTypeTilesets* rule = FindGameTypeTilesets(type);
        ASSERT_NE(rule, nullptr) << type;
        EXPECT_FALSE(rule->mTilesetNames.empty()) << type;
    }
    const GameTypeTilesets* usual = FindGameTypeTilesets(0);
    EXPECT_TRUE(usual->mCanChange);
    EXPECT_EQ(usual->mTilesetNames.size(), 2u);
    EXPECT_GE(gStageCatalog.mBacks.size(), 1u);

    // Every level is reached by its global index and gives that index back.
    int total = CountAllLevels(stages);
    // Not reset between stages: it counts alongside both loops and must end at the total.
    int global = 0;
    for (size_t s = 0; s < stages.size(); ++s) {
        for (size_t l = 0; l < stages[s]->mLevels.size(); ++l, ++global) {
            EXPECT_EQ(GetGlobalLevelIndex(static_cast<int>(s), static_cast<int>(l), stages), global);
            EXPECT_EQ(GetLevelByIndex(global, stages), stages[s]->mLevels[l]);
            TLevelInfoMahjong* mahjong = AsMahjong(stages[s]->mLevels[l]);
            // Searching backwards from position 0 can match only at the start, so this tests for
            // the prefix.
            EXPECT_EQ(mahjong->mFileName.rfind("layouts/", 0), 0u) << mahjong->mFileName;
            EXPECT_GT(mahjong->mLevelTime, 0.0f);
        }
    }
    EXPECT_EQ(global, total);
    EXPECT_EQ(GetLevelByIndex(total, stages), nullptr);

    // Every level names a layout the demo set has, and the rules name its tilesets.
    for (int i = 0; i < total; ++i) {
        const std::string& file = GetLevelByIndex(i, stages)->mFileName;
        EXPECT_TRUE(PathExists(BuildDir() + "/assets/" + file)) << file;
    }
    TiXmlDocument tilesets;
    ASSERT_TRUE(tilesets.LoadFile(BuildDir() + "/assets/tilesets/tilesets.xml"));
    std::set<std::string> names;
    // An element without a name is entered as an empty string, since a std::string cannot be made
    // from a null pointer.
    for (TiXmlElement* e = tilesets.RootElement()->FirstChildElement("tileset"); e; e = e->NextSiblingElement("tileset"))
        names.insert(e->Attribute("name") ? e->Attribute("name") : "");
    for (const GameTypeTilesets& rule : gStageCatalog.mGameTypeTilesets)
        for (const std::string& name : rule.mTilesetNames) EXPECT_EQ(names.count(name), 1u) << name;
}
