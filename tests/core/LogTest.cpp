#include <gtest/gtest.h>

#include <thread>

#include "TestSupport.h"
#include "core/Log.h"
#include "core/Platform.h"

using namespace testsupport;

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { UseGameIdentity(); }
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

TEST_F(LogTest, LongMessagesAreKeptWhole) {
    std::string big(30000, 'x');
    GetLog()->Write("%s", big.c_str());
    DestroyLog();
    EXPECT_EQ(LogText(), big + "\n");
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

TEST_F(LogTest, WorksWithoutAFile) {
    GetPlatform()->SetGameName("no/such/folder");
    GetLog()->Write("still fine");
    SUCCEED();
}
