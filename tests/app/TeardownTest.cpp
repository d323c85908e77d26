// The application teardown saves the settings before it deletes anything else, so that a
// save that reads the profile, the cursors or the windows still finds them.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/GameApp.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "graphics/GameCursors.h"
#include "ui/MessageManager.h"
#include "ui/Window.h"
#include "ui/WindowManager.h"

namespace {

bool gWindowDeleted = false;
std::vector<std::string> gAliveAtSave;

struct WatchedWindow : TMyWindow {
    WatchedWindow() { mAutoDelete = true; }
    ~WatchedWindow() override { gWindowDeleted = true; }
};

// Writes down which of the application's objects still exist when it is saved.
struct RecordingSettings : TSettings {
    bool SaveSettings() override {
        if (FindMessageManager()) gAliveAtSave.push_back("messages");
        if (FindGameCursors()) gAliveAtSave.push_back("cursors");
        if (FindWindowManager() && !gWindowDeleted) gAliveAtSave.push_back("windows");
        if (gAppState.mMainXmlDocument) gAliveAtSave.push_back("main.xml");
        return true;
    }
};

}  // namespace

TEST(Teardown, SettingsAreSavedBeforeAnythingIsDeleted) {
    testsupport::UseGameIdentity();
    gAppState.mSettings = new RecordingSettings();
    GetMessageManager();
    GetGameCursors();
    GetWindowManager()->PushWindow(new WatchedWindow(), false, 0);
    gAppState.mMainXmlDocument = new TiXmlDocument();

    DestroyApplication();
    EXPECT_EQ(gAliveAtSave, (std::vector<std::string>{"messages", "cursors", "windows", "main.xml"}));
    EXPECT_EQ(gAppState.mSettings, nullptr);
    EXPECT_EQ(FindMessageManager(), nullptr);
    EXPECT_EQ(FindGameCursors(), nullptr);
    EXPECT_EQ(FindWindowManager(), nullptr);
    EXPECT_TRUE(gWindowDeleted);
}
