#include "core/File.h"

#include <fstream>

#include "core/Platform.h"

std::string ResolvePath(const std::string& p) {
    static const std::string kUser = "user:";
    if (p.compare(0, kUser.size(), kUser) == 0) return GetPlatform()->GetUserFolder() + "/" + p.substr(kUser.size());
    if (p.find("assets/") != std::string::npos) return p;
    return "assets/" + p;
}

bool FileExists(const std::string& logicalPath) {
    std::ifstream in(ResolvePath(logicalPath), std::ios::binary);
    return static_cast<bool>(in);
}

TFile::TFile() = default;

TFile::TFile(const char* path, const char* mode) {
    bool write = mode && mode[0] != 'r';
    Open(path ? path : "", write);
}

TFile::~TFile() { Close(); }

bool TFile::Open(const std::string& path, bool write) {
    Close();
    if (OpenPath(path, write)) mOpenCount = RefPtr<int32_t>(new int32_t(1));
    return IsOpen();
}

bool TFile::OpenPath(const std::string& p, bool write) {
    mWrite = write ? 1 : 0;
    mPath = ResolvePath(p);
    mFile = nullptr;
    if (!write && !GetPlatform()->GetLanguage().empty()) mFile = OpenLocalized(mPath);
    if (!mFile) mFile = std::fopen(mPath.c_str(), write ? "wb" : "rb");
    return mFile != nullptr;
}

FILE* TFile::OpenLocalized(const std::string& r) {
    size_t slash = r.find('/');
    if (slash == std::string::npos || slash == 0) return nullptr;
    std::string name = r.substr(0, slash + 1) + GetPlatform()->GetLanguage() + "/" + r.substr(slash + 1);
    FILE* f = std::fopen(name.c_str(), "rb");
    if (f) mPath = name;
    return f;
}

int32_t TFile::GetSize() const {
    if (!mFile) return -1;
    std::ifstream in(mPath, std::ios::binary | std::ios::ate);
    if (!in) return -1;
    return static_cast<int32_t>(in.tellg());
}

int32_t TFile::Read(void* buffer, int32_t size) {
    if (!mFile) return -1;
    if (size <= 0) return 0;
    return static_cast<int32_t>(std::fread(buffer, static_cast<size_t>(size), 1, mFile));
}

int32_t TFile::Write(const void* buffer, size_t size) {
    if (!mFile) return -1;
    return static_cast<int32_t>(std::fwrite(buffer, 1, size, mFile));
}

void TFile::Flush() {
    if (mFile) std::fflush(mFile);
}

void TFile::Close() {
    if (mFile) {
        if (mOpenCount.IsValid()) --*mOpenCount;
        if (!mOpenCount.IsValid() || *mOpenCount <= 0) std::fclose(mFile);
        mFile = nullptr;
    }
    mPath.clear();
    mOpenCount.Reset();
}
