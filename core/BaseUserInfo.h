// The player profile as the engine sees it: volumes, named flags, a points counter and the
// frame of the profile file ("user:user<id>", a checksummed binary buffer) that the
// settings load and save through. The game's profile (progress/UserInfo) derives from it,
// adds its own block to the file and is reached through the profile provider the game
// installs at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/PlayerFolder.h"

class TBaseBuffer;
class TBufferBin;

// Told about changes of the profile; every operation does nothing by default.
class TBaseUserInfoListener {
public:
    virtual ~TBaseUserInfoListener() = default;
    virtual void OnUserValueAdded(const std::string& name, const std::string& value) {}
    virtual void OnUserValueChanged(const std::string& name, const std::string& value) {}
    virtual void OnMahjongSettingsChanged() {}
};

struct UserValue {
    std::string mName;
    std::string mValue;
};

class TBaseUserInfo {
public:
    TBaseUserInfo() { TBaseUserInfo::Reset(); }
    virtual ~TBaseUserInfo() = default;

    // Reads the profile file. False for a missing file, a bad checksum, a file too short
    // for its checksum or one that does not open with kProfileFileHeader (a zero-filled
    // one; the profile is left as it was in all these), for a file whose counts or string
    // lengths do not fit in it or that holds a value no save of the game holds (the
    // profile's base block stays as it was, the rest becomes a fresh one), and for a file
    // with bytes left over after the last field (every field read). A damaged file
    // (checksum, size, header, counts or values) is kept aside under a name of its own
    // (core/DamagedFiles), so that no save replaces it. A file that ends early loads zeros
    // for the fields it lacks.
    // The folder is listed once (core/PlayerFolder) and only files of their own are read:
    // a link or a second name of another file of the folder under the profile's name is
    // read as no file (from the copy, and told), and replaced by the next save.
    // A damaged file is read from its copy (ProfileCopyName) when the copy is whole (its
    // checksum and every value hold) and the same save as the damaged file (the checksum
    // the file stores, or that of the data it holds, is the copy's): the profile loads as
    // that save left it, the damaged file is kept aside and the copy's bytes are written in
    // its place at once. Otherwise one flipped bit that the checksum points to (a bit of the
    // checksum itself too) is put back, when the values then read pass their checks and
    // agree with each other (FindDisagreeingFields): the file loads as it was saved, is kept
    // aside and written again whole at once. Failing that a whole copy is taken all the
    // same, told as one that may hold an earlier save. A copy failing its checksum counts as
    // whole with its one flipped bit put back (and its fields agreeing). A missing file is
    // read from its copy the same way and written under its name at once, or, without a
    // whole copy, from the kept file at least as far along as every other (ProgressMarks);
    // every other whole save not known to be behind the one read is kept as it lies, and
    // told. A missing file whose copy is damaged keeps the copy aside (never saved over by a
    // fresh profile); one with nothing to read from is told (TProfileFinding). A whole file
    // read brings its copy in step: written again when it is missing, damaged (kept aside
    // first), no file of its own, or a save known to be behind it; a whole copy not known to
    // be behind it is kept aside first, and told. A file that is there but cannot be read is
    // left as it is and never saved over; so is a copy that cannot be read, and where the
    // player's save could not be read from a file of their own, nothing is written for the
    // player in the run (TPlayerFolder::HoldBack): the player is told which file and why.
    virtual bool Load(const std::string& path);
    // Load's read of a damaged file with no whole copy beside it, from its data as its
    // checksum mended it in memory (TBufferBin::LoadFromBytesMendingOneBit): the values are
    // read and checked as a mended file's and taken when they pass (true when the data ends
    // with the last field); else the game's block starts afresh. Nothing is written, kept
    // aside or logged: the tests read each one-bit flip of a profile through here.
    bool ReadMendedData(TBaseBuffer& mended);
    // Writes the file through a temporary file renamed into place, then its copy the same
    // way, each only when its bytes would change (a file that holds them already is left as
    // it is); false when the file could not be written (the old file then stays whole, and
    // so does its copy).
    virtual bool Save(const std::string& path);
    virtual bool HasKey(const std::string& name) const;
    virtual bool HasPair(const std::string& name, const std::string& value) const;
    // Changes the first pair of that name, or adds one when there is none.
    virtual void SetValue(const std::string& name, const std::string& value);
    // Appends the pair unless that exact pair is held; a pair of the same name and another
    // value stays.
    virtual void AddValue(const std::string& name, const std::string& value);
    virtual void ResetAll() { Reset(); }
    // Back to the defaults of a new player: volumes, points, flags and named values.
    virtual void Reset();
    // Points += delta, never below 0.
    virtual void AddCounter(int32_t delta);
    virtual void SetFlagByte() { mFlagByte = 1; }
    // The base block of the file, after its header. Read answers false when a count in it
    // does not fit in what is left of the data, and notes a value no save holds in the
    // buffer (TBaseBuffer::NoteBadValue). Load reads it into a plain copy of the base block.
    virtual bool ReadFields(TBaseBuffer& buffer);
    virtual void WriteFields(TBaseBuffer& buffer) const;
    // The block of the game's profile after the base block; empty here.
    virtual bool ReadExtra(TBaseBuffer& buffer) { return true; }
    virtual void WriteExtra(TBaseBuffer& buffer) const {}
    // Called when a file's counts do not fit in it or it holds a value no save holds: the
    // profile is to become a fresh one.
    virtual void OnDamagedFile() {}
    // After a read of a mended file: the fields just read that disagree with each other as
    // no save leaves them (stars the statistics do not count), described for the log; empty
    // when they agree. The base block has no such fields.
    virtual std::string FindDisagreeingFields() const { return std::string(); }
    // How far along the profile just read is, in numbers that only grow as the player plays
    // (a level's best stars, a reward got), in a fixed order: a save whose every mark is at
    // least another's holds all of that one's progress (TPlayerFolder::AtLeastAsFarAlong).
    // The base block has none: every save is as far along as another.
    virtual std::vector<int64_t> ProgressMarks() const { return {}; }

