// Player files that fail their checks (the settings or a profile whose checksum or counts
// are wrong) are kept aside under a name of their own before anything is saved over them:
// each one is logged, and the player is told through the one listener the game installs.
// A file kept aside on its own is told where it now lies (the first of a run only); the
// settings and the profiles gather what their load met and tell it in their own words:
// the player list once for all its files, a profile with its player's name. This unit only
// moves and reports; the readers decide what is damaged.
#pragma once

#include <string>
#include <vector>

// What reading the player list met, told to the player in one notice: which file the list
// came from, what of it may be missing, and where everything the game could not list lies.
struct TPlayerListReport {
    enum class Source { kOwnFile, kLastGoodCopy, kNone };
    Source listFrom = Source::kOwnFile;
    // The settings file was not there (otherwise, when not read, it was damaged).
    bool ownFileMissing = false;
    bool copyDamaged = false;
    // Resolved names the damaged files lie under now (their old names when they could not
    // be moved).
    std::vector<std::string> kept;
    // Players put back on the list from what a damaged file still held.
    std::vector<std::string> namesReadBack;
    // Profile files in the folder that no player on the list owns.
    std::vector<std::string> unlistedProfiles;
    // The folder all of these lie in.
    std::string folder;
};

class TDamagedFileListener {
public:
    virtual ~TDamagedFileListener() = default;
    // keptPath: the resolved name the damaged file lies under now (its old name when it
    // could not be moved).
    virtual void OnFirstDamagedFile(const std::string& keptPath) = 0;
    // The player list could not be read whole from its own file, or its copy was damaged.
    virtual void OnPlayerListReport(const TPlayerListReport&) {}
    // The profile of the named player was damaged and kept aside: the player starts afresh.
    virtual void OnDamagedProfile(const std::string& player, const std::string& keptPath) {}
};

// Not owned; null removes it.
void SetDamagedFileListener(TDamagedFileListener* listener);
// Renames the file at the logical path to the first free name of "<name>.damaged",
// "<name>.damaged-2", "<name>.damaged-3" ... beside it, logs what (a short description
// such as "settings") and where, and reports the first one of the run unless a gathering
// (below) is open. Returns the resolved name it was kept as; empty when it could not be
// moved (the failure is logged and reported all the same). A file that could not be moved
// stays under its name and no save of this run replaces it (see IsDamagedFileLeftInPlace).
std::string KeepDamagedFileAside(const std::string& logicalPath, const char* what);
// True for the resolved name of a damaged file that could not be kept aside: the binary
// buffers refuse to save over it.
bool IsDamagedFileLeftInPlace(const std::string& resolvedPath);
// While one lives, the files kept aside are gathered in it instead of being reported one by
// one: whoever opened it tells the player in one report. Gatherings nest; the innermost
// gathers.
class TDamagedFileGathering {
public:
    TDamagedFileGathering();
    ~TDamagedFileGathering();
    TDamagedFileGathering(const TDamagedFileGathering&) = delete;
    TDamagedFileGathering& operator=(const TDamagedFileGathering&) = delete;
    // The resolved names the files lie under now, in the order they were kept.
    const std::vector<std::string>& Kept() const { return mKept; }
    void Add(const std::string& keptPath) { mKept.push_back(keptPath); }

private:
    TDamagedFileGathering* mOuter;
    std::vector<std::string> mKept;
};
// Hand a report to the listener; each counts as a damaged file met.
void ReportPlayerList(const TPlayerListReport& report);
void ReportDamagedProfile(const std::string& player, const std::string& keptPath);
// True once a damaged file was met since start-up (or since the last reset).
bool HasDamagedFileBeenMet();
// Forgets the damaged files met so far (and those left in place), as at start-up.
void ResetDamagedFiles();
