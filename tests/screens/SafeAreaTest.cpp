// The shipped screen descriptions keep everything a player sees or presses inside the
// middle 1024 columns of the canvas (168 to 1191), the part a 4:3 window shows: the
// widgets each description makes, the board's aid buttons, the map's level grid and the
// rewards on the map. Popups rest centred.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ShippedScreens.h"
#include "WayInFixture.h"
#include "core/TextUtils.h"
#include "core/Xml.h"
#include "graphics/StaticImage.h"
#include "board/RechargeButton.h"
#include "ui/ClassicWindow.h"
#include "ui/UIBaseBox.h"

using namespace testsupport;

namespace {

constexpr int kCanvasW = 1360;
constexpr int kCanvasH = 768;
constexpr int kSafeLeft = 168;
constexpr int kSafeRight = 1192;  // one past the last column shown

class SafeAreaTest : public WayInFixture {
protected:
    void ExpectInside(const std::string& what, int x, int w) {
        EXPECT_GE(x, kSafeLeft) << what << " starts at column " << x;
        EXPECT_LE(x + w, kSafeRight) << what << " ends at column " << x + w - 1;
    }
    // Every widget under the window, at its place on the canvas.
    void ExpectWidgetsInside(const std::string& file, const TMyWindow& window) {
        for (const TMyWindow* child : window.mChildren) {
            if (child->GetWidth() > 0) {
                int x = 0, y = 0;
                child->GetAbsolutePosition(x, y);
                ExpectInside(file + ": " + child->mName, x, child->GetWidth());
            }
            ExpectWidgetsInside(file, *child);
        }
    }
    static int PictureWidth(const std::string& name) {
        StaticImage picture;
        picture.Load(name);
        return static_cast<int>(picture.GetWidth());
    }
};

TEST_F(SafeAreaTest, EveryScreensWidgetsLieInTheMiddleColumns) {
    for (const char* name : kNotScreens)
        EXPECT_TRUE(std::filesystem::exists(BuildDir() + "/assets/ui/" + name)) << name << " is no longer shipped";
    const std::vector<std::string> files = ShippedScreenFiles();
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        TClassicWindow window(file, true);
        ASSERT_GT(window.mChildren.size(), 0u) << file;
        // A popup rests in the middle of the canvas.
        if (dynamic_cast<TUIFlyWindow*>(window.GetWindowInfo()))
            window.SetPosition((kCanvasW - window.GetWidth()) / 2, (kCanvasH - window.GetHeight()) / 2);
        ExpectWidgetsInside(file, window);
    }
}

TEST_F(SafeAreaTest, TheAidButtonsTheLevelGridAndTheRewardsLieInTheMiddleColumns) {
    for (AidButton which : {AidButton::kHint, AidButton::kShuffle}) {
        const TRegenerateButtonGT2Info info = MakeAidButtonInfo(which, 10.0f);
        ExpectInside(info.mName, info.mX, info.mW);
    }

    // Seven level buttons to a row from the grid's corner, the space between them.
    TiXmlElement* map = LoadXml("ui/map.xml");
    ASSERT_NE(map, nullptr);
    int gridX = -1, spaceX = -1;
    for (TiXmlElement* e = map->FirstChildElement("object"); e; e = e->NextSiblingElement("object")) {
        const std::string name = GetXmlString(e, "name");
        if (name == "BoardXY") gridX = GetXmlInt(e, "x", -1);
        if (name == "BoardSpaceWH") spaceX = GetXmlInt(e, "x", -1);
    }
    ReleaseSharedXml();
    const int buttonW = PictureWidth("textures/map/level1");
    ASSERT_GT(buttonW, 0);
    ASSERT_GE(gridX, 0);
    ExpectInside("the level grid", gridX, 7 * buttonW + 6 * spaceX);

    TiXmlElement* rewards = LoadXml("rewards.xml");
    ASSERT_NE(rewards, nullptr);
    int count = 0;
    for (TiXmlElement* e = rewards->FirstChildElement("reward"); e; e = e->NextSiblingElement("reward"), ++count) {
        const std::string image = GetXmlString(e, "image");
        ExpectInside("reward " + image, GetXmlInt(e, "x", -1), PictureWidth(image));
        ExpectInside("the tip of reward " + image, GetXmlInt(e, "tipx", -1), 1);
    }
    ReleaseSharedXml();
    EXPECT_GT(count, 0);
}

}  // namespace
