// Player files that fail their checks (the settings or a profile whose checksum or counts
// are wrong) are kept aside under a name of their own before anything is saved over them:
// each one is logged, and the first of a run is handed to the one listener the game
// installs, which tells the player where the file now lies. This unit only moves and
// reports; the readers decide what is damaged.
#pragma once

#include <string>

class TDamagedFileListener {
public:
    virtual ~TDamagedFileListener() = default;
    // keptPath: the resolved name the damaged file lies under now (its old name when it
    // could not be moved).
    virtual void OnFirstDamagedFile(const std::string& keptPath) = 0;
};

// Not owned; null removes it.
void SetDamagedFileListener(TDamagedFileListener* listener);
// Renames the file at the logical path to the first free name of "<name>.damaged",
// "<name>.damaged-2", "<name>.damaged-3" ... beside it, logs what (a short description
// such as "settings") and where, and reports the first one of the run. Returns the resolved
// name it was kept as; empty when it could not be moved (the failure is logged and reported
// all the same). A file that could not be moved stays under its name and no save of this
// run replaces it (see IsDamagedFileLeftInPlace).
std::string KeepDamagedFileAside(const std::string& logicalPath, const char* what);
// True for the resolved name of a damaged file that could not be kept aside: the binary
// buffers refuse to save over it.
bool IsDamagedFileLeftInPlace(const std::string& resolvedPath);
// The settings stood in for a damaged settings file with their last good copy; the notice
// then also says that the last change of options may be missing.
void NoteLastGoodSettingsRead();
bool WasLastGoodSettingsRead();
// True once a damaged file was met since start-up (or since the last reset).
bool HasDamagedFileBeenMet();
// Forgets the damaged files met so far (and those left in place), as at start-up.
void ResetDamagedFiles();
