#include "core/Settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "constants/GameConstants.h"
#include "core/AppState.h"
#include "core/BaseUserInfo.h"
#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/DisplayControl.h"
#include "core/File.h"
#include "core/Log.h"
#include "core/Platform.h"
#include "core/PlayerName.h"
#include "core/SaveFailures.h"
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
    // Whatever lies under the name, readable or not: a new player's first save would replace
    // it. Nor is an id whose profile copy lies there free: the new player's file, found
    // damaged before its first save, would be read from another player's copy.
    const std::string file = ProfileFileName(id);
    return NameIsTaken(ResolvePath(file)) || NameIsTaken(ResolvePath(ProfileCopyName(file)));
}

int32_t TMySettings::NextFreeId() const {
    // Ids grow while they fit in the file; past the limit the lowest free one is taken. A
    // new player never takes the id of a file that is still there: a player list lost with
    // a damaged settings file leaves its players' files behind.
    for (int32_t id = mIdCounter + 1; id >= 1 && id <= kMaxProfileId; ++id)
        if (!IdInUse(id)) return id;
    for (int32_t id = 1; id <= kMaxProfileId; ++id)
        if (!IdInUse(id)) return id;
    return 0;
}

bool TMySettings::AddProfile(const std::string& name) {
    const int32_t id = NextFreeId();
    if (id == 0) {
        GetLog()->Write("no free player id for %s: every id up to %d is taken", name.c_str(), kMaxProfileId);
        ReportFailedSave(ResolvePath(ProfileFileName(kMaxProfileId)), EEXIST);
        return true;
    }
    // What the player before changed in this run is kept before the profile is cleared.
    SaveHeldProfile();
    ClearUserInfo();
    mCurrent = GetProfileCount();
    mIdCounter = id;
    mProfiles.push_back(ProfileRecord{id, name});
    mHeldProfileId = id;
    // The list first: a profile file that no list names would stay behind, owned by no one.
    if (!SaveSettings()) {
        mRunOnlyIds.insert(id);
        GetLog()->Write("player %s (id %d) plays in this run only: the player list cannot be saved", name.c_str(), id);
        return false;
    }
    SaveProfile();
    return true;
}

void TMySettings::ResetProgress() {
    TSettings::ResetProgress();
    SaveProfile();
}

bool TMySettings::RenameProfile(const std::string& name) {
    if (!IsValidIndex(mCurrent)) return true;
    std::string& listed = mProfiles[static_cast<size_t>(mCurrent)].mName;
    const std::string before = listed;
    listed = name;
    if (SaveSettings() || IsPlayerForThisRunOnly(mCurrent)) return true;
    // The next start would read the old name back: the player keeps it now too.
    listed = before;
    GetLog()->Write("player %s not renamed: the player list cannot be saved", before.c_str());
    return false;
}

bool TMySettings::IsPlayerForThisRunOnly(int index) const {
    return IsValidIndex(index) && mRunOnlyIds.count(mProfiles[static_cast<size_t>(index)].mId) != 0;
}

std::string TMySettings::GetProfileNameAt(int index) const {
    return IsValidIndex(index) ? mProfiles[static_cast<size_t>(index)].mName : std::string();
}

void TMySettings::SelectProfile(int index) {
    if (!IsValidIndex(index)) return;
    // What the player changed in this run is kept before any profile is read (the same
    // player's too: the file may be older than the profile in memory).
    SaveHeldProfile();
    ClearUserInfo();
    mCurrent = index;
    LoadProfileAt(index);
    ApplyProfileVolumes();
    SaveSettings();
}

bool TMySettings::DeleteProfile(int index) {
    if (!IsValidIndex(index)) return true;
    const bool runOnly = IsPlayerForThisRunOnly(index);
    const ProfileRecord record = mProfiles[static_cast<size_t>(index)];
    const int32_t current = mCurrent;
    if (index < mCurrent)
        --mCurrent;
    else if (index == mCurrent)
        mCurrent = -1;
    mProfiles.erase(mProfiles.begin() + index);
    // The files go only once the list without the player is saved: otherwise the next start
    // would list the player again, with the progress gone.
    if (!SaveSettings() && !runOnly) {
        mProfiles.insert(mProfiles.begin() + index, record);
        mCurrent = current;
        GetLog()->Write("player %s not deleted: the player list cannot be saved", record.mName.c_str());
        return false;
    }
    mRunOnlyIds.erase(record.mId);
    if (record.mId == mHeldProfileId) mHeldProfileId = 0;
    // A player of this run only has no file; a file under the id now is none of theirs.
    if (runOnly) return true;
    const std::string file = ProfileFileName(record.mId);
    // The copy first: a delete stopped after it leaves the file, which the folder's notice
    // tells as progress without a name, never a copy that a later player of the id would read.
    std::remove(ResolvePath(ProfileCopyName(file)).c_str());
    for (const char* suffix : {"", "_main", "_bonus"}) std::remove(ResolvePath(file + suffix).c_str());
    return true;
}

