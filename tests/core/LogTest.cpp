#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "core/Log.h"
#include "core/Platform.h"

using namespace testsupport;

class LogTest : public ::testing::Test {
protected:
    // A log opened by an earlier test of the process would keep writing into the file.
    void SetUp() override {
        DestroyLog();
        UseGameIdentity();
    }
    void TearDown() override { DestroyLog(); }
    static std::string LogText() { return ReadFile(UserFolder() + "/log.txt"); }
};

TEST_F(LogTest, OneLinePerMessageAndEmptiedAtStart) {
    WriteFile(UserFolder() + "/log.txt", "old run\n");
    GetLog()->Write("int start");
    GetLog()->Write("value %d", 42);
    DestroyLog();
    EXPECT_EQ(LogText(), "int start\nvalue 42\n");
}

TEST_F(LogTest, PercentInDataIsWrittenUnchanged) {
    GetLog()->Write("File not found %s", "100%s_%d.xml");
    DestroyLog();
    EXPECT_EQ(LogText(), "File not found 100%s_%d.xml\n");
}

// A message up to the longest line is kept whole; a longer one (a picture name of
// megabytes) is cut to a line of that length, marked with the whole message's length, and
// never cut inside a UTF-8 character.
TEST_F(LogTest, LongMessagesAreCutToOneMarkedLine) {
    const size_t longest = TLog::kLongestLine;
    const std::string fits(longest, 'x');
    const std::string huge(8u << 20, 'y');
    // Two-byte characters placed so that the plain cut would fall inside one.
    std::string wide(longest - TLog::kCutMarkRoom - 1, 'z');
    for (int i = 0; i < 2000; ++i) wide += "\xC3\xA9";
    GetLog()->Write("%s", fits.c_str());
    GetLog()->Write("name %s end", huge.c_str());
    GetLog()->Write("%s", wide.c_str());
    DestroyLog();
    const std::string text = LogText();
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    ASSERT_EQ(lines.size(), 3u) << text.size();
    EXPECT_EQ(lines[0], fits);
    EXPECT_LE(lines[1].size(), longest);
    EXPECT_EQ(lines[1].rfind("name yyyy", 0), 0u);
    const std::string mark = TLog::FormatCutMark(huge.size() + 9);
    EXPECT_EQ(mark, " ... [cut: " + std::to_string(huge.size() + 9) + " bytes in all]");
    EXPECT_EQ(lines[1].substr(lines[1].size() - mark.size()), mark);
    EXPECT_EQ(lines[1].find_first_not_of('y', 5), lines[1].size() - mark.size());
    EXPECT_LE(lines[2].size(), longest);
    const std::string kept = lines[2].substr(0, lines[2].find(" ... [cut:"));
    EXPECT_EQ((kept.size() - wide.find('\xC3')) % 2, 0u) << "cut inside a character";
}

TEST_F(LogTest, WritersOnTwoThreadsDoNotMixLines) {
    auto writer = [](char c) {
        std::string line(200, c);
        for (int i = 0; i < 200; ++i) GetLog()->Write("%s", line.c_str());
    };
    GetLog();
    std::thread audio(writer, 'a');
    writer('m');
    audio.join();
    DestroyLog();
    std::string text = LogText();
    size_t lines = 0, start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        std::string line = text.substr(start, end - start);
        ASSERT_EQ(line.size(), 200u);
        EXPECT_EQ(line.find_first_not_of(line[0]), std::string::npos);
        ++lines;
        start = end + 1;
    }
    EXPECT_EQ(lines, 400u);
}

// Without a file (its folder does not exist) every message still reaches SDL's log.
TEST_F(LogTest, WorksWithoutAFile) {
    GetPlatform()->SetGameName("no/such/folder");
    std::vector<std::string> seen;
    SDL_LogOutputFunction previous = nullptr;
    void* previousData = nullptr;
    SDL_LogGetOutputFunction(&previous, &previousData);
    SDL_LogSetOutputFunction(
        [](void* data, int, SDL_LogPriority, const char* message) {
            static_cast<std::vector<std::string>*>(data)->push_back(message);
        },
        &seen);
    GetLog()->Write("still fine %d", 7);
    GetLog()->Write("%s", "and again");
    SDL_LogSetOutputFunction(previous, previousData);
    EXPECT_EQ(seen, (std::vector<std::string>{"still fine 7", "and again"}));
    EXPECT_EQ(access((GetPlatform()->GetUserFolder() + "/log.txt").c_str(), F_OK), -1);
}

// Without a file every message reaches standard error, whether SDL prints its log there
// itself or was told to drop it.
TEST_F(LogTest, WithoutAFileMessagesReachStandardError) {
    GetPlatform()->SetGameName("no/such/folder");
    const SDL_LogPriority before = SDL_LogGetPriority(SDL_LOG_CATEGORY_APPLICATION);
    for (SDL_LogPriority priority : {SDL_LOG_PRIORITY_INFO, SDL_LOG_PRIORITY_CRITICAL}) {
        SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, priority);
        ::testing::internal::CaptureStderr();
        GetLog()->Write("could not save %s", "user:settings.dat");
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("could not save user:settings.dat\n"), std::string::npos) << priority << ": " << err;
        EXPECT_EQ(err.find("could not save", err.find("could not save") + 1), std::string::npos) << "once: " << err;
    }
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, before);
}

// The log is emptied at every start without writing through what is planted under its
// name: a link to a file elsewhere (or to a name not there yet), a second name of another
// file, a named pipe. The log gets a plain file of its own; the other file keeps its bytes.
TEST_F(LogTest, TheLogNeverWritesThroughALinkOrASecondName) {
    alarm(60);  // opening the pipe for writing would wait for a reader for ever
    TempDir elsewhere;
    const std::string log = UserFolder() + "/log.txt";
    // The second name must lie on the folder's file system.
    const std::string beside = UserFolder() + "/notes.txt";
    struct Case {
        const char* name;
        std::string target;
        std::function<void()> plant;
    };
    const std::vector<Case> cases = {
        {"a link to a file", elsewhere / "notes.txt",
         [&] { std::filesystem::create_symlink(elsewhere / "notes.txt", log); }},
        {"a link to a missing name", elsewhere / "new.txt",
         [&] { std::filesystem::create_symlink(elsewhere / "new.txt", log); }},
        {"a second name of a file", beside, [&] { ASSERT_EQ(link(beside.c_str(), log.c_str()), 0); }},
        {"a named pipe", "", [&] { ASSERT_EQ(mkfifo(log.c_str(), 0644), 0); }},
    };
    for (const Case& c : cases) {
        DestroyLog();
        std::remove(log.c_str());
        for (const std::string& file : {elsewhere / "notes.txt", beside}) ASSERT_TRUE(WriteFile(file, "keep me\n"));
        std::remove((elsewhere / "new.txt").c_str());
        c.plant();
        GetLog()->Write("int start");
        DestroyLog();
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(log))) << c.name;
        EXPECT_EQ(LogText(), "int start\n") << c.name;
        EXPECT_EQ(ReadFile(elsewhere / "notes.txt"), "keep me\n") << c.name;
        EXPECT_EQ(ReadFile(beside), "keep me\n") << c.name;
        EXPECT_FALSE(PathExists(elsewhere / "new.txt")) << c.name;
    }
    alarm(0);
}
