// Failed saves of the player's data: each is logged, and the first since start-up is handed
// to the one listener the game installs, which tells the player that progress cannot be
// kept. Saves themselves live in the binary buffers; this unit only reports on them.
#pragma once

#include <string>

class TSaveFailureListener {
public:
    virtual ~TSaveFailureListener() = default;
    // folder: the folder the file could not be written to.
    virtual void OnFirstSaveFailure(const std::string& folder) = 0;
};

// Not owned; null removes it.
void SetSaveFailureListener(TSaveFailureListener* listener);
// A save of the file at this resolved path failed with the given errno value.
void ReportFailedSave(const std::string& resolvedPath, int error);
// True once a save has failed since start-up (or since the last reset).
bool HasSaveFailed();
// Forgets the failures seen so far, as at start-up.
void ResetSaveFailures();
