// The installation's options (fullscreen, custom cursor, two reserved bytes, window reset)
// and the list of player profiles, kept in "user:settings.dat"; the settings also load,
// save, add, rename, select and delete profiles (files "user:user<id>") and apply the
// display mode and the volumes. The profile itself is reached through TProfileProvider.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/SettingsFile.h"

class TSettings {
public:
    virtual ~TSettings() = default;
    virtual void InitGameToSettings() {}
    // False when the change cannot be kept past this run (see TMySettings): the caller tells
    // the player.
    virtual bool AddProfile(const std::string& name) { return true; }
    // The profile back to a new player's state, the rewards' flags and the run statistics cleared.
    virtual void ResetProgress();
    virtual void ResetUserInfo();
    virtual bool RenameProfile(const std::string& name) { return true; }
    virtual std::string GetProfileName() const { return std::string(); }
    virtual std::string GetProfileNameAt(int index) const { return std::string(); }
    virtual void SelectProfile(int index) {}
    virtual int GetCurrentProfile() const { return 0; }
    virtual int GetProfileCount() const { return 0; }
    virtual bool DeleteProfile(int index) { return true; }
    // A player added in this run whom no saved list names: gone at the next start.
    virtual bool IsPlayerForThisRunOnly(int index) const { return false; }
    // False once the run knows that the player list cannot be saved: a change of players
    // would not be kept (see TMySettings).
    virtual bool CanSaveList() const { return true; }
    virtual bool ProfileNameExists(const std::string& name) const { return false; }
    virtual void ClearUserInfo() {}
    virtual bool IsFullscreen() const { return true; }
    virtual bool ToggleFullscreen() { return true; }
    virtual bool IsWindowResetPending() const { return true; }
    virtual bool ResetWindowSize() { return true; }
    virtual bool IsCustomCursor() const { return true; }
    virtual void SetCustomCursor(bool custom) {}
    virtual bool LoadProfile() { return true; }
    virtual bool LoadSettings() { return true; }
    virtual bool SaveProfile() { return true; }
    // Saves the current player's profile when the one in memory is theirs (read or made in
    // this run), so that what the player changed since the last save is kept.
    virtual void SaveHeldProfile() {}
    virtual bool SaveSettings() { return true; }
    virtual void Save() {}
    virtual void SetDisplayMode(bool fullscreen, bool apply) {}
};

