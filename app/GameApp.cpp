#include "app/GameApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <tinyxml.h>

#include <cstdio>
#include <string>

#include "app/UserFolderNotices.h"
#include "core/AppState.h"
#include "core/DamagedFiles.h"
#include "core/DisplayControl.h"
#include "core/File.h"
#include "core/InstanceLock.h"
#include "core/Log.h"
#include "core/Platform.h"
#include "core/SaveFailures.h"
#include "core/Settings.h"
#include "core/Termins.h"
#include "core/Ticks.h"
#include "core/Xml.h"
#include "core/sound/SoundManager.h"
#include "render/Display.h"
#include "render/FrameRecorder.h"
#include "render/VideoStart.h"
#include "render/WindowDisplay.h"
#include "graphics/FaderShadow.h"
#include "graphics/GameCursors.h"
#include "graphics/fonts/FontManager.h"
#include "graphics/particles/IniParticleEmitter.h"
#include "board/BoardMahjong.h"
#include "mahjong/EffectHint.h"
#include "mahjong/Layout.h"
#include "mahjong/Tileset.h"
#include "mahjong/MahjongSettings.h"
#include "mahjong/StageCatalog.h"
#include "scene/Executers.h"
#include "scene/Factories.h"
#include "scene/Room.h"
#include "scene/SceneEvents.h"
#include "scene/ToolList.h"
#include "progress/Rewards.h"
#include "screens/MapWindow.h"
#include "screens/ScreenBoardWindows.h"
#include "screens/Screens.h"
#include "progress/UserInfo.h"
#include "ui/MessageManager.h"
#include "ui/UIInfoHolder.h"
#include "ui/WindowManager.h"

TGameApp* gGameApp = nullptr;
bool gWindowAwaitsFirstPicture = false;

TGameAppBase::TGameAppBase() {
    gScaleX = gScaleY = 1.0f;
    gAppActive = true;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        mWidthBeforeStart = desktop.w;
        mHeightBeforeStart = desktop.h;
    }
    GetLog()->Write("mWidthBeforeStart =  %d  mHeightBeforeStart = %d", mWidthBeforeStart, mHeightBeforeStart);
    mRealResolutionWidth = mMaxResolutionWidth = gVirtualWidth;
    mRealResolutionHeight = mMaxResolutionHeight = gVirtualHeight;
}

TGameAppBase::~TGameAppBase() { delete mTask; }

namespace {
bool gTurnedAway = false;
// Set by WinMain: the game itself is starting, not a tool that starts the application
// beside it (the headless player, the benchmarks, the desktop drivers), which ends by itself.
bool gStartingTheGame = false;
}  // namespace

bool TurnedAwayByAnotherCopy() { return gTurnedAway; }

namespace {
// A start that cannot go on says why on standard error and in the log (a player started it
// from a terminal or a menu, and either may be all there is to read), takes down what it
// made, and lets the user folder go, so that the next start is not told a copy runs.
bool AbandonStart(TInstanceLock& folderLock, const std::string& why) {
    const std::string line = GetTermins()->GetTerm("GameName") + ": " + why;
    std::fprintf(stderr, "%s\n", line.c_str());
    // The line is on standard error already: SDL, which echoes every log line there, is
    // told to leave this one to the log's file.
    const SDL_LogPriority echo = SDL_LogGetPriority(SDL_LOG_CATEGORY_APPLICATION);
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_WARN);
    GetLog()->Write("start-up failed: %s", why.c_str());
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, echo);
    if (gRenderer) DestroyRenderer();
    if (gAppState.mWindow) SDL_DestroyWindow(gAppState.mWindow);
    gAppState.mWindow = nullptr;
    gWindowAwaitsFirstPicture = false;
    IMG_Quit();
    SDL_Quit();
    // Nothing was read into the settings yet: they are dropped, not saved over the player's.
    delete gAppState.mSettings;
    gAppState.mSettings = nullptr;
    delete gGameApp;
    gGameApp = nullptr;
    DestroyLog();
    folderLock.Release();
    return false;
}
}  // namespace