bool TMySettings::ProfileNameExists(const std::string& name) const {
    const std::u16string wanted = NameCompareKey(name);
    for (const ProfileRecord& record : mProfiles)
        if (NameCompareKey(record.mName) == wanted) return true;
    return false;
}

void TMySettings::ClearUserInfo() {
    // The rewards' flags and the lasting statistics go with the progress: they are the record
    // of the player before, which a player added or chosen next never takes over. (The base
    // block, the volumes and the like, stays.)
    TSettings::ResetProgress();
}

bool TMySettings::ToggleFullscreen() {
    mFullscreen = !mFullscreen;
    SetDisplayMode(mFullscreen, true);
    return true;
}

bool TMySettings::ResetWindowSize() {
    if (TDisplayControl* display = GetDisplayControl()) display->ShowAtCanvasSize();
    mWindowResetPending = false;
    return true;
}

bool TMySettings::LoadProfileAt(int index) {
    const ProfileRecord& record = mProfiles[static_cast<size_t>(index)];
    TDamagedFileGathering damaged;
    // The profile weighs its file, its copy and the files kept aside beside them itself
    // (core/PlayerFolder): a kept file a start read back is told below like the rest.
    const std::string file = ProfileFileName(record.mId);
    const bool loaded = GetProfile()->Load(file);
    // Read, or a fresh one in its place: either way the player's from now on.
    mHeldProfileId = record.mId;
    for (const TUnreadableFile& file : damaged.Unreadable()) ReportUnreadableProfile(record.mName, file);
    for (const TDamagedFileGathering::Mended& mended : damaged.MendedFiles()) {
        if (mended.noKeptName) {
            TProfileFinding finding;
            finding.what = TProfileFinding::Case::kNoKeptName;
            finding.path = mended.path;
            finding.kept = mended.kept;
            ReportProfileFinding(record.mName, finding);
        } else if (mended.missing)
            ReportReadBackProfile(record.mName, mended.kept, !mended.keptReadBack);
        else if (mended.fromCopy)
            ReportRestoredProfile(record.mName, mended.kept, mended.saved, mended.earlierSave);
        else
            ReportMendedProfile(record.mName, mended.kept, mended.saved);
    }
    for (const std::string& kept : damaged.Kept()) ReportDamagedProfile(record.mName, kept);
    // A player of this run only has no file yet: nothing was lost.
    for (const TProfileFinding& finding : damaged.Findings())
        if (!(finding.what == TProfileFinding::Case::kNotFound && IsPlayerForThisRunOnly(index)))
            ReportProfileFinding(record.mName, finding);
    return loaded;
}

bool TMySettings::LoadProfile() {
    if (!IsValidIndex(mCurrent)) return false;
    return LoadProfileAt(mCurrent);
}

bool TMySettings::SaveProfile() {
    if (!IsValidIndex(mCurrent)) return false;
    if (IsPlayerForThisRunOnly(mCurrent)) {
        GetLog()->Write("progress of %s not saved: no saved player list names them", GetProfileName().c_str());
        return false;
    }
    return GetProfile()->Save(ProfileFileName(mProfiles[static_cast<size_t>(mCurrent)].mId));
}

void TMySettings::SaveHeldProfile() {
    // A profile never read for the current player (a settings object that has read only
    // the list) is not theirs to save over their file.
    if (!IsValidIndex(mCurrent) || mProfiles[static_cast<size_t>(mCurrent)].mId != mHeldProfileId) return;
    // A profile unchanged since its file was read or written leaves the file as it is
    // (TBaseUserInfo::Save); its copy is brought in step all the same.
    SaveProfile();
}

namespace {
// Beside the settings file, the same bytes written by each successful save: what the
// settings are read from when their own file is damaged.
const std::string kLastGoodSettingsFile = std::string(SETTINGS_FILE) + ".good";

// Whether anything lies under the player's profile name, readable or not (the name itself:
// a link is one, wherever it leads).
bool ProfileFileIsThere(int32_t id) { return NameIsTaken(ResolvePath(ProfileFileName(id))); }

// The id of a profile file's name ("user12"), or 0 for any other name.
int32_t ProfileIdOfFileName(const std::string& name) {
    if (name.size() < 5 || name.size() > 9 || name.compare(0, 4, "user") != 0 || name[4] == '0') return 0;
    int32_t id = 0;
    for (size_t i = 4; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        id = id * 10 + (name[i] - '0');
    }
    return id;
}
}  // namespace

