#include <gtest/gtest.h>

#include <signal.h>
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
