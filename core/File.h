// The path rule and the engine's file object. "user:" names the per-user folder, a path
// that already holds "assets/" is used as it is, anything else lives under "assets/".
// Every reader of descriptions, saves and the log opens its files through TFile, and every
// open of a file goes through OpenDescriptor: files are read only when they are plain files
// (a named pipe never blocks a reader), and written only as files of their own (a link or a
// second name planted in the folder is replaced, never written through).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/RefPtr.h"

struct stat;

std::string ResolvePath(const std::string& logicalPath);
// Whether the logical path names a plain file that can be opened for reading.
bool FileExists(const std::string& logicalPath);
// Whether anything at all lies under the resolved name (a file, a folder, a pipe, a link,
// even one that leads nowhere).
bool NameIsTaken(const std::string& resolvedPath);

// open(2) of a resolved path, close-on-exec and without blocking (a named pipe answers at
// once): the descriptor, or -1 with errno set. Every file of the engine is opened here.
int OpenDescriptor(const std::string& resolvedPath, int flags, unsigned mode = 0644);
// link(2) of a resolved path to a second name, -1 with errno set when it fails.
int LinkFile(const std::string& resolvedPath, const std::string& secondName);
// For the tests: every OpenDescriptor and LinkFile of that resolved path (the second name
// for a link) fails with the error, as a file another user owns, a full disk or a file
// system without links would make it fail; 0 lifts it.
void InjectFileFailure(const std::string& resolvedPath, int error);
// For the tests: every LinkFile whose second name lies in that resolved folder fails with
// the error, as on a file system without second names; 0 lifts it.
void InjectLinkFailure(const std::string& resolvedFolder, int error);

// Another name in the file's folder that leads to the same file (the device and inode of
// `info`): a second (hard) name given to it there; empty when it has none. Only a file with
// more than one name can have one. The names a file keeps beside itself, which begin with
// its own name and a dot ("user1.good", "user1.damaged"), do not count: a start that keeps
// a damaged file aside until its replacement is whole gives it such a name.
std::string OtherNameInFolder(const std::string& resolvedPath, const struct stat& info);

// The errors that say a file is not there: anything else met opening a file that is there
// means it cannot be read.
bool IsMissingFileError(int error);

// What the player is told about a file that is there but cannot be read: what kind of entry
// it is, who owns it and its permissions, and the error opening it gave.
struct TUnreadableFile {
    enum class Kind { kFile, kFolder, kPipe, kSocket, kDevice, kOther };
    std::string path;  // resolved
    int error = 0;     // errno of the failed open or read
    Kind kind = Kind::kFile;
    // Whose it is: the user's name (the number when it has none), and whether it is the
    // user the game runs as.
    std::string owner;
    bool ownedByPlayer = true;
    // The permission bits as ls shows them ("rw-------").
    std::string permissions;
};
TUnreadableFile DescribeUnreadableFile(const std::string& resolvedPath, int error);
// A line for the log: "a named pipe, not a plain file", "owner root, rw-------: Permission denied".
std::string UnreadableFileLogText(const TUnreadableFile& file);

class TFile {
public:
    TFile();
    // Opens at once: for writing when the mode does not start with 'r'.
    TFile(const char* path, const char* mode);
    ~TFile();
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    // For reading: a plain file only. For writing: a new file of its own under the name,
    // emptied; a link, a pipe, a folder or a file with a second name there is not written
    // through but replaced (a plain file of its own is emptied in place, as in a folder the
    // game may write files in but not make them).
    bool Open(const std::string& path, bool write);
    // For reading a file the folder keeps beside another (a copy, a kept damaged file): only
    // a plain file of its own. A symbolic link is not followed, and a second (hard) name of
    // another file of the folder is not read: the open fails, and NotOwnFile() says what lies
    // there instead ("a symbolic link", "the same file as <its other name>").
    bool OpenOwnFile(const std::string& path);
    const std::string& NotOwnFile() const { return mNotOwnFile; }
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
    // errno of the last open that failed (ENOENT for a missing file; a file that is there but
    // no plain file gives EISDIR for a folder, ENXIO for anything else); 0 after an open.
    int GetOpenError() const { return mOpenError; }
    bool IsWrite() const { return mWrite != 0; }
    FILE* GetHandle() const { return mFile; }

private:
    FILE* mFile = nullptr;
    RefPtr<int32_t> mOpenCount;
    std::string mPath;
    int32_t mWrite = 0;
    int mOpenError = 0;
    std::string mNotOwnFile;
};
