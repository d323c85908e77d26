// The player's folder held to one rule over many drawn states. Alice's names (her profile
// user1, its copy user1.good, two kept names user1.damaged and user1.damaged-2) are each
// drawn from: nothing, a whole save of hers (one of four, each further along than the one
// before), a damaged one, an empty file, a link to Bob's file, a second name of Bob's file,
// a link out of the folder (to a save of hers there, or to nothing), a folder, a named pipe,
// and a whole save of hers that belongs to another user and that she cannot read; each with
// a time of change drawn from the last two days. A start and an exit (a level played) run on
// it, then every file made readable, then a second start and exit. After each the rule must
// hold, by the test's own books:
//   - no whole save of Alice's is gone from the folder unless the progress she played from
//     holds every result of it (the save that replaced it was read from it or from one at
//     least as far along);
//   - when her progress was not read from a whole file of her own under her name, she was
//     told, naming one of her files;
//   - nothing was read or written through a link: Bob's file and everything out of the
//     folder are as they were, nothing was made there, and her progress never holds Bob's
//     results or those of the save out of the folder.
// The seed is fixed (KM_FOLDER_RULE_SEED and KM_FOLDER_RULE_STATES draw others).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "PlayerFolderRule.h"
#include "core/SettingsFile.h"

using namespace folderrule;

namespace {

// What lies under one of Alice's names.
enum class Lies {
    kNothing,
    kWhole,
    kDamaged,
    kEmpty,
    kLinkToBob,
    kSecondNameOfBob,
    kLinkOut,
    kLinkToNothing,
    kFolder,
    kPipe,
    kAnotherUsers,
};
const char* const kLiesNames[] = {"nothing",   "whole",    "damaged",       "empty", "link to Bob's",
                                  "second name of Bob's",   "link out", "link to nothing", "folder",
                                  "pipe",      "another user's"};
// How often each is drawn, in the order above.
const int kWeights[] = {4, 6, 3, 1, 1, 1, 1, 1, 1, 1, 3};

const char* const kNames[] = {"user1", "user1.good", "user1.damaged", "user1.damaged-2"};

// Alice's saves, each further along than the one before; Bob's; and a save of Alice's that
// lies out of the folder (never hers to read).
Levels AliceAge(int age) {
    Levels levels;
    for (int level = 0; level < age; ++level) levels.insert(level);
    return levels;
}
const Levels kBob = {15, 16, 17};
const Levels kOutside = {18, 19};
const int kPlayedFirst = 10, kPlayedSecond = 11;

struct Drawn {
    Lies lies = Lies::kNothing;
    int age = 0;
    std::string text() const {
        return std::string(kLiesNames[static_cast<int>(lies)]) + (age ? " " + std::to_string(age) : "");
    }
};

// Every plain file of the folder and its bytes.
std::map<std::string, std::string> PlainFiles(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        struct stat info {};
        if (lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // A file closed to everybody (the tests' stand-in for another user's, when they do not
        // run as root) is opened to its owner for the moment it is read.
        const bool closed = (info.st_mode & 0777) == 0;
        if (closed) chmod(entry.path().c_str(), 0400);
        files[entry.path().filename().string()] = ReadFile(entry.path().string());
        if (closed) chmod(entry.path().c_str(), 0);
    }
    return files;
}

// What lies in a folder, name by name: kind, inode, bytes.
std::map<std::string, std::string> Listing(const std::string& folder) {
    std::map<std::string, std::string> listing;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        struct stat info {};
        if (lstat(entry.path().c_str(), &info) != 0) continue;
        listing[entry.path().filename().string()] = std::to_string(info.st_mode) + " " + std::to_string(info.st_ino) +
                                                    " " + (S_ISREG(info.st_mode) ? ReadFile(entry.path().string()) : "");
    }
    return listing;
}

// Alice's whole saves among the folder's files: those whose results are hers.
std::map<std::string, Levels> AlicesSaves(const std::map<std::string, std::string>& files) {
    std::map<std::string, Levels> saves;
    for (const auto& [name, bytes] : files) {
        const std::optional<Levels> levels = LevelsOf(bytes);
        if (levels && !Holds(*levels, kBob) && !levels->empty()) saves[bytes] = *levels;
    }
    return saves;
}

