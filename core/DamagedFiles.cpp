#include "core/DamagedFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "core/File.h"
#include "core/Log.h"

namespace {
TDamagedFileListener* gDamagedFileListener = nullptr;
bool gDamagedFileMet = false;
TDamagedFileGathering* gGathering = nullptr;
// Damaged files that could not be moved: saving over them would lose what the player was
// told is kept.
std::set<std::string> gLeftInPlace;
// Files that are there but cannot be read: not the game's to replace.
std::set<std::string> gUnreadable;
// Files mended (or read from their copy) in this run: told once, however often they are
// read (a player chosen again reads the profile again).
std::set<std::string> gMended;
// Files read back from a kept file in this run: once only (a file kept aside again is not
// read back a second time in the run, which would tell the player twice).
std::set<std::string> gReadBack;

// Enough for every damaged copy a player could collect; past it the file stays in place.
constexpr int kMaxKeptCopies = 100;
// The player's files are small; nothing larger is copied or compared.
constexpr off_t kMaxCopiedSize = 64 * 1024 * 1024;

struct FileId {
    dev_t device;
    ino_t inode;
};
// The damaged files about to be replaced, by resolved name: the file that lay under the
// name when it was kept aside, so that what is there after the save tells whether the save
// replaced it.
std::map<std::string, FileId> gReplaced;

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string KeptName(const std::string& path, int copy) {
    return path + (copy == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(copy));
}

// The bytes of a plain file, never read through a link; false when it cannot be read.
bool ReadPlainFile(const std::string& path, std::string& bytes, struct stat& info) {
    const int fd = OpenDescriptor(path, O_RDONLY | O_NOFOLLOW);
    if (fd < 0) return false;
    errno = 0;
    bool ok = fstat(fd, &info) == 0;
    if (ok && (!S_ISREG(info.st_mode) || info.st_size > kMaxCopiedSize)) {
        ok = false;
        errno = S_ISREG(info.st_mode) ? EFBIG : ENXIO;
    }
    bytes.clear();
    if (ok) bytes.resize(static_cast<size_t>(info.st_size));
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t got = read(fd, &bytes[done], bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        ok = got > 0;
        if (ok) done += static_cast<size_t>(got);
        if (got == 0) errno = EIO;  // shorter than it was a moment ago
    }
    const int error = errno;
    close(fd);
    errno = error;
    return ok;
}

// Whether the two plain files hold the same bytes (two names of one file do).
bool SameBytes(const std::string& a, const struct stat& aInfo, const std::string& b, const struct stat& bInfo) {
    if (SameFile(aInfo, bInfo)) return true;
    if (aInfo.st_size != bInfo.st_size || aInfo.st_size > kMaxCopiedSize) return false;
    std::string aBytes, bBytes;
    struct stat info {};
    return ReadPlainFile(a, aBytes, info) && ReadPlainFile(b, bBytes, info) && aBytes == bBytes;
}

// A new file under the name with the bytes and times of the plain file `from`, whole or not
// at all: written under a name of its own beside it, synced and renamed into place (a kill
// leaves at most that temporary file). False, errno set, when it could not be made.
bool CopyPlainFile(const std::string& from, const std::string& to) {
    std::string bytes;
    struct stat info {};
    if (!ReadPlainFile(from, bytes, info)) return false;
    const std::string temp = to + ".tmp";
    unlink(temp.c_str());
    const int fd = OpenDescriptor(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, info.st_mode & 0777);
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        ok = put > 0;
        if (ok) done += static_cast<size_t>(put);
    }
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    ok = ok && futimens(fd, times) == 0 && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temp.c_str(), to.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        errno = error ? error : EIO;
    }
    return ok;
}

