// The options and the profile list, kept in "user:settings.dat".
#pragma once

#include <string>

class TSettings {
public:
    virtual ~TSettings() = default;
    virtual void SetDisplayMode(bool fullscreen, bool apply) = 0;
    bool LoadSettings();
    bool SaveSettings();
    bool LoadProfile();
    void InitGameToSettings();
    bool IsFullscreen() const { return mFullscreen; }
    bool IsCustomCursor() const { return mCustomCursor; }
    void ReadFullscreen();

protected:
    bool mFullscreen = false;
    bool mCustomCursor = true;
};

class TMySettings : public TSettings {
public:
    void SetDisplayMode(bool fullscreen, bool apply) override;
};

// Creates the settings object of the given kind ("mysettings").
TSettings* CreateSettings(const std::string& kind);
