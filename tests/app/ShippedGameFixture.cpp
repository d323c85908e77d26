/*
 * Builds the running game that a test plays, and takes it down again. SetUp empties the user
 * folder, lets the test fill it and starts the game; ExitAndStartAgain repeats the start without
 * the emptying, so files written by the first run meet the second. The helpers let game time pass
 * through Step alone, on which Run, RunUntil and Settle are built, and clicks reach the window
 * manager through Send. The manager is fetched anew at each use, since an exit destroys it.
 */
#include "ShippedGameFixture.h"

#include "TestSupport.h"
#include "app/GameApp.h"
#include "app/UserFolderNotices.h"
#include "board/BoardMahjong.h"
#include "board/BoardWindows.h"
#include "core/AppState.h"
#include "render/Display.h"
#include "core/Settings.h"
#include "core/Termins.h"
#include "mahjong/StageCatalog.h"
#include "progress/UserInfo.h"
#include "screens/RoomWindow.h"
#include "ui/FlyWindow.h"
#include "ui/WindowManager.h"

namespace testsupport {

void ShippedGameTest::SetUp() {
    ASSERT_TRUE(canvas.Ok());
    UseGameIdentity();
    // A fresh user folder: no settings, no good copy of them, no profile left by a test before.
    EmptyUserFolder();
    PrepareUserFolder();
    StartGame();
    gCanvasOffsetX = gCanvasOffsetY = 0;
}

void ShippedGameTest::StartGame() {
    ASSERT_TRUE(GetTermins()->LoadXml("termins.xml"));
    InstallProfileProvider();
    CreateSettings("mysettings");
    ASSERT_TRUE(InitApplication());
    // Drawn as the canvas texture is drawn: at scale 1, the offset alone telling the modes apart.
    gScaleX = gScaleY = 1.0f;
}

void ShippedGameTest::ExitAndStartAgain(std::string* exitLog, const std::function<void()>& afterExit) {
    RemoveSaveFailureNotice();
    DestroyApplication();
    // Read after DestroyApplication, so that the log holds what the exit itself wrote.
    if (exitLog) *exitLog = ReadFile(UserFolder() + "/log.txt");
    if (afterExit) afterExit();
    // The profile object, the statistics and the stage list outlive a run in this process;
    // a new start of the game has none of them.
    ResetProfile();
    gStageCatalog.Clear();
    UseGameIdentity();
    StartGame();
}

void ShippedGameTest::TearDown() {
    RemoveSaveFailureNotice();
    DestroyApplication();
    gCanvasOffsetX = 0;
}

TMyWindowManager* ShippedGameTest::Manager() { return GetWindowManager(); }

void ShippedGameTest::Step(float dt) { Manager()->Update(dt); }

void ShippedGameTest::Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += kStep) Step();
}

bool ShippedGameTest::RunUntil(const std::function<bool()>& done) {
    // 750 steps of 0.02 s make the 15 s. The condition is asked before each step, so one that
    // already holds costs no game time, and once more after the last.
    for (int i = 0; i < 750; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

bool ShippedGameTest::AtRest() {
    if (Manager()->GetCurrentFader()) return false;
    for (TMyWindow* popup : Manager()->Popups()) {
        auto* fly = dynamic_cast<TFlyWindow*>(popup);
        // Both are asked: a window in its place need not be fully opaque yet.
        if (fly && (fly->GetState() != TFlyWindow::kShown || fly->mAlpha < 1.0f)) return false;
    }
    return Manager()->DelayedPopups().empty();
}

void ShippedGameTest::Settle() {
    EXPECT_TRUE(RunUntil([] { return AtRest(); }));
    Run(0.6f);
}

TMyWindow* ShippedGameTest::TopPopup() { return Manager()->Popups().empty() ? nullptr : Manager()->Popups().back(); }

void ShippedGameTest::RemovePopups() {
    // Copied first, since Remove takes windows out of the manager's own list, which must not
    // change while it is walked.
    std::vector<TMyWindow*> popups = Manager()->Popups();
    for (TMyWindow* popup : Manager()->DelayedPopups()) popups.push_back(popup);
    for (TMyWindow* popup : popups)
        if (TMyWindow* out = Manager()->Remove(popup)) delete out;
}

void ShippedGameTest::Send(int type, int x, int y) {
    InputEvent e{};
    e.type = type;
    e.param = type == kEventMove ? 0 : 1;
    e.x = x;
    e.y = y;
    Manager()->HandleEvent(e);
}

void ShippedGameTest::ClickAt(int x, int y) {
    // The move comes first, as a real pointer arrives before it presses.
    Send(kEventMove, x, y);
    Send(kEventLeftDown, x, y);
    Send(kEventLeftUp, x, y);
}

void ShippedGameTest::Centre(const TMyWindow* window, int& x, int& y) {
    window->GetAbsolutePosition(x, y);
    // Integer halves: a window at x 100, 51 wide, gives 125.
    x += window->GetWidth() / 2;
    y += window->GetHeight() / 2;
}

void ShippedGameTest::Click(const TMyWindow* window) {
    ASSERT_NE(window, nullptr);
    int x = 0, y = 0;
    Centre(window, x, y);
    ClickAt(x, y);
}

void ShippedGameTest::ClickChild(TMyWindow* parent, const char* name) {
    ASSERT_NE(parent, nullptr) << name;
    TMyWindow* child = parent->FindChildByName(name);
    ASSERT_NE(child, nullptr) << name;
    Click(child);
}

void ShippedGameTest::Key(int32_t key) {
    Manager()->OnKeyDown(KeyInfo{key, 0});
    Manager()->OnKeyUp(KeyInfo{key, 0});
}

void ShippedGameTest::PlayLevel(int stage, int level) {
    static_cast<TMySettings*>(gAppState.mSettings)->AddProfile("Anna");
    TUserInfo* user = GetUserInfo();
    user->mDifficultyMode = 1;
    UserProgress& progress = user->GetCurrentProgress();
    progress.SetEveryTipAndHelpPageShown(true);
    // Stage and level have to be in the progress before OpenBoardScreen, which is given neither.
    progress.mStage = stage;
    progress.mLevel = level;
    RemovePopups();
    OpenBoardScreen();
    TBoardMahjong* board = GetBoardMahjong();
    ASSERT_TRUE(RunUntil([&] {
        return board->GetState() == kBoardPlaying && !Manager()->FindWindow(kLevelNameWindowId) && AtRest();
    }));
    // The first level of a game type explains it on a page of the help, a moment later.
    Run(2.0f);
    // Removed only after the wait: done sooner, the late page would still open over the board.
    RemovePopups();
    Settle();
}

CanvasImage ShippedGameTest::DrawAt(int offsetX) {
    canvas.Clear(Rgba{0, 0, 0, 255});
    // The offset holds for this one draw and goes back to 0. No step is taken, so two calls in a
    // row picture the same moment of the game.
    gCanvasOffsetX = offsetX;
    Manager()->Draw();
    gCanvasOffsetX = 0;
    return canvas.Capture();
}

}  // namespace testsupport