bool Older(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// The first free name to keep the file under, or the name that already holds these very
// bytes: a second name or a copy given by an earlier start whose replacement was never
// written, or the kept file a start gave back its own name (PutBackKeptDamagedFile). With
// every name taken, the name of the oldest kept plain file, which gives it up (givenUp).
struct KeptNameChoice {
    std::string name;
    bool alreadyKept = false;
    bool givenUp = false;
};
KeptNameChoice ChooseKeptName(const std::string& path) {
    struct stat file {};
    const bool there = lstat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode);
    KeptNameChoice choice;
    std::string oldest;
    struct timespec oldestTime {};
    for (int copy = 1; copy <= kMaxKeptCopies; ++copy) {
        const std::string candidate = KeptName(path, copy);
        struct stat info {};
        if (lstat(candidate.c_str(), &info) != 0) {
            if (choice.name.empty()) choice.name = candidate;
            continue;
        }
        if (!S_ISREG(info.st_mode)) continue;
        if (there && SameBytes(path, file, candidate, info)) return KeptNameChoice{candidate, true, false};
        if (oldest.empty() || Older(info.st_mtim, oldestTime)) {
            oldest = candidate;
            oldestTime = info.st_mtim;
        }
    }
    if (choice.name.empty() && !oldest.empty()) choice = KeptNameChoice{oldest, false, true};
    return choice;
}

void LeaveInPlace(const std::string& path, const char* what, const std::string& why) {
    GetLog()->Write("damaged %s file %s could not be kept aside: %s", what, path.c_str(), why.c_str());
    GetLog()->Write("damaged %s file %s stays where it is; nothing is saved over it", what, path.c_str());
    gLeftInPlace.insert(path);
}

void Report(const std::string& keptPath) {
    if (gGathering) {
        gGathering->Add(keptPath);
        return;
    }
    if (gDamagedFileMet) return;
    gDamagedFileMet = true;
    if (gDamagedFileListener) gDamagedFileListener->OnFirstDamagedFile(keptPath);
}
}  // namespace

void SetDamagedFileListener(TDamagedFileListener* listener) { gDamagedFileListener = listener; }

std::string KeepDamagedFileAside(const std::string& logicalPath, const char* what) {
    const std::string path = ResolvePath(logicalPath);
    // rename() replaces what lies under the new name: an earlier damaged copy is never the
    // one given up, so the first free name is taken.
    const KeptNameChoice choice = ChooseKeptName(path);
    const std::string& kept = choice.name;
    // The oldest kept file gives up its name: rename() replaces it in one step.
    if (choice.givenUp)
        GetLog()->Write("every kept name of the %s file %s is taken: the oldest, %s, gives up its name", what,
                        path.c_str(), kept.c_str());
    errno = 0;
    // Bytes an earlier start kept under a second name already lose only their first one
    // (rename() between two names of one file does nothing).
    const bool moved = !kept.empty() && (choice.alreadyKept ? std::remove(path.c_str()) == 0
                                                            : std::rename(path.c_str(), kept.c_str()) == 0);
    if (!moved) {
        LeaveInPlace(path, what, kept.empty() ? "no free name beside it" : std::strerror(errno));
        Report(path);
        return std::string();
    }
    GetLog()->Write("damaged %s file %s kept aside as %s", what, path.c_str(), kept.c_str());
    Report(kept);
    return kept;
}

