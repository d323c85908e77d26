// Player lists whose checksum holds, at the edges of what a save of the game writes: six
// players read whole, seven do not; and a list holds no byte past its last record, so one
// whose records run past its count (a count of 0 or 1 naming two players) is damaged, not
// taken without those players. A damaged list is read from its copy, and its players come
// back from it as from any damaged list, the player told.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"

using namespace testsupport;

namespace {

const char* const kNames[] = {"Anna", "Ben", "Cleo", "Dan", "Eve", "Fay", "Gus"};

struct ListReports : TDamagedFileListener {
    void OnFirstDamagedFile(const std::string&) override {}
    void OnPlayerListReport(const TPlayerListReport& report) override { lists.push_back(report); }
    std::vector<TPlayerListReport> lists;
};

// The list's bytes as a save lays them out, with a count of its own, the first `players`
// of kNames (ids 1 on) as records and `extra` bytes after them; saved with its checksum.
void SaveList(const std::string& path, int count, int players, const std::string& extra = "") {
    TBufferBin buffer;
    buffer.WriteFixed(1.0f);
    for (bool option : {false, false, true, false, true}) buffer.WriteBool(option);
    buffer.WriteShort(players > 0 ? 0 : -1);  // the current player
    buffer.WriteShort(players);               // the id counter
    buffer.WriteShort(count);
    for (int i = 0; i < players; ++i) {
        buffer.WriteShort(i + 1);
        buffer.WriteString(kNames[i]);
    }
    for (char byte : extra) buffer.PutByte(static_cast<uint8_t>(byte));
    ASSERT_TRUE(buffer.SaveToFile(path, true, 0));
}

std::vector<std::string> Names(int players) { return std::vector<std::string>(kNames, kNames + players); }

std::vector<std::string> Listed(const TMySettings& settings) {
    std::vector<std::string> names;
    for (const ProfileRecord& record : settings.Profiles()) names.push_back(record.mName);
    return names;
}

}  // namespace

TEST(SettingsFileTest, AListReadsWholeOnlyAsASaveLeavesIt) {
    UseGameIdentity();
    const struct {
        const char* name;
        int count, players;
        std::string extra;
        bool whole;
        int back;  // the players that come back from it without a copy
    } cases[] = {
        {"six players", 6, 6, "", true, 6},
        {"seven players", 7, 7, "", false, 6},
        {"two players, a count of 2", 2, 2, "", true, 2},
        {"two players, a count of 0", 0, 2, "", false, 2},
        {"two players, a count of 1", 1, 2, "", false, 2},
        {"one player and a byte past the record", 1, 1, std::string(1, '\0'), false, 1},
        {"one player and a zero record past it", 1, 1, std::string(4, '\0'), false, 1},
    };
    ListReports listener;
    SetDamagedFileListener(&listener);
    for (const auto& c : cases)
        for (const bool withCopy : {false, true}) {
            const std::string what = std::string(c.name) + (withCopy ? ", beside a whole copy" : ", no copy");
            EmptyUserFolder();
            ResetDamagedFiles();
            listener.lists.clear();
            // Every player's progress file is there, so that a name read back has one.
            for (int id = 1; id <= 7; ++id)
                ASSERT_TRUE(WriteFile(UserFolder() + "/user" + std::to_string(id), "progress"));
            SaveList("user:settings.dat", c.count, c.players, c.extra);
            const std::string bytes = ReadFile(UserFolder() + "/settings.dat");
            // The copy a save beside it wrote: the same players, counted.
            const int copied = std::min(c.players, kMaxPlayers);
            if (withCopy) SaveList("user:settings.dat.good", copied, copied);

            TSettingsFileContent content;
            EXPECT_EQ(ReadSettingsFile("user:settings.dat", content),
                      c.whole ? SettingsFileRead::kRead : SettingsFileRead::kDamaged)
                << what;
            TMySettings settings;
            EXPECT_EQ(settings.LoadSettings(), c.whole || withCopy) << what;
            EXPECT_EQ(Listed(settings), Names(c.whole ? c.players : withCopy ? copied : c.back)) << what;
            if (c.whole) {
                EXPECT_TRUE(listener.lists.empty()) << what;
                continue;
            }
            // Kept aside, told once, and the list written whole in its place at once.
            EXPECT_EQ(ReadFile(UserFolder() + "/settings.dat.damaged"), bytes) << what;
            ASSERT_EQ(listener.lists.size(), 1u) << what;
            const TPlayerListReport& report = listener.lists[0];
            EXPECT_EQ(report.listFrom,
                      withCopy ? TPlayerListReport::Source::kLastGoodCopy : TPlayerListReport::Source::kNone)
                << what;
            EXPECT_EQ(report.namesReadBack, withCopy ? std::vector<std::string>{} : Names(c.back)) << what;
            TSettingsFileContent written;
            ASSERT_EQ(ReadSettingsFile("user:settings.dat", written), SettingsFileRead::kRead) << what;
            EXPECT_EQ(written.mProfiles.size(), Listed(settings).size()) << what;
        }
    SetDamagedFileListener(nullptr);
}
