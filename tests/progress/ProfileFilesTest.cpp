// A player's profile file and the files beside it: the copy written after each save, from
// which a damaged file is read whole when it is the same save (the one-bit mend first
// otherwise, or where no whole copy lies beside it) and a missing one read back, and which
// is read only as a file of its own; a kept file read back when nothing lies under the
// profile's name (told, and only a file of its own); every kept name taken; the first file
// of a new player (nothing of the player before but the base block), and a save of an
// unchanged profile left out. Ada's folder
// (fixtures/profile-two-changed-bytes) holds her profile as the game saved it with the
// shipped lists, and three copies with two changed bytes each whose checksum difference
// equals that of one other changed byte.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "AdasFolderFixture.h"
#include "ProfileBytes.h"
#include "TestSupport.h"
#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/File.h"
#include "core/SaveFailures.h"
#include "core/Settings.h"
#include "mahjong/StageCatalog.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"

using namespace testsupport;
using namespace profilebytes;

namespace {

// The profile in memory as its file holds it, without the checksum.
std::string Held() {
    TBufferBin buffer;
    buffer.WriteInt(kProfileFileHeader);
    GetUserInfo()->WriteFields(buffer);
    GetUserInfo()->WriteExtra(buffer);
    return std::string(buffer.Bytes().begin(), buffer.Bytes().end());
}

// The progress of a new player: no score, no result, no statistics, no reward.
bool HoldsNoProgress() {
    const TUserInfo* profile = GetUserInfo();
    const UserProgress& record = profile->mProgress[0];
    bool none = profile->mDifficultyMode == kNoDifficultyChosen && record.mScore == 0 && record.mLevel == -1 &&
                gRewardConnector.mTotalScore == 0 && gRewardConnector.mLevelsCompleted == 0 &&
                gRewardConnector.m3StarLevels == 0;
    for (const LevelResult& result : record.mLevelResults) none = none && result.mBestScore == 0 && result.mBestStars == 0;
    for (const TReward* reward : gRewardList) none = none && !reward->mGot;
    return none;
}

struct Listener : ToldProfileLines {
    void OnFirstDamagedFile(const std::string& keptPath) override { told.push_back("kept " + keptPath); }
    void OnProfileFinding(const std::string& player, const TProfileFinding& finding) override {
        static const char* const kCases[] = {"not found ", "not own, from the copy ", "other save kept ",
                                             "no kept name "};
        told.push_back(kCases[static_cast<int>(finding.what)] + player + " " + finding.path +
                       (finding.kept.empty() ? "" : " " + finding.kept));
    }
};

struct Damage {
    std::string name, bytes;
    // Whether the damaged file can be matched with its copy as the same save: the checksum it
    // stores, or that of the data it holds, is the copy's.
    bool matched = true;
};

class ProfileFilesTest : public AdasFolderTest<Listener> {
protected:
    enum class Copy { kNone, kWhole, kDamaged };
    // A start on Ada's folder with `profile` under her file's name and her copy as asked:
    // true when her progress was read.
    bool StartWith(const std::string& profile, Copy copy) {
        ResetDamagedFiles();
        mListener = Listener();
        for (const auto& entry : std::filesystem::directory_iterator(UserFolder()))
            if (entry.path().filename().string().rfind("user1", 0) == 0) std::filesystem::remove(entry.path());
        EXPECT_TRUE(WriteFile(UserFile("settings.dat"), Fixture("settings.dat")));
        EXPECT_TRUE(WriteFile(UserFile("settings.dat.good"), Fixture("settings.dat.good")));
        EXPECT_TRUE(WriteFile(UserFile("user1"), profile));
        if (copy != Copy::kNone) {
            EXPECT_TRUE(WriteFile(UserFile("user1.good"), copy == Copy::kWhole ? mOriginal : mOriginal.substr(0, 200)));
        }
        // As a fresh start has them.
        ResetProfile();
        TMySettings settings;
        EXPECT_TRUE(settings.LoadSettings());
        EXPECT_EQ(settings.GetProfileName(), "Ada");
        return settings.LoadProfile();
    }
    // Ada's progress exactly as she saved it.
    bool HoldsAsSaved() const { return Held() == mOriginal.substr(4); }
    std::vector<std::string> Told(const std::string& what) const {
        return {what + " Ada " + UserFile("user1.damaged")};
    }
};

// Files with one byte of the stored checksum and one byte of the data changed whose
// checksums then differ as one flipped bit of the data makes them differ: the one-bit mend
// reads each as other progress. Found through the checksum's linearity: the difference a
// change makes does not depend on the rest of the data.
std::vector<std::string> ChecksumAndDataChangesThatPassForOneBit(const std::string& file) {
    const std::vector<uint8_t> data(file.begin() + 4, file.end());
    const uint32_t crc = Crc32(data.data(), data.size(), 0);
    const auto difference = [&](size_t at, uint8_t change) {
        std::vector<uint8_t> changed = data;
        changed[at] ^= change;
        return Crc32(changed.data(), changed.size(), 0) ^ crc;
    };
    std::map<uint32_t, std::pair<size_t, uint8_t>> byteChanges;
    for (size_t at = 0; at < data.size(); ++at)
        for (int change = 1; change < 256; ++change)
            byteChanges[difference(at, static_cast<uint8_t>(change))] = {at, static_cast<uint8_t>(change)};
    std::vector<std::string> found;
    for (size_t at = 0; at < data.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            const uint32_t flip = difference(at, static_cast<uint8_t>(1 << bit));
            for (int checksumByte = 0; checksumByte < 4; ++checksumByte) {
                for (uint32_t change = 1; change < 256; ++change) {
                    const uint32_t stored = change << (8 * checksumByte);
                    const auto hit = byteChanges.find(stored ^ flip);
                    if (hit == byteChanges.end()) continue;
                    std::string damaged = file;
                    damaged[static_cast<size_t>(checksumByte)] ^= static_cast<char>(change);
                    damaged[4 + hit->second.first] ^= static_cast<char>(hit->second.second);
                    found.push_back(damaged);
                }
            }
        }
    }
    return found;
}

}  // namespace