TSettingsFileContent TMySettings::Content() const {
    TSettingsFileContent content;
    content.mOptionA = mOptionA;
    content.mOptionB = mOptionB;
    content.mFullscreen = mFullscreen;
    content.mWindowResetPending = mWindowResetPending;
    content.mCustomCursor = mCustomCursor;
    content.mCurrent = mCurrent;
    content.mIdCounter = mIdCounter;
    content.mProfiles = mProfiles;
    return content;
}

void TMySettings::ApplyOptions(const TSettingsFileContent& content) {
    mOptionA = content.mOptionA;
    mOptionB = content.mOptionB;
    mFullscreen = content.mFullscreen;
    mWindowResetPending = content.mWindowResetPending;
    mCustomCursor = content.mCustomCursor;
}

void TMySettings::Apply(const TSettingsFileContent& content) {
    ApplyOptions(content);
    mCurrent = content.mCurrent;
    mIdCounter = content.mIdCounter;
    mProfiles = content.mProfiles;
}

std::vector<std::string> TMySettings::PutBackLeftovers(const std::string& path, const TSettingsLeftovers& leftovers) {
    const bool wasEmpty = mProfiles.empty();
    std::vector<std::string> names;
    for (const ProfileRecord& record : leftovers.mProfiles) {
        if (GetProfileCount() >= kMaxPlayers) break;
        bool listed = ProfileNameExists(record.mName);
        for (const ProfileRecord& other : mProfiles) listed = listed || other.mId == record.mId;
        // A player without a profile file has no progress to come back to; a name or an id
        // changed by the damage names no file, and a name the name entry could not give
        // (core/PlayerName) was never saved.
        if (listed || record.mId < 1 || !IsPlayerName(record.mName) || !ProfileFileIsThere(record.mId))
            continue;
        mProfiles.push_back(record);
        if (record.mId > mIdCounter) mIdCounter = record.mId;
        names.push_back(record.mName);
        GetLog()->Write("player %s (id %d) read back from the damaged settings file %s", record.mName.c_str(),
                        record.mId, ResolvePath(path).c_str());
    }
    // Into an empty list the current player comes from the same file when every player of
    // it came back; otherwise the first one.
    if (wasEmpty && !mProfiles.empty())
        mCurrent = names.size() == leftovers.mProfiles.size() && leftovers.mCurrent >= 0 &&
                           leftovers.mCurrent < GetProfileCount()
                       ? leftovers.mCurrent
                       : 0;
    return names;
}

std::vector<std::string> TMySettings::UnlistedProfileFiles() const {
    std::vector<std::string> unlisted;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(GetPlatform()->GetUserFolder(), error)) {
        const std::string name = entry.path().filename().string();
        const int32_t id = ProfileIdOfFileName(name);
        // A plain file: a link under such a name (never followed) holds no progress here.
        if (id == 0 || entry.is_symlink(error) || !entry.is_regular_file(error)) continue;
        bool listed = false;
        for (const ProfileRecord& record : mProfiles) listed = listed || record.mId == id;
        if (!listed) unlisted.push_back(name);
    }
    std::sort(unlisted.begin(), unlisted.end(), [](const std::string& a, const std::string& b) {
        return ProfileIdOfFileName(a) < ProfileIdOfFileName(b);
    });
    return unlisted;
}

