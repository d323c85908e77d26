#include "core/DamagedFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "core/BufferBin.h"
#include "core/File.h"
#include "core/Log.h"
#include "core/PlayerFolder.h"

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
// Findings told in this run, by file and case: once only.
std::set<std::string> gFindings;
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

// Whether a kept file may hold a whole save: its checksum holds, or does once one flipped
// bit is put back. One that cannot be read is not the game's to give up either.
bool MayBeWholeSave(const std::string& path) {
    std::string bytes;
    struct stat info {};
    if (!ReadPlainFile(path, bytes, info)) return true;
    if (bytes.size() < 4) return false;
    std::vector<uint8_t> data(bytes.begin() + 4, bytes.end());
    return RestoreOneFlippedBit(data, StoredChecksum(reinterpret_cast<const uint8_t*>(bytes.data())), 0);
}

// The first free name to keep the file under, or the name that already holds these very
// bytes: a second name or a copy given by an earlier start whose replacement was never
// written, or the kept file a start gave back its own name (PutBackKeptFile). A name under
// which lies a symbolic link or a second name of another file is free (replaced: what it
// led to keeps its bytes); a folder, a pipe or a file that cannot be read is passed over.
// With every name taken, the name of the oldest kept plain file that holds no whole save,
// which gives it up (givenUp); none when every one may hold one (noName).
struct KeptNameChoice {
    std::string name;
    bool alreadyKept = false;
    bool givenUp = false;
    bool replaced = false;
    bool noName = false;
};
KeptNameChoice ChooseKeptName(const std::string& path) {
    struct stat file {};
    const bool there = lstat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode);
    KeptNameChoice choice;
    std::vector<std::pair<struct timespec, std::string>> plain;
    for (int copy = 1; copy <= kMaxKeptFiles; ++copy) {
        const std::string candidate = KeptFileName(path, copy);
        struct stat info {};
        if (lstat(candidate.c_str(), &info) != 0) {
            if (choice.name.empty()) choice.name = candidate;
            continue;
        }
        if (S_ISLNK(info.st_mode)) {
            if (choice.name.empty()) choice = KeptNameChoice{candidate, false, false, true, false};
            continue;
        }
        if (!S_ISREG(info.st_mode)) continue;
        if (there && SameBytes(path, file, candidate, info)) return KeptNameChoice{candidate, true, false, false, false};
        if (info.st_nlink > 1 && !OtherNameInFolder(candidate, info).empty()) {
            if (choice.name.empty()) choice = KeptNameChoice{candidate, false, false, true, false};
            continue;
        }
        plain.emplace_back(info.st_mtim, candidate);
    }
    if (!choice.name.empty()) return choice;
    std::sort(plain.begin(), plain.end(), [](const auto& a, const auto& b) { return Older(a.first, b.first); });
    for (const auto& [time, candidate] : plain)
        if (!MayBeWholeSave(candidate)) return KeptNameChoice{candidate, false, true, false, false};
    choice.noName = true;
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

namespace {
// The file at the resolved path moved to a kept name beside it (rename() replaces what lies
// there: a link, a second name, or the oldest damaged kept file giving up its name); empty
// when it could not be moved, the file then left in place.
std::string MoveAside(const std::string& path, const char* what, const char* kind) {
    const KeptNameChoice choice = ChooseKeptName(path);
    const std::string& kept = choice.name;
    if (choice.givenUp)
        GetLog()->Write("every kept name of the %s file %s is taken: the oldest damaged one, %s, gives up its name",
                        what, path.c_str(), kept.c_str());
    errno = 0;
    // Bytes an earlier start kept under a second name already lose only their first one
    // (rename() between two names of one file does nothing).
    const bool moved = !kept.empty() && (choice.alreadyKept ? std::remove(path.c_str()) == 0
                                                            : std::rename(path.c_str(), kept.c_str()) == 0);
    if (!moved) {
        LeaveInPlace(path, what,
                     kept.empty() ? "every name beside it is taken by what no start replaces" : std::strerror(errno));
        return std::string();
    }
    GetLog()->Write("%s %s file %s kept aside as %s", kind, what, path.c_str(), kept.c_str());
    return kept;
}
}  // namespace

std::string KeepDamagedFileAside(const std::string& logicalPath, const char* what) {
    const std::string path = ResolvePath(logicalPath);
    const std::string kept = MoveAside(path, what, "damaged");
    Report(kept.empty() ? path : kept);
    return kept;
}

