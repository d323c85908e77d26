#include "core/BaseUserInfo.h"

#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/File.h"
#include "core/Log.h"
#include "core/PlayerFolder.h"

#include <memory>

static TProfileProvider* gProfileProvider = nullptr;

namespace {
// A volume as TBaseBuffer::ReadFixed reads it; the thousandths stored lie within 0 to 1000.
float ReadVolume(TBaseBuffer& buffer, const char* which) {
    const int32_t thousandths = buffer.ReadInt();
    buffer.NoteIfOutside(std::string("a ") + which + " volume in thousandths of", thousandths, 0, 1000);
    return static_cast<float>(thousandths) / 1000.0f;
}

// A damaged copy is kept aside like any damaged file, and logged; the player is not told:
// the profile beside it is whole, or is told for itself.
void KeepCopyAside(const std::string& copy) {
    TDamagedFileGathering untold;
    KeepDamagedFileAside(copy, "profile copy");
}

// Whether the copy's data are those of the same save as the damaged file's bytes (its stored
// checksum first): the checksum the file stores, or the checksum of the data it holds, is
// the copy's, or the stored one differs from the copy's in one byte alone: the damage reached
// the checksum too (the checksums of two different saves share three of their four bytes
// about once in four million). A file with none of these, cut within its checksum or
// zero-filled, cannot be matched.
bool SameSave(const std::vector<uint8_t>& bytes, const TBaseBuffer& copyData) {
    if (bytes.size() < 4) return false;
    const uint32_t copy = copyData.Checksum(0);
    const uint32_t stored = StoredChecksum(bytes.data());
    int bytesDiffering = 0;
    for (int shift = 0; shift < 32; shift += 8) bytesDiffering += ((stored ^ copy) >> shift & 0xFF) != 0;
    return bytesDiffering <= 1 || Crc32(bytes.data() + 4, bytes.size() - 4, 0) == copy;
}

// The bytes a save writes for these data: the checksum's four, then the data.
std::vector<uint8_t> FileBytes(const TBaseBuffer& data) {
    const uint32_t crc = data.Checksum(0);
    std::vector<uint8_t> bytes = {uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16), uint8_t(crc >> 24)};
    bytes.insert(bytes.end(), data.Bytes().begin(), data.Bytes().end());
    return bytes;
}
}  // namespace

std::string ProfileCopyName(const std::string& path) { return path + ".good"; }

TBaseUserInfo::DataRead TBaseUserInfo::ReadData(TBaseBuffer& buffer, TBaseUserInfo& base, bool mended) {
    buffer.Rewind();
    DataRead read;
    // Every profile file opens with the same number; a file without it (one a power cut
    // left zero-filled passes its checksum) is damaged, and nothing of it is read.
    if (buffer.ReadInt() != kProfileFileHeader) {
        read.fault = "it does not open with the profile header";
        read.headerFault = true;
        return read;
    }
    read.gameBlockRead = true;
    // A file that ends early reads zeros for what it lacks (a profile saved before fields,
    // rewards or levels were added keeps its progress); only a count or a length that
    // cannot fit in the data is damage.
    if (!base.ReadFields(buffer) || !ReadExtra(buffer)) {
        read.fault = "its counts do not fit in it";
        return read;
    }
    // A value no build of the game saves (a bool stored as 2, stars past 3) is damage too,
    // although the checksum holds. A mended file must also hold its fields as every save
    // leaves them together: the bit put back is the likeliest reading of its damage, and
    // wider damage can pass for one flipped bit.
    std::string fault = buffer.BadValue();
    if (fault.empty() && mended) fault = FindDisagreeingFields();
    if (!fault.empty())
        read.fault = std::string(mended ? "mended by its checksum it would hold " : "it holds ") + fault +
                     ", which no save of the game holds";
    return read;
}

bool TBaseUserInfo::Judge(const TFolderName& name, bool mendOneBit, TBufferBin& data, TPlayerFolder::Save& save) {
    save.name = &name;
    save.whole = false;
    save.marks.clear();
    if (!name.IsOwnFile()) return false;
    if (!(mendOneBit ? data.LoadFromBytesMendingOneBit(name.bytes, 0) : data.LoadFromBytes(name.bytes, 0)))
        return false;
    TBaseUserInfo read(*this);
    save.whole = ReadData(data, read, data.Mended()).fault.empty();
    if (save.whole) save.marks = ProgressMarks();
    return save.whole;
}