bool TMySettings::LoadSettings() {
    mRunOnlyIds.clear();
    TPlayerListReport report;
    report.folder = GetPlatform()->GetUserFolder();
    // Every damaged file is told in the one report below, not one by one.
    TDamagedFileGathering damaged;
    // A list a start kept aside and then ended before writing it again is read from there.
    const std::string putBack = PutBackKeptDamagedFile(SETTINGS_FILE, "settings");
    TSettingsFileContent own, copy;
    std::vector<uint8_t> ownBytes, copyBytes;
    int ownError = 0, copyError = 0;
    SettingsFileRead ownRead = ReadSettingsFile(SETTINGS_FILE, own, &ownBytes, &ownError);
    // The copy is read only as a plain file of the folder's own: a link (to another folder's
    // list, say) or a second name of another file is passed over as no copy, and replaced by
    // the next save of the list.
    TFile copyFile;
    const bool copyOwn = copyFile.OpenOwnFile(kLastGoodSettingsFile) || copyFile.NotOwnFile().empty();
    if (!copyOwn)
        GetLog()->Write("last good copy of the settings %s is not read: it is %s",
                        ResolvePath(kLastGoodSettingsFile).c_str(), copyFile.NotOwnFile().c_str());
    copyFile.Close();
    const SettingsFileRead copyRead = copyOwn
                                          ? ReadSettingsFile(kLastGoodSettingsFile, copy, &copyBytes, &copyError)
                                          : SettingsFileRead::kMissing;
    // A kept list that reads whole (a backup put back by hand, say) beside a whole copy that
    // differs: neither their times nor their bytes tell which is the later save, and taking
    // the kept one would write it over the copy. The list is read from the copy, as for a
    // missing file, and the kept file stays as it is under its kept name.
    if (!putBack.empty() && ownRead == SettingsFileRead::kRead && copyRead == SettingsFileRead::kRead &&
        ownBytes != copyBytes) {
        GetLog()->Write("settings file %s is not there; its kept file %s reads whole but differs from the last good "
                        "copy: the copy is read, the kept file stays as it is",
                        ResolvePath(SETTINGS_FILE).c_str(), putBack.c_str());
        ownRead = SettingsFileRead::kMissing;
    }
    report.ownFileMissing = ownRead == SettingsFileRead::kMissing;
    report.ownFileUnreadable = ownRead == SettingsFileRead::kUnreadable;
    report.copyDamaged = copyRead == SettingsFileRead::kDamaged;
    // A file there that cannot be read (another user's, a pipe) is neither missing nor
    // damaged: it stays as it is, no save of this run replaces it, and the player is told why.
    if (report.ownFileUnreadable)
        LeaveUnreadableFile(DescribeUnreadableFile(ResolvePath(SETTINGS_FILE), ownError), "settings");
    if (copyRead == SettingsFileRead::kUnreadable)
        LeaveUnreadableFile(DescribeUnreadableFile(ResolvePath(kLastGoodSettingsFile), copyError), "settings copy");

    if (ownRead == SettingsFileRead::kRead) {
        Apply(own);
        if (report.copyDamaged) KeepDamagedFileAside(kLastGoodSettingsFile, "settings copy");
        // A copy left behind by a save that stopped between the two files (or lost to a full
        // disk) is written again now, so that it never stays a change behind.
        if (copyRead != SettingsFileRead::kUnreadable && (copyRead != SettingsFileRead::kRead || copyBytes != ownBytes)) {
            TBufferBin buffer;
            for (uint8_t byte : ownBytes) buffer.PutByte(byte);
            if (buffer.SaveToFile(kLastGoodSettingsFile, true, 0))
                GetLog()->Write("last good copy of the settings written again from %s",
                                ResolvePath(SETTINGS_FILE).c_str());
        }
        if (!report.copyDamaged && damaged.Unreadable().empty()) return true;
        report.kept = damaged.Kept();
        report.unreadable = damaged.Unreadable();
        ReportPlayerList(report);
        return true;
    }

    // Damaged, missing (a damaged file kept aside in a run that ended before saving again) or
    // unreadable: the players come back from the last good copy when there is one.
    if (copyRead == SettingsFileRead::kRead) {
        Apply(copy);
        report.listFrom = TPlayerListReport::Source::kLastGoodCopy;
        GetLog()->Write("settings read from their last good copy %s", ResolvePath(kLastGoodSettingsFile).c_str());
    } else {
        report.listFrom = TPlayerListReport::Source::kNone;
        if (report.copyDamaged) GetLog()->Write("the last good copy of the settings is damaged too; the defaults stay");
    }
    // Players the list read lacks (a copy a change behind, or no list at all) may still be
    // whole in the damaged files: read back before they are moved. With no list read, the
    // options come back too from the first of them whose bytes are as saved (a list whose
    // checksum holds but that holds what no save holds, say): the player's last choice.
    for (const auto& [read, path] : {std::make_pair(ownRead, std::string(SETTINGS_FILE)),
                                     std::make_pair(copyRead, kLastGoodSettingsFile)}) {
        if (read != SettingsFileRead::kDamaged) continue;
        const TSettingsLeftovers leftovers = ReadSettingsLeftovers(path);
        if (copyRead != SettingsFileRead::kRead && !report.optionsReadBack && leftovers.mOptionsAsSaved) {
            ApplyOptions(leftovers.mOptions);
            report.optionsReadBack = true;
            GetLog()->Write("options read back from the damaged settings file %s", ResolvePath(path).c_str());
        }
        for (const std::string& name : PutBackLeftovers(path, leftovers)) report.namesReadBack.push_back(name);
    }
    // What was read back is written at once, in place of the damaged or missing file: until
    // then it would lie only in files that no start reads (a kill or a full disk before the
    // next change of players would lose it). The damaged files keep their names until their
    // replacements are whole, so that a start that ends before that reads them back again,
    // and so does the next start when they cannot be written. An unreadable settings file is
    // never saved over: what was read lasts for this run.
    const bool readBack =
        copyRead == SettingsFileRead::kRead || !report.namesReadBack.empty() || report.optionsReadBack;
    if (readBack && !report.ownFileUnreadable) {
        const std::string ownKept =
            ownRead == SettingsFileRead::kDamaged ? KeepDamagedFileAsideUntilReplaced(SETTINGS_FILE, "settings") : "";
        const std::string copyKept =
            report.copyDamaged ? KeepDamagedFileAsideUntilReplaced(kLastGoodSettingsFile, "settings copy") : "";
        report.notSaved = !SaveSettings();
        // Where each damaged file lies now: put back under its own name when it could not be
        // kept under another.
        const auto settle = [&report](const std::string& path, const std::string& kept, const char* what) {
            SettleDamagedFile(path, kept, what);
            report.kept.push_back(!kept.empty() && NameIsTaken(kept) ? kept : ResolvePath(path));
        };
        if (ownRead == SettingsFileRead::kDamaged) settle(SETTINGS_FILE, ownKept, "settings");
        if (report.copyDamaged) settle(kLastGoodSettingsFile, copyKept, "settings copy");
        if (report.notSaved)
            GetLog()->Write("the player list read back could not be written; the next start reads it back again");
        else
            GetLog()->Write("the player list read back written to %s", ResolvePath(SETTINGS_FILE).c_str());
    } else {
        // Kept aside before anything is saved over them.
        if (ownRead == SettingsFileRead::kDamaged) KeepDamagedFileAside(SETTINGS_FILE, "settings");
        if (report.copyDamaged) KeepDamagedFileAside(kLastGoodSettingsFile, "settings copy");
        report.kept = damaged.Kept();
    }
    report.unreadable = damaged.Unreadable();
    report.unlistedProfiles = UnlistedProfileFiles();
    for (const std::string& name : report.unlistedProfiles)
        GetLog()->Write("profile file %s/%s belongs to no player on the list", report.folder.c_str(), name.c_str());
    // Both files missing in a folder without profiles is a first start: nothing to tell.
    const bool firstStart = report.ownFileMissing && copyRead == SettingsFileRead::kMissing &&
                            report.unlistedProfiles.empty();
    if (!firstStart) ReportPlayerList(report);
    return copyRead == SettingsFileRead::kRead;
}

