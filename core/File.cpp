/*
 * Turns logical paths into real ones and opens, reads and writes plain files through stdio. Each
 * open goes through OpenDescriptor, where failures set by InjectFileFailure take effect, and is
 * then checked on the descriptor rather than on the name. TFile keeps the path, the error of a
 * failed open and a count that decides when the stream is closed. Other functions examine a name
 * without opening the file.
 */
#include "core/File.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

#include "core/Platform.h"

namespace {
std::map<std::string, int>& InjectedFailures() {
    static std::map<std::string, int> failures;
    return failures;
}

std::map<std::string, int>& InjectedLinkFailures() {
    static std::map<std::string, int> failures;
    return failures;
}

int InjectedFailure(const std::string& path) {
    const std::map<std::string, int>& failures = InjectedFailures();
    if (failures.empty()) return 0;
    const auto it = failures.find(path);
    return it == failures.end() ? 0 : it->second;
}

// The descriptor back to blocking reads and writes (a plain file never waits anyway) and
// wrapped for stdio.
FILE* Wrap(int fd, const char* mode, int& error) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* f = fdopen(fd, mode);
    if (!f) {
        error = errno;
        close(fd);
    }
    return f;
}

// Only a plain file is read: a folder would give a reader a nonsense length, and a named
// pipe or a device could block the game for ever or feed it without end.
// notOwn given: only a file of the folder's own is read (TFile::OpenOwnFile), and what lies
// there instead is described in it.
FILE* OpenForReading(const std::string& path, int& error, std::string* notOwn = nullptr) {
    const int fd = OpenDescriptor(path, O_RDONLY | (notOwn ? O_NOFOLLOW : 0));
    if (fd < 0) {
        error = errno;
        if (notOwn && error == ELOOP) *notOwn = "a symbolic link";
        return nullptr;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // The open succeeded, so errno tells nothing about the wrong kind of file: a folder gives
        // EISDIR, a pipe or device ENXIO.
        error = S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
        close(fd);
        return nullptr;
    }
    // Checked on the file opened, so that a name changed meanwhile cannot slip through.
    const std::string other = notOwn ? OtherNameInFolder(path, info) : std::string();
    if (!other.empty()) {
        *notOwn = "the same file as " + other;
        error = EMLINK;
        close(fd);
        return nullptr;
    }
    return Wrap(fd, "rb", error);
}

// The folder's files are replaced, never written through: what lies under the name is
// taken as it is only when it is a plain file with no other name (emptied then), else it
// is unlinked and a new file made in its place, never following a link.
FILE* OpenForWriting(const std::string& path, int& error) {
    // No O_TRUNC: it would empty a file that has a second name before the link count below could
    // be checked.
    int fd = OpenDescriptor(path, O_WRONLY | O_CREAT | O_NOFOLLOW, 0666);
    if (fd >= 0) {
        struct stat info {};
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 && ftruncate(fd, 0) == 0)
            return Wrap(fd, "wb", error);
        close(fd);
    }
    // Not checked: if something still holds the name, such as a folder, O_EXCL makes the next open
    // fail and its error is returned.
    unlink(path.c_str());
    fd = OpenDescriptor(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    return Wrap(fd, "wb", error);
}
}  // namespace

