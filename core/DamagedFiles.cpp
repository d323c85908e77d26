#include "core/DamagedFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "core/File.h"
#include "core/Log.h"

namespace {
TDamagedFileListener* gDamagedFileListener = nullptr;
bool gDamagedFileMet = false;
TDamagedFileGathering* gGathering = nullptr;
// Damaged files that could not be moved: saving over them would lose what the player was
// told is kept.
std::set<std::string> gLeftInPlace;
// Files that are there but cannot be read: not the game's to replace.
std::set<std::string> gUnreadable;
// Files mended in this run: told once, however often they are read (the profile is read
// twice at the start, and again when its player is chosen).
std::set<std::string> gMended;

// Enough for every damaged copy a player could collect; past it the file stays in place.
constexpr int kMaxKeptCopies = 100;

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string KeptName(const std::string& path, int copy) {
    return path + (copy == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(copy));
}

// The first free name to keep the file under, or the name that already holds these very
// bytes (a second name given by an earlier start whose replacement was never written).
struct KeptNameChoice {
    std::string name;
    bool alreadyKept = false;
};
KeptNameChoice ChooseKeptName(const std::string& path) {
    struct stat file {};
    const bool there = lstat(path.c_str(), &file) == 0;
    KeptNameChoice choice;
    for (int copy = 1; copy <= kMaxKeptCopies; ++copy) {
        const std::string candidate = KeptName(path, copy);
        struct stat info {};
        if (lstat(candidate.c_str(), &info) != 0) {
            if (choice.name.empty()) choice.name = candidate;
            continue;
        }
        if (there && S_ISREG(file.st_mode) && SameFile(info, file)) return KeptNameChoice{candidate, true};
    }
    return choice;
}

void LeaveInPlace(const std::string& path, const char* what, const std::string& why) {
    GetLog()->Write("damaged %s file %s could not be kept aside: %s", what, path.c_str(), why.c_str());
    GetLog()->Write("damaged %s file %s stays where it is; nothing is saved over it", what, path.c_str());
    gLeftInPlace.insert(path);
}

void Report(const std::string& keptPath) {
    if (gGathering) {
        gGathering->Add(keptPath);
        return;
    }
    if (gDamagedFileMet) return;
    gDamagedFileMet = true;
    if (gDamagedFileListener) gDamagedFileListener->OnFirstDamagedFile(keptPath);
}
}  // namespace

void SetDamagedFileListener(TDamagedFileListener* listener) { gDamagedFileListener = listener; }

std::string KeepDamagedFileAside(const std::string& logicalPath, const char* what) {
    const std::string path = ResolvePath(logicalPath);
    // rename() replaces what lies under the new name: an earlier damaged copy is never the
    // one given up, so the first free name is taken.
    const KeptNameChoice choice = ChooseKeptName(path);
    const std::string& kept = choice.name;
    errno = 0;
    // Bytes an earlier start kept under a second name already lose only their first one
    // (rename() between two names of one file does nothing).
    const bool moved = !kept.empty() && (choice.alreadyKept ? std::remove(path.c_str()) == 0
                                                            : std::rename(path.c_str(), kept.c_str()) == 0);
    if (!moved) {
        LeaveInPlace(path, what, kept.empty() ? "no free name beside it" : std::strerror(errno));
        Report(path);
        return std::string();
    }
    GetLog()->Write("damaged %s file %s kept aside as %s", what, path.c_str(), kept.c_str());
    Report(kept);
    return kept;
}

std::string KeepDamagedFileAsideUntilReplaced(const std::string& logicalPath, const char* what) {
    const std::string path = ResolvePath(logicalPath);
    const KeptNameChoice choice = ChooseKeptName(path);
    if (choice.name.empty()) {
        LeaveInPlace(path, what, "no free name beside it");
        return std::string();
    }
    if (choice.alreadyKept) {
        GetLog()->Write("damaged %s file %s was kept aside as %s already", what, path.c_str(), choice.name.c_str());
        return choice.name;
    }
    if (LinkFile(path, choice.name) == 0) {
        GetLog()->Write("damaged %s file %s kept aside as %s", what, path.c_str(), choice.name.c_str());
        return choice.name;
    }
    const int linkError = errno;
    errno = 0;
    if (std::rename(path.c_str(), choice.name.c_str()) != 0) {
        LeaveInPlace(path, what, std::strerror(errno));
        return std::string();
    }
    GetLog()->Write("damaged %s file %s kept aside as %s (no second name: %s)", what, path.c_str(),
                    choice.name.c_str(), std::strerror(linkError));
    return choice.name;
}

