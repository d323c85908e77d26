/*
 * Exercises the path rule, the platform's user folder and language, and the file class on real
 * files. Names go through ResolvePath, which puts plain ones under "assets/" and sends "user:"
 * ones to the user folder. The file tests create a ScopedWorkDir first, since relative paths such
 * as "assets/note.txt" land inside it.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/File.h"
#include "core/Platform.h"
#include "core/Xml.h"

using namespace testsupport;

// A name that already holds "assets/" is left as it is, even further in, as in
// "data/assets/x.png".
TEST(PathRule, ResolvesUserAssetsAndPlainNames) {
    UseGameIdentity();
    const struct {
        const char* in;
        std::string out;
    } cases[] = {
        {"ui/interface.xml", "assets/ui/interface.xml"},
        {"x.png", "assets/x.png"},
        {"assets/x.png", "assets/x.png"},
        {"data/assets/x.png", "data/assets/x.png"},
        {"a/user:b", "assets/a/user:b"},  // "user:" counts only at the start
        {"user:log.txt", UserFolder() + "/log.txt"},
        {"user:", UserFolder() + "/"},
    };
    for (const auto& c : cases) EXPECT_EQ(ResolvePath(c.in), c.out) << c.in;
}

TEST(PathRule, UserFolderFollowsXdgDataHome) {
    UseGameIdentity();
    EXPECT_EQ(GetPlatform()->GetUserFolder(), UserFolder());
    GetPlatform()->CreateUserFolders();
    EXPECT_TRUE(PathExists(UserFolder()));
}

TEST(PlatformLanguage, EmptyLocaleGivesNoLanguage) {
    // "de_DE" ends at the underscore, while "deutsch" is cut to three letters.
    const struct {
        const char* locale;
        const char* lang;
    } cases[] = {{"", ""}, {"de_DE", "de"}, {"deutsch", "deu"}};
    for (const auto& c : cases) {
        gLocaleName = c.locale;
        EXPECT_EQ(GetPlatform()->GetLanguage(), c.lang);
    }
    // The locale is a global, so the last row would otherwise leak into later tests.
    gLocaleName.clear();
}

TEST(File, ReadsWritesAndReportsClosedState) {
    ScopedWorkDir work;
    TFile file;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetSize(), -1);
    char byte;
    // A closed file gives -1, distinct from the 0 an open file gives at its end.
    EXPECT_EQ(file.Read(&byte, 1), -1);
    EXPECT_FALSE(file.Open("missing.txt", false));
    EXPECT_FALSE(PathExists(work.Path() + "/assets/missing.txt"));  // reading never creates

    MakeDirs(work.Path() + "/assets");
    ASSERT_TRUE(file.Open("note.txt", true));
    EXPECT_EQ(file.GetPath(), "assets/note.txt");
    EXPECT_EQ(file.Write("hello", 5), 5);
    file.Close();
    EXPECT_TRUE(file.GetPath().empty());
    EXPECT_TRUE(FileExists("note.txt"));

    ASSERT_TRUE(file.Open("note.txt", false));
    EXPECT_EQ(file.GetSize(), 5);
    char buf[5];
    // Read counts whole blocks, so five bytes in one block give 1, whereas Write above returned
    // the byte count 5.
    EXPECT_EQ(file.Read(buf, 5), 1);
    EXPECT_EQ(std::string(buf, 5), "hello");
    EXPECT_EQ(file.Read(buf, 5), 0);  // nothing left for a whole block
    // Reopening closes the previous file; writing truncates.
    ASSERT_TRUE(file.Open("note.txt", true));
    file.Close();
    EXPECT_EQ(ReadFile(work.Path() + "/assets/note.txt"), "");
}

TEST(File, ConstructorWithModeOpensAtOnce) {
    ScopedWorkDir work;
    work.Write("assets/a.xml", "<a/>");
    TFile reader("a.xml", "rb");
    EXPECT_TRUE(reader.IsOpen());
    TFile writer("b.xml", "wb");
    EXPECT_TRUE(writer.IsOpen());
    EXPECT_TRUE(writer.IsWrite());
}

// An empty name from a description resolves to the "assets/" folder itself; reading it
// as a file once made the XML parser ask for an absurd buffer and abort.
TEST(File, AFolderIsNotAFile) {
    ScopedWorkDir work;
    work.Write("assets/ui/x.xml", "<a/>");
    for (const char* path : {"", "ui", "ui/"}) {
        EXPECT_FALSE(FileExists(path)) << path;
        TFile file;
        EXPECT_FALSE(file.Open(path, false)) << path;
        EXPECT_EQ(LoadXml(path), nullptr) << path;
    }
    // Proves the folder was really there, so the refusals above aren't just missing paths.
    EXPECT_TRUE(FileExists("ui/x.xml"));
}
