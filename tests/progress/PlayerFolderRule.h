// A player's folder as the folder-rule tests make it and read it back, and a start and an
// exit of the game run on it in a process of its own, as a real start is: under an
// unprivileged user when the tests run as root (so that a file of another user's, root's,
// readable by its owner only, cannot be read, as on a player's machine), else as the user
// the tests run as (such a file then has no permission at all for anybody). The tests keep
// their own books: the saves they wrote, what each holds, and what each start told.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AdasFolderFixture.h"
#include "ProfileBytes.h"
#include "TestSupport.h"
#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/Log.h"
#include "core/SaveFailures.h"
#include "core/Settings.h"
#include "mahjong/StageCatalog.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"

namespace folderrule {

using testsupport::ReadFile;
using testsupport::UserFolder;
using testsupport::WriteFile;

inline std::string UserFile(const std::string& name) { return UserFolder() + "/" + name; }

// Every notice a start gave, one line each: the player's name, what, and each path it names.
struct Recorder : TDamagedFileListener {
    void OnFirstDamagedFile(const std::string& kept) override { told.push_back("- kept " + kept); }
    void OnPlayerListReport(const TPlayerListReport&) override { told.push_back("- list"); }
    void OnDamagedProfile(const std::string& player, const std::string& kept) override {
        told.push_back(player + " afresh " + kept);
    }
    void OnUnreadableProfile(const std::string& player, const TUnreadableFile& file) override {
        told.push_back(player + " unreadable " + file.path);
    }
    void OnMendedProfile(const std::string& player, const std::string& kept, bool saved) override {
        told.push_back(player + " mended " + kept + (saved ? "" : " not saved"));
    }
    void OnRestoredProfile(const std::string& player, const std::string& kept, bool saved, bool earlier) override {
        told.push_back(player + (earlier ? " from a copy maybe earlier " : " from the copy ") + kept +
                       (saved ? "" : " not saved"));
    }
    void OnReadBackProfile(const std::string& player, const std::string& kept, bool fromCopy) override {
        told.push_back(player + (fromCopy ? " read back from the copy " : " read back ") + kept);
    }
    void OnProfileFinding(const std::string& player, const TProfileFinding& finding) override {
        static const char* const kCases[] = {"not found", "not own, from the copy", "other save kept", "no kept name"};
        told.push_back(player + " " + kCases[static_cast<int>(finding.what)] + " " + finding.path +
                       (finding.kept.empty() ? "" : " " + finding.kept));
    }
    std::vector<std::string> told;
};

// The levels a save holds results of: what the tests weigh saves by.
using Levels = std::set<int>;

// The bytes of a save of the profile holding results of those levels (one star each, so
// that the level count agrees), as the game writes it.
inline std::string SaveWith(const Levels& levels) {
    testsupport::ResetProfile();
    TUserInfo* profile = GetUserInfo();
    for (int level : levels) *profile->GetLevelResult(level) = LevelResult{0, 30 + level, 100 + 10 * level, 1};
    gRewardConnector.mLevelsCompleted = static_cast<int32_t>(levels.size());
    profile->GetCurrentProgress().mScore = 100 * static_cast<int32_t>(levels.size());
    TBufferBin data;
    data.WriteInt(kProfileFileHeader);
    profile->WriteFields(data);
    profile->WriteExtra(data);
    return profilebytes::WithChecksum(std::string(data.Bytes().begin(), data.Bytes().end()));
}

// The levels a whole save (its checksum and values holding) holds results of; none for
// any other file.
inline std::optional<Levels> LevelsOf(const std::string& bytes) {
    TBufferBin data;
    if (!data.LoadFromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), 0)) return std::nullopt;
    testsupport::ResetProfile();
    if (!GetUserInfo()->ReadMendedData(data)) return std::nullopt;
    Levels levels;
    const std::vector<LevelResult>& results = GetUserInfo()->GetCurrentProgress().mLevelResults;
    for (size_t i = 0; i < results.size(); ++i)
        if (results[i].mBestScore > 0) levels.insert(static_cast<int>(i));
    return levels;
}

inline bool Holds(const Levels& held, const Levels& levels) {
    for (int level : levels)
        if (held.count(level) == 0) return false;
    return true;
}

// What one start (and its exit) in a process of its own gave.
struct Start {
    bool ran = false;
    std::string failure;
    std::vector<std::string> told;
    Levels loaded;  // the levels the player's progress held once read
    bool saveFailed = false;  // a save failed (the player was told that progress cannot be kept)
    std::string player;       // the current player's name
};

// Who the game runs as: an unprivileged user when the tests run as root.
struct Player {
    bool switches = false;
    uid_t uid = 0;
    gid_t gid = 0;
    static Player Find() {
        Player player;
        if (geteuid() != 0) {
            player.uid = geteuid();
            player.gid = getegid();
            return player;
        }
        const struct passwd* nobody = getpwnam("nobody");
        if (!nobody) return player;
        player.switches = true;
        player.uid = nobody->pw_uid;
        player.gid = nobody->pw_gid;
        return player;
    }
};