class TMySettings : public TSettings {
public:
    void InitGameToSettings() override;
    // The new player takes the next id; past kMaxProfileId the lowest one free (never one
    // whose profile file or its copy is still there). With no id
    // free (a folder holding that many profile files) no player is added, and the player is
    // told that progress cannot be kept. The player before is saved first (SaveHeldProfile),
    // the profile cleared (ClearUserInfo: nothing of the player before but the base block),
    // then the list naming the new player is saved; when the list cannot be saved (its file
    // unreadable in this run, or not writable) the new player plays in this run only: no
    // profile file is written for them, as no list would name it, and false tells the caller
    // to say so.
    bool AddProfile(const std::string& name) override;
    void ResetProgress() override;
    // A rename or a delete that the list cannot keep is not made (false): the player and
    // their files stay as they are. A player of this run only changes in this run.
    bool RenameProfile(const std::string& name) override;
    std::string GetProfileName() const override { return GetProfileNameAt(mCurrent); }
    std::string GetProfileNameAt(int index) const override;
    // Saves the current player's profile (SaveHeldProfile), clears it (ClearUserInfo), then
    // reads the chosen one's.
    void SelectProfile(int index) override;
    int GetCurrentProfile() const override { return mCurrent; }
    int GetProfileCount() const override { return static_cast<int>(mProfiles.size()); }
    bool DeleteProfile(int index) override;
    bool IsPlayerForThisRunOnly(int index) const override;
    // False while the settings file is left as it is in this run (there but unreadable, or
    // damaged with no free name to keep it aside under) and after a save of the list that
    // failed, until one goes through.
    bool CanSaveList() const override;
    bool ProfileNameExists(const std::string& name) const override;
    // The progress, the rewards' flags and the lasting statistics back to a new player's
    // (TSettings::ResetProgress, without a save); the base block (volumes, values, points)
    // stays.
    void ClearUserInfo() override;
    // The full-screen option is the player's choice, not the window's state: on a desktop
    // whose window system shows no full-screen windows (no window manager yet, or one that
    // cannot) the window stays windowed and the option stays as chosen, to be saved so and
    // applied at the next start.
    bool IsFullscreen() const override { return mFullscreen; }
    // The option switched and applied to the window, as far as the window system can show it.
    bool ToggleFullscreen() override;
    bool IsWindowResetPending() const override { return mWindowResetPending; }
    bool ResetWindowSize() override;
    bool IsCustomCursor() const override { return mCustomCursor; }
    void SetCustomCursor(bool custom) override { mCustomCursor = custom; }
    bool LoadProfile() override;
    // Reads "user:settings.dat"; when it is missing, damaged (checksum, header, a list
    // that ends early or holds a value no save holds: ReadSettingsFile) or there but
    // unreadable, its last good copy "user:settings.dat.good" instead. Either file found damaged is kept aside (core/DamagedFiles) so that no save
    // replaces it, either file found unreadable is left as it is and never saved over, and
    // a copy that differs from a whole settings file is written again from it. When the
    // list did not come whole from its own file, players whose profile file is still there
    // are put back from what the damaged files hold (never past kMaxPlayers), with the
    // options when neither file was read and a damaged one holds them as saved, and what was
    // read back is saved at once (unless the settings file is unreadable); the player is
    // told in one report what may be missing, what could not be read or saved, and what
    // the folder holds that the list lacks. False when neither file could be read: the
    // options keep their values unless read back.
    bool LoadSettings() override;
    // Nothing is written for a player of this run only.
    bool SaveProfile() override;
    // A file that holds, whole, the bytes it would get is not written again (as by every
    // profile save: TBaseUserInfo::Save).
    void SaveHeldProfile() override;
    // Writes the settings file, then (once that went through) its last good copy; each only
    // when its bytes would change (TBufferBin::IsSavedIn).
    bool SaveSettings() override;
    void Save() override { SaveProfile(); }
    // Through the installed display control (core/DisplayControl.h); the option stays as it
    // is, whatever the window became.
    void SetDisplayMode(bool fullscreen, bool apply) override;

    const std::vector<ProfileRecord>& Profiles() const { return mProfiles; }
    int32_t GetIdCounter() const { return mIdCounter; }

private:
    TSettingsFileContent Content() const;
    void Apply(const TSettingsFileContent& content);
    // Its options alone.
    void ApplyOptions(const TSettingsFileContent& content);
    // Puts back the players a damaged file (at path) still holds whose profile file is there
    // and who are not listed yet; returns their names.
    std::vector<std::string> PutBackLeftovers(const std::string& path, const TSettingsLeftovers& leftovers);
    // Names of the profile files in the folder that no listed player owns.
    std::vector<std::string> UnlistedProfileFiles() const;
    // 0 when no id is free.
    int32_t NextFreeId() const;
    // Loads the player's profile; a damaged one, one read from its copy and a kept file read
    // back whole are reported with the player's name.
    bool LoadProfileAt(int index);
    bool IsValidIndex(int index) const { return index >= 0 && index < GetProfileCount(); }
    // A record of the list has the id, or a profile file of that id exists.
    bool IdInUse(int32_t id) const;

    bool mOptionA = false;
    bool mOptionB = false;
    std::vector<ProfileRecord> mProfiles;
    bool mFullscreen = true;
    bool mWindowResetPending = false;
    bool mCustomCursor = true;
    int32_t mCurrent = -1;
    int32_t mIdCounter = 0;
    // Ids of the players added while the list could not be saved; forgotten once a save of
    // the list names them.
    std::set<int32_t> mRunOnlyIds;
    // The id of the player whose profile is in memory (read or made by this object); 0 for none.
    int32_t mHeldProfileId = 0;
    // The last save of the list failed.
    bool mListSaveFailed = false;
};

// Used for any kind but "mysettings": one fixed profile, windowed at the real size.
class TDummySettings : public TSettings {
public:
    void InitGameToSettings() override;
    std::string GetProfileName() const override { return "cheater"; }
    int GetProfileCount() const override { return 1; }
};

// Creates the settings object of the given kind into gAppState.mSettings; while one exists
// it is returned as it is, so that its users never lose it.
TSettings* CreateSettings(const std::string& kind);
// The current profile's music, sound and voice volumes to the sound manager.
void ApplyProfileVolumes();
// "user:user<id>", the name of a profile's file.
std::string ProfileFileName(int32_t id);