bool StartApplication(void* instance) {
    gAppState.mInstance = instance;
    GetPlatform();
    SetCurrentDirToExe();
    GetTermins()->LoadXml("termins.xml");
    GetPlatform()->SetGameName("KelvaraMahjong");
    GetPlatform()->SetCompanyName("Orvane Games");
    GetPlatform()->CreateUserFolders();

    // One running copy per user folder, settled before anything is written there (the log's
    // file included): two copies would each save their own player list over the other's.
    static TInstanceLock folderLock;
    gTurnedAway = false;
    const TInstanceLock::Result lock = folderLock.Take(GetPlatform()->GetUserFolder());
    if (lock == TInstanceLock::Result::HeldByAnother) {
        gTurnedAway = true;
        TellAnotherCopyRuns(GetPlatform()->GetUserFolder());
        return false;
    }
    // A lock file replaced, or no lock at all: never passed over in silence. Without a lock
    // (a folder that cannot be written) the game still plays, and the player is told once
    // its first screen is there.
    if (!folderLock.Note().empty()) GetLog()->Write("%s", folderLock.Note().c_str());
    const bool folderUnlocked = lock == TInstanceLock::Result::Unavailable;
    if (folderUnlocked)
        GetLog()->Write("the folder %s is not locked: a second copy of the game would not be turned away",
                        GetPlatform()->GetUserFolder().c_str());
    ResetSaveFailures();
    InstallSaveFailureNotice();
    ResetDamagedFiles();
    InstallDamagedFileNotice();

    // SDL's video takes a driver that opens a display, or the one SDL_VIDEODRIVER asks for.
    std::string sdlFailure;
    if (!StartSdlVideoAndAudio(sdlFailure)) return AbandonStart(folderLock, sdlFailure);
    // Asked for a driver that opens no display, the game runs unseen: whoever started it
    // is told, in one line, since no window will. A tool that starts the application
    // beside the game asks for such a driver on purpose and ends by itself: not told.
    const char* askedDrivers = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const char* videoDriver = SDL_GetCurrentVideoDriver();
    const std::string unseen = DisplaylessStartText(askedDrivers ? askedDrivers : "", videoDriver ? videoDriver : "");
    if (!unseen.empty() && gStartingTheGame) {
        std::fprintf(stderr, "%s: %s\n", GetTermins()->GetTerm("GameName").c_str(), unseen.c_str());
        GetLog()->Write("%s", unseen.c_str());
    }
    SDL_SetHint("SDL_RENDER_SCALE_QUALITY", "2");
    SDL_SetHint("SDL_FRAMEBUFFER_ACCELERATION", "2");
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);

    gGameApp = new TGameApp();
    gVirtualWidth = 1360;
    gVirtualHeight = 768;
    ChooseRealResolution();

    InstallProfileProvider();
    SetDisplayControl(&GetWindowDisplay());
    CreateSettings("mysettings");
    gAppState.mSettings->SetDisplayMode(false, false);
    GetLog()->Write("mRealResolutionWidth =  %d  mRealResolutionHeight = %d", mRealResolutionWidth,
                    mRealResolutionHeight);
    gScaleX = static_cast<float>(static_cast<unsigned>(mRealResolutionWidth)) / static_cast<float>(gVirtualWidth);
    gScaleY = static_cast<float>(static_cast<unsigned>(mRealResolutionHeight)) / static_cast<float>(gVirtualHeight);

    std::string title = GetTermins()->GetTerm("GameName");
    // Made hidden: the first frame shows it once its picture is drawn (RunFrame), so that
    // the start-up's loading never shows as a black window.
    gAppState.mWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         mRealResolutionWidth, mRealResolutionHeight,
                                         SDL_WINDOW_HIDDEN | SDL_WINDOW_MAXIMIZED);
    gWindowAwaitsFirstPicture = gAppState.mWindow != nullptr;
    // The platform is handed the window only after the renderer is made, so it holds none
    // yet: the size logged is the windowed one.
    GetLog()->Write("create window mRealResolutionWidth =  %d  mRealResolutionHeight = %d",
                    mWindowedResolutionWidth, mWindowedResolutionHeight);
    if (!gAppState.mWindow)
        return AbandonStart(folderLock, std::string("the window cannot be made; SDL says: ") + SDL_GetError());

    CreateRenderer(gAppState.mWindow);
    GetPlatform()->SetWindow(gAppState.mWindow);
    // The icon goes on the window, so it is set once the platform holds the window.
    GetPlatform()->SetWindowIcon();

    if (!InitApplication()) return AbandonStart(folderLock, "loading the game failed");
    if (folderUnlocked) TellNoFolderLock(GetPlatform()->GetUserFolder());
    return true;
}