bool TMySettings::CanSaveList() const {
    const std::string path = ResolvePath(SETTINGS_FILE);
    return !mListSaveFailed && !IsUnreadableFileLeftInPlace(path) && !IsDamagedFileLeftInPlace(path);
}

bool TMySettings::SaveSettings() {
    TBufferBin buffer;
    WriteSettingsFile(Content(), buffer);
    // Each file is written only when it would change (an exit with no change of players or
    // options writes neither): a synced write that keeps the same bytes costs time for
    // nothing.
    const TBufferBin::SaveResult saved = buffer.SaveIfChanged(SETTINGS_FILE, 0);
    mListSaveFailed = saved == TBufferBin::SaveResult::kFailed;
    if (mListSaveFailed) return false;
    if (saved == TBufferBin::SaveResult::kUnchanged)
        GetLog()->Write("settings %s unchanged: not written again", ResolvePath(SETTINGS_FILE).c_str());
    // The players of this run only are on a saved list now: their progress may be kept.
    mRunOnlyIds.clear();
    // The copy only follows a save that went through, so it always holds a whole file; one
    // that differs (a save stopped between the two files) is brought in step.
    if (buffer.SaveIfChanged(kLastGoodSettingsFile, 0) == TBufferBin::SaveResult::kFailed)
        GetLog()->Write("could not write the last good copy of the settings");
    return true;
}

void TMySettings::SetDisplayMode(bool fullscreen, bool apply) {
    if (TDisplayControl* display = GetDisplayControl()) display->SetDisplayMode(fullscreen, apply);
}