    uint8_t mFlagByte = 0;
    TBaseUserInfoListener* mListener = nullptr;  // not owned
    std::vector<UserValue> mValues;
    float mMusicVolume = 0.4f;
    float mSoundVolume = 0.5f;
    float mVoiceVolume = 0.5f;
    float mExtraVolume = 0.5f;  // not saved
    bool mSpareFlag = false;
    int32_t mPoints = 0;

private:
    // What reading a file's data met: the fault that makes it damaged (empty when it passed
    // every check), and whether the game's block was read into (it starts afresh when the
    // file is not taken).
    struct DataRead {
        std::string fault;
        bool headerFault = false;
        bool gameBlockRead = false;
    };
    // Reads the data after the checksum: the base block into `base`, the game's block into
    // this profile; a mended file must also hold fields that agree with each other.
    DataRead ReadData(TBaseBuffer& buffer, TBaseUserInfo& base, bool mended);
    // A file not there, or not a file of its own: read from its copy when that is whole (or
    // one flipped bit from it), else from the kept file chosen (TPlayerFolder).
    bool LoadMissing(const std::string& path, TPlayerFolder& folder);
    // A file there but damaged (fileRead: what reading it met): the copy or the one-bit mend
    // taken, in the order their trust gives them; else kept aside and a fresh profile.
    bool LoadDamaged(const std::string& path, TPlayerFolder& folder, DataRead fileRead);
    // The bytes of a file that passed every check (mended, or read from the copy) written in
    // place of the damaged file, which is kept aside until they are whole; the copy then
    // brought in step.
    void WriteInPlace(const std::string& path, TPlayerFolder& folder, TBaseBuffer& buffer, bool fromCopy,
                      bool earlierSave);
    // The copy beside a whole save just read or written under the file's name (`whole`, its
    // data) as TPlayerFolder::StepForCopy says: left, written again, or kept aside first.
    void KeepCopyInStep(const std::string& path, TPlayerFolder& folder, TBaseBuffer& whole);
    // Whether a file of its own reads as a whole save (its checksum, with one flipped bit put
    // back when asked, and its values): its data into `data`, and its marks into `save`. The
    // game's block is left holding what was read: the save taken is read again after.
    bool Judge(const TFolderName& name, bool mendOneBit, TBufferBin& data, TPlayerFolder::Save& save);
    // The data of a save that passed every check read into the profile again.
    bool Take(TBaseBuffer& data);
};

// The name of a profile file's copy, written after each save of it: "<path>.good".
std::string ProfileCopyName(const std::string& path);

// Reads a string of a profile file into text: empty when the data has ended; false (damage)
// for a stored length with its top bit set or one that runs past the end of the data, as
// TBaseBuffer::ReadString takes them.
bool ReadProfileString(TBaseBuffer& buffer, std::string& text);

// The number a profile file starts with.
constexpr int32_t kProfileFileHeader = 1000;

// What the engine needs of the game's profile layer.
class TProfileProvider {
public:
    virtual ~TProfileProvider() = default;
    // The one profile object, created on first use and kept for the whole run.
    virtual TBaseUserInfo* GetProfile() = 0;
    // Clears what a progress reset clears besides the profile: the rewards' got and new
    // flags and the run statistics.
    virtual void OnProgressReset() {}
};

// Not owned; null removes it.
void SetProfileProvider(TProfileProvider* provider);
TProfileProvider* GetProfileProvider();
// The provider's profile; a plain base profile while no provider is installed.
TBaseUserInfo* GetProfile();
