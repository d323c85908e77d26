#include "core/Settings.h"

#include <cstdio>

#include "constants/GameConstants.h"
#include "core/AppState.h"
#include "core/BaseUserInfo.h"
#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/DisplayControl.h"
#include "core/File.h"
#include "core/Log.h"
#include "core/Platform.h"
#include "core/TextUtils.h"
#include "core/sound/SoundManager.h"

TSettings* CreateSettings(const std::string& kind) {
    if (!gAppState.mSettings) {
        if (kind == "mysettings")
            gAppState.mSettings = new TMySettings();
        else
            gAppState.mSettings = new TDummySettings();
    }
    return gAppState.mSettings;
}

void ApplyProfileVolumes() {
    TBaseUserInfo* profile = GetProfile();
    TSoundManager* sound = GetSoundManager();
    sound->SetMusicVolume(profile->mMusicVolume);
    sound->SetSoundVolume(profile->mSoundVolume, 0);
    sound->SetSoundVolume(profile->mVoiceVolume, 1);
}

std::string ProfileFileName(int32_t id) { return FormatString("user:user%d", id); }

void TSettings::ResetProgress() {
    GetProfile()->Reset();
    if (TProfileProvider* provider = GetProfileProvider()) provider->OnProgressReset();
}

void TSettings::ResetUserInfo() { GetProfile()->Reset(); }

void TDummySettings::InitGameToSettings() {
    if (TDisplayControl* display = GetDisplayControl()) display->ShowWindowedAtRealSize();
}

void TMySettings::InitGameToSettings() {
    SetDisplayMode(mFullscreen, true);
    ApplyProfileVolumes();
}

bool TMySettings::IdInUse(int32_t id) const {
    for (const ProfileRecord& record : mProfiles)
        if (record.mId == id) return true;
    return FileExists(ProfileFileName(id));
}

void TMySettings::AddProfile(const std::string& name) {
    ClearUserInfo();
    mCurrent = GetProfileCount();
    // Ids only grow, and a new player never takes the id of a file that is still there: a
    // player list lost with a damaged settings file leaves its players' files behind.
    do {
        ++mIdCounter;
    } while (IdInUse(mIdCounter));
    mProfiles.push_back(ProfileRecord{mIdCounter, name});
    SaveSettings();
    SaveProfile();
}

void TMySettings::ResetProgress() {
    TSettings::ResetProgress();
    SaveProfile();
}

void TMySettings::RenameProfile(const std::string& name) {
    if (!IsValidIndex(mCurrent)) return;
    mProfiles[static_cast<size_t>(mCurrent)].mName = name;
    SaveSettings();
}

std::string TMySettings::GetProfileNameAt(int index) const {
    return IsValidIndex(index) ? mProfiles[static_cast<size_t>(index)].mName : std::string();
}

void TMySettings::SelectProfile(int index) {
    if (!IsValidIndex(index)) return;
    ClearUserInfo();
    mCurrent = index;
    GetProfile()->Load(ProfileFileName(mProfiles[static_cast<size_t>(index)].mId));
    ApplyProfileVolumes();
    SaveSettings();
}

void TMySettings::DeleteProfile(int index) {
    if (!IsValidIndex(index)) return;
    if (index < mCurrent)
        --mCurrent;
    else if (index == mCurrent)
        mCurrent = -1;
    std::string file = ProfileFileName(mProfiles[static_cast<size_t>(index)].mId);
    for (const char* suffix : {"", "_main", "_bonus"}) std::remove(ResolvePath(file + suffix).c_str());
    mProfiles.erase(mProfiles.begin() + index);
    SaveSettings();
}

namespace {
// Names are UTF-8; the letters a name may hold (Latin and the basic Cyrillic alphabet)
// compare without regard to case.
std::u16string FoldNameCase(const std::string& name) {
    std::u16string wide = Utf8ToWide(name);
    for (char16_t& c : wide) {
        if (c >= u'A' && c <= u'Z') c = char16_t(c + 0x20);
        else if (c >= 0x410 && c <= 0x42F) c = char16_t(c + 0x20);
        else if (c == 0x401) c = 0x451;
    }
    return wide;
}
}  // namespace

bool TMySettings::ProfileNameExists(const std::string& name) const {
    const std::u16string wanted = FoldNameCase(name);
    for (const ProfileRecord& record : mProfiles)
        if (FoldNameCase(record.mName) == wanted) return true;
    return false;
}

void TMySettings::ClearUserInfo() { GetProfile()->Reset(); }

namespace {
bool WindowIsFullscreen() {
    const TDisplayControl* display = GetDisplayControl();
    return display && display->IsWindowFullscreen();
}
}  // namespace

void TMySettings::ReadFullscreen() {
    if (GetPlatform()->GetWindow() && GetDisplayControl()) mFullscreen = WindowIsFullscreen();
}

bool TMySettings::ToggleFullscreen() {
    SetDisplayMode(!WindowIsFullscreen(), true);
    return true;
}