std::string KeepOtherSaveAside(const std::string& logicalPath, const char* what) {
    return MoveAside(ResolvePath(logicalPath), what, "another save, not known to be behind the one read:");
}

std::string KeepDamagedFileAsideUntilReplaced(const std::string& logicalPath, const char* what, bool* noName) {
    const std::string path = ResolvePath(logicalPath);
    const KeptNameChoice choice = ChooseKeptName(path);
    if (noName) *noName = choice.noName;
    if (choice.name.empty()) {
        LeaveInPlace(path, what, "every name beside it is taken by what no start replaces");
        return std::string();
    }
    // The oldest damaged kept file gives up its name first, and a link or a second name of
    // another file under it goes: a link or a copy is never made over a file. A kill right
    // after leaves the damaged file under its own name, with a free name beside it for the
    // next start.
    if (choice.givenUp || choice.replaced) {
        if (unlink(choice.name.c_str()) != 0) {
            LeaveInPlace(path, what, std::strerror(errno));
            return std::string();
        }
        if (choice.givenUp)
            GetLog()->Write("every kept name of the %s file %s is taken: the oldest damaged one, %s, gave up its name",
                            what, path.c_str(), choice.name.c_str());
        else
            GetLog()->Write("kept name %s of the %s file %s held no file of its own: replaced", choice.name.c_str(),
                            what, path.c_str());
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

std::string PutBackKeptDamagedFile(const std::string& logicalPath, const char* what) {
    const std::string path = ResolvePath(logicalPath);
    if (NameIsTaken(path) || gReadBack.count(path) != 0) return std::string();
    // The newest of the kept files: the last bytes saved under the name.
    std::string newest;
    struct timespec newestTime {};
    for (int copy = 1; copy <= kMaxKeptFiles; ++copy) {
        const std::string candidate = KeptFileName(path, copy);
        struct stat info {};
        if (lstat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // A second name of another file of the folder holds none of this file's bytes:
        // reading it back would hand that file's content over.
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
    if (newest.empty() || !PutBackKeptFile(logicalPath, newest, what)) return std::string();
    return newest;
}

bool PutBackKeptFile(const std::string& logicalPath, const std::string& keptPath, const char* what) {
    const std::string path = ResolvePath(logicalPath);
    if (gReadBack.count(path) != 0) return false;
    // A link or a second name of another file under the name is no file of its own: it goes.
    const TFolderName there = TPlayerFolder::LookAt(path);
    if (there.IsNotOwn() && unlink(path.c_str()) == 0)
        GetLog()->Write("%s file %s was %s: the name is given to its kept file", what, path.c_str(),
                        there.NotOwnText().c_str());
    // Under both names from here on (a second name, or a copy where there are none), so that
    // reading it keeps it aside as it is, and a kill meanwhile leaves it as it was.
    errno = 0;
    if (LinkFile(keptPath, path) != 0 && !CopyPlainFile(keptPath, path)) {
        GetLog()->Write("%s file %s is not there, and its damaged file %s could not be read back: %s", what,
                        path.c_str(), keptPath.c_str(), std::strerror(errno));
        return false;
    }
    GetLog()->Write("%s file %s is not there: read back from %s, kept aside by a start that ended before it was "
                    "written again",
                    what, path.c_str(), keptPath.c_str());
    gReadBack.insert(path);
    return true;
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

std::string KeptFileName(const std::string& resolvedPath, int copy) {
    return resolvedPath + (copy == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(copy));
}

void NoteProfileFinding(const TProfileFinding& finding) {
    gDamagedFileMet = true;
    const std::string key = std::to_string(static_cast<int>(finding.what)) + " " + finding.path + " " + finding.kept;
    if (!gFindings.insert(key).second) return;
    if (gGathering) gGathering->AddFinding(finding);
}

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

void ReportProfileFinding(const std::string& player, const TProfileFinding& finding) {
    gDamagedFileMet = true;
    if (gDamagedFileListener) gDamagedFileListener->OnProfileFinding(player, finding);
}

void ResetDamagedFiles() {
    TPlayerFolder::ForgetRun();
    gFindings.clear();
    gDamagedFileMet = false;
    gReplaced.clear();
    gReadBack.clear();
    gLeftInPlace.clear();
    gUnreadable.clear();
    gMended.clear();
}
