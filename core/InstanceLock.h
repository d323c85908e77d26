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
        Unavailable,     // no lock file can be opened there (the folder cannot be written)
    };

    TInstanceLock() = default;
    ~TInstanceLock() { Release(); }
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    // Takes the lock of the folder's "lock" file without waiting. The file is created when
    // missing and never written; nothing else in the folder is touched.
    Result Take(const std::string& folder);
    void Release();
    bool IsHeld() const { return mFd >= 0; }

private:
    int mFd = -1;
};
