// Player files that fail their checks (the settings or a profile whose checksum or counts
// are wrong) are kept aside under a name of their own before anything is saved over them:
// each one is logged, and the player is told through the one listener the game installs.
// A file kept aside on its own is told where it now lies (the first of a run only); the
// settings and the profiles gather what their load met and tell it in their own words:
// the player list once for all its files, a profile with its player's name. Files that are
// there but cannot be read (core/File) are left where they are and never saved over in the
// run. This unit only moves and reports; the readers decide what is damaged, and
// core/PlayerFolder which save is a player's and what a save may write over.
#pragma once

#include <string>
#include <vector>

#include "core/File.h"

// What reading the player list met, told to the player in one notice: which file the list
// came from, what of it may be missing, and where everything the game could not list lies.
struct TPlayerListReport {
    enum class Source { kOwnFile, kLastGoodCopy, kNone };
    Source listFrom = Source::kOwnFile;
    // The settings file was not there, or was there but could not be read (otherwise, when
    // not read, it was damaged).
    bool ownFileMissing = false;
    bool ownFileUnreadable = false;
    bool copyDamaged = false;
    // Resolved names the damaged files lie under now (their old names when they could not
    // be moved).
    std::vector<std::string> kept;
    // Players put back on the list from what a damaged file still held.
    std::vector<std::string> namesReadBack;
    // With no list read, the options came back from a damaged file whose bytes are as saved.
    bool optionsReadBack = false;
    // Profile files in the folder that no player on the list owns.
    std::vector<std::string> unlistedProfiles;
    // The settings file or its copy there but unreadable: left as they are, never saved over.
    std::vector<TUnreadableFile> unreadable;
    // The list read back at this start could not be written in place of the damaged or
    // missing file: the damaged files stay where the next start reads them back again.
    bool notSaved = false;
    // The folder all of these lie in.
    std::string folder;
};

// What a start found of a player's saves that the reports below do not tell: a listed
// player whose progress was not read from a whole file of their own for a reason other than
// damage or a file that cannot be read, or another save kept beside the one read.
struct TProfileFinding {
    enum class Case {
        // Nothing under the profile's name, or not a file of its own (a link, a second name
        // of another file of the folder), and no copy or kept file to read it from: the
        // player starts afresh, and the next save puts a file of its own under the name.
        kNotFound,
        // Under the profile's name a link or a second name, never read: the progress was read
        // back from the copy (written under the name at once: `saved`).
        kNotOwnReadFromCopy,
        // Another whole save of the player's lies beside the one read, and it is not known to
        // be behind it (it may hold results the one read lacks): kept, never written over.
        kOtherSaveKept,
        // The profile was damaged and read back (from its copy, or mended), but the damaged
        // file could not be kept aside: every kept name is taken by something no start
        // replaces. Nothing is saved in its place until one is freed.
        kNoKeptName,
    };
    Case what = Case::kNotFound;
    std::string path;  // the profile file (resolved)
    // What lies under the profile's name instead of a file of its own ("a symbolic link",
    // "the same file as <name>"); empty when nothing lies there.
    std::string fileNotOwn;
    // kNotFound: what lies under the copy's name instead of a file of its own; empty when
    // nothing does.
    std::string copyNotOwn;
    // kNotOwnReadFromCopy: the copy read; kOtherSaveKept: where the other save lies;
    // kNoKeptName: where the damaged file lies.
    std::string kept;
    bool saved = false;
};

// Kept names: "<name>.damaged", then "<name>.damaged-2" up to this.
constexpr int kMaxKeptFiles = 100;
std::string KeptFileName(const std::string& resolvedPath, int copy);

