#include "core/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

TInstanceLock::Result TInstanceLock::Take(const std::string& folder) {
    Release();
    const std::string path = folder + "/lock";
    // Close-on-exec: a program the game starts (the address opener) must not keep the
    // folder locked after the game has gone.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A folder that cannot be written may still hold the file another copy made.
    if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Result::Unavailable;
    int rc;
    do rc = flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return held ? Result::HeldByAnother : Result::Unavailable;
    }
    mFd = fd;
    return Result::Taken;
}

void TInstanceLock::Release() {
    if (mFd < 0) return;
    close(mFd);  // closing the last descriptor drops the lock
    mFd = -1;
}
