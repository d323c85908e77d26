/*
 * Gives tests their own folders, environment variables and game state, and puts things back
 * afterwards. The scoped types do their set-up in the constructor and undo it in the destructor,
 * so they must be destroyed in reverse order when nested. The free functions cover files, the
 * per-user folder, the profile and the window manager. Most file helpers ignore errors, so a test
 * that depends on the outcome has to check it.
 */
#include "TestSupport.h"

#include "core/Platform.h"
#include "mahjong/MahjongSettings.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"
#include "ui/Window.h"
#include "ui/WindowManager.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace testsupport {

// An empty TMPDIR counts as unset. mkdtemp fills in the X's in place, and mPath stays empty if it
// fails.
TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/km-test-XXXXXX";
    std::string buf = pattern;
    if (mkdtemp(buf.data()) != nullptr) mPath = buf;
}

TempDir::~TempDir() {
    // An empty path means no folder was made, so there is nothing to remove.
    if (!mPath.empty()) RemoveTree(mPath);
}

ScopedHome::ScopedHome(size_t length, const std::vector<std::string>& folders) {
    std::string base = "/tmp/kmXXXXXX";
    // mkdtemp comes last, so a length that cannot be met creates nothing on disk.
    if (length < base.size() || (length > base.size() && folders.empty()) || mkdtemp(base.data()) == nullptr) {
        ADD_FAILURE() << "no home folder of " << length << " characters can be made under /tmp";
        return;
    }
    mBase = base;
    std::string path = base;
    // Overshoots, then cuts. With length 19 and "home" first, the 13 character base grows to 18,
    // then past 19; the cut leaves a trailing slash, which becomes 'x', ending in "/homex".
    for (size_t i = 0; path.size() < length; ++i) path += "/" + folders[i % folders.size()];
    path.resize(length);
    // A path that ends in a slash names the folder before it, one character shorter.
    if (path.back() == '/') path.back() = 'x';
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) ADD_FAILURE() << "cannot make " << path << ": " << ec.message();
    mPath = path;
    // Saves the old values before either variable is overwritten, noting unset apart from empty.
    for (auto [name, old, had] : {std::tuple{"HOME", &mOldHome, &mHadHome},
                                  std::tuple{"XDG_DATA_HOME", &mOldDataHome, &mHadDataHome}}) {
        const char* value = std::getenv(name);
        *had = value != nullptr;
        *old = value ? value : "";
    }
    setenv("HOME", mPath.c_str(), 1);
    setenv("XDG_DATA_HOME", (mPath + "/.local/share").c_str(), 1);
    // Has to follow the setenv calls for the folders to land in this home.
    GetPlatform()->CreateUserFolders();
}

ScopedHome::~ScopedHome() {
    // An empty mBase means the constructor gave up before touching the environment.
    if (mBase.empty()) return;
    for (auto [name, old, had] : {std::tuple{"HOME", &mOldHome, mHadHome},
                                  std::tuple{"XDG_DATA_HOME", &mOldDataHome, mHadDataHome}}) {
        if (had)
            setenv(name, old->c_str(), 1);
        else
            unsetenv(name);
    }
    // Removes from the mkdtemp folder down, as mPath may lie several levels below it.
    RemoveTree(mBase);
}

ScopedWorkDir::ScopedWorkDir() {
    std::error_code ec;
    mOldDir = fs::current_path(ec).string();
    fs::current_path(mDir.Path(), ec);
}

// Leaves the temp folder before the mDir member is destroyed, so the folder being removed is no
// longer the current one.
ScopedWorkDir::~ScopedWorkDir() {
    std::error_code ec;
    fs::current_path(mOldDir, ec);
}

void ScopedWorkDir::Write(const std::string& relPath, const std::string& content) const {
    WriteFile(mDir.Path() + "/" + relPath, content);
}

bool WriteFile(const std::string& path, const std::string& content) {
    std::error_code ec;
    fs::path p(path);
    // A failure to make the parents is not checked here; it shows when the file cannot be opened.
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return static_cast<bool>(out);
}

// A missing file and an empty one look the same here; PathExists tells them apart.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool PathExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

void MakeDirs(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
}

void RemoveTree(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

void UseGameIdentity() {
    // UserFolder spells out the same two names, so change them together, and set them before the
    // folders are created.
    GetPlatform()->SetCompanyName("Orvane Games");
    GetPlatform()->SetGameName("KelvaraMahjong");
    GetPlatform()->CreateUserFolders();
}

std::string UserFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    return std::string(xdg ? xdg : "") + "/Orvane Games/KelvaraMahjong";
}

void EmptyUserFolder() {
    std::error_code ec;
    // With the error code overload a missing folder gives an empty loop, not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(UserFolder(), ec))
        if (entry.path().filename() != "log.txt") std::filesystem::remove_all(entry.path(), ec);
}

// The qualified call runs the base class's own Reset by name, and the plain one then clears the
// progress.
void ResetProfile() {
    TUserInfo* profile = GetUserInfo();
    // The game's Reset keeps the base block (volumes, values, points): a progress reset.
    profile->TBaseUserInfo::Reset();
    profile->Reset();
    *profile->mMahjongSettings = TBaseMahjongSettings();
    // Drops the pointer to a listener that an earlier test may have set.
    profile->mListener = nullptr;
    for (TReward* reward : gRewardList) reward->ClearNew();
    gRewardConnector.ResetAll();
}

std::string BuildDir() {
    // The environment wins over the compiled-in default, even when it is set but empty.
    const char* dir = std::getenv("KM_BUILD_DIR");
    return dir ? dir : KM_DEFAULT_BUILD_DIR;
}

std::string SourceDir() {
    const char* dir = std::getenv("KM_SOURCE_DIR");
    return dir ? dir : KM_DEFAULT_SOURCE_DIR;
}

void DestroyWindowManagerAndTestWindows() {
    // Collected first, because the lists cannot be read once the manager is gone. Such windows
    // must be made with new and be listed only once, since each entry is deleted below.
    std::vector<TMyWindow*> unowned;
    if (TMyWindowManager* manager = FindWindowManager()) {
        for (const auto* list : {&manager->Stack(), &manager->Popups(), &manager->DelayedPopups()})
            for (TMyWindow* w : *list)
                if (!w->mAutoDelete) unowned.push_back(w);
    }
    DestroyWindowManager();
    for (TMyWindow* w : unowned) delete w;
}

}  // namespace testsupport