std::string KeepDamagedFileAsideUntilReplaced(const std::string& logicalPath, const char* what) {
    const std::string path = ResolvePath(logicalPath);
    const KeptNameChoice choice = ChooseKeptName(path);
    if (choice.name.empty()) {
        LeaveInPlace(path, what, "no free name beside it");
        return std::string();
    }
    // The oldest kept file gives up its name first: a link or a copy is never made over a
    // file. A kill right after leaves the damaged file under its own name, with a free name
    // beside it for the next start.
    if (choice.givenUp) {
        if (unlink(choice.name.c_str()) != 0) {
            LeaveInPlace(path, what, std::strerror(errno));
            return std::string();
        }
        GetLog()->Write("every kept name of the %s file %s is taken: the oldest, %s, gave up its name", what,
                        path.c_str(), choice.name.c_str());
    }
    struct stat original {};
    if (lstat(path.c_str(), &original) == 0) gReplaced[path] = FileId{original.st_dev, original.st_ino};
    if (choice.alreadyKept) {
        GetLog()->Write("damaged %s file %s was kept aside as %s already", what, path.c_str(), choice.name.c_str());
        return choice.name;
    }
    if (LinkFile(path, choice.name) == 0) {
        GetLog()->Write("damaged %s file %s kept aside as %s", what, path.c_str(), choice.name.c_str());
        return choice.name;
    }
    // No second names here (some file systems have none): a copy, never a rename, as the
    // file must keep its own name until its replacement is whole.
    const int linkError = errno;
    errno = 0;
    if (!CopyPlainFile(path, choice.name)) {
        gReplaced.erase(path);
        LeaveInPlace(path, what, std::strerror(errno));
        return std::string();
    }
    GetLog()->Write("damaged %s file %s kept aside as %s (a copy: no second name: %s)", what, path.c_str(),
                    choice.name.c_str(), std::strerror(linkError));
    return choice.name;
}

bool SettleDamagedFile(const std::string& logicalPath, const std::string& keptPath, const char* what) {
    const std::string path = ResolvePath(logicalPath);
    const auto replaced = gReplaced.find(path);
    const bool known = replaced != gReplaced.end();
    const FileId original = known ? replaced->second : FileId{};
    if (known) gReplaced.erase(replaced);
    struct stat now {}, kept {};
    const bool there = lstat(path.c_str(), &now) == 0;
    if (keptPath.empty()) return false;
    if (lstat(keptPath.c_str(), &kept) != 0) return there;
    const bool unchanged =
        there && (SameFile(now, kept) || (known && now.st_dev == original.device && now.st_ino == original.inode));
    if (unchanged) {
        GetLog()->Write("damaged %s file %s stays where it is, and as %s: what was read back from it was not written",
                        what, path.c_str(), keptPath.c_str());
        return false;
    }
    if (there) return true;
    // Gone, and nothing written in its place: back under its own name for the next start,
    // and not saved over in this run, as the kept file is the only copy.
    if (std::rename(keptPath.c_str(), path.c_str()) == 0) {
        GetLog()->Write("damaged %s file %s put back from %s: what was read back from it was not written", what,
                        path.c_str(), keptPath.c_str());
        gLeftInPlace.insert(path);
    } else {
        GetLog()->Write("damaged %s file %s could not be put back from %s: %s", what, path.c_str(), keptPath.c_str(),
                        std::strerror(errno));
    }
    return false;
}