// Whether Alice's profile name holds, for a start, a whole save of her own that she can read.
bool ProfileIsWholeOwnFile(bool readable) {
    const std::string path = UserFile("user1");
    struct stat info {};
    if (!readable || lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    for (const auto& entry : std::filesystem::directory_iterator(UserFolder())) {
        const std::string name = entry.path().filename().string();
        struct stat other {};
        if (name != "user1" && name.rfind("user1.", 0) != 0 && lstat(entry.path().c_str(), &other) == 0 &&
            other.st_ino == info.st_ino)
            return false;
    }
    const std::optional<Levels> levels = LevelsOf(ReadFile(path));
    return levels && !Holds(*levels, kBob);
}

class FolderRuleTest : public testsupport::AdasFolderTest<Recorder> {
protected:
    void SetUp() override {
        AdasFolderTest::SetUp();
        mPlayer = Player::Find();
        {
            TMySettings settings;
            settings.AddProfile("Alice");
            settings.AddProfile("Bob");
            settings.SelectProfile(0);
        }
        mSettings = ReadFile(UserFile("settings.dat"));
        ASSERT_FALSE(mSettings.empty());
        mBobsSave = SaveWith(kBob);
        for (int age = 1; age <= 4; ++age) mSaves[age] = SaveWith(AliceAge(age));
        mOutsideSave = SaveWith(kOutside);
        const char* xdg = std::getenv("XDG_DATA_HOME");
        ASSERT_NE(xdg, nullptr);
        mOutside = std::string(xdg) + "/outside";
        mAbove = std::string(xdg) + "/Orvane Games";
        LetThePlayerIn(mPlayer);
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(mOutside, error);
        AdasFolderTest::TearDown();
    }

    // The folder with the list of Alice (the current player) and Bob, Bob's file and copy,
    // and nothing of Alice's; a save of hers out of the folder.
    void Fresh() {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(UserFolder()))
            std::filesystem::remove_all(entry.path(), error);
        std::filesystem::remove_all(mOutside, error);
        testsupport::MakeDirs(mOutside);
        ASSERT_TRUE(WriteFile(mOutside + "/alice", mOutsideSave));
        ASSERT_TRUE(WriteFile(UserFile("settings.dat"), mSettings));
        ASSERT_TRUE(WriteFile(UserFile("settings.dat.good"), mSettings));
        ASSERT_TRUE(WriteFile(UserFile("user2"), mBobsSave));
        ASSERT_TRUE(WriteFile(UserFile("user2.good"), mBobsSave));
    }
    // Everything made the player's, and the files named closed to them.
    void Hand(const std::vector<std::string>& closed = {}) {
        GiveToThePlayer(UserFolder(), mPlayer);
        GiveToThePlayer(mOutside, mPlayer);
        if (mPlayer.switches) {
            ASSERT_EQ(lchown(mOutside.c_str(), mPlayer.uid, mPlayer.gid), 0);
        }
        for (const std::string& path : closed) CloseToThePlayer(path, mPlayer);
    }
    // The folder made afresh with Alice's names as drawn.
    void Make(const std::vector<Drawn>& drawn, std::mt19937& random) {
        ASSERT_NO_FATAL_FAILURE(Fresh());
        std::vector<std::string> closed;
        for (size_t i = 0; i < drawn.size(); ++i) {
            const std::string path = UserFile(kNames[i]);
            const std::string whole = drawn[i].age ? mSaves[drawn[i].age] : std::string();
            switch (drawn[i].lies) {
                case Lies::kNothing: continue;
                case Lies::kWhole: ASSERT_TRUE(WriteFile(path, whole)); break;
                case Lies::kDamaged: {
                    std::string damaged = whole;
                    const size_t at = std::uniform_int_distribution<size_t>(0, damaged.size() - 1)(random);
                    damaged[at] = static_cast<char>(damaged[at] ^ std::uniform_int_distribution<int>(1, 255)(random));
                    ASSERT_TRUE(WriteFile(path, damaged));
                    break;
                }
                case Lies::kEmpty: ASSERT_TRUE(WriteFile(path, "")); break;
                case Lies::kLinkToBob: std::filesystem::create_symlink(UserFile("user2"), path); break;
                case Lies::kSecondNameOfBob: ASSERT_EQ(link(UserFile("user2").c_str(), path.c_str()), 0); break;
                case Lies::kLinkOut: std::filesystem::create_symlink(mOutside + "/alice", path); break;
                case Lies::kLinkToNothing: std::filesystem::create_symlink(mOutside + "/nothing", path); break;
                case Lies::kFolder: testsupport::MakeDirs(path); break;
                case Lies::kPipe: ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); break;
                case Lies::kAnotherUsers:
                    ASSERT_TRUE(WriteFile(path, whole));
                    closed.push_back(path);
                    break;
            }
            // Its time of change, from the last two days.
            const long ago = std::uniform_int_distribution<long>(0, 2 * 24 * 3600)(random);
            const struct timespec times[2] = {{time(nullptr) - ago, 0}, {time(nullptr) - ago, 0}};
            utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
        }
        Hand(closed);
    }

    // One start and exit checked against the rule; `readable`: whether the profile name, if
    // another user's, can be read at this start.
    void StartAndCheck(const std::string& state, int play, bool profileReadable) {
        SCOPED_TRACE(state);
        const std::map<std::string, Levels> before = AlicesSaves(PlainFiles(UserFolder()));
        const bool toldNeeded = !ProfileIsWholeOwnFile(profileReadable);
        const std::map<std::string, std::string> outsideBefore = Listing(mOutside), aboveBefore = Listing(mAbove);
        const std::string bobs = Listing(UserFolder())["user2"];
        const Start start = RunStart(mPlayer, play);
        ASSERT_TRUE(start.failure.empty()) << start.failure;
        std::string told;
        for (const std::string& line : start.told) told += "\n  " + line;
        const std::map<std::string, std::string> after = PlainFiles(UserFolder());
        std::set<std::string> afterBytes;
        for (const auto& [name, bytes] : after) afterBytes.insert(bytes);
        // No whole save of hers gone unless what she played from holds all of it.
        for (const auto& [bytes, levels] : before) {
            if (afterBytes.count(bytes) != 0 || Holds(start.loaded, levels)) continue;
            std::string held;
            for (int level : levels) held += " " + std::to_string(level);
            ADD_FAILURE() << "a whole save of Alice's with results of levels" << held
                          << " is gone, and the progress she played from lacks them; told:" << told;
        }
        // Told, naming one of her files, when not read from a whole file of her own.
        if (toldNeeded) {
            bool named = false;
            for (const std::string& line : start.told)
                named = named || (line.rfind("Alice ", 0) == 0 && line.find(UserFolder() + "/user1") != std::string::npos);
            EXPECT_TRUE(named) << "Alice was not told which file of hers could not be read; told:" << told;
        }
        // Nothing through a link: Bob's file, and all out of the folder, as they were.
        EXPECT_EQ(Listing(UserFolder())["user2"], bobs) << "Bob's file changed";
        EXPECT_EQ(Listing(mOutside), outsideBefore) << "out of the folder, something changed";
        EXPECT_EQ(Listing(mAbove), aboveBefore) << "beside the folder, something changed";
        for (const Levels& foreign : {kBob, kOutside})
            for (int level : foreign) EXPECT_EQ(start.loaded.count(level), 0u) << "Alice played another save";
    }

    Player mPlayer;
    std::string mSettings, mBobsSave, mOutsideSave, mOutside, mAbove;
    std::map<int, std::string> mSaves;
};

}  // namespace

