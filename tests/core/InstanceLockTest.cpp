#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "TestSupport.h"
#include "core/File.h"
#include "core/InstanceLock.h"

using namespace testsupport;
using Result = TInstanceLock::Result;

// Whether another process (as a second copy of the game is) could take the folder now.
static Result TakeInAnotherProcess(const std::string& folder) {
    const pid_t child = fork();
    if (child == 0) {
        TInstanceLock lock;
        _exit(static_cast<int>(lock.Take(folder)));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return static_cast<Result>(WEXITSTATUS(status));
}

TEST(InstanceLock, OneHolderPerFolderUntilReleased) {
    TempDir dir;
    TInstanceLock first;
    ASSERT_EQ(first.Take(dir.Path()), Result::Taken);
    EXPECT_EQ(TakeInAnotherProcess(dir.Path()), Result::HeldByAnother);
    TInstanceLock second;  // a second lock in one process is held off too
    EXPECT_EQ(second.Take(dir.Path()), Result::HeldByAnother);
    EXPECT_FALSE(second.IsHeld());
    TempDir other;
    EXPECT_EQ(TakeInAnotherProcess(other.Path()), Result::Taken);

    first.Release();
    EXPECT_EQ(TakeInAnotherProcess(dir.Path()), Result::Taken);
    EXPECT_EQ(second.Take(dir.Path()), Result::Taken);
    // The lock file is made, never written.
    EXPECT_EQ(ReadFile(dir / "lock"), "");
    EXPECT_EQ(TInstanceLock().Take(dir / "missing"), Result::Unavailable);
}

TEST(InstanceLock, AKilledHolderLeavesTheFolderFree) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        TInstanceLock lock;
        const char taken = lock.Take(dir.Path()) == Result::Taken ? 'y' : 'n';
        if (write(ready[1], &taken, 1) != 1) _exit(1);
        for (;;) pause();
    }
    char taken = 0;
    ASSERT_EQ(read(ready[0], &taken, 1), 1);
    ASSERT_EQ(taken, 'y');
    TInstanceLock lock;
    EXPECT_EQ(lock.Take(dir.Path()), Result::HeldByAnother);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(lock.Take(dir.Path()), Result::Taken);
    close(ready[0]);
    close(ready[1]);
}

// A lock file this user cannot open (left by a run as another user: an injected open
// failure here, as the tests may run as root; or a named pipe under its name) is replaced
// by a new one, and a second copy is turned away from the folder as with a normal lock.
TEST(InstanceLock, ALockFileThatCannotBeOpenedIsReplacedAndAnotherCopyIsTurnedAway) {
    alarm(60);  // a pipe opened for reading would wait for a writer for ever
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "a named pipe" : "another user's lock file");
        TempDir dir;
        const std::string path = dir / "lock";
        if (pipe) {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else {
            ASSERT_TRUE(WriteFile(path, ""));
            InjectFileFailure(path, EACCES);
        }
        TInstanceLock first;
        ASSERT_EQ(first.Take(dir.Path()), Result::Taken);
        EXPECT_NE(first.Note().find("replaced by a new one"), std::string::npos) << first.Note();
        InjectFileFailure(path, 0);
        EXPECT_TRUE(std::filesystem::is_regular_file(path));
        EXPECT_EQ(TakeInAnotherProcess(dir.Path()), Result::HeldByAnother);
        TInstanceLock second;
        EXPECT_EQ(second.Take(dir.Path()), Result::HeldByAnother);
        first.Release();
        EXPECT_EQ(TakeInAnotherProcess(dir.Path()), Result::Taken);
        // Nothing but the lock file is left in the folder.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    }
    alarm(0);
}

