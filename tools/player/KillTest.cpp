// The kill test: runs the headless player (km-player) on one user folder again and again
// and kills it (SIGKILL, as a crash or a power cut would end it) at random moments: during
// start-up and play, during a level's completion caption, at the level end, on the popup
// and the next level's start, right after a save. After each kill the game is started on
// the folder as it lies (km-player --report) and what it loads is checked against what
// the runs before showed:
//   - the player, every level result and the total score known before the run are there,
//     none smaller;
//   - every level whose completion caption showed before the kill has its result (and the
//     score and stars its level end showed), and the total score grew by them;
//   - no file was found damaged, and the game starts.
// One line per run; the last line sums up. Exit code 0 when every check held.
//
//   km-kill-test [--kills N] [--seed S] [--player PATH] [--user-dir DIR] [--quiet]
//                [--start-levels N] [--levels-per-run N] [--frame-ms MS] [--finish-after PAIRS]
//                [--after-recovery] [--damaged-profile]
//
// --after-recovery starts every run (once a player exists) on a player list that must be
// read back: one bit of "settings.dat" flipped (the checksum shows which) and its copy
// gone, so that the names come back only from the damaged file. The run is killed right
// after the game read them back, or 0.1 to 3 s after that; the next start must list every
// player (the damaged files kept aside are allowed, and cleared after the check).
//
// --damaged-profile starts every run (once a player exists) on the player's profile with one
// byte changed at a random place (in a sixth of the runs taken away instead, and in another
// sixth a symbolic link in its place, to a file out of the folder), its copy whole beside
// it, so that the progress comes back from the copy, written in place of the damaged or
// missing file or of the link. The run is killed right after the game read the copy, or 0.1
// to 3 s after that; the next start must hold every result (the damaged files kept aside
// are allowed, and cleared after the check), the file the link led to must keep its bytes,
// and the profile's name must hold a file of its own again.
//
// --player defaults to km-player beside this program; --user-dir keeps the folder (a
// fresh one is made and removed otherwise). A run starts on one of the first
// --start-levels levels of the first stage (12) and plays --levels-per-run levels (3), each
// frame --frame-ms of game time (48: three of the game's 16 ms steps to a drawn frame);
// --finish-after ends each level after that many pairs with the developer keys, which
// makes a run short (the completion, its caption and its level end are the same).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A run that neither ends nor is killed within this time has hung.
constexpr int kRunLimitMs = 240000;

struct Options {
    int kills = 200;
    unsigned seed = 0;
    bool seedGiven = false;
    std::string player;
    std::string userDir;
    bool quiet = false;
    int startLevels = 12;
    int levelsPerRun = 3;
    int frameMs = 48;
    int finishAfter = -1;
    bool afterRecovery = false;
    bool damagedProfile = false;
};

// One started km-player with its output read line by line.
class PlayerRun {
public:
    bool Start(const std::string& player, const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        mPid = fork();
        if (mPid < 0) return false;
        if (mPid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(player.c_str()));
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(player.c_str(), argv.data());
            std::_Exit(127);
        }
        close(fds[1]);
        mFd = fds[0];
        mStarted = Clock::now();
        return true;
    }
    ~PlayerRun() {
        if (mPid > 0 && !mEnded) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
        if (mFd >= 0) close(mFd);
    }

    // The next whole line, waiting at most until the deadline; false at the deadline or
    // when the output has ended.
    bool NextLine(std::string& line, Clock::time_point deadline) {
        for (;;) {
            const size_t end = mPending.find('\n');
            if (end != std::string::npos) {
                line = mPending.substr(0, end);
                mPending.erase(0, end + 1);
                return true;
            }
            if (mEof) return false;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            pollfd fd{mFd, POLLIN, 0};
            const int ready = poll(&fd, 1, static_cast<int>(left));
            if (ready <= 0) continue;
            char buffer[4096];
            const ssize_t got = read(mFd, buffer, sizeof(buffer));
            if (got <= 0) {
                mEof = true;
                continue;
            }
            mPending.append(buffer, static_cast<size_t>(got));
        }
    }
    // True once the output has ended and every line of it was taken.
    bool OutputEnded() const { return mEof && mPending.find('\n') == std::string::npos; }
    // Kills the player (once) and waits for it.
    void Kill() {
        if (mEnded) return;
        kill(mPid, SIGKILL);
        Wait();
    }
    int Wait() {
        if (!mEnded) {
            int status = 0;
            waitpid(mPid, &status, 0);
            mEnded = true;
            mKilled = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return mExitCode;
    }
    bool Killed() const { return mKilled; }
    long ElapsedMs() const {
        return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - mStarted).count());
    }
    Clock::time_point Started() const { return mStarted; }