TEST_F(FolderRuleTest, NoWholeSaveLostNoLossUntoldNothingThroughALinkOverDrawnFolders) {
    const char* seedText = std::getenv("KM_FOLDER_RULE_SEED");
    const char* statesText = std::getenv("KM_FOLDER_RULE_STATES");
    const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 20261217u;
    const int states = statesText ? std::atoi(statesText) : 300;
    std::mt19937 random(seed);
    std::discrete_distribution<int> lies(std::begin(kWeights), std::end(kWeights));
    std::uniform_int_distribution<int> age(1, 4);
    const auto started = std::chrono::steady_clock::now();
    for (int n = 0; n < states && !HasFailure(); ++n) {
        std::vector<Drawn> drawn(std::size(kNames));
        std::string state = "state " + std::to_string(n) + " (seed " + std::to_string(seed) + "):";
        for (size_t i = 0; i < drawn.size(); ++i) {
            drawn[i].lies = static_cast<Lies>(lies(random));
            const bool holdsSave =
                drawn[i].lies == Lies::kWhole || drawn[i].lies == Lies::kDamaged || drawn[i].lies == Lies::kAnotherUsers;
            drawn[i].age = holdsSave ? age(random) : 0;
            state += std::string(" ") + kNames[i] + " " + drawn[i].text() + ";";
        }
        ASSERT_NO_FATAL_FAILURE(Make(drawn, random));
        StartAndCheck(state + " first start", kPlayedFirst, drawn[0].lies != Lies::kAnotherUsers);
        OpenEveryFile(mPlayer);
        StartAndCheck(state + " second start, every file readable", kPlayedSecond, true);
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count() / 1000.0;
    std::printf("folder rule: %d states, seed %u, %.1f s, the game run as %s\n", states, seed, seconds,
                mPlayer.switches ? "an unprivileged user" : "the tests' user");
}

// Alice's file gone and her copy gone too, a folder, a pipe, a link out of the folder or a
// file of another user's: she is told which file and why. A copy that holds a save she
// cannot read is never saved over, and no profile is written beside it that a later start
// would take for hers: once it is readable, the next start reads her progress back from it.
// The same with her file damaged beside a copy she cannot read.
TEST_F(FolderRuleTest, AListedPlayerWithoutAFileToReadIsToldAndTheSaveNotReadIsKept) {
    const std::string file = UserFile("user1"), copy = UserFile("user1.good");
    enum class Copy { kNone, kFolder, kPipe, kLinkOut, kAnotherUsers };
    const struct {
        const char* name;
        bool damagedFile;
        Copy copy;
        std::vector<std::string> told;
        bool written;  // a profile is written under her name at the exit
    } cases[] = {
        {"no file, no copy", false, Copy::kNone, {"Alice not found " + file}, true},
        {"no file, the copy a folder", false, Copy::kFolder, {"Alice unreadable " + copy}, false},
        {"no file, the copy a pipe", false, Copy::kPipe, {"Alice unreadable " + copy}, false},
        {"no file, the copy a link out of the folder", false, Copy::kLinkOut, {"Alice not found " + file}, true},
        {"no file, the copy another user's", false, Copy::kAnotherUsers, {"Alice unreadable " + copy}, false},
        {"the file cut short, the copy another user's", true, Copy::kAnotherUsers,
         {"Alice unreadable " + copy, "Alice afresh " + UserFile("user1.damaged")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Fresh());
        if (c.damagedFile) {
            ASSERT_TRUE(WriteFile(file, mSaves[3].substr(0, 200)));
        }
        switch (c.copy) {
            case Copy::kNone: break;
            case Copy::kFolder: testsupport::MakeDirs(copy); break;
            case Copy::kPipe: ASSERT_EQ(mkfifo(copy.c_str(), 0644), 0); break;
            case Copy::kLinkOut: std::filesystem::create_symlink(mOutside + "/alice", copy); break;
            case Copy::kAnotherUsers: ASSERT_TRUE(WriteFile(copy, mSaves[3])); break;
        }
        Hand(c.copy == Copy::kAnotherUsers ? std::vector<std::string>{copy} : std::vector<std::string>{});
        const std::string outside = Listing(mOutside)["alice"];
        const Start first = RunStart(mPlayer, kPlayedFirst);
        ASSERT_TRUE(first.failure.empty()) << first.failure;
        EXPECT_EQ(first.told, c.told);
        EXPECT_TRUE(first.loaded.empty());
        EXPECT_EQ(testsupport::PathExists(file), c.written);
        EXPECT_EQ(Listing(mOutside)["alice"], outside);
        if (c.copy == Copy::kFolder) {
            EXPECT_TRUE(std::filesystem::is_directory(copy));
        }
        if (c.copy == Copy::kPipe) {
            EXPECT_TRUE(std::filesystem::is_fifo(copy));
        }
        if (c.copy == Copy::kLinkOut) {
            EXPECT_EQ(LevelsOf(ReadFile(copy)), Levels{kPlayedFirst});
        }
        if (c.copy != Copy::kAnotherUsers) continue;
        // Readable again: her progress comes back from it.
        OpenEveryFile(mPlayer);
        EXPECT_EQ(ReadFile(copy), mSaves[3]);
        const Start second = RunStart(mPlayer, kPlayedSecond);
        ASSERT_TRUE(second.failure.empty()) << second.failure;
        EXPECT_EQ(second.loaded, AliceAge(3));
        EXPECT_EQ(second.told, std::vector<std::string>{"Alice read back from the copy " + copy});
    }
}

// Alice's profile name a link to Bob's file or a second name of it, her whole copy beside
// it: she plays her own progress, read from the copy and told why, Bob's file keeps its
// bytes and its name, and her exit writes a file of her own under her name. Without a copy
// she starts afresh, told so.
TEST_F(FolderRuleTest, AProfileNameThatIsALinkOrASecondNameIsReadAsMissing) {
    const std::string file = UserFile("user1"), copy = UserFile("user1.good");
    const struct {
        const char* name;
        bool link;
        bool copy;
        std::vector<std::string> told;
        Levels loaded;
    } cases[] = {
        {"a link to Bob's file", true, true, {"Alice not own, from the copy " + file + " " + copy}, AliceAge(2)},
        {"a second name of Bob's file", false, true, {"Alice not own, from the copy " + file + " " + copy}, AliceAge(2)},
        {"a link to Bob's file, no copy", true, false, {"Alice not found " + file}, {}},
        {"a second name of Bob's file, no copy", false, false, {"Alice not found " + file}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Fresh());
        if (c.link)
            std::filesystem::create_symlink(UserFile("user2"), file);
        else
            ASSERT_EQ(link(UserFile("user2").c_str(), file.c_str()), 0);
        if (c.copy) {
            ASSERT_TRUE(WriteFile(copy, mSaves[2]));
        }
        Hand();
        const std::string bobs = Listing(UserFolder())["user2"];
        const Start start = RunStart(mPlayer, kPlayedFirst);
        ASSERT_TRUE(start.failure.empty()) << start.failure;
        EXPECT_EQ(start.told, c.told);
        EXPECT_EQ(start.loaded, c.loaded);
        EXPECT_EQ(Listing(UserFolder())["user2"], bobs);
        struct stat info {};
        ASSERT_EQ(lstat(file.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode) && info.st_nlink == 1);
        Levels saved = c.loaded;
        saved.insert(kPlayedFirst);
        EXPECT_EQ(LevelsOf(ReadFile(file)), saved);
        EXPECT_EQ(ReadFile(copy), ReadFile(file));
    }
}

// The player list under a symbolic link (to another folder's list, naming Mallory) is not
// read through it: the list comes from its copy, and the file the link led to keeps its
// bytes.
TEST_F(FolderRuleTest, APlayerListThatIsALinkIsNotReadThroughIt) {
    ASSERT_NO_FATAL_FAILURE(Fresh());
    ASSERT_TRUE(WriteFile(UserFile("user1"), mSaves[2]));
    TSettingsFileContent mallory;
    mallory.mProfiles = {ProfileRecord{1, "Mallory"}};
    mallory.mCurrent = 0;
    mallory.mIdCounter = 1;
    TBufferBin list;
    WriteSettingsFile(mallory, list);
    ASSERT_TRUE(WriteFile(mOutside + "/settings.dat",
                          profilebytes::WithChecksum(std::string(list.Bytes().begin(), list.Bytes().end()))));
    std::remove(UserFile("settings.dat").c_str());
    std::filesystem::create_symlink(mOutside + "/settings.dat", UserFile("settings.dat"));
    Hand();
    const std::string outside = Listing(mOutside)["settings.dat"];
    const Start start = RunStart(mPlayer, kPlayedFirst);
    ASSERT_TRUE(start.failure.empty()) << start.failure;
    EXPECT_EQ(start.player, "Alice");
    EXPECT_EQ(start.loaded, AliceAge(2));
    EXPECT_EQ(Listing(mOutside)["settings.dat"], outside);
    EXPECT_FALSE(std::filesystem::is_symlink(UserFile("settings.dat")));
}

// A symbolic link under a copy's name (to a folder out of the folder, or to itself) is
// replaced by the next save of the copy, with no notice that progress is not kept: the
// list's copy and a profile's copy alike. What the link led to keeps its contents.
TEST_F(FolderRuleTest, ALinkUnderACopysNameIsReplacedAtTheNextSave) {
    const struct {
        const char* copy;
        bool toItself;
        const char* of;
    } cases[] = {{"settings.dat.good", false, "settings.dat"},
                 {"settings.dat.good", true, "settings.dat"},
                 {"user1.good", false, "user1"},
                 {"user1.good", true, "user1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.copy) + (c.toItself ? " a link to itself" : " a link to a folder"));
        ASSERT_NO_FATAL_FAILURE(Fresh());
        ASSERT_TRUE(WriteFile(UserFile("user1"), mSaves[2]));
        const std::string copy = UserFile(c.copy);
        std::remove(copy.c_str());
        testsupport::MakeDirs(mOutside + "/folder");
        std::filesystem::create_symlink(c.toItself ? copy : mOutside + "/folder", copy);
        Hand();
        const Start start = RunStart(mPlayer, kPlayedFirst);
        ASSERT_TRUE(start.failure.empty()) << start.failure;
        EXPECT_FALSE(start.saveFailed) << "told that progress cannot be kept";
        EXPECT_EQ(start.loaded, AliceAge(2));
        EXPECT_FALSE(std::filesystem::is_symlink(copy));
        EXPECT_EQ(ReadFile(copy), ReadFile(UserFile(c.of)));
        EXPECT_TRUE(std::filesystem::is_empty(mOutside + "/folder"));
    }
}

// Every kept name of a damaged profile a symbolic link (out of the folder, to nothing): the
// first is replaced by the damaged file, the progress read from the copy and saved, and no
// notice promises what cannot come true. Every kept name a folder: the damaged file stays
// where it is, and the player is told that nothing is saved in its place until a name is
// freed, not that the game does so at its next start.
TEST_F(FolderRuleTest, KeptNamesThatAreLinksAreReplacedAndFoldersPromiseNothing) {
    const std::string file = UserFile("user1"), kept = UserFile("user1.damaged");
    const std::string damaged = mSaves[2].substr(0, 200);
    for (const bool folders : {false, true}) {
        SCOPED_TRACE(folders ? "folders" : "links");
        ASSERT_NO_FATAL_FAILURE(Fresh());
        ASSERT_TRUE(WriteFile(file, damaged));
        ASSERT_TRUE(WriteFile(UserFile("user1.good"), mSaves[2]));
        for (int n = 1; n <= kMaxKeptFiles; ++n) {
            const std::string name = KeptFileName(file, n);
            if (folders)
                testsupport::MakeDirs(name);
            else
                std::filesystem::create_symlink(mOutside + "/nothing", name);
        }
        Hand();
        const Start start = RunStart(mPlayer, kPlayedFirst);
        ASSERT_TRUE(start.failure.empty()) << start.failure;
        EXPECT_EQ(start.loaded, AliceAge(2));
        EXPECT_FALSE(testsupport::PathExists(mOutside + "/nothing"));
        if (!folders) {
            EXPECT_EQ(start.told, std::vector<std::string>{"Alice from the copy " + kept});
            EXPECT_EQ(ReadFile(kept), damaged);
            Levels saved = AliceAge(2);
            saved.insert(kPlayedFirst);
            EXPECT_EQ(LevelsOf(ReadFile(file)), saved);
        } else {
            EXPECT_EQ(start.told, std::vector<std::string>{"Alice no kept name " + file + " " + file});
            EXPECT_EQ(ReadFile(file), damaged);
        }
    }
}

// Times of change decide no loss. Alice's file missing, her copy the newest save, an older
// save of hers kept as user1.damaged with a newer time: the copy is read and stays whole,
// the kept file as it was. A kept save further along than the copy (older by its time): the
// copy is read and the kept one stays, told as one that may hold results the copy lacks.
// Her file whole beside a copy further along: the copy is kept aside first, and told. With
// no copy, of two kept saves the one further along is read, whatever their times.
TEST_F(FolderRuleTest, FileTimesNeverDecideThatAWholeSaveIsWrittenOver) {
    const std::string file = UserFile("user1"), copy = UserFile("user1.good"), kept = UserFile("user1.damaged"),
                      kept2 = UserFile("user1.damaged-2");
    const struct {
        const char* name;
        int fileAge, copyAge, keptAge, kept2Age;  // 0: none
        bool keptNewer;                           // the kept files newer by their time than the copy
        Levels loaded;
        std::vector<std::string> told;
        std::vector<std::pair<std::string, int>> after;  // a name and the save it holds
    } cases[] = {
        {"no file; the copy newest; an older save kept, newer by its time", 0, 3, 1, 0, true, AliceAge(3),
         {"Alice read back from the copy " + copy}, {{kept, 1}}},
        {"no file; a save further along than the copy kept, older by its time", 0, 1, 3, 0, false, AliceAge(1),
         {"Alice read back from the copy " + copy, "Alice other save kept " + file + " " + kept}, {{kept, 3}}},
        {"a whole file; its copy further along", 1, 3, 0, 0, false, AliceAge(1),
         {"Alice other save kept " + file + " " + UserFile("user1.good.damaged")},
         {{UserFile("user1.good.damaged"), 3}}},
        {"no file, no copy; two kept saves, the newer by its time behind", 0, 0, 3, 2, false, AliceAge(3),
         {"Alice read back " + kept}, {{kept, 3}, {kept2, 2}}},
    };
    const auto setTime = [](const std::string& path, long ago) {
        const struct timespec times[2] = {{time(nullptr) - ago, 0}, {time(nullptr) - ago, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Fresh());
        for (const auto& [path, age] : {std::make_pair(file, c.fileAge), std::make_pair(copy, c.copyAge),
                                        std::make_pair(kept, c.keptAge), std::make_pair(kept2, c.kept2Age)}) {
            if (age == 0) continue;
            ASSERT_TRUE(WriteFile(path, mSaves[age]));
            setTime(path, path == copy ? (c.keptNewer ? 3600 : 60) : path == kept ? (c.keptNewer ? 60 : 7200) : 600);
        }
        Hand();
        const Start start = RunStart(mPlayer, kPlayedFirst);
        ASSERT_TRUE(start.failure.empty()) << start.failure;
        EXPECT_EQ(start.loaded, c.loaded);
        EXPECT_EQ(start.told, c.told);
        for (const auto& [path, age] : c.after) EXPECT_EQ(ReadFile(path), mSaves[age]) << path;
        // What she plays from now holds every result she played from, and her last level.
        Levels saved = c.loaded;
        saved.insert(kPlayedFirst);
        EXPECT_EQ(LevelsOf(ReadFile(file)), saved);
        EXPECT_EQ(ReadFile(copy), ReadFile(file));
    }
}

// A damaged profile without a copy is logged with its path and why, however it is damaged:
// zero-filled (its checksum holds over zeros) or failing its checksum.
TEST_F(FolderRuleTest, ADamagedProfileWithoutACopyIsLoggedWithItsPathAndWhy) {
    const std::string file = UserFile("user1");
    const struct {
        const char* name;
        std::string bytes;
        std::string logged;
    } cases[] = {
        {"zero-filled", std::string(mSaves[2].size(), '\0'),
         "damaged profile " + file + ": it does not open with the profile header"},
        {"cut short", mSaves[2].substr(0, 100), "damaged profile " + file + ": it fails its checksum"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Fresh());
        ASSERT_TRUE(WriteFile(file, c.bytes));
        Hand();
        const Start start = RunStart(mPlayer, -1);
        ASSERT_TRUE(start.failure.empty()) << start.failure;
        const std::string log = ReadFile(UserFile("log.txt"));
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
}

// Every kept name taken, the oldest of them (by its time) a whole save of Alice's: it keeps
// its name, and the oldest damaged one gives up its own to the damaged file.
TEST_F(FolderRuleTest, WithEveryKeptNameTakenAKeptWholeSaveNeverGivesUpItsName) {
    const std::string file = UserFile("user1");
    const std::string damaged = mSaves[2].substr(0, 200);
    ASSERT_NO_FATAL_FAILURE(Fresh());
    ASSERT_TRUE(WriteFile(file, damaged));
    ASSERT_TRUE(WriteFile(UserFile("user1.good"), mSaves[2]));
    for (int n = 1; n <= kMaxKeptFiles; ++n) {
        const std::string name = KeptFileName(file, n);
        ASSERT_TRUE(WriteFile(name, n == 1 ? mSaves[4] : "taken " + std::to_string(n)));
        const long ago = n == 1 ? 7200 : n == 50 ? 3600 : 60;
        const struct timespec times[2] = {{time(nullptr) - ago, 0}, {time(nullptr) - ago, 0}};
        utimensat(AT_FDCWD, name.c_str(), times, 0);
    }
    Hand();
    const Start start = RunStart(mPlayer, kPlayedFirst);
    ASSERT_TRUE(start.failure.empty()) << start.failure;
    EXPECT_EQ(start.loaded, AliceAge(2));
    EXPECT_EQ(start.told, std::vector<std::string>{"Alice from the copy " + KeptFileName(file, 50)});
    EXPECT_EQ(ReadFile(KeptFileName(file, 1)), mSaves[4]);
    EXPECT_EQ(ReadFile(KeptFileName(file, 50)), damaged);
    EXPECT_EQ(ReadFile(KeptFileName(file, 49)), "taken 49");
}