bool SettleDamagedFile(const std::string& logicalPath, const std::string& keptPath, const char* what) {
    const std::string path = ResolvePath(logicalPath);
    struct stat now {}, kept {};
    const bool there = lstat(path.c_str(), &now) == 0;
    if (keptPath.empty()) return false;
    if (lstat(keptPath.c_str(), &kept) != 0) return there;
    if (there && SameFile(now, kept)) {
        GetLog()->Write("damaged %s file %s stays where it is, and as %s: what was read back from it was not written",
                        what, path.c_str(), keptPath.c_str());
        return false;
    }
    if (there) return true;
    // Renamed, and nothing written in its place: back under its own name for the next start,
    // and not saved over in this run, as it is the only copy.
    if (std::rename(keptPath.c_str(), path.c_str()) == 0) {
        GetLog()->Write("damaged %s file %s put back from %s: what was read back from it was not written", what,
                        path.c_str(), keptPath.c_str());
        gLeftInPlace.insert(path);
    } else {
        GetLog()->Write("damaged %s file %s could not be put back from %s: %s", what, path.c_str(), keptPath.c_str(),
                        std::strerror(errno));
    }
    return false;
}

bool LeaveUnreadableFile(const TUnreadableFile& file, const char* what) {
    if (!gUnreadable.insert(file.path).second) return false;
    GetLog()->Write("%s file %s cannot be read (%s): left as it is, nothing is saved over it", what, file.path.c_str(),
                    UnreadableFileLogText(file).c_str());
    if (gGathering) gGathering->AddUnreadable(file);
    gDamagedFileMet = true;
    return true;
}

bool IsUnreadableFileLeftInPlace(const std::string& resolvedPath) { return gUnreadable.count(resolvedPath) != 0; }

void NoteMendedFile(const std::string& resolvedPath, const std::string& keptPath, bool saved) {
    gDamagedFileMet = true;
    if (!gMended.insert(resolvedPath).second) return;
    if (gGathering) gGathering->AddMended(TDamagedFileGathering::Mended{resolvedPath, keptPath, saved});
}

bool HasDamagedFileBeenMet() { return gDamagedFileMet; }

bool IsDamagedFileLeftInPlace(const std::string& resolvedPath) { return gLeftInPlace.count(resolvedPath) != 0; }

TDamagedFileGathering::TDamagedFileGathering() : mOuter(gGathering) { gGathering = this; }

TDamagedFileGathering::~TDamagedFileGathering() { gGathering = mOuter; }

void ReportPlayerList(const TPlayerListReport& report) {
    gDamagedFileMet = true;
    if (gDamagedFileListener) gDamagedFileListener->OnPlayerListReport(report);
}

void ReportDamagedProfile(const std::string& player, const std::string& keptPath) {
    gDamagedFileMet = true;
    if (gDamagedFileListener) gDamagedFileListener->OnDamagedProfile(player, keptPath);
}

void ReportUnreadableProfile(const std::string& player, const TUnreadableFile& file) {
    gDamagedFileMet = true;
    if (gDamagedFileListener) gDamagedFileListener->OnUnreadableProfile(player, file);
}

void ReportMendedProfile(const std::string& player, const std::string& keptPath, bool saved) {
    gDamagedFileMet = true;
    if (gDamagedFileListener) gDamagedFileListener->OnMendedProfile(player, keptPath, saved);
}

void ResetDamagedFiles() {
    gDamagedFileMet = false;
    gLeftInPlace.clear();
    gUnreadable.clear();
    gMended.clear();
}
