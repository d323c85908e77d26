/*
 * Takes one lstat snapshot of a folder, classifies its names on demand and ranks the saves that a
 * caller has judged from their bytes. The constructor fills mListed; Name() answers from mNames
 * and on first use runs Classify, which hands a plain file on to ReadName. The choosing functions
 * are static and work only on what they are passed, while LookAt and MayWriteOver ask the disk
 * anew instead of using a listing. The held-back names are one set shared by all instances, kept
 * until ForgetRun clears it.
 */
#include "core/PlayerFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include "core/DamagedFiles.h"

struct TPlayerFolder::Entry {
    struct stat info {};
};

namespace {
// Names of players whose save could not be read in this run: not written until the next start.
std::set<std::string>& HeldBack() {
    static std::set<std::string> held;
    return held;
}

// No save of the game comes near this; a larger file is read as none.
constexpr off_t kLargestSave = 64 * 1024 * 1024;

std::string LastPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Strictly newer: equal times give false both ways, so in the loops below the earlier entry of a
// list wins a tie.
bool Newer(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

// kFile is only a first answer here: the mode cannot show an empty file or a second name, which
// the callers settle afterwards.
TFolderName::Kind KindOfMode(mode_t mode) {
    using Kind = TFolderName::Kind;
    if (S_ISLNK(mode)) return Kind::kLink;
    if (S_ISDIR(mode)) return Kind::kFolder;
    if (S_ISFIFO(mode)) return Kind::kPipe;
    if (!S_ISREG(mode)) return Kind::kOther;
    return Kind::kFile;
}

// The bytes of the plain file under the name, never through a link: the kind it turned out
// to be when it is not one, or cannot be read (its permissions, another user's).
void ReadName(TFolderName& name) {
    using Kind = TFolderName::Kind;
    const int fd = OpenDescriptor(name.path, O_RDONLY | O_NOFOLLOW);
    if (fd < 0) {
        name.error = errno;
        // The listing saw a plain file, so ELOOP means a link has taken the name since, and a
        // missing-file error that it has gone since.
        name.kind = name.error == ELOOP ? Kind::kLink : IsMissingFileError(name.error) ? Kind::kAbsent : Kind::kUnreadable;
        return;
    }
    struct stat info {};
    // Asks the open descriptor, not the name, so the answer holds for the very file read below. If
    // fstat fails, info is still all zero and the mode 0 comes out as kOther, which counts as
    // unreadable.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        name.kind = KindOfMode(info.st_mode);
        close(fd);
        return;
    }
    // Another file than the one listed (the name changed meanwhile): what lies there now.
    if (info.st_dev != name.device || info.st_ino != name.inode) {
        name.device = info.st_dev;
        name.inode = info.st_ino;
        name.changed = info.st_mtim;
        // Classify compared links for the inode it had listed; this is a different one, so the
        // check for a second name is made again.
        const std::string other = info.st_nlink > 1 ? OtherNameInFolder(name.path, info) : std::string();
        if (!other.empty()) {
            name.kind = Kind::kSecondName;
            name.otherName = other;
            close(fd);
            return;
        }
    }
    // Exactly 64 MiB is still read; one byte more leaves bytes empty and skips the loop. tooLarge
    // then keeps such a file from being taken for kEmpty at the end.
    name.tooLarge = info.st_size > kLargestSave;
    name.bytes.assign(name.tooLarge ? 0 : static_cast<size_t>(info.st_size), 0);
    // read may give less than asked: of 100 bytes it can return 60, and the next turn asks for the
    // other 40 at offset 60.
    for (size_t done = 0; done < name.bytes.size();) {
        const ssize_t got = read(fd, name.bytes.data() + done, name.bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // The disk would not give the bytes (or the file shrank meanwhile): not known
            // to be damaged, not to be replaced.
            name.error = got < 0 ? errno : EIO;
            name.kind = Kind::kUnreadable;
            name.bytes.clear();
            close(fd);
            return;
        }
        done += static_cast<size_t>(got);
    }
    close(fd);
    name.kind = name.bytes.empty() && !name.tooLarge ? Kind::kEmpty : Kind::kFile;
}
}  // namespace

bool TFolderName::IsUnreadable() const {
    return kind == Kind::kFolder || kind == Kind::kPipe || kind == Kind::kOther || kind == Kind::kUnreadable;
}

std::string TFolderName::NotOwnText() const {
    if (kind == Kind::kLink) return "a symbolic link";
    if (kind == Kind::kSecondName) return "the same file as " + otherName;
    return std::string();
}

TUnreadableFile TFolderName::Describe() const {
    // error is set only by a failed open or read. A folder, pipe or device has 0 there, so an
    // errno that fits the kind stands in for it.
    const int why = error ? error : kind == Kind::kFolder ? EISDIR : ENXIO;
    return DescribeUnreadableFile(path, why);
}

