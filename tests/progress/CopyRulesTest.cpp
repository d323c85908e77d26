// The copies kept beside the player's files, `user1.good` beside Ada's profile and
// `settings.dat.good` beside the player list, held to what the player's folder promises
// of them, through the game's own start and saves (TMySettings): the bytes on disk after
// each, and what the player is told.
// - A copy missing, a save behind, one bit off, damaged, a link or a second name of another
//   file is brought in step by the start that reads its file whole and by every save of
//   its file, changed or not: a plain file of its own holding the file's bytes. A damaged
//   one is kept aside first; what a link or a second name led to keeps its bytes; a copy
//   that cannot be read is left as it is. A save that fails leaves the file and its copy
//   as they were.
// - A damaged profile is read from a whole copy as the same save when the checksum it
//   stores is the copy's or differs from it in one byte alone, or the checksum of the data
//   it holds is the copy's; otherwise a one flipped bit is mended first, and the copy is
//   told as one that may hold an earlier save.
// - A copy mended by its one flipped bit is taken only when its fields then agree, as a
//   mended file's must.
// Ada's folder (fixtures/profile-two-changed-bytes) holds her list and her profile as the
// game saved them with the shipped lists.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AdasFolderFixture.h"
#include "ProfileBytes.h"
#include "TestSupport.h"
#include "core/DamagedFiles.h"
#include "core/File.h"
#include "core/SaveFailures.h"
#include "core/Settings.h"
#include "progress/UserInfo.h"

using namespace testsupport;
using namespace profilebytes;

namespace {

// File offsets in Ada's profile: her score (510), and the time, best score and stars of a
// level's result.
constexpr size_t kScore = 56, kMusicVolume = 8, kResults = 86;
size_t Time(size_t level) { return kResults + 12 * level; }
size_t BestScore(size_t level) { return Time(level) + 4; }
size_t Stars(size_t level) { return Time(level) + 8; }
// File offset of the first option byte of a player list.
constexpr size_t kFirstOption = 8;

// What the player is told, one line each.
struct Listener : ToldProfileLines {
    void OnFirstDamagedFile(const std::string& keptPath) override { told.push_back("kept " + keptPath); }
    void OnPlayerListReport(const TPlayerListReport& report) override {
        std::string line = "list";
        if (report.listFrom != TPlayerListReport::Source::kOwnFile) line += " not read from its file";
        if (report.copyDamaged) line += " copy damaged";
        for (const std::string& kept : report.kept) line += " kept " + kept;
        for (const TUnreadableFile& file : report.unreadable) line += " cannot read " + file.path;
        told.push_back(line);
    }
    void OnUnreadableProfile(const std::string& player, const TUnreadableFile& file) override {
        told.push_back("cannot read " + player + " " + file.path);
    }
};

struct SaveListener : TSaveFailureListener {
    void OnFirstSaveFailure(const std::string& folder) override { folders.push_back(folder); }
    std::vector<std::string> folders;
};

// A file as it lies: its inode and time of change (what a write changes), or none.
struct FileState {
    bool there = false;
    ino_t inode = 0;
    timespec changed{};
    bool operator==(const FileState& other) const {
        return there == other.there && inode == other.inode && changed.tv_sec == other.changed.tv_sec &&
               changed.tv_nsec == other.changed.tv_nsec;
    }
};
FileState StateOf(const std::string& path) {
    FileState state;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return state;
    state.there = true;
    state.inode = info.st_ino;
    state.changed = info.st_mtim;
    return state;
}

// A plain file with one name, not a link or a second name of another file.
bool IsFileOfItsOwn(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1;
}

class CopyRulesTest : public AdasFolderTest<Listener> {
protected:
    void SetUp() override {
        AdasFolderTest::SetUp();
        SetSaveFailureListener(&mSaves);
        mList = Fixture("settings.dat");
    }
    void TearDown() override {
        for (const char* name : {"user1.tmp", "user1.good.tmp", "settings.dat.tmp", "settings.dat.good.tmp"})
            InjectFileFailure(UserFile(name), 0);
        SetSaveFailureListener(nullptr);
        mSettings.reset();
        AdasFolderTest::TearDown();
    }
    // Ada's folder as the game saved it: her list and her profile, each with its copy.
    void MakeFolder() {
        EmptyUserFolder();
        for (const char* name : {"settings.dat", "settings.dat.good"}) ASSERT_TRUE(WriteFile(UserFile(name), mList));
        for (const char* name : {"user1", "user1.good"}) ASSERT_TRUE(WriteFile(UserFile(name), mOriginal));
    }
    // A start: the list and the current player's profile read as a new process reads them.
    // True when her progress was read.
    bool Start() {
        ResetDamagedFiles();
        Forget();
        ResetProfile();
        mSettings = std::make_unique<TMySettings>();
        EXPECT_TRUE(mSettings->LoadSettings());
        EXPECT_EQ(mSettings->GetProfileName(), "Ada");
        return mSettings->LoadProfile();
    }
    // What the player was told so far is forgotten.
    void Forget() {
        mListener = Listener();
        mSaves.folders.clear();
        ResetSaveFailures();
    }
    // Ada's folder with her profile and its copy holding these bytes (empty: none), read by a
    // start. True when her progress was read.
    bool StartWithProfile(const std::string& file, const std::string& copy) {
        MakeFolder();
        std::remove(UserFile("user1").c_str());
        std::remove(UserFile("user1.good").c_str());
        if (!file.empty()) {
            EXPECT_TRUE(WriteFile(UserFile("user1"), file));
        }
        if (!copy.empty()) {
            EXPECT_TRUE(WriteFile(UserFile("user1.good"), copy));
        }
        return Start();
    }
    // Her score as the game holds it.
    int HeldScore() const { return GetUserInfo()->GetCurrentProgress().mScore; }

