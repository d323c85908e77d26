#include "core/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/File.h"

namespace {
// How long a copy waits for another one to finish replacing the lock file: that takes a
// few calls, so a folder locked for longer is held by something else.
constexpr int kFolderLockWaitMs = 2000;
constexpr int kFolderLockPauseMs = 10;

// Close-on-exec (OpenDescriptor): a program the game starts (the address opener) must not
// keep the folder locked after the game has gone.
// The lock file for reading and writing, made when missing; else for reading, as a folder
// that cannot be written may still hold the file another copy made. Only a plain file of
// its own serves, as for every file of the folder: a link is not followed (one leading
// nowhere would make a file outside the folder, one to a file elsewhere would lock that
// file), and it, a second name of another file or anything else under the name counts as
// a file that cannot be opened.
int OpenLockFile(const std::string& path, int& error) {
    int fd = OpenDescriptor(path, O_RDWR | O_CREAT | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = errno;
        fd = OpenDescriptor(path, O_RDONLY | O_NOFOLLOW);
    }
    struct stat info {};
    if (fd >= 0 && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1)) {
        close(fd);
        fd = -1;
        error = S_ISREG(info.st_mode) ? EMLINK : ENXIO;
    }
    return fd;
}

// Why the lock file could not be opened, for the log: a link under its name says so.
std::string OpenErrorText(int error) {
    if (error == ELOOP) return "it is a symbolic link";
    if (error == EMLINK) return "it is a second name of another file";
    return std::strerror(error);
}

bool SameFile(int fd, const std::string& path) {
    struct stat held {}, named {};
    return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}
}  // namespace

TInstanceLock::Result TInstanceLock::Take(const std::string& folder) {
    Release();
    mNote.clear();
    const std::string path = folder + "/lock";
    // Another copy replacing the file between our open and our lock would leave us holding a
    // file that no longer has the name: then the name's file is taken afresh.
    for (int attempt = 0; attempt < 3; ++attempt) {
        int error = 0;
        int fd = OpenLockFile(path, error);
        if (fd < 0) fd = ReplaceLockFile(folder, path, error);
        if (fd < 0) return Result::Unavailable;
        int rc;
        do rc = flock(fd, LOCK_EX | LOCK_NB);
        while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            const int lockError = errno;
            close(fd);
            if (lockError == EWOULDBLOCK) return Result::HeldByAnother;
            mNote = "the lock file " + path + " could not be locked (" + std::strerror(lockError) + ")";
            return Result::Unavailable;
        }
        if (SameFile(fd, path)) {
            mFd = fd;
            return Result::Taken;
        }
        close(fd);
    }
    mNote = "the lock file " + path + " kept being replaced while it was taken";
    return Result::Unavailable;
}

int TInstanceLock::ReplaceLockFile(const std::string& folder, const std::string& path, int openError) {
    // Two copies that both cannot open the file must not each put a file of their own in its
    // place: while one replaces it the folder itself is locked, and the other then opens the
    // new file. (Where a folder cannot be locked, the check after locking in Take still
    // catches a file replaced under a copy.) The folder's lock is held for a few calls only.
    const int folderFd = OpenDescriptor(folder, O_RDONLY | O_DIRECTORY);
    bool gaveUp = folderFd >= 0;
    for (int waited = 0; folderFd >= 0 && waited <= kFolderLockWaitMs; waited += kFolderLockPauseMs) {
        if (flock(folderFd, LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR)) {
            gaveUp = false;
            break;
        }
        usleep(kFolderLockPauseMs * 1000);
    }
    // Gone on without it all the same, as the game must start: should another copy replace
    // the file at the same moment, the check after locking in Take still turns one of them
    // away, unless both renames land before either locks. The log tells.
    const std::string waitNote = gaveUp
                                     ? "the folder " + folder + " stayed locked by another process for " +
                                           std::to_string(kFolderLockWaitMs / 1000) + " s: "
                                     : std::string();
    int error = 0;
    int fd = OpenLockFile(path, error);
    int replaceError = 0;
    if (fd < 0) {
        // Made under a name of its own and renamed into place: the name never lacks a file.
        const std::string fresh = path + "." + std::to_string(getpid());
        unlink(fresh.c_str());
        fd = OpenDescriptor(fresh, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
        if (fd < 0) {
            replaceError = errno;
        } else if (std::rename(fresh.c_str(), path.c_str()) != 0) {
            replaceError = errno;
            close(fd);
            unlink(fresh.c_str());
            fd = -1;
        }
        if (fd >= 0)
            mNote = waitNote + "the lock file " + path + " could not be opened (" + OpenErrorText(openError) +
                    "): replaced by a new one" + (waitNote.empty() ? "" : " without the folder's lock");
        else
            mNote = waitNote + "no lock could be taken in " + folder + ": the lock file could not be opened (" +
                    OpenErrorText(openError) + ") nor replaced (" + std::strerror(replaceError) + ")";
    } else if (!waitNote.empty()) {
        mNote = waitNote + "the lock file " + path + " opened without the folder's lock";
    }
    if (folderFd >= 0) close(folderFd);  // drops the folder's lock
    return fd;
}

void TInstanceLock::Release() {
    if (mFd < 0) return;
    close(mFd);  // closing the last descriptor drops the lock
    mFd = -1;
}