// With its copy whole beside it, every damage of the file (a bit or a byte changed anywhere,
// the file cut short or zero-filled from some offset, two changed bytes that pass for one,
// a value no save holds behind a checksum that matches) loads exactly as saved: the copy's
// bytes written in its place, the damaged file kept aside as it was, the copy untouched,
// and the player told that the progress came from the copy and where the damaged file lies.
// Where the damage leaves nothing to match the copy with as the same save (the stored
// checksum cut, or zeroed or changed in more than one byte, or one made to match other
// data), the player is told that the copy may hold an earlier save.
TEST_F(ProfileFilesTest, EveryDamageOfAFileWithItsCopyWholeLoadsExactlyAsSaved) {
    ASSERT_TRUE(StartWith(mOriginal, Copy::kWhole));
    ASSERT_TRUE(HoldsAsSaved());
    EXPECT_TRUE(mListener.told.empty());
    std::vector<Damage> damages;
    for (size_t i = 0; i < mOriginal.size(); ++i) {
        std::string bit = mOriginal, byte = mOriginal;
        bit[i] = static_cast<char>(bit[i] ^ (1 << (i % 8)));
        byte[i] = static_cast<char>(byte[i] ^ 0x5A);
        damages.push_back({"a bit of byte " + std::to_string(i) + " flipped", bit});
        damages.push_back({"byte " + std::to_string(i) + " changed", byte});
        if (i % 16 != 0 && i > 8) continue;
        damages.push_back({"cut to " + std::to_string(i), mOriginal.substr(0, i), i >= 4});
        std::string zeroed = mOriginal;
        for (size_t j = i; j < zeroed.size(); ++j) zeroed[j] = '\0';
        damages.push_back({"zeros from " + std::to_string(i), zeroed, i >= 3});
    }
    for (const char* name : {"user1-a", "user1-b", "user1-c"}) damages.push_back({name, Fixture(name)});
    // A change of the stored checksum beside one of the data: the checksum, changed in one of
    // its bytes, is still known for the copy's.
    const std::vector<std::string> passForOneBit = ChecksumAndDataChangesThatPassForOneBit(mOriginal);
    EXPECT_GT(passForOneBit.size(), 20u);
    for (size_t i = 0; i < passForOneBit.size(); ++i)
        damages.push_back({"checksum and data changed as one bit, " + std::to_string(i), passForOneBit[i]});
    damages.push_back({"stars 4, checksum matching", WithInt(mOriginal, 86 + 8, 4), false});
    damages.push_back({"score -510, checksum matching", WithInt(mOriginal, 56, -510), false});
    damages.push_back({"a header of 999, checksum matching", WithInt(mOriginal, 4, 999), false});
    for (const Damage& d : damages) {
        EXPECT_TRUE(StartWith(d.bytes, Copy::kWhole)) << d.name;
        EXPECT_TRUE(HoldsAsSaved()) << d.name;
        EXPECT_EQ(ReadFile(UserFile("user1")), mOriginal) << d.name;
        EXPECT_EQ(ReadFile(UserFile("user1.damaged")), d.bytes) << d.name;
        EXPECT_EQ(ReadFile(UserFile("user1.good")), mOriginal) << d.name;
        EXPECT_EQ(mListener.told, Told(d.matched ? "from the copy" : "from a copy maybe earlier")) << d.name;
    }
}