// Injected and real failures look alike to callers: -1 with errno set. O_NONBLOCK keeps opening a
// pipe from waiting for its other end.
int OpenDescriptor(const std::string& resolvedPath, int flags, unsigned mode) {
    if (const int injected = InjectedFailure(resolvedPath)) {
        errno = injected;
        return -1;
    }
    int fd;
    do fd = open(resolvedPath.c_str(), flags | O_CLOEXEC | O_NONBLOCK, static_cast<mode_t>(mode));
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Fails, as link does, when secondName is taken. A failure set for the folder wins over one set
// for the name: for "a/b" the folder "a" is looked up first.
int LinkFile(const std::string& resolvedPath, const std::string& secondName) {
    const size_t slash = secondName.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : secondName.substr(0, slash);
    const std::map<std::string, int>& linkFailures = InjectedLinkFailures();
    const auto inFolder = linkFailures.empty() ? linkFailures.end() : linkFailures.find(folder);
    if (const int injected = inFolder != linkFailures.end() ? inFolder->second : InjectedFailure(secondName)) {
        errno = injected;
        return -1;
    }
    return link(resolvedPath.c_str(), secondName.c_str());
}

void InjectFileFailure(const std::string& resolvedPath, int error) {
    if (error == 0)
        InjectedFailures().erase(resolvedPath);
    else
        InjectedFailures()[resolvedPath] = error;
}

void InjectLinkFailure(const std::string& resolvedFolder, int error) {
    if (error == 0)
        InjectedLinkFailures().erase(resolvedFolder);
    else
        InjectedLinkFailures()[resolvedFolder] = error;
}

// Empty when no other name is found or the folder cannot be listed. The test for a file's own
// names works one way: for "p1" the name "p1.good" is passed over, but for "p1.good" the name "p1"
// is found.
std::string OtherNameInFolder(const std::string& path, const struct stat& info) {
    if (info.st_nlink < 2) return std::string();
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    const std::string own = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return std::string();
    std::string found;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == own || name == "." || name == "..") continue;
        // The names a file keeps beside itself ("<name>.good", "<name>.damaged" given while it
        // was replaced) are its own.
        if (name.size() > own.size() && name.compare(0, own.size(), own) == 0 && name[own.size()] == '.') continue;
        // lstat, so that a symbolic link counts as itself and not as the file it leads to.
        struct stat other {};
        if (lstat((folder + "/" + name).c_str(), &other) == 0 && other.st_dev == info.st_dev &&
            other.st_ino == info.st_ino) {
            found = folder + "/" + name;
            break;
        }
    }
    closedir(dir);
    return found;
}

bool IsMissingFileError(int error) { return error == ENOENT || error == ENOTDIR; }

// True also for a link that leads nowhere, where FileExists is false.
bool NameIsTaken(const std::string& resolvedPath) {
    struct stat info {};
    return lstat(resolvedPath.c_str(), &info) == 0;
}

TUnreadableFile DescribeUnreadableFile(const std::string& resolvedPath, int error) {
    TUnreadableFile file;
    file.path = resolvedPath;
    file.error = error;
    // The name itself, never what a link under it leads to.
    struct stat info {};
    if (lstat(resolvedPath.c_str(), &info) != 0) {
        file.kind = TUnreadableFile::Kind::kOther;
        return file;
    }
    using Kind = TUnreadableFile::Kind;
    file.kind = S_ISREG(info.st_mode)                             ? Kind::kFile
                : S_ISDIR(info.st_mode)                           ? Kind::kFolder
                : S_ISFIFO(info.st_mode)                          ? Kind::kPipe
                : S_ISSOCK(info.st_mode)                          ? Kind::kSocket
                : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? Kind::kDevice
                                                                  : Kind::kOther;
    file.ownedByPlayer = info.st_uid == geteuid();
    // Holds the strings entry points at, so the owner's name is copied while it lives. A user not
    // found is given by number.
    std::vector<char> names(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(info.st_uid, &entry, names.data(), names.size(), &found) == 0 && found && found->pw_name)
        file.owner = found->pw_name;
    else
        file.owner = std::to_string(info.st_uid);
    // Shifting 0400 right walks from the owner's read bit to the others' execute bit: mode 0640
    // gives "rw-r-----".
    static const char kLetters[] = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit)
        file.permissions += (info.st_mode & (0400u >> bit)) ? kLetters[bit] : '-';
    return file;
}

std::string UnreadableFileLogText(const TUnreadableFile& file) {
    using Kind = TUnreadableFile::Kind;
    switch (file.kind) {
        case Kind::kFolder: return "a folder, not a plain file";
        case Kind::kPipe: return "a named pipe, not a plain file";
        case Kind::kSocket: return "a socket, not a plain file";
        case Kind::kDevice: return "a device, not a plain file";
        case Kind::kOther: return file.error ? std::strerror(file.error) : "not a plain file";
        case Kind::kFile: break;
    }
    return "owner " + file.owner + ", " + file.permissions + ": " + (file.error ? std::strerror(file.error) : "unreadable");
}