    std::unique_ptr<TMySettings> mSettings;
    SaveListener mSaves;
    std::string mList;
};

// One of the player's files and its copy, and the saves of that file the game makes.
struct KeptFile {
    const char* name;
    const char* file;
    const char* copy;
    // A save of nothing changed, and one of a change.
    std::function<bool(TMySettings&)> save, change;
    // Bytes of the same file as another save left them: whole, but not these.
    std::function<std::string(const std::string&)> otherSave;
};

// The states a disk, a cleaner, a hand or a stopped save leaves a copy in.
enum class CopyState {
    kInStep,        // the file's bytes
    kMissing,
    kSaveBehind,    // another whole save
    kCopyFailed,    // a save of the file went through but the copy's write failed (a full disk)
    kDamaged,       // cut short
    kOneBitOff,
    kLinkOutside,   // a symbolic link to a file outside the folder holding the file's bytes
    kSecondName,    // a second name of another file of the folder holding the file's bytes
    kUnreadable,    // a folder under the copy's name
};

// The moment the copy is judged at: the start that reads its file, or a save of it.
enum class Moment { kStart, kUnchangedSave, kChangedSave };

}  // namespace

// Each state of a copy at each moment that meets it, for the profile's copy and the list's:
// the file is written only when it changes; the copy then holds the file's bytes in a plain
// file of its own, whether the file was written or not, a damaged copy kept aside first and
// what a link or a second name led to keeping its bytes; a copy that cannot be read is left
// as it is and never told as a failed save. The player is told of a damaged or unreadable
// copy of the list only, at the start that finds it; of the profile's copy nothing (the
// log says it).
TEST_F(CopyRulesTest, EveryStartAndEverySaveChangedOrNotBringsTheCopyInStep) {
    const KeptFile profile{
        "profile", "user1", "user1.good", [](TMySettings& settings) { return settings.SaveProfile(); },
        [](TMySettings& settings) {
            GetUserInfo()->mSoundVolume = GetUserInfo()->mSoundVolume == 0.25f ? 0.75f : 0.25f;
            return settings.SaveProfile();
        },
        [](const std::string& file) { return WithInt(file, kScore, 400); }};
    const KeptFile list{
        "list", "settings.dat", "settings.dat.good", [](TMySettings& settings) { return settings.SaveSettings(); },
        [](TMySettings& settings) {
            settings.SetCustomCursor(!settings.IsCustomCursor());
            return settings.SaveSettings();
        },
        [](const std::string& file) {
            return WithByte(file, kFirstOption, static_cast<uint8_t>(file[kFirstOption] ^ 1));
        }};
    // A damaged copy is judged where the game reads it: at the start.
    const std::vector<Moment> every = {Moment::kStart, Moment::kUnchangedSave, Moment::kChangedSave},
                              start = {Moment::kStart};
    const struct {
        const char* name;
        CopyState state;
        std::vector<Moment> moments;
    } cases[] = {
        {"in step", CopyState::kInStep, every},
        {"missing", CopyState::kMissing, every},
        {"a save behind", CopyState::kSaveBehind, every},
        {"its write failed", CopyState::kCopyFailed, every},
        {"cut short", CopyState::kDamaged, start},
        {"one bit off", CopyState::kOneBitOff, start},
        {"a link outside the folder", CopyState::kLinkOutside, every},
        {"a second name of another file", CopyState::kSecondName, every},
        {"a folder", CopyState::kUnreadable, every},
    };
    TempDir elsewhere;
    for (const KeptFile* kept : {&profile, &list}) {
        const std::string file = UserFile(kept->file), copy = UserFile(kept->copy),
                          keptCopy = UserFile(std::string(kept->copy) + ".damaged"),
                          backup = UserFile(std::string(kept->file) + "-backup"), outside = elsewhere / kept->file;
        for (const auto& c : cases) {
            for (const Moment moment : c.moments) {
                SCOPED_TRACE(std::string(kept->name) + "'s copy " + c.name +
                             (moment == Moment::kStart           ? ", at the start"
                              : moment == Moment::kUnchangedSave ? ", at a save of nothing changed"
                                                                 : ", at a save of a change"));
                ASSERT_NO_FATAL_FAILURE(MakeFolder());
                // A copy that cannot be read is found by the start; any other state is made
                // after it, before the save judged.
                const bool madeBeforeStart = moment == Moment::kStart || c.state == CopyState::kUnreadable;
                std::string bytes;  // the file's before the moment
                std::string damaged;
                const auto makeState = [&] {
                    bytes = ReadFile(file);
                    std::filesystem::remove_all(copy);
                    switch (c.state) {
                        case CopyState::kInStep: ASSERT_TRUE(WriteFile(copy, bytes)); break;
                        case CopyState::kMissing: break;
                        case CopyState::kSaveBehind: ASSERT_TRUE(WriteFile(copy, kept->otherSave(bytes))); break;
                        case CopyState::kCopyFailed: {
                            // A save of a change in a run before: its file written, its copy not.
                            ASSERT_TRUE(WriteFile(copy, bytes));
                            if (!mSettings) Start();
                            InjectFileFailure(copy + ".tmp", ENOSPC);
                            ASSERT_TRUE(kept->change(*mSettings));
                            InjectFileFailure(copy + ".tmp", 0);
                            ASSERT_NE(ReadFile(file), ReadFile(copy));
                            bytes = ReadFile(file);
                            break;
                        }
                        case CopyState::kDamaged:
                            damaged = bytes.substr(0, bytes.size() - 3);
                            ASSERT_TRUE(WriteFile(copy, damaged));
                            break;
                        case CopyState::kOneBitOff:
                            damaged = bytes;
                            damaged[damaged.size() / 2] ^= 0x04;
                            ASSERT_TRUE(WriteFile(copy, damaged));
                            break;
                        case CopyState::kLinkOutside:
                            ASSERT_TRUE(WriteFile(outside, bytes));
                            std::filesystem::create_symlink(outside, copy);
                            break;
                        case CopyState::kSecondName:
                            ASSERT_TRUE(WriteFile(backup, bytes));
                            ASSERT_EQ(link(backup.c_str(), copy.c_str()), 0);
                            break;
                        case CopyState::kUnreadable: MakeDirs(copy); break;
                    }
                };
                mSettings.reset();
                if (madeBeforeStart) {
                    ASSERT_NO_FATAL_FAILURE(makeState());
                }
                const FileState fileBefore = StateOf(file), copyBefore = StateOf(copy);
                if (moment == Moment::kStart) {
                    EXPECT_TRUE(Start());
                    EXPECT_EQ(HeldScore(), 510);
                } else {
                    if (!madeBeforeStart || !mSettings) {
                        EXPECT_TRUE(Start());
                    }
                    if (!madeBeforeStart) {
                        ASSERT_NO_FATAL_FAILURE(makeState());
                    }
                    Forget();
                }
                const FileState fileAtMoment = StateOf(file), copyAtMoment = StateOf(copy);
                if (moment == Moment::kUnchangedSave) {
                    EXPECT_TRUE(kept->save(*mSettings));
                } else if (moment == Moment::kChangedSave) {
                    EXPECT_TRUE(kept->change(*mSettings));
                }

                // The file: written only by a save of a change.
                if (moment == Moment::kChangedSave) {
                    EXPECT_NE(ReadFile(file), bytes) << "the change was not saved";
                } else {
                    EXPECT_TRUE(StateOf(file) == (moment == Moment::kStart ? fileBefore : fileAtMoment))
                        << "the file was written, though it holds its bytes";
                    EXPECT_EQ(ReadFile(file), bytes);
                }
                EXPECT_TRUE(IsFileOfItsOwn(file));
                // The copy: in step, or left as it is when it cannot be read.
                if (c.state == CopyState::kUnreadable) {
                    EXPECT_TRUE(std::filesystem::is_directory(copy)) << "the copy that cannot be read was replaced";
                } else {
                    EXPECT_TRUE(IsFileOfItsOwn(copy)) << "the copy is not a file of its own";
                    EXPECT_TRUE(ReadFile(copy) == ReadFile(file)) << "the copy is not in step with its file";
                }
                // A copy in step that would keep its bytes is not written.
                if (c.state == CopyState::kInStep && moment == Moment::kStart) {
                    EXPECT_TRUE(StateOf(copy) == copyBefore) << "the copy in step was written again";
                }
                if (c.state == CopyState::kInStep && moment == Moment::kUnchangedSave) {
                    EXPECT_TRUE(StateOf(copy) == copyAtMoment) << "the copy in step was written again";
                }
                // What the copy led to or held.
                if (c.state == CopyState::kLinkOutside) {
                    EXPECT_EQ(ReadFile(outside), bytes) << "the file the link led to was changed";
                }
                if (c.state == CopyState::kSecondName) {
                    EXPECT_EQ(ReadFile(backup), bytes) << "the file the second name was of was changed";
                    EXPECT_TRUE(IsFileOfItsOwn(backup));
                }
                if (!damaged.empty()) {
                    EXPECT_EQ(ReadFile(keptCopy), damaged) << "the damaged copy was not kept aside";
                } else {
                    EXPECT_FALSE(PathExists(keptCopy));
                }
                // What the player is told.
                std::vector<std::string> told;
                if (kept == &list && moment == Moment::kStart && !damaged.empty())
                    told.push_back("list copy damaged kept " + keptCopy);
                if (kept == &list && moment == Moment::kStart && c.state == CopyState::kUnreadable)
                    told.push_back("list cannot read " + copy);
                EXPECT_EQ(mListener.told, told);
                EXPECT_TRUE(mSaves.folders.empty()) << "a failed save was told";
            }
        }
    }
}