private:
    pid_t mPid = -1;
    int mFd = -1;
    std::string mPending;
    bool mEof = false;
    bool mEnded = false;
    bool mKilled = false;
    int mExitCode = -1;
    Clock::time_point mStarted;
};

struct LevelResult {
    int best = 0;
    int stars = 0;
};

// What the game loaded from the folder.
struct Report {
    bool ok = false;
    int players = 0;
    int current = -1;
    std::string name;
    int score = 0;
    std::map<int, LevelResult> results;  // by global level index
    int statsTotal = 0, statsCompleted = 0, statsThreeStars = 0;
    int damaged = 0;
    std::string failure;
};

// The value of "key=" in a line, up to the next space.
bool Field(const std::string& line, const char* key, std::string& value) {
    const std::string tag = std::string(" ") + key + "=";
    const size_t at = line.find(tag);
    if (at == std::string::npos) return false;
    const size_t from = at + tag.size();
    const size_t to = line.find(' ', from);
    value = line.substr(from, to == std::string::npos ? std::string::npos : to - from);
    return true;
}
int IntField(const std::string& line, const char* key, int fallback = -1) {
    std::string value;
    return Field(line, key, value) ? std::atoi(value.c_str()) : fallback;
}

Report ReadReport(const std::string& player, const std::string& userDir) {
    Report report;
    PlayerRun run;
    if (!run.Start(player, {"--user-dir", userDir, "--report"})) {
        report.failure = "km-player could not be started";
        return report;
    }
    std::string line, tail;
    bool statistics = false, damagedLine = false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kRunLimitMs);
    while (run.NextLine(line, deadline)) {
        if (line.compare(0, 7, "report ") != 0) {
            tail += line + "\n";
            continue;
        }
        if (line.compare(0, 15, "report players=") == 0) {
            report.players = IntField(line, "players");
            report.current = IntField(line, "current");
            Field(line, "name", report.name);
        } else if (line.compare(0, 13, "report score=") == 0) {
            report.score = IntField(line, "score");
        } else if (line.compare(0, 14, "report result ") == 0) {
            report.results[IntField(line, "index")] = LevelResult{IntField(line, "best"), IntField(line, "stars")};
        } else if (line.compare(0, 18, "report statistics ") == 0) {
            statistics = true;
            report.statsTotal = IntField(line, "total");
            report.statsCompleted = IntField(line, "completed");
            report.statsThreeStars = IntField(line, "threestars");
        } else if (line.compare(0, 15, "report damaged=") == 0) {
            damagedLine = true;
            report.damaged = IntField(line, "damaged");
        }
    }
    const int code = run.Wait();
    if (code != 0 || !statistics || !damagedLine) {
        report.failure = "the game did not start and report (exit " + std::to_string(code) + ")\n" + tail;
        return report;
    }
    report.ok = true;
    return report;
}

// What a run showed before it ended or was killed.
struct RunTrace {
    int runningLevel = -1;  // global index of the level in play (the first stage only)
    std::map<int, bool> captions;  // levels whose completion caption showed
    std::map<int, LevelResult> ended;  // level ends with their score and stars
    int captionsShown = 0;
    int endedScores = 0;
    int saves = 0;
    std::string lastLines;
};

void Follow(RunTrace& trace, const std::string& line) {
    if (line.compare(0, 14, "level started ") == 0) {
        trace.runningLevel = IntField(line, "stage") == 0 ? IntField(line, "level") : -1;
    } else if (line == "caption levelcompletetext") {
        if (trace.runningLevel >= 0 && !trace.captions[trace.runningLevel]) {
            trace.captions[trace.runningLevel] = true;
            ++trace.captionsShown;
        }
    } else if (line.compare(0, 12, "level ended ") == 0) {
        if (trace.runningLevel >= 0 && IntField(line, "won") == 1) {
            LevelResult& result = trace.ended[trace.runningLevel];
            result.best = std::max(result.best, IntField(line, "score"));
            result.stars = std::max(result.stars, IntField(line, "stars"));
            trace.endedScores += IntField(line, "score");
        }
    } else if (line.compare(0, 14, "profile saved ") == 0) {
        ++trace.saves;
    }
    if (line.compare(0, 13, "pair removed ") != 0) {
        trace.lastLines += line + "\n";
        if (trace.lastLines.size() > 3000) trace.lastLines.erase(0, trace.lastLines.size() - 3000);
    }
}

