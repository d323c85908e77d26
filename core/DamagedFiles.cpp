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

// Enough for every damaged copy a player could collect; past it the file stays in place.
constexpr int kMaxKeptCopies = 100;

bool NameTaken(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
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
    std::string kept;
    for (int copy = 1; copy <= kMaxKeptCopies && kept.empty(); ++copy) {
        const std::string candidate = path + (copy == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(copy));
        if (!NameTaken(candidate)) kept = candidate;
    }
    errno = 0;
    if (kept.empty() || std::rename(path.c_str(), kept.c_str()) != 0) {
        const int error = errno;
        GetLog()->Write("damaged %s file %s could not be kept aside: %s", what, path.c_str(),
                        kept.empty() ? "no free name beside it" : std::strerror(error));
        GetLog()->Write("damaged %s file %s stays where it is; nothing is saved over it", what, path.c_str());
        gLeftInPlace.insert(path);
        Report(path);
        return std::string();
    }
    GetLog()->Write("damaged %s file %s kept aside as %s", what, path.c_str(), kept.c_str());
    Report(kept);
    return kept;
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

void ResetDamagedFiles() {
    gDamagedFileMet = false;
    gLeftInPlace.clear();
}