// The three files whose two changed bytes pass for one: with the copy whole each loads as
// the original; without a whole copy (none, as an older build left the folder, or one
// damaged too) each loads as the original or is kept aside, never as other progress. A
// damaged copy is kept aside too, and not told: the profile beside it is told for itself.
TEST_F(ProfileFilesTest, TwoChangedBytesThatPassForOneLoadAsSavedFromTheCopyAndNeverAsOtherProgress) {
    for (const char* name : {"user1-a", "user1-b", "user1-c"}) {
        const std::string damaged = Fixture(name);
        for (const Copy copy : {Copy::kWhole, Copy::kNone, Copy::kDamaged}) {
            const std::string what = std::string(name) + (copy == Copy::kWhole  ? ", copy whole"
                                                          : copy == Copy::kNone ? ", no copy"
                                                                                : ", copy damaged");
            const bool loaded = StartWith(damaged, copy);
            EXPECT_EQ(ReadFile(UserFile("user1.damaged")), damaged) << what;
            if (copy == Copy::kWhole) {
                EXPECT_TRUE(loaded && HoldsAsSaved()) << what;
                EXPECT_EQ(mListener.told, Told("from the copy")) << what;
                continue;
            }
            if (copy == Copy::kDamaged) {
                EXPECT_EQ(ReadFile(UserFile("user1.good.damaged")), mOriginal.substr(0, 200)) << what;
            }
            const bool afresh = !loaded && HoldsNoProgress() && !PathExists(UserFile("user1"));
            EXPECT_TRUE(afresh || (loaded && HoldsAsSaved())) << what << ": loaded as other progress";
            EXPECT_EQ(mListener.told, Told(afresh ? "afresh" : "mended")) << what;
        }
    }
}