bool TBaseUserInfo::Take(TBaseBuffer& data) {
    TBaseUserInfo read(*this);
    const DataRead got = ReadData(data, read, false);
    if (!got.fault.empty()) return false;
    TBaseUserInfo::operator=(read);
    return true;
}

void TBaseUserInfo::KeepCopyInStep(const std::string& path, TPlayerFolder& folder, TBaseBuffer& whole) {
    const std::string copyPath = ProfileCopyName(path);
    const TFolderName& copy = folder.Copy();
    const std::vector<uint8_t> bytes = FileBytes(whole);
    TPlayerFolder::Save copyRead;
    TPlayerFolder::CopyStep step = TPlayerFolder::StepForCopy(copy, copyRead, bytes, {});
    if (step == TPlayerFolder::CopyStep::kKeepDamaged) {
        // Another save, or a damaged one: weighed by what it holds against the save read,
        // which is then read again (the weighing read the copy into the profile).
        const std::vector<int64_t> marks = ProgressMarks();
        TBufferBin copyData;
        if (Judge(copy, false, copyData, copyRead)) step = TPlayerFolder::StepForCopy(copy, copyRead, bytes, marks);
        if (!copyData.Bytes().empty()) Take(whole);
    }
    const std::string resolvedCopy = ResolvePath(copyPath), resolved = ResolvePath(path);
    switch (step) {
        case TPlayerFolder::CopyStep::kInStep: return;
        case TPlayerFolder::CopyStep::kLeave:
            GetLog()->Write("profile copy %s cannot be read: left as it is", resolvedCopy.c_str());
            return;
        case TPlayerFolder::CopyStep::kWrite:
            if (copy.IsNotOwn())
                GetLog()->Write("profile copy %s is not read: it is %s", resolvedCopy.c_str(), copy.NotOwnText().c_str());
            break;
        case TPlayerFolder::CopyStep::kKeepDamaged: KeepCopyAside(copyPath); break;
        case TPlayerFolder::CopyStep::kKeepOtherSave: {
            // Not known to be behind the save read (it may hold results this one lacks): kept,
            // and the player told where.
            const std::string kept = KeepOtherSaveAside(copyPath, "profile copy");
            if (kept.empty()) return;
            TProfileFinding finding;
            finding.what = TProfileFinding::Case::kOtherSaveKept;
            finding.path = resolved;
            finding.kept = kept;
            NoteProfileFinding(finding);
            break;
        }
    }
    if (whole.SaveToFile(copyPath, true, 0))
        GetLog()->Write("profile copy %s written again from %s", resolvedCopy.c_str(), resolved.c_str());
}

void TBaseUserInfo::WriteInPlace(const std::string& path, TPlayerFolder& folder, TBaseBuffer& buffer, bool fromCopy,
                                 bool earlierSave) {
    // Written again in place of the damaged file at once (which is kept aside first, in case
    // a result looks wrong to the player), so that a kill or an exit before the next save of
    // the profile loses nothing. Until the new file is whole the damaged one keeps its name
    // too, so that a start killed in between reads it again.
    bool noKeptName = false;
    const std::string kept = KeepDamagedFileAsideUntilReplaced(path, "profile", &noKeptName);
    const bool saved = !kept.empty() && buffer.SaveToFile(path, true, 0);
    const bool replaced = SettleDamagedFile(path, kept, "profile");
    const std::string resolved = ResolvePath(path);
    GetLog()->Write("damaged profile %s: %s, %s", resolved.c_str(),
                    fromCopy ? (earlierSave ? "read from its copy, which may hold an earlier save" : "read from its copy")
                             : "one flipped bit put back",
                    saved && replaced ? "written again" : "but it could not be written again");
    // The copy follows: written again where it was not whole or holds another save.
    if (saved && replaced) KeepCopyInStep(path, folder, buffer);
    // Where the damaged bytes lie now: put back under their own name when they could not be
    // kept under another.
    TMendedFile mended;
    mended.path = resolved;
    mended.kept = !kept.empty() && NameIsTaken(kept) ? kept : resolved;
    mended.saved = saved && replaced;
    mended.fromCopy = fromCopy;
    mended.earlierSave = earlierSave;
    mended.noKeptName = noKeptName;
    NoteMendedFile(mended);
}

