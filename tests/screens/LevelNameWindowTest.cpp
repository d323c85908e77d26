// The level-name popup on the shipped description: the stage and level numbers with their
// terms, and the game type by its term.
#include <gtest/gtest.h>

#include "WayInFixture.h"
#include "screens/LevelNameWindow.h"
#include "ui/SimpleTextImage.h"

using namespace testsupport;

namespace {

class LevelNameWindowTest : public WayInFixture {};

TEST_F(LevelNameWindowTest, NamesStageLevelAndGameType) {
    const struct {
        int stage, level;
        const char* gameType;
        const char16_t* text;
    } cases[] = {{2, 5, "GameRainbow", u"Stage 2-Level 5"}, {1, 12, "GameUsual", u"Stage 1-Level 12"}};
    for (const auto& c : cases) {
        TLevelNameWindow window(nullptr);
        ASSERT_NE(window.mStageLabel, nullptr);
        ASSERT_NE(window.mGameTypeLabel, nullptr);
        window.SetLevelInfo(c.stage, c.level, c.gameType);
        EXPECT_EQ(window.mStageLabel->mText, c.text);
        EXPECT_EQ(window.mGameTypeLabel->mTermKey, c.gameType);
    }
}

}  // namespace