// A whole file read brings its copy in step: a copy missing (an older build's folder),
// damaged (kept aside first) or a save behind (a kill between the two files) is written
// again from it; one that cannot be read is left as it is. Nothing of it is told: no
// progress is missing. A save writes the file and then its copy.
TEST_F(ProfileFilesTest, AWholeFileBringsItsCopyInStepAndEverySaveWritesBoth) {
    const std::string behind = WithInt(mOriginal, 56, 400);
    const struct {
        const char* name;
        std::string copy;  // empty: none
    } cases[] = {{"missing", ""}, {"damaged", mOriginal.substr(0, 100)}, {"a save behind", behind}};
    for (const auto& c : cases) {
        std::remove(UserFile("user1.good.damaged").c_str());
        ASSERT_TRUE(StartWith(mOriginal, Copy::kNone));
        if (c.copy.empty()) {
            std::remove(UserFile("user1.good").c_str());
        } else {
            ASSERT_TRUE(WriteFile(UserFile("user1.good"), c.copy));
        }
        ResetDamagedFiles();
        TMySettings settings;
        ASSERT_TRUE(settings.LoadSettings());
        EXPECT_TRUE(settings.LoadProfile()) << c.name;
        EXPECT_TRUE(HoldsAsSaved()) << c.name;
        EXPECT_EQ(ReadFile(UserFile("user1")), mOriginal) << c.name;
        EXPECT_EQ(ReadFile(UserFile("user1.good")), mOriginal) << c.name;
        EXPECT_EQ(PathExists(UserFile("user1.good.damaged")), c.copy.size() == 100) << c.name;
        EXPECT_TRUE(mListener.told.empty()) << c.name;
    }
    // One that cannot be read (a folder under its name) stays as it is, and no save is told
    // to have failed for it.
    ASSERT_TRUE(StartWith(mOriginal, Copy::kNone));
    std::remove(UserFile("user1.good").c_str());
    MakeDirs(UserFile("user1.good"));
    ResetSaveFailures();
    TMySettings settings;
    ASSERT_TRUE(settings.LoadSettings());
    EXPECT_TRUE(settings.LoadProfile());
    GetUserInfo()->GetCurrentProgress().mScore = 600;
    EXPECT_TRUE(settings.SaveProfile());
    EXPECT_TRUE(std::filesystem::is_directory(UserFile("user1.good")));
    EXPECT_FALSE(HasSaveFailed());
    RemoveTree(UserFile("user1.good"));
    // Every save: the file, then the same bytes as its copy.
    GetUserInfo()->GetCurrentProgress().mScore = 700;
    EXPECT_TRUE(settings.SaveProfile());
    EXPECT_NE(ReadFile(UserFile("user1")), mOriginal);
    EXPECT_EQ(ReadFile(UserFile("user1.good")), ReadFile(UserFile("user1")));
    EXPECT_TRUE(mListener.told.empty());
}

// The copy's bytes written in place of the damaged file: where the folder has no second
// names the damaged file is copied aside and replaced all the same. With every kept name
// taken (a hundred damages kept), the oldest kept file gives up its name, so that the copy's
// bytes are written in place and the run's progress is saved: with second names and
// without.
TEST_F(ProfileFilesTest, WithoutSecondNamesOrAFreeNameTheCopyIsStillWrittenInPlace) {
    std::string damaged = mOriginal;
    damaged[300] ^= 0x08;
    InjectLinkFailure(UserFolder(), EPERM);
    EXPECT_TRUE(StartWith(damaged, Copy::kWhole));
    EXPECT_TRUE(HoldsAsSaved());
    EXPECT_EQ(ReadFile(UserFile("user1")), mOriginal);
    EXPECT_EQ(ReadFile(UserFile("user1.damaged")), damaged);
    EXPECT_EQ(mListener.told, Told("from the copy"));
    InjectLinkFailure(UserFolder(), 0);

    const auto kept = [](int copy) {
        return UserFile(copy == 1 ? "user1.damaged" : "user1.damaged-" + std::to_string(copy));
    };
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "second names" : "no second names");
        InjectLinkFailure(UserFolder(), links ? 0 : EPERM);
        ResetDamagedFiles();
        mListener = Listener();
        ASSERT_TRUE(WriteFile(UserFile("user1"), damaged));
        ASSERT_TRUE(WriteFile(UserFile("user1.good"), mOriginal));
        for (int copy = 1; copy <= 100; ++copy) ASSERT_TRUE(WriteFile(kept(copy), "taken " + std::to_string(copy)));
        std::filesystem::last_write_time(kept(37), past);
        ResetProfile();
        TMySettings settings;
        ASSERT_TRUE(settings.LoadSettings());
        EXPECT_TRUE(settings.LoadProfile());
        EXPECT_TRUE(HoldsAsSaved());
        EXPECT_EQ(ReadFile(UserFile("user1")), mOriginal);
        EXPECT_EQ(ReadFile(kept(37)), damaged);
        EXPECT_EQ(mListener.told, std::vector<std::string>{"from the copy Ada " + kept(37)});
        for (const int other : {1, 36, 38, 100}) EXPECT_EQ(ReadFile(kept(other)), "taken " + std::to_string(other));
        GetUserInfo()->GetCurrentProgress().mScore = 777;
        EXPECT_TRUE(settings.SaveProfile());
        EXPECT_EQ(ReadFile(UserFile("user1.good")), ReadFile(UserFile("user1")));
        EXPECT_NE(ReadFile(UserFile("user1")), mOriginal);
    }
}

