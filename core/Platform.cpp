#include "core/Platform.h"

#include <SDL.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/File.h"
#include "core/PictureFile.h"

extern char** environ;

std::string gLocaleName;
static TPlatform* gPlatform = nullptr;

TPlatform* GetPlatform() {
    if (!gPlatform) gPlatform = new TPlatform();
    return gPlatform;
}

void DestroyPlatform() {
    delete gPlatform;
    gPlatform = nullptr;
}

TPlatform::TPlatform() = default;

TPlatform::~TPlatform() {
    if (mColorCursor) SDL_FreeCursor(mColorCursor);
    if (gPlatform == this) gPlatform = nullptr;
}

void SetCurrentDirToExe() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return;
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return;
    std::string dir = slash == 0 ? "/" : path.substr(0, slash);
    if (chdir(dir.c_str()) != 0) {
        // Staying in the old folder is the only option left; the asset loads will say what is missing.
    }
}

std::string GetAppDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative data home.
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        struct passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || !*home) return std::string();
    return std::string(home) + "/.local/share";
}

std::string TPlatform::GetCompanyFolder() const { return GetAppDataFolder() + "/" + mCompanyName; }

std::string TPlatform::GetUserFolder() const { return GetCompanyFolder() + "/" + mGameName; }

// mkdir -p: the XDG data home itself may not exist yet on a fresh account.
static void MakeFolderWithParents(const std::string& path) {
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos == path.size() || path[pos] == '/') {
            std::string part = path.substr(0, pos);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
                // Failures are silent; the files written there will simply not open.
            }
        }
    }
}

void TPlatform::CreateUserFolders() const {
    MakeFolderWithParents(GetCompanyFolder());
    MakeFolderWithParents(GetUserFolder());
}

void TPlatform::SetWindowIcon() {
    // The icon ships with the assets; until the window exists there is nothing to set.
    if (!mWindow) return;
    const std::string path = ResolvePath(kWindowIconFile);
    // Without the file the window keeps its default icon. A file that is there is read as
    // every picture is (PNG or JPEG only, bounded from its header, named in the log when
    // refused); it becomes no texture, so in place of a renderer's limit it has the icon's.
    if (!FileExists(path)) return;
    const TextureLimit iconLimit{kMostWindowIconSide, kMostWindowIconSide, "the largest window icon"};
    SDL_Surface* icon = DecodePictureFile(iconLimit, kWindowIconFile, path);
    if (!icon) return;
    SDL_SetWindowIcon(mWindow, icon);
    SDL_FreeSurface(icon);
}

std::string TPlatform::GetLocaleName() const { return gLocaleName; }

std::string TPlatform::GetLanguage() const {
    std::string lang = gLocaleName;
    size_t underscore = lang.find('_');
    if (underscore != std::string::npos) lang.resize(underscore);
    if (lang.size() > 3) lang.resize(3);
    return lang;
}

void TPlatform::OpenUrl(const std::string& address) const {
    pid_t pid = 0;
    char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(address.c_str()), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return;
    // Reap the opener in the background so it never lingers as a zombie of the game.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

void TPlatform::SetColorCursor(const std::string& fileName, int hotX, int hotY) {
    std::string path = "assets/" + fileName;
    if (path.find('.') == std::string::npos) path += ".png";
    if (!FileExists(path)) return;
    // Read as every picture is, under the cursor's file name (the name the software cursor
    // of the same file loads it by: one log line for both); a refused picture makes no
    // cursor, and the current one stays.
    SDL_Surface* surface = DecodePictureFile(kNoTextureLimit, fileName, path);
    if (!surface) return;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
    SDL_FreeSurface(surface);
    if (!cursor) return;
    SDL_SetCursor(cursor);
    // The previous colour cursor is no longer shown; free it rather than keep it forever.
    if (mColorCursor) SDL_FreeCursor(mColorCursor);
    mColorCursor = cursor;
}
