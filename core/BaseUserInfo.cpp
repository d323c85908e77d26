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

// The copy of a profile file read whole: written again from the file's bytes when it is
// missing, damaged or holds another save (one a kill stopped between the two files left a
// save behind, or an older build wrote no copy at all).
void KeepCopyInStep(const std::string& path, TBaseBuffer& whole) {
    const std::string copy = ProfileCopyName(path);
    TBufferBin there;
    if (there.LoadFromFile(copy, true, 0) && there.Bytes() == whole.Bytes()) return;
    if (there.IsUnreadable()) {
        GetLog()->Write("profile copy %s cannot be read: left as it is", ResolvePath(copy).c_str());
        return;
    }
    if (there.HasError()) KeepCopyAside(copy);
    if (whole.SaveToFile(copy, true, 0))
        GetLog()->Write("profile copy %s written again from %s", ResolvePath(copy).c_str(), ResolvePath(path).c_str());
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

bool TBaseUserInfo::IsSavedIn(const std::string& path) const {
    TBufferBin now;
    now.WriteInt(kProfileFileHeader);
    WriteFields(now);
    WriteExtra(now);
    // The file as it lies now, whole: whatever wrote it last (this run, an earlier one, or a
    // hand that put the same bytes back), it holds what a save would write.
    TBufferBin there;
    return there.LoadFromFile(path, true, 0) && there.Bytes() == now.Bytes();
}

void TBaseUserInfo::WriteInPlace(const std::string& path, TBaseBuffer& buffer, bool fromCopy) {
    // Written again in place of the damaged file at once (which is kept aside first, in case
    // a result looks wrong to the player), so that a kill or an exit before the next save of
    // the profile loses nothing. Until the new file is whole the damaged one keeps its name
    // too, so that a start killed in between reads it again.
    const std::string kept = KeepDamagedFileAsideUntilReplaced(path, "profile");
    const bool saved = !kept.empty() && buffer.SaveToFile(path, true, 0);
    const bool replaced = SettleDamagedFile(path, kept, "profile");
    const std::string resolved = ResolvePath(path);
    GetLog()->Write("damaged profile %s: %s, %s", resolved.c_str(),
                    fromCopy ? "read from its copy" : "one flipped bit put back",
                    saved && replaced ? "written again" : "but it could not be written again");
    // A profile mended where no whole copy lay beside it has one from now on.
    if (saved && replaced && !fromCopy) KeepCopyInStep(path, buffer);
    // Where the damaged bytes lie now: put back under their own name when they could not be
    // kept under another.
    const std::string where = !kept.empty() && NameIsTaken(kept) ? kept : resolved;
    NoteMendedFile(resolved, where, saved && replaced, fromCopy);
}

bool TBaseUserInfo::ReadFromCopy(const std::string& path, const std::string& fault, bool& gameBlockRead) {
    const std::string copyPath = ProfileCopyName(path);
    TBufferBin copy;
    if (!copy.LoadFromFile(copyPath, true, 0)) {
        if (copy.IsUnreadable())
            GetLog()->Write("profile copy %s cannot be read: left as it is", ResolvePath(copyPath).c_str());
        else if (copy.HasError())
            KeepCopyAside(copyPath);
        return false;
    }
    TBaseUserInfo read(*this);
    const DataRead got = ReadData(copy, read, false);
    gameBlockRead = gameBlockRead || got.gameBlockRead;
    if (!got.fault.empty()) {
        GetLog()->Write("damaged profile copy %s: %s", ResolvePath(copyPath).c_str(), got.fault.c_str());
        KeepCopyAside(copyPath);
        return false;
    }
    TBaseUserInfo::operator=(read);
    GetLog()->Write("damaged profile %s: %s; its copy %s is whole", ResolvePath(path).c_str(), fault.c_str(),
                    ResolvePath(copyPath).c_str());
    WriteInPlace(path, copy, true);
    return true;
}

bool TBaseUserInfo::Load(const std::string& path) {
    TBufferBin buffer;
    std::string fault;
    bool headerFault = false, gameBlockRead = false;
    const bool checksumHolds = buffer.LoadFromFile(path, true, 0);
    if (checksumHolds) {
        // The base block is read into a copy of this profile's and taken whole once the file
        // has passed every check: a damaged file leaves it as it was. (The game's block has
        // no such copy: a damaged file starts it afresh, OnDamagedFile.)
        TBaseUserInfo read(*this);
        const DataRead got = ReadData(buffer, read, false);
        if (got.fault.empty()) {
            TBaseUserInfo::operator=(read);
            KeepCopyInStep(path, buffer);
            return buffer.AtEnd();
        }
        fault = got.fault;
        headerFault = got.headerFault;
        gameBlockRead = got.gameBlockRead;
    } else {
        // There but not to be read (another user's, a pipe): neither missing nor damaged. It
        // stays as it is and no save replaces it; the player is told why.
        if (buffer.IsUnreadable())
            LeaveUnreadableFile(DescribeUnreadableFile(ResolvePath(path), buffer.LoadError()), "profile");
        if (!buffer.HasError()) return false;
        fault = "it fails its checksum";
    }
    // Damaged. The copy beside it holds the bytes of a save whole: read from there.
    if (ReadFromCopy(path, fault, gameBlockRead)) return true;
    // No whole copy: one flipped bit the checksum shows is put back when what it gives
    // passes every check.
    TBufferBin mended;
    if (!checksumHolds && mended.LoadFromFileMendingOneBit(path, 0) && mended.Mended()) {
        TBaseUserInfo read(*this);
        const DataRead got = ReadData(mended, read, true);
        gameBlockRead = gameBlockRead || got.gameBlockRead;
        if (got.fault.empty()) {
            TBaseUserInfo::operator=(read);
            WriteInPlace(path, mended, false);
            return mended.AtEnd();
        }
        fault = got.fault;
        headerFault = got.headerFault;
    }
    if (headerFault)
        GetLog()->Write("damaged profile %s: %s", path.c_str(), fault.c_str());
    else if (gameBlockRead)
        GetLog()->Write("damaged profile %s: %s, loaded as a new profile", path.c_str(), fault.c_str());
    // Kept aside before the next save replaces it.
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
    if (!buffer.SaveToFile(path, true, 0)) {
        GetLog()->Write("could not save the profile %s", path.c_str());
        return false;
    }
    // The copy follows only a save that went through, so it always holds a whole file: a
    // kill between the two leaves it a save behind, which the next read of the file mends.
    const std::string copy = ProfileCopyName(path);
    if (IsThereButUnreadable(copy))
        GetLog()->Write("profile copy %s cannot be read: not replaced", ResolvePath(copy).c_str());
    else if (!buffer.SaveToFile(copy, true, 0))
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
