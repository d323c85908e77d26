/*
 * Checks rule presets from XML text to stored bytes: some tests load, write and read a single
 * preset, the others work on the table that holds the presets and their allowed ranges. A preset
 * loaded alone keeps just the pair times its XML lists, while the table brings its presets to one
 * entry per game-type row. The stored form has no count, so that fixed length is what lets a
 * reader know where a preset ends. The last two tests go through the shared table, so they destroy
 * it before loading and again at the end.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "XmlFixture.h"
#include "core/BufferBin.h"
#include "core/Log.h"
#include "mahjong/GameTypes.h"
#include "mahjong/MahjongSettings.h"

using namespace testsupport;

namespace {

// Ends the log before reading its file, so call it after the lines under test have been logged.
std::string LogText() {
    DestroyLog();
    return ReadFile(UserFolder() + "/log.txt");
}

// Appends v lowest byte first, independently of the buffer class, so the test pins the byte order:
// 2500 is 0x09C4 and becomes C4 09 00 00. The cast to unsigned keeps the shifts well defined for
// negative values; -2 becomes FE FF FF FF.
void PutInt(std::vector<uint8_t>& out, int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

}  // namespace

TEST(RulePreset, ReadsAttributesOverCurrentValuesAndTimeChildrenInOrder) {
    // The text mixes an empty value, an absent attribute (glitterrecharge), a time without a type,
    // a second entry for type 4 and a child that is not a time.
    XmlElement xml(
        "<settings shufflerecharge='12' hintrecharge='' usetimer='yes' showfreetiles='0' showbonustime='true'>"
        "  <time type='4' time='2.5'/><time time='7'/><time type='4' time='9'/><other type='6' time='1'/>"
        "</settings>");
    TBaseMahjongSettings preset;
    preset.mUseTimer = true;  // "yes" is not a true word: it reads as false
    preset.LoadFromXml(xml.get());
    EXPECT_EQ(preset.mShuffleRecharge, 12);
    EXPECT_EQ(preset.mHintRecharge, 30);  // empty keeps the value
    EXPECT_EQ(preset.mGlitterRecharge, 3);
    EXPECT_FALSE(preset.mUseTimer);
    EXPECT_FALSE(preset.mShowFreeTiles);
    EXPECT_TRUE(preset.mShowBonusTime);
    // Loading replaces the default list instead of adding to it. The repeated type 4 is kept as an
    // entry of its own; the child named other is not.
    ASSERT_EQ(preset.mPairTimes.size(), 3u);
    // A time without a type counts as game type 0.
    EXPECT_EQ(preset.mPairTimes[1].mGameType, 0);
    EXPECT_FLOAT_EQ(preset.mPairTimes[1].mTime, 7.0f);
    const struct {
        int gameType;
        float seconds;
    } lookups[] = {{4, 2.5f}, {0, 7.0f}, {6, 5.0f}, {14, 5.0f}};  // first entry wins; none gives 5
    for (const auto& c : lookups) EXPECT_FLOAT_EQ(preset.GetPairTime(c.gameType), c.seconds) << c.gameType;

    XmlElement bare("<settings usetimer=''/>");
    TBaseMahjongSettings empty;
    empty.LoadFromXml(bare.get());
    EXPECT_FALSE(empty.mUseTimer);
    // With no time children the list ends up empty, and lookups fall back to 5 seconds.
    EXPECT_TRUE(empty.mPairTimes.empty());
    EXPECT_FLOAT_EQ(empty.GetPairTime(0), 5.0f);
}

// The fixed fields take 15 bytes; a default record then holds one pair time for every row
// of the game-type table, 8 bytes each (milliseconds, code).
TEST(RulePreset, BinaryFormIsFifteenBytesThenEightForEveryGameType) {
    TBaseMahjongSettings preset;
    preset.mShuffleRecharge = 40;
    preset.mHintRecharge = -2;
    preset.mGlitterRecharge = 7;
    preset.mUseTimer = true;
    preset.mShowBonusTime = false;
    // Writing by index relies on a new preset already holding its default entries.
    preset.mPairTimes[0] = PairTime{2.5f, 4};
    // Half a millisecond is below the stored resolution and comes back as 0.
    preset.mPairTimes[1] = PairTime{0.0005f, 11};
    preset.mPairTimes[2] = PairTime{-1.25f, 14};

    std::vector<uint8_t> expected;
    PutInt(expected, 40);
    PutInt(expected, -2);
    PutInt(expected, 7);
    // The flag bytes: the last is the bonus time, switched off above; free tiles was not set, so
    // its 1 is the default.
    expected.insert(expected.end(), {1, 1, 0});
    const int32_t set[3][2] = {{2500, 4}, {0, 11}, {-1250, 14}};
    for (size_t row = 0; row < GameTypeCount(); ++row) {
        // Untouched default entries are 5 seconds with code 0, not the code of their row.
        PutInt(expected, row < 3 ? set[row][0] : 5000);
        PutInt(expected, row < 3 ? set[row][1] : 0);
    }
    TBaseBuffer buffer;
    preset.Write(buffer);
    ASSERT_EQ(buffer.Size(), 15u + 8u * GameTypeCount());
    EXPECT_EQ(buffer.Bytes(), expected);

    buffer.WriteInt(12345);  // whatever follows stays unread
    TBaseMahjongSettings back;
    // Set against the default, so that the true expected below can only come from the buffer.
    back.mShowFreeTiles = false;
    back.Read(buffer);
    EXPECT_EQ(buffer.Remaining(), 4u);
    EXPECT_EQ(back.mShuffleRecharge, 40);
    EXPECT_EQ(back.mHintRecharge, -2);
    EXPECT_TRUE(back.mUseTimer);
    EXPECT_TRUE(back.mShowFreeTiles);
    EXPECT_FALSE(back.mShowBonusTime);
    EXPECT_FLOAT_EQ(back.mPairTimes[0].mTime, 2.5f);
    EXPECT_EQ(back.mPairTimes[0].mGameType, 4);
    EXPECT_FLOAT_EQ(back.mPairTimes[1].mTime, 0.0f);
    EXPECT_FLOAT_EQ(back.mPairTimes[2].mTime, -1.25f);

    TBaseMahjongSettings none;
    none.mPairTimes.clear();
    TBaseBuffer shortForm;
    none.Write(shortForm);
    EXPECT_EQ(shortForm.Size(), 15u);  // ends after the three flag bytes
}

TEST(RulePresetTable, RangesDefaultAndEveryPresetGetsOnePairTimePerGameType) {
    // Type 14 appears twice and the first time, 3, must win. Type 21 is not in the game-type
    // table, so its entry must not survive.
    XmlElement xml(
        "<rules shufflemax='90' hintmin=''>"
        "  <settings hintrecharge='5'><time type='14' time='3'/><time type='0' time='4'/>"
        "    <time type='14' time='8'/><time type='21' time='6'/></settings>"
        "  <settings/>"
        "  <settings usetimer='1'><time type='6' time='2'/></settings>"
        "</rules>");
    MahjongSettingsTable table;
    EXPECT_TRUE(table.LoadFromXml(xml.get()));
    // Both absent attributes and the empty hintmin leave a range limit at its default; just
    // shufflemax is taken from the file.
    EXPECT_EQ(table.mShuffleMin, 10);
    EXPECT_EQ(table.mShuffleMax, 90);
    EXPECT_EQ(table.mHintMin, 10);
    EXPECT_EQ(table.mHintMax, 120);
    EXPECT_EQ(table.mGlitterMin, 1);
    EXPECT_EQ(table.mGlitterMax, 10);
    ASSERT_EQ(table.PresetCount(), 3);

    // Whatever the file lists, a preset holds every game type in the table's order, so that
    // its stored form in a profile has the size the profile reads back; a type the file
    // does not name gets its row's pair time.
    const std::map<int, float> listed[3] = {{{14, 3.0f}, {0, 4.0f}}, {}, {{6, 2.0f}}};
    for (int p = 0; p < 3; ++p) {
        const TBaseMahjongSettings& preset = table.mPresets[static_cast<size_t>(p)];
        ASSERT_EQ(preset.mPairTimes.size(), GameTypeCount()) << p;
        for (size_t i = 0; i < GameTypeCount(); ++i) {
            const GameTypeRow& row = GameTypeRows()[i];
            const auto named = listed[p].find(row.mCode);
            EXPECT_EQ(preset.mPairTimes[i].mGameType, row.mCode);
            EXPECT_FLOAT_EQ(preset.mPairTimes[i].mTime, named != listed[p].end() ? named->second : row.mPairTime)
                << p << "/" << i;
        }
        TBaseBuffer buffer;
        preset.Write(buffer);
        EXPECT_EQ(buffer.Size(), TBaseMahjongSettings::BinarySize());
    }
    // 15 fixed bytes and 7 pair times of 8 bytes: 15 + 56 = 71.
    EXPECT_EQ(TBaseMahjongSettings::BinarySize(7), 71u);
    EXPECT_EQ(table.mPresets[0].mHintRecharge, 5);
    EXPECT_TRUE(table.mPresets[2].mUseTimer);
}

TEST(RulePresetTable, AMissingPresetGivesTheDefaultsWithALogLine) {
    UseGameIdentity();
    ScopedWorkDir work;  // no settings.xml at all
    // A table left by an earlier test would hide the missing file.
    DestroyMahjongSettingsTable();
    LoadMahjongSettings();
    MahjongSettingsTable* table = GetMahjongSettingsTable();
    EXPECT_EQ(table->PresetCount(), 0);
    // Range defaults such as 120 come from reading a rules element; without a file the limit stays
    // 0.
    EXPECT_EQ(table->mShuffleMax, 0);
    // Indexes past the end and a negative one all give a usable default preset.
    for (int index : {1, 2, 3, -1}) {
        const TBaseMahjongSettings& preset = table->GetPreset(index);
        EXPECT_EQ(preset.mShuffleRecharge, 30);
        EXPECT_EQ(preset.mPairTimes.size(), GameTypeCount());
        EXPECT_FLOAT_EQ(preset.GetPairTime(11), 5.0f);
    }
    std::string log = LogText();
    EXPECT_NE(log.find("File not found settings.xml "), std::string::npos) << log;
    EXPECT_NE(log.find("load settings complete"), std::string::npos) << log;
    EXPECT_NE(log.find("rule preset 2 missing in settings.xml, using the default rules"), std::string::npos) << log;

    work.Write("assets/settings.xml", "<rules><settings hintrecharge='44'/></rules>");
    // Loads again without destroying the table: the pointer taken above must stay valid and show
    // the new preset.
    LoadMahjongSettings();
    EXPECT_EQ(table->GetPreset(0).mHintRecharge, 44);
    // One preset was loaded, so index 1 is already past the end and gives the default 30.
    EXPECT_EQ(table->GetPreset(1).mHintRecharge, 30);
    DestroyMahjongSettingsTable();
}

TEST(RulePresetTable, DemoPresetsAreCasualNormalExpertAndCustom) {
    ScopedWorkDir work;
    // Uses the settings file from the build folder, so this test fails when the game's own data
    // breaks the rules below.
    work.Write("assets/settings.xml", ReadFile(BuildDir() + "/assets/settings.xml"));
    DestroyMahjongSettingsTable();
    LoadMahjongSettings();
    const MahjongSettingsTable* table = GetMahjongSettingsTable();
    ASSERT_EQ(table->PresetCount(), 4);
    int timed = 0;
    for (const TBaseMahjongSettings& preset : table->mPresets) {
        timed += preset.mUseTimer ? 1 : 0;
        EXPECT_GE(preset.mShuffleRecharge, table->mShuffleMin);
        EXPECT_LE(preset.mShuffleRecharge, table->mShuffleMax);
        EXPECT_GE(preset.mHintRecharge, table->mHintMin);
        EXPECT_LE(preset.mHintRecharge, table->mHintMax);
        // A pair time of 0 would make a level's time budget 0, which earns one star however fast
        // the play.
        for (int type : GameTypeCodes()) EXPECT_GT(preset.GetPairTime(type), 0.0f);
    }
    EXPECT_EQ(timed, 1);
    // Easier difficulties give more time per pair.
    for (int type : GameTypeCodes()) {
        // The comparison is strict and covers presets 0 to 2; the fourth, custom, has no place in
        // the order.
        EXPECT_GT(table->GetPreset(0).GetPairTime(type), table->GetPreset(1).GetPairTime(type));
        EXPECT_GT(table->GetPreset(1).GetPairTime(type), table->GetPreset(2).GetPairTime(type));
    }
    DestroyMahjongSettingsTable();
}