bool TBaseUserInfo::Load(const std::string& path) {
    // The folder listed once: each name of the player's known as it lies, read only when it
    // is a file of its own.
    TPlayerFolder folder(ResolvePath(path));
    const TFolderName& file = folder.File();
    // There but not to be read (another user's, a pipe): neither missing nor damaged. It
    // stays as it is and no save replaces it, nor its copy; the player is told why.
    if (file.IsUnreadable()) {
        LeaveUnreadableFile(file.Describe(), "profile");
        TPlayerFolder::HoldBack(file.path);
        return false;
    }
    // Nothing there, or no file of its own (a link, a second name of another file): read as
    // a missing file, from what lies beside it.
    if (!file.IsOwnFile()) return LoadMissing(path, folder);
    TBufferBin data;
    if (!data.LoadFromBytes(file.bytes, 0)) {
        DataRead failed;
        failed.fault = "it fails its checksum";
        return LoadDamaged(path, folder, failed);
    }
    // The base block is read into a copy of this profile's and taken whole once the file
    // has passed every check: a damaged file leaves it as it was. (The game's block has
    // no such copy: a damaged file starts it afresh, OnDamagedFile.)
    TBaseUserInfo read(*this);
    const DataRead got = ReadData(data, read, false);
    if (!got.fault.empty()) return LoadDamaged(path, folder, got);
    TBaseUserInfo::operator=(read);
    const bool atEnd = data.AtEnd();
    KeepCopyInStep(path, folder, data);
    return atEnd;
}

