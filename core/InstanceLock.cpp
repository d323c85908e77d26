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
// Close-on-exec (OpenDescriptor): a program the game starts (the address opener) must not
// keep the folder locked after the game has gone.
// The lock file for reading and writing, made when missing; else for reading, as a folder
// that cannot be written may still hold the file another copy made. Only a plain file
// serves: anything else under the name counts as a file that cannot be opened.
int OpenLockFile(const std::string& path, int& error) {
    int fd = OpenDescriptor(path, O_RDWR | O_CREAT, 0644);
    if (fd < 0) {
        error = errno;
        fd = OpenDescriptor(path, O_RDONLY);
    }
    struct stat info {};
    if (fd >= 0 && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        close(fd);
        fd = -1;
        error = ENXIO;
    }
    return fd;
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
    for (int tries = 0; folderFd >= 0 && tries < 200; ++tries) {
        if (flock(folderFd, LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR)) break;
        usleep(10000);
    }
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
            mNote = "the lock file " + path + " could not be opened (" + std::strerror(openError) +
                    "): replaced by a new one";
        else
            mNote = "no lock could be taken in " + folder + ": the lock file could not be opened (" +
                    std::strerror(openError) + ") nor replaced (" + std::strerror(replaceError) + ")";
    }
    if (folderFd >= 0) close(folderFd);  // drops the folder's lock
    return fd;
}

void TInstanceLock::Release() {
    if (mFd < 0) return;
    close(mFd);  // closing the last descriptor drops the lock
    mFd = -1;
}
