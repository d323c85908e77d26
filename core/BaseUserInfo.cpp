#include "core/BaseUserInfo.h"

#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/File.h"
#include "core/Log.h"

static TProfileProvider* gProfileProvider = nullptr;

namespace {
// A profile whose one flipped bit was put back, and whose values then all passed their
// checks, holds the bytes as they were saved: they are written again in place of the damaged
// file at once (which is kept aside first, in case a result looks wrong to the player), so
// that a kill or an exit before the next save of the profile loses nothing.
void WriteMendedProfile(const std::string& path, TBufferBin& buffer) {
    const std::string kept = KeepDamagedFileAsideUntilReplaced(path, "profile");
    const bool saved = !kept.empty() && buffer.SaveToFile(path, true, 0);
    const bool replaced = SettleDamagedFile(path, kept, "profile");
    GetLog()->Write("damaged profile %s: one flipped bit put back, %s", ResolvePath(path).c_str(),
                    saved && replaced ? "written again" : "but it could not be written again");
    // Where the damaged bytes lie now: put back under their own name when they could not be
    // kept under another.
    const std::string where = !kept.empty() && NameIsTaken(kept) ? kept : ResolvePath(path);
    NoteMendedFile(ResolvePath(path), where, saved && replaced);
}

// A volume as TBaseBuffer::ReadFixed reads it; the thousandths stored lie within 0 to 1000.
float ReadVolume(TBaseBuffer& buffer, const char* which) {
    const int32_t thousandths = buffer.ReadInt();
    buffer.NoteIfOutside(std::string("a ") + which + " volume in thousandths of", thousandths, 0, 1000);
    return static_cast<float>(thousandths) / 1000.0f;
}
}  // namespace

bool TBaseUserInfo::Load(const std::string& path) {
    TBufferBin buffer;
    if (!buffer.LoadFromFileMendingOneBit(path, 0)) {
        // There but not to be read (another user's, a pipe): neither missing nor damaged. It
        // stays as it is and no save replaces it; the player is told why.
        if (buffer.IsUnreadable())
            LeaveUnreadableFile(DescribeUnreadableFile(ResolvePath(path), buffer.LoadError()), "profile");
        // A file that fails its checksum is kept aside before the next save replaces it.
        if (buffer.HasError()) KeepDamagedFileAside(path, "profile");
        return false;
    }
    // Every profile file opens with the same number; a file without it (one a power cut
    // left zero-filled passes its checksum) is damaged, and the profile stays as it was.
    if (buffer.ReadInt() != kProfileFileHeader) {
        GetLog()->Write("damaged profile %s: it does not open with the profile header", path.c_str());
        KeepDamagedFileAside(path, "profile");
        return false;
    }

    // The base block is read into a copy of this profile's and taken whole once the file has
    // passed every check: a damaged file leaves it as it was. (The game's block has no such
    // copy: a damaged file starts it afresh, OnDamagedFile.)
    TBaseUserInfo read(*this);
    // A file that ends early reads zeros for what it lacks (a profile saved before fields,
    // rewards or levels were added keeps its progress); only a count or a length that
    // cannot fit in the data is damage.
    if (!read.ReadFields(buffer) || !ReadExtra(buffer)) {
        GetLog()->Write("damaged profile %s: its counts do not fit in it, loaded as a new profile", path.c_str());
        KeepDamagedFileAside(path, "profile");
        OnDamagedFile();
        return false;
    }
    // A value no build of the game saves (a bool stored as 2, stars past 3) is damage too,
    // although the checksum holds. A mended file must also hold its fields as every save
    // leaves them together: the bit put back is the likeliest reading of its damage, and
    // wider damage can pass for one flipped bit.
    std::string fault = buffer.BadValue();
    if (fault.empty() && buffer.Mended()) fault = FindDisagreeingFields();
    if (!fault.empty()) {
        GetLog()->Write("damaged profile %s: %s %s, which no save of the game holds, loaded as a new profile",
                        path.c_str(), buffer.Mended() ? "mended by its checksum it would hold" : "it holds",
                        fault.c_str());
        KeepDamagedFileAside(path, "profile");
        OnDamagedFile();
        return false;
    }
    TBaseUserInfo::operator=(read);
    if (buffer.Mended()) WriteMendedProfile(path, buffer);
    return buffer.AtEnd();
}

bool TBaseUserInfo::Save(const std::string& path) {
    TBufferBin buffer;
    buffer.WriteInt(kProfileFileHeader);
    WriteFields(buffer);
    WriteExtra(buffer);
    if (buffer.SaveToFile(path, true, 0)) return true;
    GetLog()->Write("could not save the profile %s", path.c_str());
    return false;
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