// A start of the game on the folder as it lies and its exit, in a child process run as the
// player: the list and the current player's profile read (LoadSettings, LoadProfile), that
// player's progress noted, `play` (a level index, or -1) played to a one-star result, then
// the exit's saves (SaveSettings, SaveHeldProfile). A child that hangs is killed.
inline Start RunStart(const Player& player, int play) {
    Start start;
    int fds[2];
    if (pipe(fds) != 0) {
        start.failure = "no pipe";
        return start;
    }
    DestroyLog();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        bool ok = true;
        if (player.switches)
            ok = setgroups(0, nullptr) == 0 && setgid(player.gid) == 0 && setuid(player.uid) == 0;
        std::string out;
        if (!ok) {
            out = "failed to become the player\n";
        } else {
            static Recorder recorder;
            SetDamagedFileListener(&recorder);
            ResetDamagedFiles();
            ResetSaveFailures();
            testsupport::ResetProfile();
            TMySettings settings;
            settings.LoadSettings();
            settings.LoadProfile();
            const std::vector<LevelResult>& results = GetUserInfo()->GetCurrentProgress().mLevelResults;
            out += "player " + settings.GetProfileName() + "\n";
            out += "loaded";
            for (size_t i = 0; i < results.size(); ++i)
                if (results[i].mBestScore > 0) out += " " + std::to_string(i);
            out += "\n";
            if (play >= 0) {
                *GetUserInfo()->GetLevelResult(play) = LevelResult{0, 40, 500, 1};
                gRewardConnector.mLevelsCompleted += 1;
            }
            settings.SaveSettings();
            settings.SaveHeldProfile();
            for (const std::string& line : recorder.told) out += "told " + line + "\n";
            if (HasSaveFailed()) out += "save failed\n";
            out += "end\n";
            DestroyLog();
        }
        for (size_t done = 0; done < out.size();) {
            const ssize_t put = write(fds[1], out.data() + done, out.size() - done);
            if (put <= 0) break;
            done += static_cast<size_t>(put);
        }
        _exit(0);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        start.failure = "no fork";
        return start;
    }
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (;;) {
        struct pollfd wait {fds[0], POLLIN, 0};
        const int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        if (left <= 0 || poll(&wait, 1, left) <= 0) {
            kill(pid, SIGKILL);
            start.failure = "the start hung";
            break;
        }
        char buffer[4096];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        out.append(buffer, static_cast<size_t>(got));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (start.failure.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        start.failure = "the start ended with " + std::to_string(status);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("told ", 0) == 0) start.told.push_back(line.substr(5));
        if (line.rfind("loaded", 0) == 0) {
            std::istringstream levels(line.substr(6));
            for (int level; levels >> level;) start.loaded.insert(level);
        }
        if (line == "end") start.ran = true;
        if (line == "save failed") start.saveFailed = true;
        if (line.rfind("player ", 0) == 0) start.player = line.substr(7);
    }
    if (start.failure.empty() && !start.ran) start.failure = "the start did not end: " + out;
    return start;
}

// A file of another user's that the player cannot read: root's, readable by root only, when
// the game runs as another user; else one whose permissions let nobody read it.
inline void CloseToThePlayer(const std::string& path, const Player& player) {
    if (player.switches) {
        EXPECT_EQ(lchown(path.c_str(), 0, 0), 0) << path;
        EXPECT_EQ(chmod(path.c_str(), 0600), 0) << path;
    } else {
        EXPECT_EQ(chmod(path.c_str(), 0), 0) << path;
    }
}

// Every file of the folder the player cannot read made theirs and readable, as its owner
// would mend it.
inline void OpenEveryFile(const Player& player) {
    for (const auto& entry : std::filesystem::directory_iterator(UserFolder())) {
        struct stat info {};
        const std::string path = entry.path().string();
        if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (player.switches && info.st_uid != player.uid) {
            EXPECT_EQ(lchown(path.c_str(), player.uid, player.gid), 0);
        }
        if ((info.st_mode & 0777) != 0644) {
            EXPECT_EQ(chmod(path.c_str(), 0644), 0);
        }
    }
}

// The folder and every name in it the player's own (a file left root's is another user's).
inline void GiveToThePlayer(const std::string& folder, const Player& player) {
    if (!player.switches) return;
    EXPECT_EQ(lchown(folder.c_str(), player.uid, player.gid), 0);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(lchown(entry.path().c_str(), player.uid, player.gid), 0) << entry.path();
}

// Every folder above the user folder up to the tests' data folder open for the player to
// pass through (its contents stay as they are).
inline void LetThePlayerIn(const Player& player) {
    if (!player.switches) return;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(xdg, nullptr);
    for (std::filesystem::path folder = UserFolder(); folder.string().size() >= std::string(xdg).size();
         folder = folder.parent_path()) {
        struct stat info {};
        ASSERT_EQ(stat(folder.c_str(), &info), 0);
        chmod(folder.c_str(), (info.st_mode & 0777) | 0711);
        if (folder.string() == xdg) break;
    }
    GiveToThePlayer(UserFolder(), player);
}

}  // namespace folderrule