bool TBaseUserInfo::LoadMissing(const std::string& path, TPlayerFolder& folder) {
    // Not there (a disk, a cleaner or a hand took it), or not a file of its own: what lies
    // beside it holds the player's last save, the copy first; read as for a damaged file
    // and written under the name at once.
    const std::string copyPath = ProfileCopyName(path);
    const std::string resolved = ResolvePath(path), resolvedCopy = ResolvePath(copyPath);
    const TFolderName& file = folder.File();
    const TFolderName& copy = folder.Copy();
    const std::string notOwn = file.NotOwnText();
    if (!notOwn.empty()) GetLog()->Write("profile %s is not read: it is %s", resolved.c_str(), notOwn.c_str());
    // A copy there that cannot be read may hold the player's last save: neither it nor the
    // profile is written in this run (a fresh profile saved now would pass for the player's
    // at a later start), and the player is told which file and why.
    if (copy.IsUnreadable()) {
        LeaveUnreadableFile(copy.Describe(), "profile copy");
        TPlayerFolder::HoldBack(resolved);
        GetLog()->Write("profile %s is not there, and its copy %s cannot be read: nothing is saved for it in this run",
                        resolved.c_str(), resolvedCopy.c_str());
        return false;
    }
    if (copy.IsNotOwn())
        GetLog()->Write("profile copy %s is not read: it is %s", resolvedCopy.c_str(), copy.NotOwnText().c_str());
    // Every save that may be the player's: the copy (with one flipped bit put back) and the
    // kept files of their own that read whole.
    std::vector<TPlayerFolder::Save> saves;
    std::vector<std::unique_ptr<TBufferBin>> datas;
    bool gameBlockRead = false;
    // A kept file with one flipped bit is no whole save: read back as a damaged file, it is
    // mended (and told so) as one found under the name.
    const auto judge = [&](const TFolderName& name, TPlayerFolder::Save::Role role) {
        TPlayerFolder::Save save;
        save.role = role;
        datas.push_back(std::make_unique<TBufferBin>());
        Judge(name, role == TPlayerFolder::Save::Role::kCopy, *datas.back(), save);
        gameBlockRead = gameBlockRead || save.whole || !datas.back()->Bytes().empty();
        saves.push_back(save);
    };
    judge(copy, TPlayerFolder::Save::Role::kCopy);
    for (const TFolderName* kept : folder.KeptFiles()) {
        if (kept->IsNotOwn())
            GetLog()->Write("profile %s is not there; its kept file %s is not read back: it is %s", resolved.c_str(),
                            kept->path.c_str(), kept->NotOwnText().c_str());
        if (kept->IsOwnFile()) judge(*kept, TPlayerFolder::Save::Role::kKept);
    }
    std::vector<int> notBehind;
    const int chosen = TPlayerFolder::ChooseForMissingFile(saves, notBehind);
    if (chosen >= 0) {
        const TPlayerFolder::Save& save = saves[static_cast<size_t>(chosen)];
        TBufferBin& data = *datas[static_cast<size_t>(chosen)];
        TBaseUserInfo read(*this);
        ReadData(data, read, data.Mended());
        TBaseUserInfo::operator=(read);
        const bool fromCopy = save.role == TPlayerFolder::Save::Role::kCopy;
        const bool saved = data.SaveToFile(path, true, 0);
        GetLog()->Write("profile %s is not there: read from its %s %s, %s", resolved.c_str(),
                        fromCopy ? "copy" : "kept file", save.name->path.c_str(),
                        saved ? "written again" : "but it could not be written again");
        // The copy follows (one mended by its one flipped bit is written again too), and so
        // does a copy that is no file of its own.
        if (saved) KeepCopyInStep(path, folder, data);
        for (const int other : notBehind) {
            TProfileFinding finding;
            finding.what = TProfileFinding::Case::kOtherSaveKept;
            finding.path = resolved;
            finding.kept = saves[static_cast<size_t>(other)].name->path;
            GetLog()->Write("profile %s: %s holds another save, not known to be behind the one read: kept as it is",
                            resolved.c_str(), finding.kept.c_str());
            NoteProfileFinding(finding);
        }
        if (fromCopy && !notOwn.empty()) {
            TProfileFinding finding;
            finding.what = TProfileFinding::Case::kNotOwnReadFromCopy;
            finding.path = resolved;
            finding.fileNotOwn = notOwn;
            finding.kept = resolvedCopy;
            finding.saved = saved;
            NoteProfileFinding(finding);
            return true;
        }
        TMendedFile mended;
        mended.path = resolved;
        mended.kept = save.name->path;
        mended.saved = saved;
        mended.fromCopy = fromCopy;
        mended.missing = true;
        mended.keptReadBack = !fromCopy;
        mended.notOwn = notOwn;
        NoteMendedFile(mended);
        return true;
    }
    // No whole save: a damaged kept file of its own is read back as if it lay under the name
    // (a start that kept it aside ended before anything was written in its place), to be
    // read from the copy, mended or kept aside again, and told as a file found damaged there.
    if (const TFolderName* damaged = TPlayerFolder::DamagedToReadBack(saves))
        if (PutBackKeptFile(path, damaged->path, "profile")) return Load(path);
    if (copy.IsOwnFile()) {
        const TBufferBin& copyData = *datas.front();
        GetLog()->Write("profile %s is not there, and its copy %s is damaged%s", resolved.c_str(),
                        resolvedCopy.c_str(), copyData.Bytes().empty() ? ": it fails its checksum" : "");
        // What the player's progress is left in is kept aside, never saved over by a fresh
        // profile, and told as the damaged file it now is.
        KeepDamagedFileAside(copyPath, "profile copy");
        if (gameBlockRead) OnDamagedFile();
        return false;
    }
    if (gameBlockRead) OnDamagedFile();
    // Nothing to read the player's progress from: they start afresh, and are told which file
    // and why (the next save puts a file of their own under the name).
    GetLog()->Write("profile %s %s, and it has no copy or kept file to read it from: a new profile", resolved.c_str(),
                    notOwn.empty() ? "is not there" : ("is " + notOwn).c_str());
    TProfileFinding finding;
    finding.what = TProfileFinding::Case::kNotFound;
    finding.path = resolved;
    finding.fileNotOwn = notOwn;
    finding.copyNotOwn = copy.NotOwnText();
    NoteProfileFinding(finding);
    return false;
}