// Ada's profile and its copy in the states a disk, a cleaner or a hand leaves them in, each
// read by one start: what she plays with, what she is told and what the folder holds after
// it, and after her next save. A missing file is read from its copy (whole, or one flipped
// bit from it) and written again; a copy is taken as the last save only when it is the same
// save as the damaged file, the one-bit mend coming first otherwise, and it is then told as
// a copy that may hold an earlier save; a damaged copy is mended too. A copy that is a link,
// or a second name of Bob's file (user2, 100 points), is never read, and neither Bob's file
// nor a file outside the folder ever changes; a copy holding her progress is never saved
// over by a fresh profile.
TEST_F(ProfileFilesTest, ACopyIsTakenOnlyAsTheSaveItHoldsAndOnlyAsAFileOfItsOwn) {
    std::string oneBit = mOriginal;
    oneBit[300] ^= 0x08;
    // Cut short, the checksum it stores stays the saved one.
    const std::string cut = mOriginal.substr(0, 200);
    std::string copyOneBit = mOriginal;
    copyOneBit[120] ^= 0x10;
    const std::string earlier = WithInt(mOriginal, 56, 400);
    std::string earlierOneBit = earlier;
    earlierOneBit[200] ^= 0x02;
    const std::string bob = WithInt(mOriginal, 56, 100);
    TempDir elsewhere;
    const std::string outside = elsewhere / "user2";
    const std::string good = UserFile("user1.good"), keptFile = UserFile("user1.damaged"),
                      keptCopy = UserFile("user1.good.damaged");
    enum class CopyIs { kFile, kLinkToBob, kSecondNameOfBob, kLinkOutside };
    const struct {
        const char* name;
        std::string file;  // empty: none
        CopyIs copyIs;
        std::string copy;
        std::string olderKept;  // an hour old user1.damaged; empty: none
        int score;
        std::vector<std::string> told;
        std::vector<std::pair<std::string, std::string>> after;  // files and their bytes
    } cases[] = {
        {"missing, copy whole", "", CopyIs::kFile, mOriginal, "", 510, {"read back from the copy Ada " + good},
         {{"user1", mOriginal}, {"user1.good", mOriginal}}},
        {"missing, copy one bit off", "", CopyIs::kFile, copyOneBit, "", 510, {"read back from the copy Ada " + good},
         {{"user1", mOriginal}, {"user1.good", mOriginal}, {"user1.good.damaged", copyOneBit}}},
        {"missing, copy cut short", "", CopyIs::kFile, cut, "", 0, {"afresh Ada " + keptCopy},
         {{"user1.good.damaged", cut}}},
        {"missing, copy a link to Bob's file", "", CopyIs::kLinkToBob, "", "", 0,
         {"not found Ada " + UserFile("user1")}, {}},
        {"missing, an older kept file and a newer copy", "", CopyIs::kFile, mOriginal, earlierOneBit, 510,
         {"read back from the copy Ada " + good},
         {{"user1", mOriginal}, {"user1.good", mOriginal}, {"user1.damaged", earlierOneBit}}},
        {"one bit off, copy an earlier save", oneBit, CopyIs::kFile, earlier, "", 510, {"mended Ada " + keptFile},
         {{"user1", mOriginal}, {"user1.good", mOriginal}, {"user1.damaged", oneBit}}},
        {"cut short, copy an earlier save", cut, CopyIs::kFile, earlier, "", 400,
         {"from a copy maybe earlier Ada " + keptFile},
         {{"user1", earlier}, {"user1.good", earlier}, {"user1.damaged", cut}}},
        {"cut short, copy one bit off", cut, CopyIs::kFile, copyOneBit, "", 510, {"from the copy Ada " + keptFile},
         {{"user1", mOriginal}, {"user1.good", mOriginal}, {"user1.damaged", cut}, {"user1.good.damaged", copyOneBit}}},
        {"cut short, copy an earlier save one bit off", cut, CopyIs::kFile, earlierOneBit, "", 400,
         {"from a copy maybe earlier Ada " + keptFile}, {{"user1", earlier}, {"user1.damaged", cut}}},
        {"one bit off, copy a link to Bob's file", oneBit, CopyIs::kLinkToBob, "", "", 510, {"mended Ada " + keptFile},
         {{"user1", mOriginal}, {"user1.good", mOriginal}}},
        {"cut short, copy a link to Bob's file", cut, CopyIs::kLinkToBob, "", "", 0, {"afresh Ada " + keptFile},
         {{"user1.damaged", cut}}},
        {"cut short, copy a second name of Bob's file", cut, CopyIs::kSecondNameOfBob, "", "", 0,
         {"afresh Ada " + keptFile}, {{"user1.damaged", cut}}},
        {"one bit off, copy a link outside the folder", oneBit, CopyIs::kLinkOutside, "", "", 510,
         {"mended Ada " + keptFile}, {{"user1", mOriginal}, {"user1.good", mOriginal}}},
        {"cut short, copy a link outside the folder", cut, CopyIs::kLinkOutside, "", "", 0, {"afresh Ada " + keptFile},
         {{"user1.damaged", cut}}},
    };
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetDamagedFiles();
        mListener = Listener();
        for (const auto& entry : std::filesystem::directory_iterator(UserFolder()))
            if (entry.path().filename().string().rfind("user", 0) == 0) std::filesystem::remove(entry.path());
        ASSERT_TRUE(WriteFile(UserFile("settings.dat"), Fixture("settings.dat")));
        ASSERT_TRUE(WriteFile(UserFile("settings.dat.good"), Fixture("settings.dat.good")));
        ASSERT_TRUE(WriteFile(UserFile("user2"), bob));
        ASSERT_TRUE(WriteFile(outside, bob));
        if (!c.olderKept.empty()) {
            ASSERT_TRUE(WriteFile(keptFile, c.olderKept));
            std::filesystem::last_write_time(keptFile, past);
        }
        if (!c.file.empty()) {
            ASSERT_TRUE(WriteFile(UserFile("user1"), c.file));
        }
        switch (c.copyIs) {
            case CopyIs::kFile: ASSERT_TRUE(WriteFile(good, c.copy)); break;
            case CopyIs::kLinkToBob: std::filesystem::create_symlink(UserFile("user2"), good); break;
            case CopyIs::kSecondNameOfBob: ASSERT_EQ(link(UserFile("user2").c_str(), good.c_str()), 0); break;
            case CopyIs::kLinkOutside: std::filesystem::create_symlink(outside, good); break;
        }
        ResetProfile();
        TMySettings settings;
        ASSERT_TRUE(settings.LoadSettings());
        ASSERT_EQ(settings.GetProfileName(), "Ada");
        settings.LoadProfile();
        EXPECT_EQ(GetUserInfo()->GetCurrentProgress().mScore, c.score);
        EXPECT_EQ(mListener.told, c.told);
        for (const auto& [name, bytes] : c.after) EXPECT_EQ(ReadFile(UserFile(name)), bytes) << name;
        // Her next save writes her file and a copy of its own; whatever was kept stays.
        GetUserInfo()->GetCurrentProgress().mScore = 777;
        EXPECT_TRUE(settings.SaveProfile());
        EXPECT_FALSE(std::filesystem::is_symlink(good));
        EXPECT_EQ(ReadFile(good), ReadFile(UserFile("user1")));
        for (const auto& [name, bytes] : c.after) {
            if (name.find(".damaged") != std::string::npos) {
                EXPECT_EQ(ReadFile(UserFile(name)), bytes) << name;
            }
        }
        EXPECT_EQ(ReadFile(UserFile("user2")), bob);
        EXPECT_EQ(ReadFile(outside), bob);
        struct stat bobs {}, copy {};
        ASSERT_EQ(stat(UserFile("user2").c_str(), &bobs), 0);
        ASSERT_EQ(stat(good.c_str(), &copy), 0);
        EXPECT_NE(bobs.st_ino, copy.st_ino);
    }
}

