// One running copy of the game per user folder: an advisory lock on a file in the folder.
// The system drops the lock when the process ends, however it ends, so a crashed copy
// never locks the player out.
#pragma once

#include <string>

class TInstanceLock {
public:
    enum class Result {
        Taken,           // this copy owns the folder now
        HeldByAnother,   // another running copy owns it
        Unavailable,     // no lock file can be opened or made there (the folder cannot be written)
    };

    TInstanceLock() = default;
    ~TInstanceLock() { Release(); }
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    // Takes the lock of the folder's "lock" file without waiting. The file is created when
    // missing and never written. A lock file this user cannot open (left by a run as another
    // user, say) is replaced by a new one of the user's own, so that a second copy is turned
    // away all the same; nothing else in the folder is touched.
    Result Take(const std::string& folder);
    void Release();
    bool IsHeld() const { return mFd >= 0; }
    // What the last Take met besides a plain lock, for the log: the lock file replaced, or
    // why no lock could be had. Empty otherwise.
    const std::string& Note() const { return mNote; }

private:
    // A new lock file in place of one that cannot be opened; -1 when none could be made.
    int ReplaceLockFile(const std::string& folder, const std::string& path, int openError);

    int mFd = -1;
    std::string mNote;
};