TPlayerFolder::TPlayerFolder(const std::string& path) : mFolder(FolderOf(path)), mFile(path) {
    DIR* dir = opendir(mFolder.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        auto listed = std::make_unique<Entry>();
        // A name that vanishes between readdir and lstat is not listed, and so classifies as
        // absent.
        if (lstat((mFolder + "/" + name).c_str(), &listed->info) == 0) mListed[name] = std::move(listed);
    }
    closedir(dir);
}

// Defined here, where Entry is complete: the unique_ptrs in mListed cannot delete an incomplete
// type.
TPlayerFolder::~TPlayerFolder() = default;

// The path must lie in mFolder, as only its last part is looked up. Later changes on disk do not
// show in a cached answer. References stay valid while the object lives, since std::map never
// moves its elements; KeptFiles relies on that.
const TFolderName& TPlayerFolder::Name(const std::string& resolvedPath) {
    const auto known = mNames.find(resolvedPath);
    if (known != mNames.end()) return known->second;
    TFolderName& name = mNames[resolvedPath];
    name.path = resolvedPath;
    Classify(name);
    return name;
}

void TPlayerFolder::Classify(TFolderName& name) {
    using Kind = TFolderName::Kind;
    const std::string own = LastPart(name.path);
    const auto listed = mListed.find(own);
    if (listed == mListed.end()) {
        name.kind = Kind::kAbsent;
        return;
    }
    const struct stat& info = listed->second->info;
    name.device = info.st_dev;
    name.inode = info.st_ino;
    name.changed = info.st_mtim;
    name.kind = KindOfMode(info.st_mode);
    if (name.kind != Kind::kFile) return;
    // A file with more names: one of another file of the folder is no file of its own,
    // unless each other name is one the file keeps beside itself (its copy, or a kept name a
    // start gave it while it replaced the file).
    if (info.st_nlink > 1) {
        // With "ann", "ann.good" and "bob" all one inode, "ann" passes over "ann.good" but is a
        // second name because of "bob". The rule runs one way: "ann.good" is always a second name
        // of "ann". When the other names lie outside the folder, the loop finds nothing and the
        // file is read as its own.
        for (const auto& [other, otherInfo] : mListed) {
            if (other == own || otherInfo->info.st_dev != info.st_dev || otherInfo->info.st_ino != info.st_ino) continue;
            if (other.size() > own.size() && other.compare(0, own.size(), own) == 0 && other[own.size()] == '.')
                continue;
            name.kind = Kind::kSecondName;
            name.otherName = mFolder + "/" + other;
            return;
        }
    }
    ReadName(name);
}

std::vector<const TFolderName*> TPlayerFolder::KeptFiles() {
    std::vector<const TFolderName*> kept;
    // Gaps in the numbering are passed over, and the result is in order of number, not of age.
    for (int copy = 1; copy <= kMaxKeptFiles; ++copy) {
        const std::string name = KeptFileName(mFile, copy);
        if (mListed.count(LastPart(name)) != 0) kept.push_back(&Name(name));
    }
    return kept;
}

// Only a partial order: {3,1} and {2,5} are each not as far along as the other, so a false result
// does not mean that b is ahead.
bool TPlayerFolder::AtLeastAsFarAlong(const std::vector<int64_t>& a, const std::vector<int64_t>& b) {
    for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
        const int64_t mine = i < a.size() ? a[i] : 0, theirs = i < b.size() ? b[i] : 0;
        if (mine < theirs) return false;
    }
    return true;
}

int TPlayerFolder::ChooseForMissingFile(const std::vector<Save>& saves, std::vector<int>& notBehind) {
    notBehind.clear();
    int chosen = -1;
    for (size_t i = 0; i < saves.size(); ++i)
        if (saves[i].whole && saves[i].role == Save::Role::kCopy) chosen = static_cast<int>(i);
    if (chosen < 0) {
        // The kept file at least as far along as every other whole one; the newest of them
        // when none is (or when several hold the same marks).
        int newest = -1;
        for (size_t i = 0; i < saves.size(); ++i) {
            if (!saves[i].whole) continue;
            bool ahead = true;
            // The save is compared with itself too, which always holds. Two saves can both be
            // ahead only with equal marks, and then the newer is chosen.
            for (const Save& other : saves)
                ahead = ahead && (!other.whole || AtLeastAsFarAlong(saves[i].marks, other.marks));
            const bool newer = newest < 0 || Newer(saves[i].name->changed, saves[static_cast<size_t>(newest)].name->changed);
            if (ahead && (chosen < 0 || Newer(saves[i].name->changed, saves[static_cast<size_t>(chosen)].name->changed)))
                chosen = static_cast<int>(i);
            if (newer) newest = static_cast<int>(i);
        }
        // With {5,1} and {4,3} neither is ahead of the other, so the newer one is taken.
        if (chosen < 0) chosen = newest;
    }
    if (chosen < 0) return -1;
    // Runs for a chosen copy as well. Against chosen marks {5,1}, a save with {4,1} is behind and
    // left out, while {4,3} is reported.
    for (size_t i = 0; i < saves.size(); ++i)
        if (static_cast<int>(i) != chosen && saves[i].whole &&
            !AtLeastAsFarAlong(saves[static_cast<size_t>(chosen)].marks, saves[i].marks))
            notBehind.push_back(static_cast<int>(i));
    return chosen;
}