// The checks of one report against the one before and the run between them; damagedMade:
// the test damaged a file of the folder itself before the run.
std::string Check(const Report& before, const Report& now, const RunTrace& trace, bool damagedMade) {
    if (!now.ok) return now.failure;
    if (now.damaged != 0 && !damagedMade) return "a file of the folder was found damaged and kept aside";
    if (now.players < before.players) return "a player was lost";
    if (before.players > 0 && (now.current != before.current || now.name != before.name))
        return "the current player changed from " + before.name + " to " + now.name;
    for (const auto& [index, result] : before.results) {
        auto it = now.results.find(index);
        if (it == now.results.end() || it->second.best < result.best || it->second.stars < result.stars)
            return "the result of level " + std::to_string(index) + " known before the run was lost";
    }
    for (const auto& [index, shown] : trace.captions) {
        auto it = now.results.find(index);
        if (it == now.results.end() || it->second.best <= 0)
            return "level " + std::to_string(index) + " showed its completion caption, its result was lost";
    }
    for (const auto& [index, result] : trace.ended) {
        auto it = now.results.find(index);
        if (it == now.results.end() || it->second.best < result.best || it->second.stars < result.stars)
            return "level " + std::to_string(index) + " ended with score " + std::to_string(result.best) +
                   ", the file holds less";
    }
    // Every level completed in the run added at least 100 to the total, and what its level
    // end showed once that was seen.
    const int ended = static_cast<int>(trace.ended.size());
    const int atLeast = before.score + trace.endedScores + 100 * (trace.captionsShown - ended);
    if (now.score < atLeast)
        return "the total score is " + std::to_string(now.score) + ", at least " + std::to_string(atLeast) +
               " was earned";
    if (now.statsTotal != now.score) return "the statistics' total differs from the score";
    if (now.statsCompleted < before.statsCompleted || now.statsThreeStars < before.statsThreeStars)
        return "the lasting statistics went back";
    return std::string();
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--kills" && hasValue)
            options.kills = std::atoi(argv[++i]);
        else if (arg == "--seed" && hasValue) {
            options.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
            options.seedGiven = true;
        } else if (arg == "--player" && hasValue)
            options.player = argv[++i];
        else if (arg == "--user-dir" && hasValue)
            options.userDir = argv[++i];
        else if (arg == "--quiet")
            options.quiet = true;
        else if (arg == "--start-levels" && hasValue)
            options.startLevels = std::atoi(argv[++i]);
        else if (arg == "--levels-per-run" && hasValue)
            options.levelsPerRun = std::atoi(argv[++i]);
        else if (arg == "--frame-ms" && hasValue)
            options.frameMs = std::atoi(argv[++i]);
        else if (arg == "--finish-after" && hasValue)
            options.finishAfter = std::atoi(argv[++i]);
        else if (arg == "--after-recovery")
            options.afterRecovery = true;
        else if (arg == "--damaged-profile")
            options.damagedProfile = true;
        else
            return false;
    }
    return options.kills > 0 && options.startLevels > 0 && options.levelsPerRun > 0 && options.frameMs > 0;
}

// Where a run is killed: a moment of its own, or a moment after an event of the trace.
struct KillPlan {
    enum Kind { kAnyMoment, kCaption, kLevelEnd, kSave, kReadBack, kFromCopy } kind = kAnyMoment;
    long delayMs = 0;
    static const char* Name(Kind kind) {
        switch (kind) {
        case kCaption: return "after the completion caption";
        case kLevelEnd: return "after the level end";
        case kSave: return "after a save";
        case kReadBack: return "after the player list was read back";
        case kFromCopy: return "after the profile was read from its copy";
        default: return "at any moment";
        }
    }
};

// The line the game logs for each player it reads back from a damaged settings file.
bool IsReadBackLine(const std::string& line) {
    return line.find(") read back from the damaged settings file ") != std::string::npos;
}

