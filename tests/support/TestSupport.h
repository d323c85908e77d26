// Helpers shared by the test binaries: temporary folders, small files, and the
// headless environment every test process starts in.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// A folder under the system temp folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return mPath; }
    std::string operator/(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

// Makes a temp folder the current directory for the lifetime of the object (the
// engine resolves "assets/..." against the current directory) and restores the old one.
class ScopedWorkDir {
public:
    ScopedWorkDir();
    ~ScopedWorkDir();
    const std::string& Path() const { return mDir.Path(); }
    // Writes a file relative to the work folder, creating its parent folders.
    void Write(const std::string& relPath, const std::string& content) const;

private:
    TempDir mDir;
    std::string mOldDir;
};

// A home folder whose path has exactly `length` characters (13 at the least), made under
// /tmp whatever TMPDIR says, so that what a test finds does not depend on where or by whom
// it runs: "/tmp/km" and six random characters, then the folders given, over again as
// needed, cut to the length (by default as a real home's:
// "/home/wilhelmina.ashworth-montgomery/accounts/..."). While the object lives HOME names it
// and XDG_DATA_HOME its ".local/share", and the game's per-user folder is made there; then
// both are put back and the folder removed.
class ScopedHome {
public:
    explicit ScopedHome(size_t length, const std::vector<std::string>& folders = {
                                           "home", "wilhelmina.ashworth-montgomery", "accounts",
                                           "desktop-profiles", "shared-settings", "kept-for-later"});
    ~ScopedHome();
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;
    const std::string& Path() const { return mPath; }

private:
    std::string mBase, mPath;
    std::string mOldHome, mOldDataHome;
    bool mHadHome = false, mHadDataHome = false;
};

// Writes bytes to a file, creating parent folders; returns false on failure.
bool WriteFile(const std::string& path, const std::string& content);
// Reads a whole file; empty string when it cannot be read.
std::string ReadFile(const std::string& path);
bool PathExists(const std::string& path);
void MakeDirs(const std::string& path);
void RemoveTree(const std::string& path);

// Gives the platform the game's company and game names and creates the per-user folder,
// as start-up does, so that "user:" paths and the log land in UserFolder().
void UseGameIdentity();
// The per-user folder of this test process ($XDG_DATA_HOME/Orvane Games/KelvaraMahjong).
std::string UserFolder();
// Empties the per-user folder but for the log, which stays open, so that every test starts
// from an empty folder whatever ran before it in this process.
void EmptyUserFolder();
// The game's one profile back to what a fresh one holds (volumes, values, points, flags,
// progress, rule preset, no listener), the rewards' flags and the statistics cleared: a
// test before in the same process may have changed any of them.
void ResetProfile();
// The build folder, where the game binary and the generated demo assets live.
std::string BuildDir();
std::string SourceDir();

// Deletes the window manager, then the windows it still listed without auto-delete: the
// manager lets go of those at shutdown, and in a test the test made them.
void DestroyWindowManagerAndTestWindows();

}  // namespace testsupport