// With the user folder "/home/u", "user:a.dat" becomes "/home/u/a.dat"; "img/b.png" becomes
// "assets/img/b.png". Resolve a path once only: a second pass would put "assets/" before
// "/home/u/a.dat".
std::string ResolvePath(const std::string& p) {
    static const std::string kUser = "user:";
    if (p.compare(0, kUser.size(), kUser) == 0) return GetPlatform()->GetUserFolder() + "/" + p.substr(kUser.size());
    if (p.find("assets/") != std::string::npos) return p;
    return "assets/" + p;
}

// Really opens the file, so a folder, a pipe or a file without read permission counts as not
// there.
bool FileExists(const std::string& logicalPath) {
    int error = 0;
    FILE* f = OpenForReading(ResolvePath(logicalPath), error);
    if (f) std::fclose(f);
    return f != nullptr;
}

TFile::TFile() = default;

// Only the first letter of mode counts: "rb" reads, "wb" writes, and a null mode reads.
TFile::TFile(const char* path, const char* mode) {
    bool write = mode && mode[0] != 'r';
    Open(path ? path : "", write);
}

TFile::~TFile() { Close(); }

// Close comes first because OpenPath overwrites mFile without closing it. The count is made only
// for an open that succeeded.
bool TFile::Open(const std::string& path, bool write) {
    Close();
    if (OpenPath(path, write)) mOpenCount = RefPtr<int32_t>(new int32_t(1));
    return IsOpen();
}

bool TFile::OpenOwnFile(const std::string& path) {
    Close();
    mWrite = 0;
    mPath = ResolvePath(path);
    mOpenError = 0;
    mNotOwnFile.clear();
    mFile = OpenForReading(mPath, mOpenError, &mNotOwnFile);
    if (mFile) {
        mOpenError = 0;
        mOpenCount = RefPtr<int32_t>(new int32_t(1));
    }
    return IsOpen();
}

bool TFile::OpenPath(const std::string& p, bool write) {
    mWrite = write ? 1 : 0;
    mPath = ResolvePath(p);
    mFile = nullptr;
    mOpenError = 0;
    mNotOwnFile.clear();
    // The language's file is tried first and its failure is not recorded: mOpenError tells only of
    // the plain path opened next.
    if (!write && !GetPlatform()->GetLanguage().empty()) mFile = OpenLocalized(mPath);
    if (!mFile) mFile = write ? OpenForWriting(mPath, mOpenError) : OpenForReading(mPath, mOpenError);
    if (mFile) mOpenError = 0;
    return mFile != nullptr;
}

// Puts the language after the first folder: "assets/img/b.png" with "de" is looked for as
// "assets/de/img/b.png". mPath changes only on success, so that the caller can still open the
// plain path.
FILE* TFile::OpenLocalized(const std::string& r) {
    size_t slash = r.find('/');
    if (slash == std::string::npos || slash == 0) return nullptr;
    std::string name = r.substr(0, slash + 1) + GetPlatform()->GetLanguage() + "/" + r.substr(slash + 1);
    int error = 0;
    FILE* f = OpenForReading(name, error);
    if (f) mPath = name;
    return f;
}

// Returns -1 when nothing is open or fstat fails. A larger file is given as kLargestSize, so that
// value means "this size or more".
int32_t TFile::GetSize() const {
    if (!mFile) return -1;
    struct stat info;
    if (fstat(fileno(mFile), &info) != 0) return -1;
    return info.st_size >= kLargestSize ? kLargestSize : static_cast<int32_t>(info.st_size);
}

// Asks fread for one block of size bytes, so the result is 1 when all of it was read and 0 when
// not, not a byte count. A short read may still have moved the position and filled part of the
// buffer.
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

// The stream is closed when the count falls to zero or there is none; otherwise this object only
// lets go of it. A second call finds mFile null and closes nothing. mOpenError is left as it was.
void TFile::Close() {
    if (mFile) {
        if (mOpenCount.IsValid()) --*mOpenCount;
        if (!mOpenCount.IsValid() || *mOpenCount <= 0) std::fclose(mFile);
        mFile = nullptr;
    }
    mPath.clear();
    mOpenCount.Reset();
}