bool TBaseUserInfo::LoadDamaged(const std::string& path, TPlayerFolder& folder, DataRead fileRead) {
    // What may put the player's last save back, each read in turn until one passes every
    // check: the copy when it is the same save as the damaged file; the file with its one
    // flipped bit put back; the copy all the same (which may hold an earlier save: a kill
    // between the two writes, a copy whose write failed, an older build's folder). A copy
    // failing its own checksum is taken only with its one flipped bit put back, as the file.
    const std::string copyPath = ProfileCopyName(path);
    const std::string resolved = ResolvePath(path), resolvedCopy = ResolvePath(copyPath);
    const TFolderName& copy = folder.Copy();
    TBufferBin copyBytes;
    const bool copyWhole = copy.IsOwnFile() && copyBytes.LoadFromBytesMendingOneBit(copy.bytes, 0);
    bool copyDamaged = copy.IsOwnFile() && !copyWhole;
    if (copy.IsUnreadable()) GetLog()->Write("profile copy %s cannot be read: left as it is", resolvedCopy.c_str());
    if (copy.IsNotOwn())
        GetLog()->Write("profile copy %s is not read: it is %s", resolvedCopy.c_str(), copy.NotOwnText().c_str());
    if (copyWhole && copyBytes.Mended())
        GetLog()->Write("damaged profile copy %s: one flipped bit put back", resolvedCopy.c_str());
    // The damaged file's bytes as they lie (its stored checksum first), read once for all.
    const std::vector<uint8_t>& raw = folder.File().bytes;
    const bool sameSave = copyWhole && SameSave(raw, copyBytes);
    TBufferBin mended;
    const bool fileMended = mended.LoadFromBytesMendingOneBit(raw, 0) && mended.Mended();
    enum class From { kCopy, kMendedFile, kEarlierCopy };
    std::vector<From> order;
    if (sameSave) order.push_back(From::kCopy);
    if (fileMended) order.push_back(From::kMendedFile);
    if (copyWhole && !sameSave) order.push_back(From::kEarlierCopy);
    bool gameBlockRead = fileRead.gameBlockRead;
    for (const From from : order) {
        TBaseBuffer& bytes =
            from == From::kMendedFile ? static_cast<TBaseBuffer&>(mended) : static_cast<TBaseBuffer&>(copyBytes);
        const bool checkAgreement = from == From::kMendedFile || copyBytes.Mended();
        TBaseUserInfo read(*this);
        const DataRead got = ReadData(bytes, read, checkAgreement);
        gameBlockRead = gameBlockRead || got.gameBlockRead;
        if (from == From::kMendedFile && !got.fault.empty()) fileRead = got;
        if (from != From::kMendedFile && !got.fault.empty()) {
            GetLog()->Write("damaged profile copy %s: %s", resolvedCopy.c_str(), got.fault.c_str());
            copyDamaged = true;
        }
        if (!got.fault.empty()) continue;
        TBaseUserInfo::operator=(read);
        if (from == From::kMendedFile) {
            WriteInPlace(path, folder, mended, false, false);
            return mended.AtEnd();
        }
        GetLog()->Write("damaged profile %s: %s; its copy %s is whole%s", resolved.c_str(), fileRead.fault.c_str(),
                        resolvedCopy.c_str(), sameSave ? "" : ", but not known to be the same save");
        WriteInPlace(path, folder, copyBytes, true, !sameSave);
        return true;
    }
    GetLog()->Write("damaged profile %s: %s%s", resolved.c_str(), fileRead.fault.c_str(),
                    gameBlockRead ? ", loaded as a new profile" : "");
    // Kept aside before the next save replaces them.
    if (copyDamaged) KeepCopyAside(copyPath);
    KeepDamagedFileAside(path, "profile");
    // A copy that cannot be read may hold the player's last save: nothing is written for the
    // player in this run, and they are told of it too.
    if (copy.IsUnreadable()) {
        LeaveUnreadableFile(copy.Describe(), "profile copy");
        TPlayerFolder::HoldBack(resolved);
    }
    if (gameBlockRead) OnDamagedFile();
    return false;
}

bool TBaseUserInfo::ReadMendedData(TBaseBuffer& mended) {
    TBaseUserInfo read(*this);
    const DataRead got = ReadData(mended, read, true);
    if (!got.fault.empty()) {
        if (got.gameBlockRead) OnDamagedFile();
        return false;
    }
    TBaseUserInfo::operator=(read);
    return mended.AtEnd();
}

bool TBaseUserInfo::Save(const std::string& path) {
    TBufferBin buffer;
    buffer.WriteInt(kProfileFileHeader);
    WriteFields(buffer);
    WriteExtra(buffer);
    // Each file is written only when it would change: a save that holds what its file holds
    // already (nothing changed since it was read or last saved) costs no synced write.
    const TBufferBin::SaveResult saved = buffer.SaveIfChanged(path, 0);
    if (saved == TBufferBin::SaveResult::kFailed) {
        GetLog()->Write("could not save the profile %s", ResolvePath(path).c_str());
        return false;
    }
    if (saved == TBufferBin::SaveResult::kUnchanged)
        GetLog()->Write("profile %s unchanged since it was last read or saved: not written again",
                        ResolvePath(path).c_str());
    // The copy follows only a save that went through, so it always holds a whole file: a
    // kill between the two leaves it a save behind, which the next read of the file mends,
    // and so does the next save, changed or not. What lies under the copy's name is looked
    // at there: a link or a second name is replaced, a file that cannot be read is not.
    const std::string copy = ProfileCopyName(path);
    if (TPlayerFolder::MayWriteOver(ResolvePath(copy)) != TOverwrite::kFree)
        GetLog()->Write("profile copy %s cannot be read: not replaced", ResolvePath(copy).c_str());
    else if (buffer.SaveIfChanged(copy, 0) == TBufferBin::SaveResult::kFailed)
        GetLog()->Write("could not write the profile copy %s", ResolvePath(copy).c_str());
    return true;
}