// A start that finds no file under the profile's name but a kept one beside it reads the
// kept file back: one that turns out whole is the player's progress again, and the player
// is told so and where it lies. Only a file of its own is read back: one that is a second
// name of another player's file (the same device and inode) is passed over, and that
// player's file stays as it was; with nothing else to read, the player is told that no
// progress was found.
TEST_F(ProfileFilesTest, AKeptFileReadBackIsToldAndTakenOnlyWhenItIsAFileOfItsOwn) {
    {
        // Ada (id 1) and Bob (id 2), each with progress of their own.
        TMySettings settings;
        for (const char* name : {"Ada", "Bob"}) {
            settings.AddProfile(name);
            GetUserInfo()->GetCurrentProgress().mScore = name[0] == 'A' ? 510 : 2200;
            ASSERT_TRUE(settings.SaveProfile());
        }
        settings.SelectProfile(0);
    }
    const std::string ada = ReadFile(UserFile("user1")), bob = ReadFile(UserFile("user2"));
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    const struct {
        const char* name;
        bool own;           // Ada's own kept file, an hour old
        bool bobsLinked;    // a second name of Bob's file, newer
    } cases[] = {{"her own", true, false}, {"Bob's file", false, true}, {"both", true, true}};
    for (const auto& c : cases) {
        for (const char* name : {"user1", "user1.good", "user1.damaged", "user1.damaged-2"})
            std::remove(UserFile(name).c_str());
        if (c.own) {
            ASSERT_TRUE(WriteFile(UserFile("user1.damaged-2"), ada));
            std::filesystem::last_write_time(UserFile("user1.damaged-2"), past);
        }
        if (c.bobsLinked) {
            ASSERT_EQ(link(UserFile("user2").c_str(), UserFile("user1.damaged").c_str()), 0);
        }
        ResetDamagedFiles();
        mListener = Listener();
        ResetProfile();
        TMySettings settings;
        ASSERT_TRUE(settings.LoadSettings());
        ASSERT_EQ(settings.GetProfileName(), "Ada");
        EXPECT_EQ(settings.LoadProfile(), c.own) << c.name;
        EXPECT_EQ(GetUserInfo()->GetCurrentProgress().mScore, c.own ? 510 : 0) << c.name;
        // Without a kept file of her own she has nothing to read her progress from: told so.
        EXPECT_EQ(mListener.told, c.own ? std::vector<std::string>{"read back Ada " + UserFile("user1.damaged-2")}
                                        : std::vector<std::string>{"not found Ada " + UserFile("user1")})
            << c.name;
        EXPECT_EQ(PathExists(UserFile("user1")), c.own) << c.name;
        // Bob's file, and his progress, are his.
        EXPECT_EQ(ReadFile(UserFile("user2")), bob) << c.name;
        settings.SelectProfile(1);
        EXPECT_EQ(GetUserInfo()->GetCurrentProgress().mScore, 2200) << c.name;
        EXPECT_EQ(ReadFile(UserFile("user2")), bob) << c.name;
        settings.SelectProfile(0);
    }
}