// The line the game logs when it reads a damaged profile from its copy.
bool IsFromCopyLine(const std::string& line) { return line.find("read from its copy") != std::string::npos; }

// What lies out of the user folder for a profile name's link to lead to: never read or written.
const char kElsewhereBytes[] = "bytes out of the player's folder, never to be read or written";
std::string Elsewhere(const std::string& userDir) { return userDir + "/elsewhere"; }

enum class ProfileDamage { kByte, kTakenAway, kLinkOut };

// The first player's profile as a start must read it from its copy: one byte of "user1"
// changed at a random place (the checksum's four too), the file taken away, or a symbolic
// link to a file out of the folder in its place; the copy left whole.
bool DamageProfile(const std::string& userDir, long at, int change, ProfileDamage how) {
    const std::string folder = userDir + "/Orvane Games/KelvaraMahjong";
    if (how == ProfileDamage::kTakenAway) return std::remove((folder + "/user1").c_str()) == 0;
    if (how == ProfileDamage::kLinkOut) {
        FILE* elsewhere = std::fopen(Elsewhere(userDir).c_str(), "wb");
        if (!elsewhere) return false;
        const bool written = std::fputs(kElsewhereBytes, elsewhere) >= 0;
        return std::fclose(elsewhere) == 0 && written && std::remove((folder + "/user1").c_str()) == 0 &&
               symlink(Elsewhere(userDir).c_str(), (folder + "/user1").c_str()) == 0;
    }
    FILE* file = std::fopen((folder + "/user1").c_str(), "r+b");
    if (!file) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : 0;
    ok = ok && size > 0 && std::fseek(file, at % size, SEEK_SET) == 0;
    const int byte = ok ? std::fgetc(file) : EOF;
    ok = ok && byte != EOF && std::fseek(file, at % size, SEEK_SET) == 0 && std::fputc(byte ^ change, file) != EOF;
    return std::fclose(file) == 0 && ok;
}

// The folder's player list as a start must read it back: one bit of "settings.dat" flipped
// (in the last player's name, which the checksum shows) and its copy gone.
bool DamagePlayerList(const std::string& userDir) {
    const std::string folder = userDir + "/Orvane Games/KelvaraMahjong";
    std::remove((folder + "/settings.dat.good").c_str());
    FILE* file = std::fopen((folder + "/settings.dat").c_str(), "r+b");
    if (!file) return false;
    bool ok = std::fseek(file, -1, SEEK_END) == 0;
    const int last = ok ? std::fgetc(file) : EOF;
    ok = ok && last != EOF && std::fseek(file, -1, SEEK_END) == 0 && std::fputc(last ^ 0x01, file) != EOF;
    return std::fclose(file) == 0 && ok;
}

// After a run on a profile name that was a link out of the folder, and the start after it:
// the file it led to keeps its bytes, and the name holds a file of its own.
std::string CheckLinkReplaced(const std::string& userDir) {
    FILE* elsewhere = std::fopen(Elsewhere(userDir).c_str(), "rb");
    char bytes[sizeof kElsewhereBytes] = {};
    const size_t got = elsewhere ? std::fread(bytes, 1, sizeof bytes, elsewhere) : 0;
    if (elsewhere) std::fclose(elsewhere);
    if (got != sizeof kElsewhereBytes - 1 || std::strcmp(bytes, kElsewhereBytes) != 0)
        return "the file out of the folder the profile's link led to changed";
    std::error_code error;
    const std::filesystem::path user1 = userDir + "/Orvane Games/KelvaraMahjong/user1";
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(user1, error)))
        return "the profile's name holds no file of its own after the start that read its copy";
    return std::string();
}

