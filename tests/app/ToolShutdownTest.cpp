#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "ImageFixtures.h"
#include "TestSupport.h"
#include "XmlFixture.h"
#include "app/GameApp.h"
#include "core/AppState.h"
#include "render/Display.h"
#include "scene/Tool.h"
#include "scene/ToolList.h"

using namespace testsupport;

namespace {

// Starts video, loads a room's tools with their pictures into the global tool list, shuts
// the application down as the game does and leaves the process: exit code 0 only when the
// tools went before the renderer and nothing touched a freed texture on the way out.
[[noreturn]] void RunAndExit() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) std::exit(2);
    gAppState.mWindow = SDL_CreateWindow("tools", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    if (!gAppState.mWindow) std::exit(2);
    CreateRenderer(gAppState.mWindow);
    XmlElement room("<room><tools><tool id='lamp' folder='lamp'/><tool id='key' folder='lamp'/></tools></room>");
    LoadToolList(gToolList, room.get(), true, "hall");
    gToolList.LoadImages(true, "hall");
    if (!gToolList.FindById("lamp")->mInvImages[0].GetTexture().IsValid()) std::exit(2);
    ShutdownApplication();
    std::exit(gToolList.Empty() ? 0 : 3);
}

}  // namespace

TEST(ToolShutdown, ToolsLeftInTheGlobalListGoBeforeTheRenderer) {
    UseGameIdentity();
    ScopedWorkDir dir;  // made here: the child leaves through exit, which skips destructors
    ASSERT_TRUE(WriteSolidImage(dir.Path() + "/assets/textures/tools/lamp/inv.png", 8, 8, kRed));
    EXPECT_EXIT(RunAndExit(), ::testing::ExitedWithCode(0), "");
}