class TDamagedFileListener {
public:
    virtual ~TDamagedFileListener() = default;
    // keptPath: the resolved name the damaged file lies under now (its old name when it
    // could not be moved).
    virtual void OnFirstDamagedFile(const std::string& keptPath) = 0;
    // The player list could not be read whole from its own file, or its copy was damaged.
    virtual void OnPlayerListReport(const TPlayerListReport&) {}
    // The profile of the named player was damaged and kept aside: the player starts afresh.
    virtual void OnDamagedProfile(const std::string& player, const std::string& keptPath) {}
    // The profile of the named player is there but cannot be read: left as it is, the player
    // plays from the start and nothing is saved over it in this run.
    virtual void OnUnreadableProfile(const std::string& player, const TUnreadableFile& file) {}
    // The one flipped bit of the named player's profile was put back: the damaged file lies
    // under keptPath; saved tells whether the mended file was written in its place (if not,
    // the next start mends it again).
    virtual void OnMendedProfile(const std::string& player, const std::string& keptPath, bool saved) {}
    // The named player's damaged profile was read from the copy kept beside it: the damaged
    // file lies under keptPath; saved tells whether the copy's bytes were written in its
    // place (if not, the next start reads the copy again). earlierSave: the copy could not be
    // matched with the damaged file as the same save, so it may hold an earlier one.
    virtual void OnRestoredProfile(const std::string& player, const std::string& keptPath, bool saved,
                                   bool earlierSave) {}
    // The named player's profile was not there and was read back, whole, from the file under
    // keptPath: one a start kept aside, or (fromCopy) the copy kept beside the profile.
    virtual void OnReadBackProfile(const std::string& player, const std::string& keptPath, bool fromCopy) {}
    // The named player's saves as TProfileFinding tells.
    virtual void OnProfileFinding(const std::string& player, const TProfileFinding& finding) {}
};

// Not owned; null removes it.
void SetDamagedFileListener(TDamagedFileListener* listener);
// Renames the file at the logical path to the first free name of "<name>.damaged",
// "<name>.damaged-2", "<name>.damaged-3" ... beside it, logs what (a short description
// such as "settings") and where, and reports the first one of the run unless a gathering
// (below) is open. A kept name under which lies a symbolic link or a second name of another
// file of the folder is free: the name is replaced, what it led to keeps its bytes; a
// folder, a pipe or a file that cannot be read there is passed over. With every one of the
// kMaxKeptFiles names taken, the oldest damaged kept file (by its time of change; one whose
// checksum holds, or does with one flipped bit put back, may be a whole save and is never
// given up) gives up its name: the newest damage is the one that matters, and a file that
// could never be kept aside would never be saved again. Returns the resolved name it was
// kept as; empty when it could not be moved (the failure is logged and reported all the
// same). A file that could not be moved stays under its name and no save of this run
// replaces it (see IsDamagedFileLeftInPlace).
std::string KeepDamagedFileAside(const std::string& logicalPath, const char* what);
// The same move for a whole save that is not known to be behind the one the player plays
// from (a profile's copy, say): kept aside under the first free kept name, logged, not
// reported (the reader tells the player). Returns the kept name; empty when it could not be
// moved (it then stays where it is, and no save of this run replaces it).
std::string KeepOtherSaveAside(const std::string& logicalPath, const char* what);
// True for the resolved name of a damaged file that could not be kept aside: the binary
// buffers refuse to save over it.
bool IsDamagedFileLeftInPlace(const std::string& resolvedPath);
// For a damaged file about to be replaced by what was read back from it: the same bytes
// are given a second name, the first free ".damaged" one (a hard link), so that the file
// keeps its own name until its replacement is written whole: a kill in between leaves it
// there for the next start to read back again. Where the file system has no second names
// the bytes are copied there instead (whole or not at all), never renamed. A name that
// holds the same bytes already (given by an earlier start, or the one the file was read
// back from) is used again; with every name taken the oldest kept file gives up its name
// (removed first, as above). Logged, not reported: the caller tells the player. Returns the
// kept name, empty when the file could not be kept (left in place then, as above);
// `noName` is then set when every kept name is taken by something no start replaces (a
// folder, a pipe, a file that cannot be read, a kept file that may be a whole save), so
// that a later start finds none either.
std::string KeepDamagedFileAsideUntilReplaced(const std::string& logicalPath, const char* what,
                                              bool* noName = nullptr);
// After the save that was to replace the file: true when it did (another file lies under
// the name now). Otherwise the damaged file stays under its own name and the kept one;
// either way the next start reads it back again.
bool SettleDamagedFile(const std::string& logicalPath, const std::string& keptPath, const char* what);
// For a start about to read the player list: when nothing lies under its name but a damaged
// file kept aside beside it does (the newest of them: a start that ended after keeping it
// aside and before writing a file in its place, or a run of an earlier build that moved it
// aside for that), its bytes are given their name back (PutBackKeptFile), so that the
// reader mends it or keeps it aside again and tells the player as for a file it met there.
// Only a kept file of its own is read back: one that is the same file (device and inode) as
// another name of the folder is passed over. (A profile's kept files are weighed with its
// copy by the profile's reader: core/PlayerFolder.) Logged. Returns the kept name it was
// read back from; empty when there was none, or it could not be read back (logged).
std::string PutBackKeptDamagedFile(const std::string& logicalPath, const char* what);
// Gives the kept file its file's name back (a second name, or a copy where there are none),
// once a run for that name, so that a reader meets it there as a file found damaged: a link
// or a second name of another file under the name is replaced. Logged; false when it could
// not be read back.
bool PutBackKeptFile(const std::string& logicalPath, const std::string& keptPath, const char* what);