bool TMySettings::ResetWindowSize() {
    if (TDisplayControl* display = GetDisplayControl()) display->ShowAtCanvasSize();
    mWindowResetPending = false;
    return true;
}

bool TMySettings::LoadProfile() {
    if (!IsValidIndex(mCurrent)) return false;
    return GetProfile()->Load(ProfileFileName(mProfiles[static_cast<size_t>(mCurrent)].mId));
}

bool TMySettings::SaveProfile() {
    if (!IsValidIndex(mCurrent)) return false;
    return GetProfile()->Save(ProfileFileName(mProfiles[static_cast<size_t>(mCurrent)].mId));
}

namespace {
// Beside the settings file, the same bytes written by each successful save: what the
// settings are read from when their own file is damaged.
const std::string kLastGoodSettingsFile = std::string(SETTINGS_FILE) + ".good";
// The bytes every settings file opens with (the real number 1.0).
constexpr int32_t kSettingsFileHeader = 1000;
}  // namespace

TMySettings::FileRead TMySettings::ReadSettingsFile(const std::string& path) {
    TBufferBin buffer;
    if (!buffer.LoadFromFile(path, true, 0)) return buffer.HasError() ? FileRead::kDamaged : FileRead::kMissing;
    // A file without the bytes every save opens with is damaged although its checksum
    // matches: a zero-filled one (what a power cut can leave) or an empty one.
    if (buffer.ReadInt() != kSettingsFileHeader) {
        GetLog()->Write("damaged settings file %s: it does not open with the settings header", path.c_str());
        return FileRead::kDamaged;
    }
    bool optionA = buffer.ReadBool();
    bool optionB = buffer.ReadBool();
    bool fullscreen = buffer.ReadBool();
    bool windowResetPending = buffer.ReadBool();
    bool customCursor = buffer.ReadBool();
    int32_t current = buffer.ReadShort();
    int32_t idCounter = buffer.ReadShort();
    int32_t count = buffer.ReadShort();
    std::vector<ProfileRecord> profiles;
    for (int32_t i = 0; i < count && !buffer.ReadFailed(); ++i) {
        ProfileRecord record;
        record.mId = buffer.ReadShort();
        record.mName = buffer.ReadString();
        profiles.push_back(record);
    }
    // A file that ends early is damaged even when its checksum matches.
    if (buffer.ReadFailed()) {
        GetLog()->Write("damaged settings file %s: its player list ends early", path.c_str());
        return FileRead::kDamaged;
    }
    mOptionA = optionA;
    mOptionB = optionB;
    mFullscreen = fullscreen;
    mWindowResetPending = windowResetPending;
    mCustomCursor = customCursor;
    mCurrent = current;
    mIdCounter = idCounter;
    mProfiles = profiles;
    return FileRead::kRead;
}

bool TMySettings::LoadSettings() {
    const FileRead own = ReadSettingsFile(SETTINGS_FILE);
    if (own == FileRead::kRead) return true;
    // Damaged or missing (a damaged file kept aside in a run that ended before saving
    // again): the players come back from the last good copy when there is one.
    const FileRead copy = ReadSettingsFile(kLastGoodSettingsFile);
    if (copy == FileRead::kRead)
        GetLog()->Write("settings read from their last good copy %s", ResolvePath(kLastGoodSettingsFile).c_str());
    else if (copy == FileRead::kDamaged)
        GetLog()->Write("the last good copy of the settings is damaged too; the defaults stay");
    if (own == FileRead::kDamaged) {
        // Before the notice goes out, so that it can say the last change may be missing.
        if (copy == FileRead::kRead) NoteLastGoodSettingsRead();
        // Kept aside before anything is saved over it.
        KeepDamagedFileAside(SETTINGS_FILE, "settings");
    }
    return copy == FileRead::kRead;
}

bool TMySettings::SaveSettings() {
    TBufferBin buffer;
    buffer.WriteFixed(1.0f);
    buffer.WriteBool(mOptionA);
    buffer.WriteBool(mOptionB);
    buffer.WriteBool(mFullscreen);
    buffer.WriteBool(mWindowResetPending);
    buffer.WriteBool(mCustomCursor);
    buffer.WriteShort(mCurrent);
    buffer.WriteShort(mIdCounter);
    buffer.WriteShort(GetProfileCount());
    for (const ProfileRecord& record : mProfiles) {
        buffer.WriteShort(record.mId);
        buffer.WriteString(record.mName);
    }
    if (!buffer.SaveToFile(SETTINGS_FILE, true, 0)) return false;
    // The copy only follows a save that went through, so it always holds a whole file.
    if (!buffer.SaveToFile(kLastGoodSettingsFile, true, 0))
        GetLog()->Write("could not write the last good copy of the settings");
    return true;
}

void TMySettings::SetDisplayMode(bool fullscreen, bool apply) {
    if (TDisplayControl* display = GetDisplayControl()) display->SetDisplayMode(fullscreen, apply);
    if (apply) ReadFullscreen();
}
