#include "core/BaseUserInfo.h"

#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/File.h"
#include "core/Log.h"

static TProfileProvider* gProfileProvider = nullptr;

namespace {
// A profile whose one changed byte was put back holds the bytes as they were saved: they are
// written again in place of the damaged file at once (which is kept aside first), so that a
// kill or an exit before the next save of the profile loses nothing.
void WriteMendedProfile(const std::string& path, TBufferBin& buffer) {
    const std::string kept = KeepDamagedFileAsideUntilReplaced(path, "profile");
    const bool saved = !kept.empty() && buffer.SaveToFile(path, true, 0);
    const bool replaced = SettleDamagedFile(path, kept, "profile");
    GetLog()->Write("damaged profile %s: one changed byte put back, %s", ResolvePath(path).c_str(),
                    saved && replaced ? "written again" : "but it could not be written again");
    // Where the damaged bytes lie now: put back under their own name when they could not be
    // kept under another.
    const std::string where = !kept.empty() && NameIsTaken(kept) ? kept : ResolvePath(path);
    NoteMendedFile(ResolvePath(path), where, saved && replaced);
}
}  // namespace

bool TBaseUserInfo::Load(const std::string& path) {
    TBufferBin buffer;
    if (!buffer.LoadFromFileMendingOneByte(path, 0)) {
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

    // A damaged file loads as a fresh profile: the base block goes back to what it held.
    const uint8_t flagByte = mFlagByte;
    const std::vector<UserValue> values = mValues;
    const float music = mMusicVolume, sound = mSoundVolume, voice = mVoiceVolume;
    const bool spareFlag = mSpareFlag;
    const int32_t points = mPoints;
    // A file that ends early reads zeros for what it lacks (a profile saved before fields,
    // rewards or levels were added keeps its progress); only a count or a length that
    // cannot fit in the data is damage.
    if (!ReadFields(buffer) || !ReadExtra(buffer)) {
        GetLog()->Write("damaged profile %s: its counts do not fit in it, loaded as a new profile", path.c_str());
        KeepDamagedFileAside(path, "profile");
        mFlagByte = flagByte;
        mValues = values;
        mMusicVolume = music;
        mSoundVolume = sound;
        mVoiceVolume = voice;
        mSpareFlag = spareFlag;
        mPoints = points;
        OnDamagedFile();
        return false;
    }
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
    mMusicVolume = buffer.ReadFixed();
    mVoiceVolume = buffer.ReadFixed();
    mSoundVolume = buffer.ReadFixed();
    mPoints = buffer.ReadInt();
    mFlagByte = buffer.GetByte();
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
    // The length is looked at before the buffer reads it: a length with its top bit set is
    // an empty string (what older writers left), only one that runs past the data is damage.
    const size_t at = buffer.Size() - buffer.Remaining();
    const bool fits = buffer.Remaining() < 2 || (buffer.Bytes()[at + 1] & 0x80) != 0 ||
                      (size_t(buffer.Bytes()[at]) | size_t(buffer.Bytes()[at + 1]) << 8) <= buffer.Remaining() - 2;
    text = buffer.ReadString();
    return fits;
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