// A file that is there but cannot be read: logged (what, where and why), gathered, and left
// in place: no save of the run replaces it (see IsUnreadableFileLeftInPlace). False when it
// was met already in this run (and told then).
bool LeaveUnreadableFile(const TUnreadableFile& file, const char* what);
bool IsUnreadableFileLeftInPlace(const std::string& resolvedPath);
// A file its reader put back whole and wrote again in its place: its one flipped bit put
// back, or read from the copy kept beside it.
struct TMendedFile {
    std::string path;  // resolved
    // Where the damaged file lies now; for a file that was missing, the copy it was read from.
    std::string kept;
    // Written in its place (not when that write failed).
    bool saved = false;
    // Read from the copy, not mended.
    bool fromCopy = false;
    // The copy could not be matched with the damaged file as the same save: it may hold an
    // earlier one.
    bool earlierSave = false;
    // Nothing lay under the file's name (or no file of its own: notOwn says what): read
    // from its copy, or (keptReadBack) from a kept file that reads whole.
    bool missing = false;
    std::string notOwn;
    bool keptReadBack = false;
    // No kept name could be had for the damaged file, nor can one at a later start: every
    // one is taken by something no start replaces.
    bool noKeptName = false;
};
// Gathered for the reader's notice, the first time in a run only.
void NoteMendedFile(const TMendedFile& mended);
// While one lives, the files kept aside are gathered in it instead of being reported one by
// one: whoever opened it tells the player in one report. Gatherings nest; the innermost
// gathers.
class TDamagedFileGathering {
public:
    TDamagedFileGathering();
    ~TDamagedFileGathering();
    TDamagedFileGathering(const TDamagedFileGathering&) = delete;
    TDamagedFileGathering& operator=(const TDamagedFileGathering&) = delete;
    // The resolved names the files lie under now, in the order they were kept.
    const std::vector<std::string>& Kept() const { return mKept; }
    void Add(const std::string& keptPath) { mKept.push_back(keptPath); }
    // Files left in place because they cannot be read.
    const std::vector<TUnreadableFile>& Unreadable() const { return mUnreadable; }
    void AddUnreadable(const TUnreadableFile& file) { mUnreadable.push_back(file); }
    using Mended = TMendedFile;
    // Files whose one flipped bit was put back, or that were read from their copy.
    const std::vector<Mended>& MendedFiles() const { return mMended; }
    void AddMended(const Mended& mended) { mMended.push_back(mended); }
    const std::vector<TProfileFinding>& Findings() const { return mFindings; }
    void AddFinding(const TProfileFinding& finding) { mFindings.push_back(finding); }

private:
    TDamagedFileGathering* mOuter;
    std::vector<std::string> mKept;
    std::vector<TUnreadableFile> mUnreadable;
    std::vector<Mended> mMended;
    std::vector<TProfileFinding> mFindings;
};
// Gathered for the reader's notice, each finding of a file once a run.
void NoteProfileFinding(const TProfileFinding& finding);
// Hand a report to the listener; each counts as a damaged file met.
void ReportPlayerList(const TPlayerListReport& report);
void ReportDamagedProfile(const std::string& player, const std::string& keptPath);
void ReportUnreadableProfile(const std::string& player, const TUnreadableFile& file);
void ReportMendedProfile(const std::string& player, const std::string& keptPath, bool saved);
void ReportRestoredProfile(const std::string& player, const std::string& keptPath, bool saved, bool earlierSave);
void ReportReadBackProfile(const std::string& player, const std::string& keptPath, bool fromCopy);
void ReportProfileFinding(const std::string& player, const TProfileFinding& finding);
// True once a damaged file was met since start-up (or since the last reset).
bool HasDamagedFileBeenMet();
// Forgets the damaged files met so far (and those left in place, the unreadable ones too),
// as at start-up.
void ResetDamagedFiles();