// A save that fails (a full disk: the file's temporary file cannot be written) leaves the
// file and its copy as they were: the copy never holds bytes its file does not. The player
// is told that progress cannot be kept.
TEST_F(CopyRulesTest, ASaveThatFailsLeavesTheFileAndItsCopyAsTheyWere) {
    const struct {
        const char* name;
        const char* file;
        const char* copy;
        std::function<bool(TMySettings&)> change;
    } cases[] = {
        {"the profile", "user1", "user1.good",
         [](TMySettings& settings) {
             GetUserInfo()->mSoundVolume = 0.25f;
             return settings.SaveProfile();
         }},
        {"the list", "settings.dat", "settings.dat.good",
         [](TMySettings& settings) {
             settings.SetCustomCursor(!settings.IsCustomCursor());
             return settings.SaveSettings();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(MakeFolder());
        ASSERT_TRUE(Start());
        const std::string file = ReadFile(UserFile(c.file)), copy = ReadFile(UserFile(c.copy));
        InjectFileFailure(UserFile(std::string(c.file) + ".tmp"), ENOSPC);
        EXPECT_FALSE(c.change(*mSettings));
        InjectFileFailure(UserFile(std::string(c.file) + ".tmp"), 0);
        EXPECT_EQ(ReadFile(UserFile(c.file)), file);
        EXPECT_EQ(ReadFile(UserFile(c.copy)), copy) << "the copy was written, its file not";
        EXPECT_EQ(mSaves.folders, std::vector<std::string>{UserFolder()});
    }
}

// A damaged profile beside a whole copy is the copy's save when the checksum the file
// stores is the copy's, or differs from it in one of its four bytes alone (the damage
// reached the checksum too), or when the checksum of the data it holds is the copy's: it
// loads as the copy, told as put back from the copy. With none of these (a checksum cut
// off, zeroed or changed in more than one byte as well as the data, one made to match other
// data, a copy a save behind) a one flipped bit is mended first, and failing that the copy
// is taken and told as one that may hold an earlier save. Either way the loaded bytes lie
// under the profile's name and its copy's, the damaged file kept aside.
TEST_F(CopyRulesTest, ADamagedProfileIsTheCopysSaveOnlyWhenItsChecksumOrDataSaySo) {
    const auto changed = [](std::string bytes, std::initializer_list<size_t> at) {
        for (const size_t i : at) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
        return bytes;
    };
    const auto zeroedChecksum = [](std::string bytes) {
        for (size_t i = 0; i < 4; ++i) bytes[i] = '\0';
        return bytes;
    };
    const std::string saved = mOriginal, behind = WithInt(mOriginal, kScore, 400);
    std::string oneBit = mOriginal;
    oneBit[300] ^= 0x08;
    const std::string dataChanged = changed(saved, {200});
    // What the player is told: progress put back from the copy, from a copy that may hold an
    // earlier save, or one flipped bit put back.
    const char *const fromTheCopy = "from the copy", *const maybeEarlier = "from a copy maybe earlier",
                      *const mended = "mended";
    const struct {
        const char* name;
        std::string file, copy;
        const char* told;
        std::string loaded;
    } cases[] = {
        // The same save.
        {"a byte of the data changed", dataChanged, saved, fromTheCopy, saved},
        {"cut short", saved.substr(0, 200), saved, fromTheCopy, saved},
        {"one flipped bit", oneBit, saved, fromTheCopy, saved},
        {"checksum byte 0 and a byte of the data changed", changed(saved, {0, 200}), saved, fromTheCopy, saved},
        {"checksum byte 1 and a byte of the data changed", changed(saved, {1, 300}), saved, fromTheCopy, saved},
        {"checksum byte 2 and a byte of the data changed", changed(saved, {2, 30}), saved, fromTheCopy, saved},
        {"checksum byte 3 and a byte of the data changed", changed(saved, {3, 400}), saved, fromTheCopy, saved},
        {"checksum zeroed, the data as saved", zeroedChecksum(saved), saved, fromTheCopy, saved},
        {"two checksum bytes changed, the data as saved", changed(saved, {0, 3}), saved, fromTheCopy, saved},
        // Nothing to match it with.
        {"two checksum bytes and a byte of the data changed", changed(saved, {1, 2, 200}), saved, maybeEarlier,
         saved},
        {"checksum zeroed and a byte of the data changed", zeroedChecksum(dataChanged), saved, maybeEarlier,
         saved},
        {"cut within its checksum", saved.substr(0, 3), saved, maybeEarlier, saved},
        {"empty", "", saved, maybeEarlier, saved},
        {"a value no save holds behind a checksum made to match", WithInt(saved, kScore, -510), saved,
         maybeEarlier, saved},
        // A copy a save behind.
        {"a byte of the data changed, the copy a save behind", dataChanged, behind, maybeEarlier, behind},
        {"checksum zeroed, the copy a save behind", zeroedChecksum(saved), behind, maybeEarlier, behind},
        {"one flipped bit, the copy a save behind", oneBit, behind, mended, saved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(MakeFolder());
        // An empty file is still there: damaged, not missing.
        ASSERT_TRUE(WriteFile(UserFile("user1"), c.file));
        ASSERT_TRUE(WriteFile(UserFile("user1.good"), c.copy));
        EXPECT_TRUE(Start());
        EXPECT_EQ(HeldScore(), c.loaded == saved ? 510 : 400);
        const std::string kept = UserFile("user1.damaged");
        EXPECT_EQ(mListener.told, std::vector<std::string>{std::string(c.told) + " Ada " + kept});
        EXPECT_TRUE(ReadFile(UserFile("user1")) == c.loaded);
        EXPECT_TRUE(ReadFile(UserFile("user1.good")) == c.loaded);
        EXPECT_TRUE(ReadFile(kept) == c.file);
    }
}

// A copy one flipped bit off is mended when its file is damaged or missing, and taken only
// when its fields then agree as every save leaves them (its bit put back is only the
// likeliest reading of its damage): a copy whose mended fields count a level with stars
// the statistics do not is kept aside as `user1.good.damaged` and the player starts
// afresh, told so. The same fields behind a checksum that holds are a save of some game,
// and are taken.
TEST_F(CopyRulesTest, AMendedCopyIsTakenOnlyWhenItsFieldsAgree) {
    // Level 9 won with one star, which the statistics do not count.
    const std::string disagreeing =
        WithInt(WithInt(WithInt(mOriginal, Stars(8), 1), BestScore(8), 100), Time(8), 40);
    const auto flipped = [](std::string bytes) {
        bytes[kMusicVolume] ^= 0x04;
        return bytes;
    };
    const std::string cut = mOriginal.substr(0, 200);
    const std::string copy = UserFile("user1.good"), keptCopy = UserFile("user1.good.damaged"),
                      keptFile = UserFile("user1.damaged");
    const struct {
        const char* name;
        std::string file;  // empty: none
        std::string copy;
        std::string loaded;  // empty: none, the player starts afresh
        std::vector<std::string> told;
    } cases[] = {
        {"missing, the copy one bit off", "", flipped(mOriginal), mOriginal, {"read back from the copy Ada " + copy}},
        {"missing, the copy one bit off from disagreeing fields", "", flipped(disagreeing), "",
         {"afresh Ada " + keptCopy}},
        {"missing, the copy whole with disagreeing fields", "", disagreeing, disagreeing,
         {"read back from the copy Ada " + copy}},
        {"cut short, the copy one bit off", cut, flipped(mOriginal), mOriginal, {"from the copy Ada " + keptFile}},
        {"cut short, the copy one bit off from disagreeing fields", cut, flipped(disagreeing), "",
         {"afresh Ada " + keptFile}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StartWithProfile(c.file, c.copy), !c.loaded.empty());
        EXPECT_EQ(mListener.told, c.told);
        if (!c.loaded.empty()) {
            EXPECT_EQ(HeldScore(), 510);
            EXPECT_TRUE(ReadFile(UserFile("user1")) == c.loaded);
            EXPECT_TRUE(ReadFile(copy) == c.loaded);
        } else {
            EXPECT_EQ(HeldScore(), 0);
            EXPECT_EQ(GetUserInfo()->GetLevelResult(0)->mBestStars, 0);
            // What she had is kept, and no fresh profile is saved over it.
            EXPECT_EQ(ReadFile(keptCopy), c.copy);
            EXPECT_TRUE(mSettings->SaveProfile());
            EXPECT_EQ(ReadFile(keptCopy), c.copy);
        }
        if (c.file.size() > 0) {
            EXPECT_EQ(ReadFile(keptFile), c.file);
        }
    }
}

// One flipped bit is mended in a profile whose data (after the checksum) are 16 KiB at
// most; past that, where wider damage would pass for one flipped bit too often, it is not:
// with no copy beside it, the file is kept aside and the player starts afresh, told so.
TEST_F(CopyRulesTest, OneFlippedBitIsMendedOnlyInAProfileOf16KiBAtMost) {
    for (const size_t dataSize : {size_t(16 * 1024), size_t(16 * 1024 + 1)}) {
        SCOPED_TRACE(std::to_string(dataSize) + " bytes of data");
        ASSERT_NO_FATAL_FAILURE(MakeFolder());
        ASSERT_TRUE(Start());
        // A named value long enough to give the file's data that size, saved by the game.
        GetUserInfo()->SetValue("note", "");
        ASSERT_TRUE(mSettings->SaveProfile());
        const size_t withoutNote = ReadFile(UserFile("user1")).size() - 4;
        GetUserInfo()->SetValue("note", std::string(dataSize - withoutNote, 'n'));
        ASSERT_TRUE(mSettings->SaveProfile());
        const std::string saved = ReadFile(UserFile("user1"));
        ASSERT_EQ(saved.size(), 4 + dataSize);
        std::string flipped = saved;
        flipped[saved.size() / 2] ^= 0x10;
        const bool mended = dataSize <= 16 * 1024;
        EXPECT_EQ(StartWithProfile(flipped, ""), mended);
        EXPECT_EQ(mListener.told,
                  std::vector<std::string>{(mended ? "mended Ada " : "afresh Ada ") + UserFile("user1.damaged")});
        EXPECT_EQ(ReadFile(UserFile("user1.damaged")), flipped);
        EXPECT_EQ(HeldScore(), mended ? 510 : 0);
        EXPECT_EQ(PathExists(UserFile("user1")), mended);
        if (mended) {
            EXPECT_TRUE(ReadFile(UserFile("user1")) == saved);
            EXPECT_TRUE(ReadFile(UserFile("user1.good")) == saved);
        }
    }
}
