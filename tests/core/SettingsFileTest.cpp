// Player lists whose checksum holds, at the edges of what a save of the game writes: six
// players read whole, seven do not; and a list holds no byte past its last record, so one
// whose records run past its count (a count of 0 or 1 naming two players) is damaged, not
// taken without those players. A damaged list is read from its copy, and its players come
// back from it as from any damaged list, the player told; with no copy, its options come
// back too when their bytes are as a save writes them.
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

// The options the lists are saved with: each the other way from its default.
const uint8_t kChosenOptions[] = {1, 1, 0, 1, 0};

// The list's bytes as a save lays them out, with a count of its own, the option bytes, the
// first `players` of kNames (ids 1 on) as records and `extra` bytes after them; saved with
// its checksum.
void SaveList(const std::string& path, int count, int players, const std::string& extra = "",
              const std::vector<uint8_t>& options = std::vector<uint8_t>(kChosenOptions, kChosenOptions + 5)) {
    TBufferBin buffer;
    buffer.WriteFixed(1.0f);
    for (uint8_t option : options) buffer.PutByte(option);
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

// The five option bytes of a list's content, as the file stores them.
std::vector<uint8_t> Options(const TSettingsFileContent& content) {
    return {content.mOptionA, content.mOptionB, content.mFullscreen, content.mWindowResetPending,
            content.mCustomCursor};
}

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
        std::vector<uint8_t> options;
    } cases[] = {
        {"six players", 6, 6, "", true, 6, {}},
        {"seven players", 7, 7, "", false, 6, {}},
        {"two players, a count of 2", 2, 2, "", true, 2, {}},
        {"two players, a count of 0", 0, 2, "", false, 2, {}},
        {"two players, a count of 1", 1, 2, "", false, 2, {}},
        {"one player and a byte past the record", 1, 1, std::string(1, '\0'), false, 1, {}},
        {"one player and a zero record past it", 1, 1, std::string(4, '\0'), false, 1, {}},
        {"two players, an option byte of 2", 2, 2, "", false, 2, {1, 1, 2, 1, 0}},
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
            const std::vector<uint8_t> saved =
                c.options.empty() ? std::vector<uint8_t>(kChosenOptions, kChosenOptions + 5) : c.options;
            SaveList("user:settings.dat", c.count, c.players, c.extra, saved);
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
                EXPECT_EQ(Options(content), saved) << what;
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
            // The options are the copy's, or with no copy the damaged file's own when their
            // bytes are whole and valid; else the defaults.
            const bool optionsBack = !withCopy && c.options.empty();
            EXPECT_EQ(report.optionsReadBack, optionsBack) << what;
            const std::vector<uint8_t> expected =
                withCopy || optionsBack ? std::vector<uint8_t>(kChosenOptions, kChosenOptions + 5)
                                        : Options(TSettingsFileContent());
            EXPECT_EQ(settings.IsFullscreen(), expected[2] != 0) << what;
            EXPECT_EQ(settings.IsWindowResetPending(), expected[3] != 0) << what;
            EXPECT_EQ(settings.IsCustomCursor(), expected[4] != 0) << what;
            TSettingsFileContent written;
            ASSERT_EQ(ReadSettingsFile("user:settings.dat", written), SettingsFileRead::kRead) << what;
            EXPECT_EQ(written.mProfiles.size(), Listed(settings).size()) << what;
            EXPECT_EQ(Options(written), expected) << what;
        }
    SetDamagedFileListener(nullptr);
}
