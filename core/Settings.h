// The installation's options (fullscreen, custom cursor, two reserved bytes, window reset)
// and the list of player profiles, kept in "user:settings.dat"; the settings also load,
// save, add, rename, select and delete profiles (files "user:user<id>") and apply the
// display mode and the volumes. The profile itself is reached through TProfileProvider.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TSettings {
public:
    virtual ~TSettings() = default;
    virtual void InitGameToSettings() {}
    virtual void AddProfile(const std::string& name) {}
    // The profile back to a new player's state, the rewards' flags and the run statistics cleared.
    virtual void ResetProgress();
    virtual void ResetUserInfo();
    virtual void RenameProfile(const std::string& name) {}
    virtual std::string GetProfileName() const { return std::string(); }
    virtual std::string GetProfileNameAt(int index) const { return std::string(); }
    virtual void SelectProfile(int index) {}
    virtual int GetCurrentProfile() const { return 0; }
    virtual int GetProfileCount() const { return 0; }
    virtual void DeleteProfile(int index) {}
    virtual bool ProfileNameExists(const std::string& name) const { return false; }
    virtual void ClearUserInfo() {}
    virtual bool IsFullscreen() const { return true; }
    virtual void ReadFullscreen() {}
    virtual bool ToggleFullscreen() { return true; }
    virtual bool IsWindowResetPending() const { return true; }
    virtual bool ResetWindowSize() { return true; }
    virtual bool IsCustomCursor() const { return true; }
    virtual void SetCustomCursor(bool custom) {}
    virtual bool LoadProfile() { return true; }
    virtual bool LoadSettings() { return true; }
    virtual bool SaveProfile() { return true; }
    virtual bool SaveSettings() { return true; }
    virtual void Save() {}
    virtual void SetDisplayMode(bool fullscreen, bool apply) {}
};

struct ProfileRecord {
    int32_t mId = 0;
    std::string mName;
};

class TMySettings : public TSettings {
public:
    void InitGameToSettings() override;
    void AddProfile(const std::string& name) override;
    void ResetProgress() override;
    void RenameProfile(const std::string& name) override;
    std::string GetProfileName() const override { return GetProfileNameAt(mCurrent); }
    std::string GetProfileNameAt(int index) const override;
    void SelectProfile(int index) override;
    int GetCurrentProfile() const override { return mCurrent; }
    int GetProfileCount() const override { return static_cast<int>(mProfiles.size()); }
    void DeleteProfile(int index) override;
    bool ProfileNameExists(const std::string& name) const override;
    void ClearUserInfo() override;
    bool IsFullscreen() const override { return mFullscreen; }
    void ReadFullscreen() override;
    bool ToggleFullscreen() override;
    bool IsWindowResetPending() const override { return mWindowResetPending; }
    bool ResetWindowSize() override;
    bool IsCustomCursor() const override { return mCustomCursor; }
    void SetCustomCursor(bool custom) override { mCustomCursor = custom; }
    bool LoadProfile() override;
    // Reads "user:settings.dat"; when it is missing or damaged (checksum, header, a list
    // that ends early), its last good copy "user:settings.dat.good" instead. False when
    // neither could be read: every field keeps its value. A damaged file is kept aside
    // (core/DamagedFiles) so that the next save does not replace it.
    bool LoadSettings() override;
    bool SaveProfile() override;
    // Writes the settings file, then (once that went through) its last good copy.
    bool SaveSettings() override;
    void Save() override { SaveProfile(); }
    // Through the installed display control (core/DisplayControl.h); then, when applied,
    // the option follows what the window became.
    void SetDisplayMode(bool fullscreen, bool apply) override;

    const std::vector<ProfileRecord>& Profiles() const { return mProfiles; }
    int32_t GetIdCounter() const { return mIdCounter; }

private:
    enum class FileRead { kRead, kMissing, kDamaged };
    // One settings file into the fields; they change only when it reads whole.
    FileRead ReadSettingsFile(const std::string& path);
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