std::string PutBackKeptDamagedFile(const std::string& logicalPath, const char* what, const std::string& newerThan) {
    const std::string path = ResolvePath(logicalPath);
    if (NameIsTaken(path) || gReadBack.count(path) != 0) return std::string();
    // The newest of the kept files: the last bytes saved under the name; none of them when
    // the file of its own under newerThan is newer still.
    std::string newest;
    struct timespec newestTime {};
    if (!newerThan.empty()) {
        const std::string other = ResolvePath(newerThan);
        struct stat info {};
        if (lstat(other.c_str(), &info) == 0 && S_ISREG(info.st_mode) && OtherNameInFolder(other, info).empty()) {
            newest = other;
            newestTime = info.st_mtim;
        }
    }
    const std::string passedOver = newest;
    for (int copy = 1; copy <= kMaxKeptCopies; ++copy) {
        const std::string candidate = KeptName(path, copy);
        struct stat info {};
        if (lstat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // A second name of another file of the folder (another player's profile) holds none
        // of this file's bytes: reading it back would hand that file's content over.
        const std::string other = OtherNameInFolder(candidate, info);
        if (!other.empty()) {
            GetLog()->Write("%s file %s is not there; its kept file %s is not read back: it is the same file as %s",
                            what, path.c_str(), candidate.c_str(), other.c_str());
            continue;
        }
        if (!newest.empty() && !Older(newestTime, info.st_mtim)) continue;
        newest = candidate;
        newestTime = info.st_mtim;
    }
    if (newest.empty()) return std::string();
    if (newest == passedOver) {
        GetLog()->Write("%s file %s is not there; no kept file of it is newer than %s", what, path.c_str(),
                        passedOver.c_str());
        return std::string();
    }
    // Under both names from here on (a second name, or a copy where there are none), so that
    // reading it keeps it aside as it is, and a kill meanwhile leaves it as it was.
    errno = 0;
    if (LinkFile(newest, path) != 0 && !CopyPlainFile(newest, path)) {
        GetLog()->Write("%s file %s is not there, and its damaged file %s could not be read back: %s", what,
                        path.c_str(), newest.c_str(), std::strerror(errno));
        return std::string();
    }
    GetLog()->Write("%s file %s is not there: read back from %s, kept aside by a start that ended before it was "
                    "written again",
                    what, path.c_str(), newest.c_str());
    gReadBack.insert(path);
    return newest;
}

bool LeaveUnreadableFile(const TUnreadableFile& file, const char* what) {
    if (!gUnreadable.insert(file.path).second) return false;
    GetLog()->Write("%s file %s cannot be read (%s): left as it is, nothing is saved over it", what, file.path.c_str(),
                    UnreadableFileLogText(file).c_str());
    if (gGathering) gGathering->AddUnreadable(file);
    gDamagedFileMet = true;
    return true;
}

bool IsUnreadableFileLeftInPlace(const std::string& resolvedPath) { return gUnreadable.count(resolvedPath) != 0; }

void NoteMendedFile(const TMendedFile& mended) {
    gDamagedFileMet = true;
    if (!gMended.insert(mended.path).second) return;
    if (gGathering) gGathering->AddMended(mended);
}

bool HasDamagedFileBeenMet() { return gDamagedFileMet; }

bool IsDamagedFileLeftInPlace(const std::string& resolvedPath) { return gLeftInPlace.count(resolvedPath) != 0; }

TDamagedFileGathering::TDamagedFileGathering() : mOuter(gGathering) { gGathering = this; }

TDamagedFileGathering::~TDamagedFileGathering() { gGathering = mOuter; }

void ReportPlayerList(const TPlayerListReport& report) {
    gDamagedFileMet = true;
    if (gDamagedFileListener) gDamagedFileListener->OnPlayerListReport(report);
}

void ReportDamagedProfile(const std::string& player, const std::string& keptPath) {
    gDamagedFileMet = true;
    if (gDamagedFileListener) gDamagedFileListener->OnDamagedProfile(player, keptPath);
}

void ReportUnreadableProfile(const std::string& player, const TUnreadableFile& file) {
    gDamagedFileMet = true;
    if (gDamagedFileListener) gDamagedFileListener->OnUnreadableProfile(player, file);
}

void ReportMendedProfile(const std::string& player, const std::string& keptPath, bool saved) {
    gDamagedFileMet = true;
    if (gDamagedFileListener) gDamagedFileListener->OnMendedProfile(player, keptPath, saved);
}

void ReportRestoredProfile(const std::string& player, const std::string& keptPath, bool saved, bool earlierSave) {
    gDamagedFileMet = true;
    if (gDamagedFileListener) gDamagedFileListener->OnRestoredProfile(player, keptPath, saved, earlierSave);
}

void ReportReadBackProfile(const std::string& player, const std::string& keptPath, bool fromCopy) {
    gDamagedFileMet = true;
    if (gDamagedFileListener) gDamagedFileListener->OnReadBackProfile(player, keptPath, fromCopy);
}

void ResetDamagedFiles() {
    gDamagedFileMet = false;
    gReplaced.clear();
    gReadBack.clear();
    gLeftInPlace.clear();
    gUnreadable.clear();
    gMended.clear();
}