// Where no lock can be had at all (the file cannot be opened nor replaced, as in a folder
// that cannot be written) the lock says so, and why.
TEST(InstanceLock, NoLockAtAllIsSaidWithItsReason) {
    TempDir dir;
    const std::string path = dir / "lock";
    ASSERT_TRUE(WriteFile(path, ""));
    InjectFileFailure(path, EACCES);
    InjectFileFailure(path + "." + std::to_string(getpid()), EROFS);
    TInstanceLock lock;
    EXPECT_EQ(lock.Take(dir.Path()), Result::Unavailable);
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_NE(lock.Note().find("no lock could be taken in " + dir.Path()), std::string::npos) << lock.Note();
    EXPECT_NE(lock.Note().find(std::strerror(EROFS)), std::string::npos) << lock.Note();
    InjectFileFailure(path, 0);
    InjectFileFailure(path + "." + std::to_string(getpid()), 0);
    EXPECT_EQ(lock.Take(dir.Path()), Result::Taken);
    EXPECT_TRUE(lock.Note().empty()) << lock.Note();
}

// Whether another process could lock the file (the folder's lock file or any other) now.
static bool FileIsFreeInAnotherProcess(const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
        const int fd = open(path.c_str(), O_RDONLY);
        _exit(fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A link under the lock file's name is never followed: one leading nowhere makes no file
// outside the folder, one to a file elsewhere (or a second name of it) neither locks nor
// changes that file. It is replaced by a lock file of the folder's own, as one that cannot
// be opened is, and a second copy is turned away.
TEST(InstanceLock, ALinkUnderTheLockFilesNameIsReplacedNeverFollowed) {
    TempDir outside;
    const std::string target = outside / "precious";
    struct Case {
        const char* name;
        bool targetThere;
        bool symbolic;
        const char* told;
    };
    const Case cases[] = {
        {"a link leading nowhere", false, true, "it is a symbolic link"},
        {"a link to a file elsewhere", true, true, "it is a symbolic link"},
        {"a second name of a file elsewhere", true, false, "it is a second name of another file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir / "lock";
        std::remove(target.c_str());
        if (c.targetThere) {
            ASSERT_TRUE(WriteFile(target, "precious"));
        }
        if (c.symbolic) {
            ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
        } else {
            ASSERT_EQ(link(target.c_str(), path.c_str()), 0) << std::strerror(errno);
        }
        TInstanceLock first;
        ASSERT_EQ(first.Take(dir.Path()), Result::Taken);
        EXPECT_NE(first.Note().find("(" + std::string(c.told) + "): replaced by a new one"), std::string::npos)
            << first.Note();
        struct stat info {};
        ASSERT_EQ(lstat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_nlink, 1u);
        EXPECT_EQ(PathExists(target), c.targetThere);
        if (c.targetThere) {
            EXPECT_EQ(ReadFile(target), "precious");
            EXPECT_TRUE(FileIsFreeInAnotherProcess(target));
        }
        EXPECT_EQ(TakeInAnotherProcess(dir.Path()), Result::HeldByAnother);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    }
}

// A copy that must replace the lock file waits for the folder's lock a while only (another
// copy holds it for a few calls while it replaces the file); held for longer, the file is
// replaced all the same and the log is told why.
TEST(InstanceLock, AFolderLockedTooLongIsToldInTheNote) {
    TempDir dir;
    const std::string path = dir / "lock";
    ASSERT_TRUE(WriteFile(path, ""));
    InjectFileFailure(path, EACCES);
    const int folder = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(flock(folder, LOCK_EX | LOCK_NB), 0);
    TInstanceLock lock;
    EXPECT_EQ(lock.Take(dir.Path()), Result::Taken);
    EXPECT_NE(lock.Note().find("the folder " + dir.Path() + " stayed locked by another process for 2 s: the lock "
                               "file " + path + " could not be opened"),
              std::string::npos)
        << lock.Note();
    EXPECT_NE(lock.Note().find("replaced by a new one without the folder's lock"), std::string::npos) << lock.Note();
    close(folder);
    InjectFileFailure(path, 0);
    // With the folder free the same replacement tells no wait.
    lock.Release();
    InjectFileFailure(path, EACCES);
    EXPECT_EQ(lock.Take(dir.Path()), Result::Taken);
    EXPECT_EQ(lock.Note().find("stayed locked"), std::string::npos) << lock.Note();
    InjectFileFailure(path, 0);
}
