// The player's folder read as one whole, and the one place that decides which save is a
// player's and what a save may write over.
//
// A read lists the folder once and knows each name as it lies there, never through a link
// (lstat, O_NOFOLLOW): a file of its own, a symbolic link, a second (hard) name of another
// file of the folder, a folder, a named pipe, a file that cannot be read, an empty file, or
// nothing. Only a file of its own is ever read, and each one once. Among the whole saves a
// player's names hold (the profile, its copy, the files kept aside beside it) it chooses
// the one the player plays from, and names the others that are not known to be behind it:
// those stay where they lie or are kept aside, never written over, and the player is told.
// Every save asks here whether it may replace what lies under its name: a link or a second
// name is replaced (what it led to keeps its bytes), a file that holds a save the game
// could not read is never replaced in the run, and neither is a folder or a pipe.
//
// File times decide nothing here: a save is known to be behind another only by what it
// holds (the progress marks of its reader, which only grow as a player plays).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/File.h"

// What lies under one name of the folder, as the listing saw it.
struct TFolderName {
    enum class Kind {
        kAbsent,
        kFile,        // a plain file of its own
        kEmpty,       // a plain file of its own holding no byte
        kLink,        // a symbolic link, wherever it leads (or nowhere)
        kSecondName,  // a second (hard) name of another file of the folder
        kFolder,
        kPipe,
        kOther,       // a socket or a device
        kUnreadable,  // a plain file of its own that cannot be opened or read
    };
    std::string path;  // resolved
    Kind kind = Kind::kAbsent;
    // kSecondName: the other name of the same file (resolved).
    std::string otherName;
    // kUnreadable: errno of the failed open or read.
    int error = 0;
    dev_t device = 0;
    ino_t inode = 0;
    struct timespec changed {};
    // kFile: the whole file as read (once); empty for a file larger than any save.
    std::vector<uint8_t> bytes;
    bool tooLarge = false;

    bool IsAbsent() const { return kind == Kind::kAbsent; }
    bool IsOwnFile() const { return kind == Kind::kFile || kind == Kind::kEmpty; }
    // A link or a second name: not read, and replaced by the next save under the name.
    bool IsNotOwn() const { return kind == Kind::kLink || kind == Kind::kSecondName; }
    // There, and not the game's to read or replace: a folder, a pipe, a device, a file of
    // another user's or one whose permissions deny the player.
    bool IsUnreadable() const;
    // What lies there instead of a file of its own, as the log says it: "a symbolic link",
    // "the same file as <its other name>"; empty for a file of its own or nothing.
    std::string NotOwnText() const;
    // For the player: which file cannot be read and why.
    TUnreadableFile Describe() const;
};

// Whether a save may replace what lies under its name now.
enum class TOverwrite {
    kFree,                   // nothing, a file of its own, a link or a second name
    kDamagedLeftInPlace,     // a damaged file that found no name to be kept aside under
    kUnreadableLeftInPlace,  // found there and unreadable in this run: told, left as it is
    kHeldBack,               // a name of a player whose save could not be read in this run
    kUnreadable,             // a folder, a pipe, or a file the game cannot open, met by the save
};

class TPlayerFolder {
public:
    // Lists the folder the file at the resolved path lies in, once.
    explicit TPlayerFolder(const std::string& path);
    ~TPlayerFolder();
    TPlayerFolder(const TPlayerFolder&) = delete;
    TPlayerFolder& operator=(const TPlayerFolder&) = delete;

    const std::string& Folder() const { return mFolder; }
    // The name of the file the folder was listed for, and "<name>.good", its copy, as listed;
    // a file of its own is read on first use (once).
    const TFolderName& File() { return Name(mFile); }
    const TFolderName& Copy() { return Name(mFile + ".good"); }
    // Any resolved name of the folder.
    const TFolderName& Name(const std::string& resolvedPath);
    // The kept files of the file ("<name>.damaged", "<name>.damaged-2" ...) that lie there,
    // whatever each is.
    std::vector<const TFolderName*> KeptFiles();

    // A save found under one of a player's names, as its reader judged it.
    struct Save {
        enum class Role { kCopy, kKept };
        const TFolderName* name = nullptr;
        Role role = Role::kKept;
        // Reads as a save: its checksum holds (a copy's also once one flipped bit is put
        // back: a kept file with one is read back as a damaged file instead) and every value
        // lies where saves leave them.
        bool whole = false;
        // How far along it is (TBaseUserInfo::ProgressMarks), for a whole save.
        std::vector<int64_t> marks;
    };
    // The player's file is not there, or not a file of its own: the save to read among the
    // copy and the kept files. The copy when it is whole (written after each save: the last
    // save the game wrote); else the whole kept file at least as far along as every other
    // (the newest of them when none is: which one to read is all a time decides here, as no
    // other is written over). `notBehind` gets every other whole save that is not known to
    // be behind the one chosen: the player is told of each. -1 when none is whole.
    static int ChooseForMissingFile(const std::vector<Save>& saves, std::vector<int>& notBehind);
    // When no save is whole, the damaged kept file to read back as if it lay under the
    // file's name (so that it is mended, read from the copy or kept aside and told again):
    // the newest of its own; null when there is none.
    static const TFolderName* DamagedToReadBack(const std::vector<Save>& saves);

    // What to do with the copy beside a whole save just read (or written) under the file's
    // name, whose data and marks are given.
    enum class CopyStep {
        kInStep,         // the copy holds these bytes already
        kLeave,          // it cannot be read: left as it is, never replaced in the run
        kWrite,          // missing, a link, a second name, or a save known to be behind
        kKeepDamaged,    // damaged: kept aside, then written
        kKeepOtherSave,  // a whole save not known to be behind: kept aside and told, then written
    };
    static CopyStep StepForCopy(const TFolderName& copy, const Save& copyRead, const std::vector<uint8_t>& fileBytes,
                                const std::vector<int64_t>& fileMarks);

    // Whether save `a` is at least as far along as save `b`: each of its marks at least as
    // high (a mark one of them lacks counts as 0).
    static bool AtLeastAsFarAlong(const std::vector<int64_t>& a, const std::vector<int64_t>& b);

    // The player's save could not be read (a name of theirs that may hold it cannot be):
    // neither the file nor its copy is written in this run, so that nothing is saved over
    // that save, nor a fresh profile written that a later start would take for the player's.
    static void HoldBack(const std::string& resolvedFile);
    static bool IsHeldBack(const std::string& resolvedPath);
    // Whether a save may replace what lies under the resolved name, looked at now (the name
    // itself, never through a link). `why` gets what lies there when it is kUnreadable.
    static TOverwrite MayWriteOver(const std::string& resolvedPath, TUnreadableFile* why = nullptr);
    // One name looked at now, as a listing would see it (no bytes read).
    static TFolderName LookAt(const std::string& resolvedPath);
    // Forgets the names held back in this run, as at start-up.
    static void ForgetRun();

private:
    struct Entry;
    // The name as the listing saw it; its bytes read when it is a file of its own.
    void Classify(TFolderName& name);

    std::string mFolder;
    std::string mFile;  // resolved
    // Every name of the folder (its last path part) with what lstat told of it, as listed.
    std::map<std::string, std::unique_ptr<Entry>> mListed;
    std::map<std::string, TFolderName> mNames;
};
