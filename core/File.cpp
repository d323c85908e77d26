#include "core/File.h"

#include <sys/stat.h>

#include "core/Platform.h"

namespace {
// fopen for reading succeeds on a folder here (it would not on Windows), and a reader
// asking a folder for its size gets a nonsense length; a folder is never a file.
FILE* OpenForReading(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    struct stat info;
    if (f && (fstat(fileno(f), &info) != 0 || S_ISDIR(info.st_mode))) {
        std::fclose(f);
        f = nullptr;
    }
    return f;
}
}  // namespace

std::string ResolvePath(const std::string& p) {
    static const std::string kUser = "user:";
    if (p.compare(0, kUser.size(), kUser) == 0) return GetPlatform()->GetUserFolder() + "/" + p.substr(kUser.size());
    if (p.find("assets/") != std::string::npos) return p;
    return "assets/" + p;
}

bool FileExists(const std::string& logicalPath) {
    FILE* f = OpenForReading(ResolvePath(logicalPath));
    if (f) std::fclose(f);
    return f != nullptr;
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
    if (!mFile) mFile = write ? std::fopen(mPath.c_str(), "wb") : OpenForReading(mPath);
    return mFile != nullptr;
}

FILE* TFile::OpenLocalized(const std::string& r) {
    size_t slash = r.find('/');
    if (slash == std::string::npos || slash == 0) return nullptr;
    std::string name = r.substr(0, slash + 1) + GetPlatform()->GetLanguage() + "/" + r.substr(slash + 1);
    FILE* f = OpenForReading(name);
    if (f) mPath = name;
    return f;
}

int32_t TFile::GetSize() const {
    if (!mFile) return -1;
    struct stat info;
    if (fstat(fileno(mFile), &info) != 0) return -1;
    return info.st_size >= kLargestSize ? kLargestSize : static_cast<int32_t>(info.st_size);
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
