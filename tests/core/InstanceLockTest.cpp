#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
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
