// What libraries print on standard error while a capture runs goes to the log, a line each,
// and not to the terminal; the terminal gets standard error back once the capture ends.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "TestSupport.h"
#include "core/Log.h"
#include "core/StderrCapture.h"

using namespace testsupport;

namespace {

// Descriptor 2 pointed at a file of the test's for as long as it lives: the terminal, as
// the player would see it. SDL's echo of the log is kept off it, as the game keeps it.
class TerminalStandIn {
public:
    TerminalStandIn() {
        std::fflush(stderr);
        mSaved = dup(STDERR_FILENO);
        mFile = memfd_create("terminal", 0);
        dup2(mFile, STDERR_FILENO);
        mPriority = SDL_LogGetPriority(SDL_LOG_CATEGORY_APPLICATION);
        SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_WARN);
    }
    ~TerminalStandIn() {
        std::fflush(stderr);
        dup2(mSaved, STDERR_FILENO);
        close(mSaved);
        close(mFile);
        SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, mPriority);
    }
    bool Ok() const { return mSaved >= 0 && mFile >= 0; }
    std::string Text() const {
        std::fflush(stderr);
        std::string text(static_cast<size_t>(lseek(mFile, 0, SEEK_END)), '\0');
        const ssize_t got = pread(mFile, text.data(), text.size(), 0);
        text.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return text;
    }

private:
    int mSaved = -1;
    int mFile = -1;
    SDL_LogPriority mPriority = SDL_LOG_PRIORITY_INFO;
};

class StderrCaptureTest : public ::testing::Test {
protected:
    void SetUp() override { UseGameIdentity(); }
    void TearDown() override { DestroyLog(); }
    static std::string LogText() {
        DestroyLog();
        return ReadFile(UserFolder() + "/log.txt");
    }
};

}  // namespace

// Whoever prints, the C library's stream, a plain write or another thread, is caught; the
// lines come to the log in their order, without the empty ones.
TEST_F(StderrCaptureTest, WhatIsPrintedMeanwhileGoesToTheLogNotTheTerminal) {
    TerminalStandIn terminal;
    ASSERT_TRUE(terminal.Ok());
    std::fprintf(stderr, "before\n");
    {
        TStderrCapture capture;
        ASSERT_TRUE(capture.Capturing());
        std::fprintf(stderr, "ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default\n\n");
        const char written[] = "AL lib: (EE) could not open playback device\n";
        ASSERT_EQ(write(STDERR_FILENO, written, sizeof(written) - 1), ssize_t(sizeof(written) - 1));
        std::thread([] { std::fputs("from a thread, without its end of line", stderr); }).join();
        EXPECT_EQ(terminal.Text(), "before\n");
        capture.EndIntoLog("opening the sound device");
        EXPECT_FALSE(capture.Capturing());
    }
    std::fprintf(stderr, "after\n");
    EXPECT_EQ(terminal.Text(), "before\nafter\n");
    EXPECT_EQ(LogText(),
              "said on standard error while opening the sound device: ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) "
              "Unknown PCM default\n"
              "said on standard error while opening the sound device: AL lib: (EE) could not open playback device\n"
              "said on standard error while opening the sound device: from a thread, without its end of line\n");
}

// A library that prints without end writes no giant log: the first lines are kept and the
// rest counted.
TEST_F(StderrCaptureTest, ALongOutpouringIsCutAndCounted) {
    TerminalStandIn terminal;
    ASSERT_TRUE(terminal.Ok());
    const std::string line(99, 'x');
    {
        TStderrCapture capture;
        ASSERT_TRUE(capture.Capturing());
        for (int i = 0; i < 200; ++i) std::fprintf(stderr, "%s\n", line.c_str());
        capture.EndIntoLog("starting SDL's video");
    }
    {
        // What is kept of it in memory is bounded too.
        TStderrCapture capture;
        for (int i = 0; i < 200; ++i) std::fprintf(stderr, "%s\n", line.c_str());
        EXPECT_EQ(capture.End().size(), TStderrCapture::kMostBytes);
    }
    EXPECT_EQ(terminal.Text(), "");
    const std::string prefix = "said on standard error while starting SDL's video: ";
    std::string expected;
    for (size_t i = 0; i < TStderrCapture::kMostLines; ++i) expected += prefix + line + "\n";
    // 200 lines of 100 bytes, 64 of them logged.
    expected += prefix + std::to_string(200 * 100 - TStderrCapture::kMostLines * 100) + " bytes more, not logged\n";
    EXPECT_EQ(LogText(), expected);
}

// Where nothing can be captured the terminal gets what is printed, as without a capture: a
// capture inside another one (the outer keeps it), and a process whose standard error is
// closed. Nothing printed, nothing logged.
TEST_F(StderrCaptureTest, WhereNothingCanBeCapturedNothingIsLost) {
    TerminalStandIn terminal;
    ASSERT_TRUE(terminal.Ok());
    {
        TStderrCapture outer;
        ASSERT_TRUE(outer.Capturing());
        {
            TStderrCapture inner;
            EXPECT_FALSE(inner.Capturing());
            std::fprintf(stderr, "inside both\n");
            EXPECT_EQ(inner.End(), "");
        }
        std::fprintf(stderr, "inside the outer\n");
        EXPECT_EQ(outer.End(), "inside both\ninside the outer\n");
    }
    {
        TStderrCapture quiet;
        ASSERT_TRUE(quiet.Capturing());
        quiet.EndIntoLog("doing nothing");
    }
    EXPECT_EQ(LogText(), "");

    const int saved = dup(STDERR_FILENO);
    ASSERT_GE(saved, 0);
    close(STDERR_FILENO);
    {
        TStderrCapture closed;
        EXPECT_FALSE(closed.Capturing());
        EXPECT_EQ(closed.End(), "");
    }
    dup2(saved, STDERR_FILENO);
    close(saved);
    EXPECT_EQ(terminal.Text(), "");
}
