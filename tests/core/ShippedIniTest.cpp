// Every INI file the game ships must end its lines with CRLF: the INI reader splits lines
// only there, so a file with bare line feeds would read as one long line.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "TestSupport.h"

using namespace testsupport;
namespace fs = std::filesystem;

namespace {
// INI by name (".ini", the ".txt" term and help files) or by content: a text file that
// opens with a section header or a ';' comment (layouts of the INI kind).
bool LooksLikeIni(const fs::path& path, const std::string& bytes) {
    std::string ext = path.extension().string();
    if (ext == ".ini" || ext == ".txt") return true;
    if (ext == ".xml" || ext == ".png" || ext == ".jpg" || ext == ".ogg" || ext == ".ogv") return false;
    size_t first = bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    return first != std::string::npos && (bytes[first] == '[' || bytes[first] == ';');
}

// The 1-based line of the first line feed without a carriage return before it; 0 when none.
size_t FirstBareLineFeed(const std::string& bytes) {
    size_t line = 1;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n') continue;
        if (i == 0 || bytes[i - 1] != '\r') return line;
        ++line;
    }
    return 0;
}

// Checks every INI file under root; the names checked, relative to root.
std::set<std::string> CheckTree(const std::string& root) {
    std::set<std::string> checked;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
        if (!entry.is_regular_file()) continue;
        std::string bytes = ReadFile(entry.path().string());
        if (!LooksLikeIni(entry.path(), bytes)) continue;
        checked.insert(fs::relative(entry.path(), root).generic_string());
        EXPECT_EQ(FirstBareLineFeed(bytes), 0u) << entry.path() << " has a line ending without CR";
    }
    return checked;
}
}  // namespace

// Both the hand-written assets and the build's copy of them; each must be found and hold
// the shipped effects, so that a wrong folder cannot pass by checking nothing.
TEST(ShippedIniFiles, EndEveryLineWithCrLf) {
    for (const std::string& root : {SourceDir() + "/assets", BuildDir() + "/assets"}) {
        SCOPED_TRACE(root);
        ASSERT_TRUE(fs::is_directory(root));
        const std::set<std::string> checked = CheckTree(root);
        for (const char* shipped : {"particles/sparkle.ini", "particles/halo.ini", "fx/twinkle.ini", "fx/glitter.ini"})
            EXPECT_EQ(checked.count(shipped), 1u) << shipped;
    }
}

TEST(ShippedIniFiles, CheckerSpotsBareLineFeeds) {
    EXPECT_EQ(FirstBareLineFeed("[a]\r\nk=1\r\n"), 0u);
    EXPECT_EQ(FirstBareLineFeed("[a]\r\nk=1\nj=2\r\n"), 2u);
    EXPECT_TRUE(LooksLikeIni("layouts/x.lay", "; layout\r\n[info]\r\n"));
    EXPECT_FALSE(LooksLikeIni("ui/x.xml", "[not ini]"));
    EXPECT_FALSE(LooksLikeIni("x.dat", "<root/>"));
}
