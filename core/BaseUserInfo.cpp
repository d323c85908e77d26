#include "core/BaseUserInfo.h"

#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/File.h"
#include "core/Log.h"

static TProfileProvider* gProfileProvider = nullptr;

namespace {
// A volume as TBaseBuffer::ReadFixed reads it; the thousandths stored lie within 0 to 1000.
float ReadVolume(TBaseBuffer& buffer, const char* which) {
    const int32_t thousandths = buffer.ReadInt();
    buffer.NoteIfOutside(std::string("a ") + which + " volume in thousandths of", thousandths, 0, 1000);
    return static_cast<float>(thousandths) / 1000.0f;
}

// Whether something lies under the name that the game cannot read (another user's file, a
// pipe): the copy is then left as it is, and not told as a failed save.
bool IsThereButUnreadable(const std::string& path) {
    TFile file;
    return !file.Open(path, false) && !IsMissingFileError(file.GetOpenError());
}

// A damaged copy is kept aside like any damaged file, and logged; the player is not told:
// the profile beside it is whole, or is told for itself.
void KeepCopyAside(const std::string& copy) {
    TDamagedFileGathering untold;
    KeepDamagedFileAside(copy, "profile copy");
}

// The copy of a profile file as every reader of it takes it: only a plain file of the
// folder's own (a link, or a second name of another file, is passed over and replaced by
// the next write of the copy), and a file there that cannot be read left as it is.
// Logged. mendOneBit: a copy that fails its checksum is taken when one flipped bit puts
// it back (its values still to be checked).
struct CopyFound {
    TBufferBin bytes;
    bool whole = false;    // its checksum holds, or does once its one flipped bit is put back
    bool damaged = false;  // there and failing its checksum
    bool unreadable = false;
};
void ReadCopy(const std::string& copy, bool mendOneBit, CopyFound& found) {
    found.bytes.ReadOwnFileOnly();
    found.whole = found.bytes.LoadFromFile(copy, true, 0);
    if (found.whole) return;
    found.unreadable = found.bytes.IsUnreadable();
    found.damaged = found.bytes.HasError();
    if (found.unreadable)
        GetLog()->Write("profile copy %s cannot be read: left as it is", ResolvePath(copy).c_str());
    else if (!found.bytes.PassedOver().empty())
        GetLog()->Write("profile copy %s is not read: it is %s", ResolvePath(copy).c_str(),
                        found.bytes.PassedOver().c_str());
    if (found.damaged && mendOneBit) {
        found.whole = found.bytes.LoadFromFileMendingOneBit(copy, 0);
        if (found.whole)
            GetLog()->Write("damaged profile copy %s: one flipped bit put back", ResolvePath(copy).c_str());
    }
}

// The copy of a profile file read whole: written again from the file's bytes when it is
// missing, damaged, not a file of its own or holds another save (one a kill stopped between
// the two files left a save behind, or an older build wrote no copy at all).
void KeepCopyInStep(const std::string& path, TBaseBuffer& whole) {
    const std::string copy = ProfileCopyName(path);
    CopyFound there;
    ReadCopy(copy, false, there);
    if (there.whole && there.bytes.Bytes() == whole.Bytes()) return;
    if (there.unreadable) return;
    if (there.damaged) KeepCopyAside(copy);
    if (whole.SaveToFile(copy, true, 0))
        GetLog()->Write("profile copy %s written again from %s", ResolvePath(copy).c_str(), ResolvePath(path).c_str());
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
}  // namespace

std::string ProfileCopyName(const std::string& path) { return path + ".good"; }

TBaseUserInfo::DataRead TBaseUserInfo::ReadData(TBaseBuffer& buffer, TBaseUserInfo& base, bool mended) {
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

void TBaseUserInfo::WriteInPlace(const std::string& path, TBaseBuffer& buffer, bool fromCopy, bool earlierSave) {
    // Written again in place of the damaged file at once (which is kept aside first, in case
    // a result looks wrong to the player), so that a kill or an exit before the next save of
    // the profile loses nothing. Until the new file is whole the damaged one keeps its name
    // too, so that a start killed in between reads it again.
    const std::string kept = KeepDamagedFileAsideUntilReplaced(path, "profile");
    const bool saved = !kept.empty() && buffer.SaveToFile(path, true, 0);
    const bool replaced = SettleDamagedFile(path, kept, "profile");
    const std::string resolved = ResolvePath(path);
    GetLog()->Write("damaged profile %s: %s, %s", resolved.c_str(),
                    fromCopy ? (earlierSave ? "read from its copy, which may hold an earlier save" : "read from its copy")
                             : "one flipped bit put back",
                    saved && replaced ? "written again" : "but it could not be written again");
    // The copy follows: written again where it was not whole or holds another save.
    if (saved && replaced) KeepCopyInStep(path, buffer);
    // Where the damaged bytes lie now: put back under their own name when they could not be
    // kept under another.
    TMendedFile mended;
    mended.path = resolved;
    mended.kept = !kept.empty() && NameIsTaken(kept) ? kept : resolved;
    mended.saved = saved && replaced;
    mended.fromCopy = fromCopy;
    mended.earlierSave = earlierSave;
    NoteMendedFile(mended);
}

bool TBaseUserInfo::Load(const std::string& path) {
    TBufferBin file;
    if (file.LoadFromFile(path, true, 0)) {
        // The base block is read into a copy of this profile's and taken whole once the file
        // has passed every check: a damaged file leaves it as it was. (The game's block has
        // no such copy: a damaged file starts it afresh, OnDamagedFile.)
        TBaseUserInfo read(*this);
        const DataRead got = ReadData(file, read, false);
        if (got.fault.empty()) {
            TBaseUserInfo::operator=(read);
            KeepCopyInStep(path, file);
            return file.AtEnd();
        }
        return LoadDamaged(path, got);
    }
    // There but not to be read (another user's, a pipe): neither missing nor damaged. It
    // stays as it is and no save replaces it; the player is told why.
    if (file.IsUnreadable()) {
        LeaveUnreadableFile(DescribeUnreadableFile(ResolvePath(path), file.LoadError()), "profile");
        return false;
    }
    if (file.HasError()) {
        DataRead failed;
        failed.fault = "it fails its checksum";
        return LoadDamaged(path, failed);
    }
    return LoadMissing(path);
}

bool TBaseUserInfo::LoadMissing(const std::string& path) {
    // Not there (a disk, a cleaner or a hand took it): the copy beside it holds the player's
    // last save, read as for a damaged file and written under the name at once. Nothing is
    // there for a player whose file was never saved: a fresh profile.
    const std::string copyPath = ProfileCopyName(path);
    CopyFound copy;
    ReadCopy(copyPath, true, copy);
    if (!copy.whole && !copy.damaged) return false;
    const std::string resolved = ResolvePath(path), resolvedCopy = ResolvePath(copyPath);
    TBaseUserInfo read(*this);
    const DataRead got = copy.whole ? ReadData(copy.bytes, read, copy.bytes.Mended()) : DataRead{};
    if (!copy.whole || !got.fault.empty()) {
        GetLog()->Write("profile %s is not there, and its copy %s is damaged%s%s", resolved.c_str(),
                        resolvedCopy.c_str(), got.fault.empty() ? "" : ": ", got.fault.c_str());
        // What the player's progress is left in is kept aside, never saved over by a fresh
        // profile, and told as the damaged file it now is.
        KeepDamagedFileAside(copyPath, "profile copy");
        if (got.gameBlockRead) OnDamagedFile();
        return false;
    }
    TBaseUserInfo::operator=(read);
    const bool saved = copy.bytes.SaveToFile(path, true, 0);
    GetLog()->Write("profile %s is not there: read from its copy %s, %s", resolved.c_str(), resolvedCopy.c_str(),
                    saved ? "written again" : "but it could not be written again");
    // A copy mended by its one flipped bit is written again too.
    if (saved) KeepCopyInStep(path, copy.bytes);
    TMendedFile mended;
    mended.path = resolved;
    mended.kept = resolvedCopy;
    mended.saved = saved;
    mended.fromCopy = true;
    mended.missing = true;
    NoteMendedFile(mended);
    return true;
}

bool TBaseUserInfo::LoadDamaged(const std::string& path, DataRead fileRead) {
    // What may put the player's last save back, each read in turn until one passes every
    // check: the copy when it is the same save as the damaged file; the file with its one
    // flipped bit put back; the copy all the same (which may hold an earlier save: a kill
    // between the two writes, a copy whose write failed, an older build's folder). A copy
    // failing its own checksum is taken only with its one flipped bit put back, as the file.
    const std::string copyPath = ProfileCopyName(path);
    CopyFound copy;
    ReadCopy(copyPath, true, copy);
    // The damaged file's bytes as they lie (its stored checksum first), read once for both.
    TBufferBin raw;
    const bool rawRead = raw.LoadFromFile(path, false, 0);
    const bool sameSave = copy.whole && rawRead && SameSave(raw.Bytes(), copy.bytes);
    TBufferBin mended;
    const bool fileMended = rawRead && mended.LoadFromBytesMendingOneBit(raw.Bytes(), 0) && mended.Mended();
    enum class From { kCopy, kMendedFile, kEarlierCopy };
    std::vector<From> order;
    if (sameSave) order.push_back(From::kCopy);
    if (fileMended) order.push_back(From::kMendedFile);
    if (copy.whole && !sameSave) order.push_back(From::kEarlierCopy);
    bool gameBlockRead = fileRead.gameBlockRead;
    for (const From from : order) {
        TBaseBuffer& bytes =
            from == From::kMendedFile ? static_cast<TBaseBuffer&>(mended) : static_cast<TBaseBuffer&>(copy.bytes);
        const bool checkAgreement = from == From::kMendedFile || copy.bytes.Mended();
        TBaseUserInfo read(*this);
        const DataRead got = ReadData(bytes, read, checkAgreement);
        gameBlockRead = gameBlockRead || got.gameBlockRead;
        if (from == From::kMendedFile && !got.fault.empty()) fileRead = got;
        if (from != From::kMendedFile && !got.fault.empty()) {
            GetLog()->Write("damaged profile copy %s: %s", ResolvePath(copyPath).c_str(), got.fault.c_str());
            copy.damaged = true;
        }
        if (!got.fault.empty()) continue;
        TBaseUserInfo::operator=(read);
        if (from == From::kMendedFile) {
            WriteInPlace(path, mended, false, false);
            return mended.AtEnd();
        }
        GetLog()->Write("damaged profile %s: %s; its copy %s is whole%s", ResolvePath(path).c_str(),
                        fileRead.fault.c_str(), ResolvePath(copyPath).c_str(),
                        sameSave ? "" : ", but not known to be the same save");
        WriteInPlace(path, copy.bytes, true, !sameSave);
        return true;
    }
    if (fileRead.headerFault)
        GetLog()->Write("damaged profile %s: %s", path.c_str(), fileRead.fault.c_str());
    else if (gameBlockRead)
        GetLog()->Write("damaged profile %s: %s, loaded as a new profile", path.c_str(), fileRead.fault.c_str());
    // Kept aside before the next save replaces them.
    if (copy.damaged) KeepCopyAside(copyPath);
    KeepDamagedFileAside(path, "profile");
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
        GetLog()->Write("could not save the profile %s", path.c_str());
        return false;
    }
    if (saved == TBufferBin::SaveResult::kUnchanged)
        GetLog()->Write("profile %s unchanged since it was last read or saved: not written again",
                        ResolvePath(path).c_str());
    // The copy follows only a save that went through, so it always holds a whole file: a
    // kill between the two leaves it a save behind, which the next read of the file mends,
    // and so does the next save, changed or not.
    const std::string copy = ProfileCopyName(path);
    if (IsThereButUnreadable(copy))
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