// Does not itself check that no save is whole; the caller does that first. An empty kept file
// qualifies, as IsOwnFile takes it.
const TFolderName* TPlayerFolder::DamagedToReadBack(const std::vector<Save>& saves) {
    const TFolderName* newest = nullptr;
    for (const Save& save : saves)
        if (save.role == Save::Role::kKept && !save.whole && save.name->IsOwnFile() &&
            (!newest || Newer(save.name->changed, newest->changed)))
            newest = save.name;
    return newest;
}

TPlayerFolder::CopyStep TPlayerFolder::StepForCopy(const TFolderName& copy, const Save& copyRead,
                                                   const std::vector<uint8_t>& fileBytes,
                                                   const std::vector<int64_t>& fileMarks) {
    // The order matters: bytes mean something only for a file of its own, and marks only for a
    // whole save. With file marks {7,2}, a copy at {6,2} is overwritten, but one at {6,3} is kept
    // aside first.
    if (copy.IsUnreadable()) return CopyStep::kLeave;
    if (!copy.IsOwnFile()) return CopyStep::kWrite;
    if (copy.bytes == fileBytes) return CopyStep::kInStep;
    if (!copyRead.whole) return CopyStep::kKeepDamaged;
    return AtLeastAsFarAlong(fileMarks, copyRead.marks) ? CopyStep::kWrite : CopyStep::kKeepOtherSave;
}

void TPlayerFolder::HoldBack(const std::string& resolvedFile) {
    // Matched later as exact text, so lookups must use the same resolved form of the path.
    HeldBack().insert(resolvedFile);
    HeldBack().insert(resolvedFile + ".good");
}

bool TPlayerFolder::IsHeldBack(const std::string& resolvedPath) { return HeldBack().count(resolvedPath) != 0; }

void TPlayerFolder::ForgetRun() { HeldBack().clear(); }

TFolderName TPlayerFolder::LookAt(const std::string& resolvedPath) {
    using Kind = TFolderName::Kind;
    TFolderName name;
    name.path = resolvedPath;
    struct stat info {};
    if (lstat(resolvedPath.c_str(), &info) != 0) return name;
    name.device = info.st_dev;
    name.inode = info.st_ino;
    name.changed = info.st_mtim;
    name.kind = KindOfMode(info.st_mode);
    if (name.kind != Kind::kFile) return name;
    const std::string other = info.st_nlink > 1 ? OtherNameInFolder(resolvedPath, info) : std::string();
    if (!other.empty()) {
        name.kind = Kind::kSecondName;
        name.otherName = other;
        return name;
    }
    // Whether the player may open it: the file's owner and permissions decide, as for a read.
    const int fd = OpenDescriptor(resolvedPath, O_RDONLY | O_NOFOLLOW);
    // The open only tests access, and the descriptor is closed unread. A kFile result therefore
    // has empty bytes, which must not be compared with a save's.
    if (fd < 0) {
        name.error = errno;
        name.kind = name.error == ELOOP ? Kind::kLink : IsMissingFileError(name.error) ? Kind::kAbsent : Kind::kUnreadable;
        return name;
    }
    close(fd);
    if (info.st_size == 0) name.kind = Kind::kEmpty;
    return name;
}

TOverwrite TPlayerFolder::MayWriteOver(const std::string& resolvedPath, TUnreadableFile* why) {
    // What the run has already recorded comes before the disk: a held-back name stays refused even
    // if nothing lies there now. In these three cases why is left untouched.
    if (IsDamagedFileLeftInPlace(resolvedPath)) return TOverwrite::kDamagedLeftInPlace;
    if (IsUnreadableFileLeftInPlace(resolvedPath)) return TOverwrite::kUnreadableLeftInPlace;
    if (IsHeldBack(resolvedPath)) return TOverwrite::kHeldBack;
    const TFolderName now = LookAt(resolvedPath);
    if (!now.IsUnreadable()) return TOverwrite::kFree;
    if (why) *why = now.Describe();
    return TOverwrite::kUnreadable;
}