int WinMain(void* instance, void*, const char*, int) {
    // The game's log goes to its file, not to the terminal too: SDL, which prints every line
    // of its log on standard error, keeps only warnings there. The log prints its lines
    // there itself when its file cannot be opened, and the lines the game means for the
    // terminal (a start that cannot go on, a start with no window) are printed as they are.
    // (The programs that start the application beside the game, the headless player and
    // the desktop drivers, keep the log on their output as their trace.)
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_WARN);
    // A copy that found another one running has told the player so; that is no failure.
    gStartingTheGame = true;
    if (!StartApplication(instance)) return TurnedAwayByAnotherCopy() ? 0 : 1;
    gAppState.mLastTicks = GetTicks();
    while (!gAppState.mQuit) RunFrame();
    GetFrameRecorder().Check().Summarise();  // under KM_FRAME_CHECK only
    ShutdownApplication();
    return 0;
}

bool InitApplication() {
    TLog* log = GetLog();
    log->Write("int start");
    FillParticleRandomTable();

    if (TiXmlElement* root = LoadXml("ui/interface.xml")) gUIInfoHolder.Load(root);
    ReleaseSharedXml();
    log->Write("load ui/interface.xml complete");

    GetWindowManager()->AddFader(new TFaderShadow());

    LoadMahjongSettings();

    LoadXmlDocument("main.xml", gAppState.mMainXmlDocument);

    LoadStages();
    log->Write("load stages complete");

    if (TiXmlElement* root = LoadXml("fonts.xml")) GetFontManager()->Load(root);
    ReleaseSharedXml();
    log->Write("load fonts complete");

    CreateFactories();
    RegisterExecuters();
    // A room's hint marks its object with the board's hint sparkle.
    gHintMarkerMaker = [](int32_t x, int32_t y, TObject* target) -> DrawObject* { return new EffectHint(x, y, target); };

    GetSoundManager()->LoadSounds("sounds.xml");
    log->Write("load sounds complete");

    // The profile's file holds one flag per reward, so the rewards exist before it is read:
    // it is read once, its damage met and told once.
    LoadRewards("rewards.xml");
    log->Write("load rewards complete");

    TSettings* settings = gAppState.mSettings;
    settings->LoadSettings();
    log->Write("load settings complete");
    settings->LoadProfile();
    log->Write("load userinfo complete");
    settings->InitGameToSettings();
    log->Write("InitGameToSettings complete");

    LoadCursors("cursors.xml");
    GetGameCursors()->SetCustom(settings->IsCustomCursor());

    LoadTilesets("tilesets/tilesets.xml");
    log->Write("load tilesets complete");
    SelectTileset(0);
    LayoutsInit();
    log->Write("LayoutsInit complete");

    gRewardConnector.ResetRunCounters();
    log->Write("int complete");

    InstallWayInScreens();
    InstallBoardWindows();
    TMyWindow* first;
    if (FileExists("branding/splash1.jpg") || FileExists("branding/splash1.png")) {
        log->Write("run logos window");
        first = new TLogosWindow();
    } else {
        log->Write("run mainmenu window");
        first = new TMainMenu();
    }
    GetWindowManager()->PushWindow(first, false, 0);
    return true;
}

void DestroyApplication() {
    // A save that fails from here on is logged only: no window would show a message.
    RemoveSaveFailureNotice();
    RemoveDamagedFileNotice();
    if (gAppState.mSettings) {
        gAppState.mSettings->SaveSettings();
        // The profile holds changes of this run that no level's end saved (a tip closed,
        // the volumes, a help page seen); they are kept for the next start.
        gAppState.mSettings->SaveHeldProfile();
        delete gAppState.mSettings;
        gAppState.mSettings = nullptr;
    }
    if (TMyMessageManager* hub = FindMessageManager()) {
        hub->Clear();
        DestroyMessageManager();
    }
    DestroyGameCursors();
    DestroyTermins();
    DeleteRewards();
    DestroyBoardMahjong();
    // The tile pictures and the layout marks go before the renderer that made them.
    DestroyTilesets();
    LayoutsShutdown();
    DestroyFactories();
    ClearExecuters();
    // Tools hold textures: they go while the renderer is still there.
    DestroyToolLists();
    DestroyEventQueue();
    DestroyMahjongSettingsTable();
    TFontManager::Destroy();
    DestroyWindowManager();
    delete gAppState.mMainXmlDocument;
    gAppState.mMainXmlDocument = nullptr;
    SDL_EnableScreenSaver();
    delete gGameApp;
    gGameApp = nullptr;
    DestroySoundManager();
    DestroyPlatform();
    DestroyLog();
}

void ShutdownApplication() {
    DestroyApplication();
    DestroyRenderer();
    if (gAppState.mWindow) SDL_DestroyWindow(gAppState.mWindow);
    gAppState.mWindow = nullptr;
    gWindowAwaitsFirstPicture = false;
    IMG_Quit();
    SDL_Quit();
}