bool TBaseUserInfo::HasKey(const std::string& name) const {
    for (const UserValue& pair : mValues)
        if (pair.mName == name) return true;
    return false;
}

bool TBaseUserInfo::HasPair(const std::string& name, const std::string& value) const {
    for (const UserValue& pair : mValues)
        if (pair.mName == name && pair.mValue == value) return true;
    return false;
}

void TBaseUserInfo::SetValue(const std::string& name, const std::string& value) {
    for (UserValue& pair : mValues) {
        if (pair.mName != name) continue;
        if (pair.mValue == value) return;
        pair.mValue = value;
        if (mListener) mListener->OnUserValueChanged(name, value);
        return;
    }
    AddValue(name, value);
}

void TBaseUserInfo::AddValue(const std::string& name, const std::string& value) {
    if (HasPair(name, value)) return;
    mValues.push_back(UserValue{name, value});
    if (mListener) mListener->OnUserValueAdded(name, value);
}

void TBaseUserInfo::Reset() {
    mMusicVolume = 0.4f;
    mSoundVolume = 0.5f;
    mVoiceVolume = 0.5f;
    mExtraVolume = 0.5f;
    mPoints = 0;
    mValues.clear();
    mFlagByte = 0;
    mSpareFlag = false;
}

void TBaseUserInfo::AddCounter(int32_t delta) {
    int64_t points = int64_t(mPoints) + delta;
    mPoints = points < 0 ? 0 : points > INT32_MAX ? INT32_MAX : static_cast<int32_t>(points);
}

bool TBaseUserInfo::ReadFields(TBaseBuffer& buffer) {
    mMusicVolume = ReadVolume(buffer, "music");
    mVoiceVolume = ReadVolume(buffer, "voice");
    mSoundVolume = ReadVolume(buffer, "sound");
    mPoints = buffer.ReadInt();
    buffer.NoteIfOutside("points", mPoints, 0, INT32_MAX);
    mFlagByte = buffer.GetByte();
    buffer.NoteIfOutside("a flag byte", mFlagByte, 0, 1);
    mSpareFlag = buffer.ReadBool();
    const size_t count = static_cast<uint16_t>(buffer.ReadShort());
    // Each pair takes at least its two string lengths.
    if (count > buffer.Remaining() / 4) return false;
    mValues.clear();
    mValues.resize(count);
    for (UserValue& pair : mValues)
        if (!ReadProfileString(buffer, pair.mName) || !ReadProfileString(buffer, pair.mValue)) return false;
    return true;
}

bool ReadProfileString(TBaseBuffer& buffer, std::string& text) {
    // Data that has ended reads as an empty string, as every field past the end reads zeros.
    // Otherwise the string is read as TBaseBuffer::ReadString reads it: a length with its top
    // bit set (which no writer stores) or one that runs past the data is damage.
    const bool ended = buffer.Remaining() < 2;
    text = buffer.ReadString();
    return ended || !buffer.ReadFailed();
}

void TBaseUserInfo::WriteFields(TBaseBuffer& buffer) const {
    buffer.WriteFixed(mMusicVolume);
    buffer.WriteFixed(mVoiceVolume);
    buffer.WriteFixed(mSoundVolume);
    buffer.WriteInt(mPoints);
    buffer.PutByte(mFlagByte);
    buffer.WriteBool(mSpareFlag);
    // The count is 16 bits wide: pairs past 65535 are not stored.
    const size_t count = mValues.size() < 0xFFFF ? mValues.size() : 0xFFFF;
    buffer.WriteShort(static_cast<int32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        buffer.WriteString(mValues[i].mName);
        buffer.WriteString(mValues[i].mValue);
    }
}

void SetProfileProvider(TProfileProvider* provider) { gProfileProvider = provider; }

TProfileProvider* GetProfileProvider() { return gProfileProvider; }

TBaseUserInfo* GetProfile() {
    if (gProfileProvider) return gProfileProvider->GetProfile();
    // Like the game's profile, the stand-in is never deleted.
    static TBaseUserInfo* standIn = new TBaseUserInfo();
    return standIn;
}
