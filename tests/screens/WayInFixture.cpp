#include "WayInFixture.h"

#include <tinyxml.h>

#include <string>
#include <vector>

#include "core/Termins.h"
#include "core/Xml.h"
#include "graphics/fonts/FontManager.h"
#include "mahjong/MahjongSettings.h"
#include "mahjong/StageCatalog.h"
#include "progress/UserInfo.h"
#include "graphics/FaderShadow.h"
#include "ui/FlyWindow.h"
#include "ui/UIInfoHolder.h"
#include "ui/WindowManager.h"

namespace testsupport {

void WayInFixture::SetUp() {
    ASSERT_TRUE(canvas.Ok());
    UseGameIdentity();
    // The shared styles and fonts, read afresh: both keep what they read first, and a test
    // before may have left its own (or their pictures made on a canvas now gone).
    gUIInfoHolder.Clear();
    if (TiXmlElement* root = LoadXml("ui/interface.xml")) gUIInfoHolder.Load(root);
    ReleaseSharedXml();
    TFontManager::Destroy();
    if (TiXmlElement* root = LoadXml("fonts.xml")) GetFontManager()->Load(root);
    ReleaseSharedXml();
    ASSERT_TRUE(GetTermins()->LoadXml("termins.xml"));
    DestroyMahjongSettingsTable();
    LoadMahjongSettings();
    gStageCatalog.Clear();
    LoadStages();
    ASSERT_GT(gStageCatalog.StageCount(), 1);

    for (const char* file : {"settings.dat", "user1", "user2", "user3", "user4", "user5", "user6", "user7"})
        std::remove((UserFolder() + "/" + file).c_str());
    delete gAppState.mSettings;
    gAppState.mSettings = nullptr;
    CreateSettings("mysettings");
    InstallProfileProvider();
    ResetProfile();
    DestroyWindowManager();
    GetWindowManager()->AddFader(new TFaderShadow());
}

void WayInFixture::TearDown() {
    DestroyWindowManager();
    delete gAppState.mSettings;
    gAppState.mSettings = nullptr;
    // The fonts' sheets became textures of this canvas when drawn: they go before it, as
    // the game's pictures go before its renderer. Left for the next test's set-up, they were
    // destroyed after its canvas was made, and a sheet whose texture's memory that canvas
    // had taken for its own target destroyed the target: the test then drew into the
    // window, whose pixels read back opaque everywhere.
    TFontManager::Destroy();
    const std::vector<std::string> held = SoftwareCanvas::PicturesHoldingTextures();
    EXPECT_EQ(held, std::vector<std::string>{}) << "pictures that outlive the canvas";
}

void WayInFixture::AddPlayers(std::initializer_list<const char*> names) {
    for (const char* name : names) Settings().AddProfile(name);
}

void WayInFixture::Step(float dt) { GetWindowManager()->Update(dt); }

void WayInFixture::Click(int x, int y) {
    TMyWindowManager* manager = GetWindowManager();
    manager->OnMouseMove(MouseInfo{x, y, 0});
    manager->OnMouseDown(MouseInfo{x, y, 1});
    manager->OnMouseUp(MouseInfo{x, y, 1});
}

void WayInFixture::ClickWindow(TMyWindow* window) {
    ASSERT_NE(window, nullptr);
    int x = 0, y = 0;
    window->GetAbsolutePosition(x, y);
    Click(x + window->GetWidth() / 2, y + window->GetHeight() / 2);
}

bool WayInFixture::WaitShown(TFlyWindow* window) {
    return RunUntil([window] { return window->GetState() == TFlyWindow::kShown && window->IsInteractive(); });
}

TMyWindow* WayInFixture::FindPopup(int id) {
    const auto& popups = GetWindowManager()->Popups();
    for (size_t i = popups.size(); i-- > 0;)
        if (popups[i]->mId == id) return popups[i];
    return nullptr;
}

}  // namespace testsupport
