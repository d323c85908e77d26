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
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/km-test-XXXXXX";
    std::string buf = pattern;
    if (mkdtemp(buf.data()) != nullptr) mPath = buf;
}

TempDir::~TempDir() {
    if (!mPath.empty()) RemoveTree(mPath);
}

ScopedWorkDir::ScopedWorkDir() {
    std::error_code ec;
    mOldDir = fs::current_path(ec).string();
    fs::current_path(mDir.Path(), ec);
}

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
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return static_cast<bool>(out);
}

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
    for (const auto& entry : std::filesystem::directory_iterator(UserFolder(), ec))
        if (entry.path().filename() != "log.txt") std::filesystem::remove_all(entry.path(), ec);
}

void ResetProfile() {
    TUserInfo* profile = GetUserInfo();
    // The game's Reset keeps the base block (volumes, values, points): a progress reset.
    profile->TBaseUserInfo::Reset();
    profile->Reset();
    *profile->mMahjongSettings = TBaseMahjongSettings();
    profile->mListener = nullptr;
    for (TReward* reward : gRewardList) reward->ClearNew();
    gRewardConnector.ResetAll();
}

std::string BuildDir() {
    const char* dir = std::getenv("KM_BUILD_DIR");
    return dir ? dir : KM_DEFAULT_BUILD_DIR;
}

std::string SourceDir() {
    const char* dir = std::getenv("KM_SOURCE_DIR");
    return dir ? dir : KM_DEFAULT_SOURCE_DIR;
}

void DestroyWindowManagerAndTestWindows() {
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
