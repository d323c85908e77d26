// The path rule and the engine's file object. "user:" names the per-user folder, a path
// that already holds "assets/" is used as it is, anything else lives under "assets/".
// Every reader of descriptions, saves and the log opens its files through TFile.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/RefPtr.h"

std::string ResolvePath(const std::string& logicalPath);
// Whether the logical path names a file that can be opened for reading.
bool FileExists(const std::string& logicalPath);

class TFile {
public:
    TFile();
    // Opens at once: for writing when the mode does not start with 'r'.
    TFile(const char* path, const char* mode);
    ~TFile();
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    bool Open(const std::string& path, bool write);
    bool OpenPath(const std::string& path, bool write);
    // Tries the language folder variant of a resolved path; null when absent.
    FILE* OpenLocalized(const std::string& resolvedPath);
    bool IsOpen() const { return mFile != nullptr; }
    // The file's size in bytes, -1 when closed. A file of kLargestSize bytes or more gives kLargestSize:
    // no reader takes one whole, and its size cut to 32 bits could pass for a small one.
    int32_t GetSize() const;
    static constexpr int32_t kLargestSize = INT32_MAX;
    // 1 when the whole block was read, 0 otherwise, -1 when closed.
    int32_t Read(void* buffer, int32_t size);
    // Bytes written, -1 when closed.
    int32_t Write(const void* buffer, size_t size);
    void Flush();
    void Close();
    const std::string& GetPath() const { return mPath; }
    bool IsWrite() const { return mWrite != 0; }
    FILE* GetHandle() const { return mFile; }

private:
    FILE* mFile = nullptr;
    RefPtr<int32_t> mOpenCount;
    std::string mPath;
    int32_t mWrite = 0;
};
