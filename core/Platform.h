// The engine's thin layer over the operating system for what is not drawing or sound:
// the game's identity and per-user folder, the working folder, the window icon, the
// language code, opening an address with the desktop and colour cursors. The window's
// display mode is the renderer floor's (render/WindowDisplay.h).
// On Linux the per-user folder lives under the XDG data home.
#pragma once

#include <string>

struct SDL_Window;
struct SDL_Cursor;

// The window icon among the assets. Its name is the game's own; it is read by its content,
// as every picture is, and ships as a PNG.
constexpr const char* kWindowIconFile = "app.ico";
// The widest and tallest window icon taken; a larger one is refused (logged) and the window
// keeps its default icon. Desktops show window icons at 256 x 256 at most, and the icon
// goes to the window manager in one X request of four bytes a pixel, which the X server
// refuses past 16 MiB: a 2048 x 2048 icon ended the start with an X error.
constexpr int kMostWindowIconSide = 256;

class TPlatform {
public:
    TPlatform();
    ~TPlatform();

    void SetGameName(const std::string& name) { mGameName = name; }
    void SetCompanyName(const std::string& name) { mCompanyName = name; }
    const std::string& GetGameName() const { return mGameName; }
    const std::string& GetCompanyName() const { return mCompanyName; }
    void SetWindow(SDL_Window* window) { mWindow = window; }
    SDL_Window* GetWindow() const { return mWindow; }

    std::string GetCompanyFolder() const;
    // The folder that the "user:" prefix names.
    std::string GetUserFolder() const;
    void CreateUserFolders() const;
    // The picture kWindowIconFile, when there is one the picture reader takes, becomes the
    // window's icon.
    void SetWindowIcon();
    std::string GetLocaleName() const;
    std::string GetLanguage() const;
    // Hands the address to the desktop's opener as one argument; no shell is involved.
    void OpenUrl(const std::string& address) const;
    // Installs the picture "assets/<fileName>" (".png" added to a name without a '.') as the
    // hardware pointer; a missing or refused picture, or a hot spot outside it, changes
    // nothing.
    void SetColorCursor(const std::string& fileName, int hotX, int hotY);

private:
    std::string mGameName;
    std::string mCompanyName;
    SDL_Window* mWindow = nullptr;
    SDL_Cursor* mColorCursor = nullptr;
};

TPlatform* GetPlatform();
void DestroyPlatform();
// Makes the executable's folder the current directory.
void SetCurrentDirToExe();
// The per-user data folder: $XDG_DATA_HOME, else $HOME/.local/share; "" when neither is known.
std::string GetAppDataFolder();
// The locale name the language code comes from; nothing assigns it, so it stays empty.
extern std::string gLocaleName;