// A new player's first file holds nothing of the player before but the base block (the
// volumes and the like): no level result, no statistics, no reward flag. So does the
// profile of a player chosen whose file is not there.
TEST_F(ProfileFilesTest, ANewPlayerStartsWithNothingOfThePlayerBefore) {
    TMySettings settings;
    settings.AddProfile("Alice");
    TUserInfo* profile = GetUserInfo();
    profile->mMusicVolume = 0.8f;
    profile->GetCurrentProgress().mScore = 130;
    profile->GetCurrentProgress().mStarted = true;
    *profile->GetLevelResult(0) = LevelResult{0, 40, 130, 3};
    gRewardConnector.mTotalScore = 130;
    gRewardConnector.mLevelsCompleted = 1;
    gRewardConnector.m3StarLevels = 1;
    gRewardList[0]->mGot = true;
    ASSERT_TRUE(settings.SaveProfile());

    settings.AddProfile("Bob");
    for (int read = 0; read < 2; ++read) {
        SCOPED_TRACE(read == 0 ? "in memory" : "read from Bob's file");
        if (read == 1) {
            GetUserInfo()->ResetAll();
            gRewardList[0]->mGot = true;
            gRewardConnector.mLevelsCompleted = 5;
            ASSERT_TRUE(GetUserInfo()->Load("user:user2"));
        }
        EXPECT_FLOAT_EQ(profile->mMusicVolume, 0.8f);
        EXPECT_EQ(profile->GetCurrentProgress().mScore, 0);
        EXPECT_EQ(profile->GetLevelResult(0)->mBestScore, 0);
        EXPECT_EQ(gRewardConnector.mTotalScore, 0);
        EXPECT_EQ(gRewardConnector.mLevelsCompleted, 0);
        EXPECT_EQ(gRewardConnector.m3StarLevels, 0);
        for (const TReward* reward : gRewardList) EXPECT_FALSE(reward->mGot);
    }
    // Back to Alice, then to Bob, whose file is gone meanwhile: he starts afresh, not with
    // Alice's record.
    settings.SelectProfile(0);
    EXPECT_EQ(profile->GetCurrentProgress().mScore, 130);
    EXPECT_EQ(gRewardConnector.m3StarLevels, 1);
    std::remove(UserFile("user2").c_str());
    std::remove(UserFile("user2.good").c_str());
    settings.SelectProfile(1);
    EXPECT_EQ(gRewardConnector.m3StarLevels, 0);
    for (const TReward* reward : gRewardList) EXPECT_FALSE(reward->mGot);
}