// The damaged files the game kept aside, cleared after their run's check.
void ClearKeptFiles(const std::string& userDir) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(userDir + "/Orvane Games/KelvaraMahjong", error))
        if (entry.path().filename().string().find(".damaged") != std::string::npos)
            std::filesystem::remove(entry.path(), error);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [--kills N] [--seed S] [--player PATH] [--user-dir DIR] [--quiet]\n"
                     "          [--start-levels N] [--levels-per-run N] [--frame-ms MS] [--finish-after PAIRS]\n"
                     "          [--after-recovery] [--damaged-profile]\n",
                     argv[0]);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    signal(SIGPIPE, SIG_IGN);
    if (!options.seedGiven) options.seed = static_cast<unsigned>(Clock::now().time_since_epoch().count());
    if (options.player.empty())
        options.player = (std::filesystem::path(argv[0]).parent_path() / "km-player").string();
    std::string userDir = options.userDir;
    if (userDir.empty()) {
        char pattern[] = "/tmp/km-kill-test-XXXXXX";
        if (!mkdtemp(pattern)) return 2;
        userDir = pattern;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // A killed player's sanitizer has no say; a reporting one must not stop on leaks it
    // cannot free when killed.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
    std::printf("kill test: %d kills, seed %u, player %s, folder %s\n", options.kills, options.seed,
                options.player.c_str(), userDir.c_str());

    // After its first level a run plays the next ones as the level-complete popup's "next".
    std::string choices;
    for (int i = 1; i < options.levelsPerRun; ++i) choices += choices.empty() ? "next" : ",next";
    std::mt19937 random(options.seed);
    auto uniform = [&](long from, long to) { return std::uniform_int_distribution<long>(from, to)(random); };

    Report before = ReadReport(options.player, userDir);
    if (!before.ok) {
        std::printf("FAILED: %s\n", before.failure.c_str());
        return 1;
    }
    // How long an unkilled run takes, to spread the kills at any moment over it.
    long typicalRunMs = 20000;
    int kills = 0, finished = 0, runs = 0, failures = 0;
    int killsByKind[6] = {0, 0, 0, 0, 0, 0};
    int killsInCaption = 0;
    while (kills < options.kills && failures == 0) {
        ++runs;
        const int level = static_cast<int>(uniform(0, options.startLevels - 1));
        KillPlan plan;
        const long pick = uniform(0, 99);
        // The list read back at the start, then the run killed right after that or within
        // its first seconds.
        const bool damagedMade = (options.afterRecovery || options.damagedProfile) && before.players > 0;
        if (damagedMade && options.afterRecovery && !DamagePlayerList(userDir)) {
            std::printf("FAILED: the player list could not be damaged\n");
            return 1;
        }
        const long damageKind = options.damagedProfile ? uniform(0, 5) : 2;
        const ProfileDamage damage = damageKind == 0   ? ProfileDamage::kTakenAway
                                     : damageKind == 1 ? ProfileDamage::kLinkOut
                                                       : ProfileDamage::kByte;
        if (damagedMade && options.damagedProfile &&
            !DamageProfile(userDir, uniform(0, 1 << 20), static_cast<int>(uniform(1, 255)), damage)) {
            std::printf("FAILED: the profile could not be damaged\n");
            return 1;
        }
        if (damagedMade) {
            plan.kind = options.afterRecovery ? KillPlan::kReadBack : KillPlan::kFromCopy;
            plan.delayMs = pick < 50 ? uniform(0, 30) : uniform(100, 3000);
        } else if (pick < 35) {
            plan.kind = KillPlan::kAnyMoment;
            plan.delayMs = uniform(0, typicalRunMs);
        } else if (pick < 70) {
            // The caption stands about two seconds of game time.
            plan.kind = KillPlan::kCaption;
            plan.delayMs = uniform(0, 1500);
        } else if (pick < 85) {
            plan.kind = KillPlan::kLevelEnd;
            plan.delayMs = uniform(0, 2000);
        } else {
            plan.kind = KillPlan::kSave;
            plan.delayMs = uniform(0, 30);
        }
        PlayerRun run;
        // Paced in real time as the game is: the kill moments are wall-clock times, each a
        // moment of play as a player's game would be at it.
        std::vector<std::string> args = {"--user-dir", userDir,  "--stage",    "0",
                                         "--level",    std::to_string(level), "--frame-ms", std::to_string(options.frameMs),
                                         "--paced"};
        if (!choices.empty()) {
            args.push_back("--then");
            args.push_back(choices);
        }
        if (options.finishAfter >= 0) {
            args.push_back("--finish-after");
            args.push_back(std::to_string(options.finishAfter));
        }
        if (!run.Start(options.player, args)) {
            std::printf("FAILED: km-player could not be started\n");
            return 1;
        }
        RunTrace trace;
        bool armed = plan.kind == KillPlan::kAnyMoment;
        Clock::time_point killAt = run.Started() + std::chrono::milliseconds(plan.delayMs);
        bool inCaption = false;
        const auto limit = run.Started() + std::chrono::milliseconds(kRunLimitMs);
        std::string line;
        bool hung = false;
        for (;;) {
            const Clock::time_point wait = armed ? std::min(killAt, limit) : limit;
            if (!run.NextLine(line, wait)) {
                // The player is ending by itself; else the moment has come (or the wait woke
                // a little early: it goes on).
                if (run.OutputEnded()) break;
                if (armed && Clock::now() >= killAt) {
                    run.Kill();
                    break;
                }
                if (Clock::now() >= limit) {
                    hung = true;
                    run.Kill();
                    break;
                }
                continue;
            }
            Follow(trace, line);
            if (line == "caption levelcompletetext") inCaption = true;
            if (line.compare(0, 12, "level ended ") == 0 || line.compare(0, 14, "level started ") == 0)
                inCaption = false;
            if (!armed) {
                const bool trigger = (plan.kind == KillPlan::kCaption && line == "caption levelcompletetext") ||
                                     (plan.kind == KillPlan::kLevelEnd && line.compare(0, 12, "level ended ") == 0) ||
                                     (plan.kind == KillPlan::kSave && line.compare(0, 14, "profile saved ") == 0) ||
                                     (plan.kind == KillPlan::kReadBack && IsReadBackLine(line)) ||
                                     (plan.kind == KillPlan::kFromCopy && IsFromCopyLine(line));
                if (trigger) {
                    armed = true;
                    killAt = Clock::now() + std::chrono::milliseconds(plan.delayMs);
                }
            }
            if (armed && Clock::now() >= killAt) {
                run.Kill();
                break;
            }
        }
        const int code = run.Wait();
        const bool killed = run.Killed() && !hung;
        if (killed) {
            ++kills;
            ++killsByKind[plan.kind];
            if (inCaption) ++killsInCaption;
        } else {
            ++finished;
            if (code == 0) typicalRunMs = (typicalRunMs + run.ElapsedMs()) / 2;
        }
        const Report now = ReadReport(options.player, userDir);
        std::string problem = hung ? "the player hung" : (!killed && code != 0) ? "the player failed (exit " +
                                                                                       std::to_string(code) + ")"
                                                                                 : Check(before, now, trace, damagedMade);
        if (problem.empty() && damagedMade && options.damagedProfile && damage == ProfileDamage::kLinkOut)
            problem = CheckLinkReplaced(userDir);
        const char* started = !(damagedMade && options.damagedProfile) ? ""
                              : damage == ProfileDamage::kLinkOut   ? ", on a link in the profile's place"
                              : damage == ProfileDamage::kTakenAway ? ", on the profile taken away"
                                                                    : ", on the profile with a byte changed";
        if (!options.quiet || !problem.empty())
            std::printf("run %d%s: level %d, %s %s (%ld ms): %d captions, %d level ends, %d saves; score %d -> %d, "
                        "%zu levels done%s%s\n",
                        runs, started, level, killed ? "killed" : "ended", killed ? KillPlan::Name(plan.kind) : "by itself",
                        run.ElapsedMs(), trace.captionsShown, static_cast<int>(trace.ended.size()), trace.saves,
                        before.score, now.score, now.results.size(), problem.empty() ? "" : ": FAILED: ",
                        problem.c_str());
        if (std::getenv("KM_KILL_TEST_DEBUG")) std::printf("the run's last lines:\n%s", trace.lastLines.c_str());
        if (!problem.empty()) {
            ++failures;
            std::printf("the run's last lines:\n%s", trace.lastLines.c_str());
            break;
        }
        if (damagedMade) ClearKeptFiles(userDir);
        before = now;
    }
    std::printf("kill test %s: %d kills (%d at any moment, %d after a completion caption, %d after a level end, "
                "%d after a save, %d after the player list was read back, %d after the profile was read from its "
                "copy; %d while a caption stood) in %d runs, %d runs ended by themselves, %zu levels done, %d players, "
                "total score %d, seed %u\n",
                failures ? "FAILED" : "passed", kills, killsByKind[0], killsByKind[1], killsByKind[2], killsByKind[3],
                killsByKind[4], killsByKind[5], killsInCaption, runs, finished, before.results.size(), before.players, before.score,
                options.seed);
    if (options.userDir.empty()) {
        std::error_code error;
        std::filesystem::remove_all(userDir, error);
    }
    return failures ? 1 : 0;
}