// The held profile is saved (before another player is chosen or added, and at the exit)
// only when its file does not hold it already: an unchanged one leaves the file as it is
// (the same inode and times), and so does a file put back with the same bytes; a change,
// or a file changed behind the game's back, is written.
TEST_F(ProfileFilesTest, AnUnchangedProfileIsNotWrittenAgain) {
    ASSERT_TRUE(StartWith(mOriginal, Copy::kWhole));
    struct stat before {};
    const auto fileNow = [](struct stat& info) { return stat(UserFile("user1").c_str(), &info) == 0; };
    const struct {
        const char* name;
        bool written;
        void (*change)();
    } cases[] = {
        {"nothing changed", false, [] {}},
        {"a volume changed", true, [] { GetUserInfo()->mSoundVolume = 0.25f; }},
        {"a reward's flag changed", true, [] { gRewardList[1]->mGot = !gRewardList[1]->mGot; }},
        {"nothing changed after that save", false, [] {}},
        {"the file replaced by the same bytes", false,
         [] {
             const std::string bytes = ReadFile(UserFolder() + "/user1");
             std::remove((UserFolder() + "/user1").c_str());
             WriteFile(UserFolder() + "/user1", bytes);
         }},
        {"the file changed in place", true,
         [] {
             FILE* file = std::fopen((UserFolder() + "/user1").c_str(), "r+b");
             std::fseek(file, 10, SEEK_SET);
             std::fputc(0x55, file);
             std::fclose(file);
         }},
    };
    TMySettings settings;
    ASSERT_TRUE(settings.LoadSettings());
    ASSERT_TRUE(settings.LoadProfile());
    for (const auto& c : cases) {
        c.change();
        const std::string held = Held();
        ASSERT_TRUE(fileNow(before)) << c.name;
        settings.SaveHeldProfile();
        struct stat after {};
        ASSERT_TRUE(fileNow(after)) << c.name;
        const bool written = after.st_ino != before.st_ino || after.st_mtim.tv_nsec != before.st_mtim.tv_nsec ||
                             after.st_mtim.tv_sec != before.st_mtim.tv_sec;
        EXPECT_EQ(written, c.written) << c.name;
        EXPECT_EQ(ReadFile(UserFile("user1")).substr(4), held) << c.name;
    }
}

// A player deleted takes the copy of their profile along; and no new player takes an id
// whose copy still lies in the folder (left by hand, or by an older build), as a damage of
// the new player's file would read that copy.
TEST_F(ProfileFilesTest, ACopyGoesWithItsPlayerAndKeepsItsIdFromNewPlayers) {
    TMySettings settings;
    settings.AddProfile("Ada");
    settings.AddProfile("Bob");
    ASSERT_TRUE(PathExists(UserFile("user2.good")));
    ASSERT_TRUE(settings.DeleteProfile(1));
    EXPECT_FALSE(PathExists(UserFile("user2")));
    EXPECT_FALSE(PathExists(UserFile("user2.good")));
    // A copy without its file: the id stays taken.
    ASSERT_TRUE(WriteFile(UserFile("user3.good"), mOriginal));
    settings.AddProfile("Cleo");
    EXPECT_EQ(settings.Profiles().back().mId, 4);
    EXPECT_EQ(ReadFile(UserFile("user3.good")), mOriginal);
}
