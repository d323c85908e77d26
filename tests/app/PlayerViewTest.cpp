// What a player meets on the shipped demo assets, by its pixels and clicks: the aid buttons'
// costs and names read clearly over the board's table, every notice that names the data
// folder (progress cannot be kept, a damaged save file, the folder not locked, the list's
// changes not kept, progress read back) reads whole inside its box with a title in both
// window modes under short and long home folders, its path broken only between folders
// or at a space, and a click meant for the map's reward tip never starts the level that
// lies under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ShippedGameFixture.h"
#include "TestSupport.h"
#include "app/UserFolderNotices.h"
#include "board/BoardMahjong.h"
#include "board/RechargeButton.h"
#include "core/AppState.h"
#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/SaveFailures.h"
#include "core/Settings.h"
#include "core/TextUtils.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"
#include "screens/MapWindow.h"
#include "screens/RoomWindow.h"
#include "screens/TipWindow.h"
#include "ui/BonusText.h"
#include "ui/MessageBox.h"
#include "ui/SimpleTextImage.h"
#include "ui/WindowManager.h"

using namespace testsupport;

namespace {

struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // inclusive; empty while right < left
    bool Empty() const { return right < left; }
    void Add(int x, int y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    bool Inside(int l, int t, int r, int b) const { return left >= l && top >= t && right <= r && bottom <= b; }
    std::string Text() const {
        return std::to_string(left) + "," + std::to_string(top) + " - " + std::to_string(right) + "," +
               std::to_string(bottom);
    }
};

int Luma(const Rgba& c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

// The floating cost texts are drawn in a bright cyan.
bool CostTextColour(const Rgba& c) { return c.g > 110 && c.b > 100 && c.r < 70 && c.g - c.r > 60; }

// The lengths of the home folders the notices are judged under, each made by the test: a
// short one and long ones ("/home/firstname.lastname" is 24 characters before the data
// folder's own 41).
constexpr size_t kHomeLengths[] = {13, 43, 80, 120};

class PlayerViewTest : public ShippedGameTest {
protected:
    // Checks the notice with this window id once it has come to rest: it names the path,
    // its lines break only at a space, a line feed or after a slash, and its pixels lie
    // inside its message area and its box.
    void ExpectNoticeReadsWhole(int windowId, const std::string& path);
    // Pixels of the region that differ between two pictures.
    static Box Changed(const CanvasImage& a, const CanvasImage& b, int l, int t, int r, int bottom) {
        Box box;
        for (int y = t; y <= bottom; ++y)
            for (int x = l; x <= r; ++x)
                if (a.At(x, y) != b.At(x, y)) box.Add(x, y);
        return box;
    }
    static int CountCost(const CanvasImage& image) {
        int n = 0;
        for (int y = 560; y < 768; ++y)
            for (int x = 168; x < 700; ++x) n += CostTextColour(image.At(x, y)) ? 1 : 0;
        return n;
    }
};

}  // namespace

// The hint's cost rises over the hint button while the free-tiles caption shows beside the
// box; the caption must not cover any of it.
TEST_F(PlayerViewTest, AnAidsCostIsNotCoveredByTheFreeTilesCaption) {
    PlayLevel(0, 0);
    TBoardMahjong* board = GetBoardMahjong();
    board->ShowFreeTilesHint();
    Run(1.2f);
    ASSERT_FLOAT_EQ(board->mFreeTilesHint.mAlpha.GetValue(), 1.0f);
    for (TRegenerateButtonGT2* button : {board->mHintButton, board->mShuffleButton}) {
        ASSERT_NE(button, nullptr);
        Click(button);
        Run(0.4f);  // the cost has faded in and holds
        const CanvasImage withCaption = DrawAt(0);
        board->mFreeTilesHint.mAlpha.Set(0.0f);
        const CanvasImage withoutCaption = DrawAt(0);
        board->mFreeTilesHint.mAlpha.Set(1.0f);
        const int shown = CountCost(withCaption), whole = CountCost(withoutCaption);
        EXPECT_GT(whole, 150) << button->mName << ": no cost text drawn";
        EXPECT_EQ(shown, whole) << button->mName << ": the caption covers part of the cost";
        Run(2.0f);
    }
}

// The hint and shuffle buttons name themselves in black above the button while the pointer
// is on them: the table must be light behind those names.
TEST_F(PlayerViewTest, TheAidButtonsBlackNamesStandOnALightGround) {
    PlayLevel(0, 0);
    TBoardMahjong* board = GetBoardMahjong();
    for (TRegenerateButtonGT2* button : {board->mHintButton, board->mShuffleButton}) {
        ASSERT_NE(button, nullptr);
        MoveTo(700, 400);
        const CanvasImage away = DrawAt(0);
        int x = 0, y = 0;
        Centre(button, x, y);
        MoveTo(x, y);
        const CanvasImage over = DrawAt(0);
        int bx = 0, by = 0;
        button->GetAbsolutePosition(bx, by);
        // The name's pixels: what the pointer changed above the button.
        const Box name = Changed(away, over, bx, by - 60, bx + button->GetWidth() - 1, by - 1);
        ASSERT_FALSE(name.Empty()) << button->mName << ": no name shown";
        int dark = 0, ground = 0, groundLuma = 0;
        for (int py = name.top; py <= name.bottom; ++py)
            for (int px = name.left; px <= name.right; ++px) {
                if (over.At(px, py) != away.At(px, py)) {
                    dark += Luma(over.At(px, py)) < 80 ? 1 : 0;
                } else {
                    ++ground;
                    groundLuma += Luma(over.At(px, py));
                }
            }
        EXPECT_GT(dark, 40) << button->mName << ": the name is not dark";
        ASSERT_GT(ground, 0);
        EXPECT_GT(groundLuma / ground, 160) << button->mName << ": the ground behind the name at " << name.Text()
                                            << " is dark";
    }
}

// Pressing the hint or the shuffle button leaves the pointer on it: the button's name shows
// above it while the pointer is there, and the cost rises at the same place. Nothing of the
// name may be drawn where the cost is (the name read from the pixels the pointer brings,
// the cost from those its text brings), in both modes and inside the 4:3 crop; once the
// cost has gone the name shows again.
TEST_F(PlayerViewTest, AnAidsCostIsNeverDrawnOverTheButtonsName) {
    PlayLevel(0, 0);
    TBoardMahjong* board = GetBoardMahjong();
    for (TRegenerateButtonGT2* button : {board->mHintButton, board->mShuffleButton}) {
        ASSERT_NE(button, nullptr);
        int x = 0, y = 0, bx = 0, by = 0;
        Centre(button, x, y);
        button->GetAbsolutePosition(bx, by);
        // What the pointer brings above the button (its picture changes too, below).
        auto nameShown = [&](int offset) {
            MoveTo(x, y);
            const CanvasImage over = DrawAt(offset);
            MoveTo(700, 400);
            const CanvasImage away = DrawAt(offset);
            MoveTo(x, y);
            Box name = Changed(over, away, std::max(0, bx - 120 + offset), by - 120, bx + 240 + offset, by - 1);
            name.left -= offset;
            name.right -= offset;
            return name;
        };
        const Box before = nameShown(0);
        ASSERT_FALSE(before.Empty()) << button->mName << ": no name shown";
        EXPECT_TRUE(before.Inside(168, 0, 1191, 767)) << button->mName << ": the name leaves the 4:3 crop";
        Click(button);
        Run(0.4f);  // the cost has faded in and holds
        TBonusText* cost = nullptr;
        for (size_t i = 0; i < board->mMessageEffects.GetCount() && !cost; ++i)
            cost = dynamic_cast<TBonusText*>(board->mMessageEffects.GetAt(i));
        ASSERT_NE(cost, nullptr) << button->mName << ": no cost shown";
        const float costAlpha = cost->mFade.GetValue();
        for (const int offset : {0, -168}) {
            SCOPED_TRACE(offset == 0 ? "full screen" : "window mode");
            const CanvasImage withCost = DrawAt(offset);
            cost->mFade.Set(0.0f);
            const CanvasImage withoutCost = DrawAt(offset);
            const Box name = nameShown(offset);
            cost->mFade.Set(costAlpha);
            Box shown = Changed(withCost, withoutCost, std::max(0, bx - 120 + offset), by - 120, bx + 240 + offset,
                                by + button->GetHeight());
            ASSERT_FALSE(shown.Empty()) << button->mName << ": no cost drawn";
            shown.left -= offset;
            shown.right -= offset;
            const bool apart = name.Empty() || shown.right < name.left || name.right < shown.left ||
                               shown.bottom < name.top || name.bottom < shown.top;
            EXPECT_TRUE(apart) << button->mName << ": the cost at " << shown.Text() << " is drawn over the name at "
                               << name.Text();
            EXPECT_TRUE(shown.Inside(168, 0, 1191, 767)) << button->mName << ": the cost leaves the 4:3 crop";
            if (const char* out = std::getenv("KM_SAVE_SHOTS"))
                withCost.SavePng(std::string(out) + "/" + button->mName + "-cost" + (offset == 0 ? "-full.png" : "-window.png"));
        }
        Run(2.0f);
        EXPECT_FALSE(nameShown(0).Empty()) << button->mName << ": the name does not come back after the cost";
        MoveTo(700, 400);
    }
}

// The notices about the user folder name a folder or a file, whose path may be long: a
// notice's text wraps inside the box's message area and its title shows, full screen and in
// the 4:3 crop. No folder name of the homes above is wider than a line, so none may be cut.
void PlayerViewTest::ExpectNoticeReadsWhole(int windowId, const std::string& path) {
    ASSERT_TRUE(RunUntil([windowId] { return GetWindowManager()->FindWindow(windowId) != nullptr; }));
    Settle();
    auto* box = dynamic_cast<TMessageBoxOkWindow*>(GetWindowManager()->FindWindow(windowId));
    ASSERT_NE(box, nullptr);
    TSimpleTextImage* message = box->GetMessageLabel();
    TSimpleTextImage* caption = box->GetCaptionLabel();
    TMyWindow* ok = box->FindChildByName("ok");
    ASSERT_TRUE(message && caption && ok);
    const std::u16string& text = message->mText;
    EXPECT_NE(WideToUtf8(text).find(path), std::string::npos) << WideToUtf8(text) << " does not name " << path;
    // Where each line ends in the text, and what lies between it and the next line.
    const std::vector<std::u16string> lines = message->GetLines();
    ASSERT_GT(lines.size(), 1u) << "the message is not wrapped";
    size_t at = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(text.compare(at, lines[i].size(), lines[i]), 0) << "line " << i << " is not the text's next part";
        at += lines[i].size();
        if (i + 1 == lines.size()) break;
        const size_t next = text.find(lines[i + 1], at);
        const std::u16string between = text.substr(at, next - at);
        const bool atSpace = !between.empty() && (between == u"\n" || between.find_first_not_of(u' ') == std::u16string::npos);
        const bool afterSlash = between.empty() && !lines[i].empty() && lines[i].back() == u'/';
        EXPECT_TRUE(atSpace || afterSlash) << "a word is broken between \"" << WideToUtf8(lines[i]) << "\" and \""
                                           << WideToUtf8(lines[i + 1]) << "\"";
        at = next;
    }
    int boxX = 0, boxY = 0, mx = 0, my = 0, okX = 0, okY = 0;
    box->GetAbsolutePosition(boxX, boxY);
    message->GetAbsolutePosition(mx, my);
    ok->GetAbsolutePosition(okX, okY);

    for (const int offset : {0, -168}) {
        SCOPED_TRACE(offset == 0 ? "full screen" : "window mode");
        const CanvasImage shown = DrawAt(offset);
        // Drawn clear rather than taken away: the box keeps the room its texts ask for.
        message->mAlpha = 0.0f;
        const CanvasImage noText = DrawAt(offset);
        message->mAlpha = 1.0f;
        caption->mAlpha = 0.0f;
        const CanvasImage noTitle = DrawAt(offset);
        caption->mAlpha = 1.0f;
        const int width = offset == 0 ? 1360 : 1024;
        // Where the text is drawn, in canvas columns.
        Box words = Changed(shown, noText, 0, 0, width - 1, 767);
        ASSERT_FALSE(words.Empty()) << "no message drawn";
        words.left -= offset;
        words.right -= offset;
        EXPECT_TRUE(words.Inside(mx, my, mx + message->GetWidth() - 1, my + message->GetHeight() - 1))
            << "the message at " << words.Text() << " leaves its area at " << mx << "," << my << " "
            << message->GetWidth() << "x" << message->GetHeight();
        EXPECT_TRUE(words.Inside(boxX, boxY, boxX + box->GetWidth() - 1, okY - 1)) << "the message overlaps the button";
        EXPECT_GT(words.bottom - words.top, 40) << "the message is not wrapped";
        EXPECT_TRUE(words.Inside(168, 0, 1191, 767)) << "the message leaves the 4:3 crop";
        Box heading = Changed(shown, noTitle, 0, 0, width - 1, 767);
        ASSERT_FALSE(heading.Empty()) << "no title drawn";
        heading.left -= offset;
        heading.right -= offset;
        EXPECT_TRUE(heading.Inside(boxX, boxY, boxX + box->GetWidth() - 1, words.top - 1))
            << "the title at " << heading.Text() << " leaves the box or runs into the message at " << words.Text();
    }
}

TEST_F(PlayerViewTest, TheProgressNoticeReadsWholeInsideItsBoxWithATitle) {
    InstallSaveFailureNotice();
    for (const size_t length : kHomeLengths) {
        SCOPED_TRACE("a home of " + std::to_string(length) + " characters");
        ScopedHome home(length);
        ResetSaveFailures();
        TBufferBin buffer;
        buffer.WriteInt(1);
        ASSERT_FALSE(buffer.SaveToFile("user:a-folder-that-is-not-there/with/a/rather/long/path/user1", true, 0));
        ExpectNoticeReadsWhole(kSaveFailureNoticeId, UserFolder() + "/a-folder-that-is-not-there/with/a/rather/long/path");
        RemovePopups();
    }
}

// The damaged-file notice names the path the damaged file was kept under.
TEST_F(PlayerViewTest, TheDamagedFileNoticeReadsWholeInsideItsBoxWithATitle) {
    InstallDamagedFileNotice();
    for (const size_t length : kHomeLengths) {
        SCOPED_TRACE("a home of " + std::to_string(length) + " characters");
        ScopedHome home(length);
        ResetDamagedFiles();
        TBufferBin buffer;
        buffer.WriteInt(1);
        ASSERT_TRUE(buffer.SaveToFile("user:user12", true, 0));
        const std::string kept = KeepDamagedFileAside("user:user12", "profile");
        ASSERT_EQ(kept, UserFolder() + "/user12.damaged");
        ExpectNoticeReadsWhole(kDamagedFileNoticeId, kept);
        RemovePopups();
    }
    RemoveDamagedFileNotice();
    ResetDamagedFiles();
}

// The other notices that name the data folder or a file in it, opened by the game's own
// code: the folder not locked (a folder that cannot be written), the list's changes not
// kept (its file unreadable), the list lost, progress read back from the copy and from a
// kept file, a damaged profile put back from its copy or started afresh, a profile that
// cannot be read.
TEST_F(PlayerViewTest, EveryNoticeNamingTheFolderReadsWholeInsideItsBoxUnderEveryHome) {
    InstallDamagedFileNotice();
    struct Notice {
        const char* what;
        int id;
        // Opens the notice; returns the path it names.
        std::function<std::string()> open;
    };
    const auto unreadable = [](const std::string& path) {
        TUnreadableFile file;
        file.path = path;
        file.error = EACCES;
        file.owner = "root";
        file.ownedByPlayer = false;
        file.permissions = "rw-------";
        return file;
    };
    const Notice notices[] = {
        {"the folder not locked", kFolderLockNoticeId,
         [] {
             TellNoFolderLock(UserFolder());
             return UserFolder();
         }},
        {"changes cannot be kept", kDamagedFileNoticeId,
         [&] {
             TPlayerListReport report;
             report.folder = UserFolder();
             report.listFrom = TPlayerListReport::Source::kLastGoodCopy;
             report.ownFileUnreadable = true;
             report.unreadable = {unreadable(UserFolder() + "/settings.dat")};
             report.unlistedProfiles = {"user4"};
             ReportPlayerList(report);
             return UserFolder();
         }},
        {"the player list lost", kDamagedFileNoticeId,
         [] {
             TPlayerListReport report;
             report.folder = UserFolder();
             report.listFrom = TPlayerListReport::Source::kNone;
             report.ownFileMissing = true;
             report.unlistedProfiles = {"user1", "user2"};
             ReportPlayerList(report);
             return UserFolder();
         }},
        {"progress read back from the copy", kDamagedFileNoticeId,
         [] {
             ReportReadBackProfile("Anna", UserFolder() + "/user1.good", true);
             return UserFolder() + "/user1.good";
         }},
        {"progress read back from a kept file", kDamagedFileNoticeId,
         [] {
             ReportReadBackProfile("Anna", UserFolder() + "/user1.damaged-100", false);
             return UserFolder() + "/user1.damaged-100";
         }},
        {"a damaged profile put back from its copy", kDamagedFileNoticeId,
         [] {
             ReportRestoredProfile("Anna", UserFolder() + "/user1.damaged", true, true);
             return UserFolder() + "/user1.damaged";
         }},
        {"a damaged profile started afresh", kDamagedFileNoticeId,
         [] {
             ReportDamagedProfile("Anna", UserFolder() + "/user1.good.damaged");
             return UserFolder() + "/user1.good.damaged";
         }},
        {"a profile that cannot be read", kDamagedFileNoticeId,
         [&] {
             ReportUnreadableProfile("Anna", unreadable(UserFolder() + "/user1"));
             return UserFolder() + "/user1";
         }},
    };
    for (const size_t length : kHomeLengths) {
        ScopedHome home(length);
        for (const Notice& notice : notices) {
            SCOPED_TRACE(std::string(notice.what) + " under a home of " + std::to_string(length) + " characters");
            ResetDamagedFiles();
            const std::string path = notice.open();
            ExpectNoticeReadsWhole(notice.id, path);
            RemovePopups();
        }
    }
    RemoveDamagedFileNotice();
    ResetDamagedFiles();
}

// The map's reward tip lies over the level grid. Leaving the reward for the tip, the player
// may click on it: the click reaches the tip, not the level under it. Once the tip has
// faded out the level can be picked.
TEST_F(PlayerViewTest, AClickOnTheRewardTipNeverStartsTheLevelBeneath) {
    static_cast<TMySettings*>(gAppState.mSettings)->AddProfile("Anna");
    UserProgress& progress = GetUserInfo()->GetCurrentProgress();
    progress.SetEveryTipAndHelpPageShown(true);
    RemovePopups();
    ASSERT_TRUE(GoToMapScreen());
    Settle();
    auto* map = dynamic_cast<TMapWindow*>(Manager()->Stack().back());
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(gRewardList.empty());
    const TReward& reward = *gRewardList.front();
    MoveTo(reward.mX + 10, reward.mY + 10);
    Run(0.3f);
    TMyWindow* tip = Manager()->FindWindow(kMapRewardTipId);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->FindChildByName("ok"), nullptr) << "a hover tip holds nothing to click";
    // A point of the tip over a level button.
    int target = -1, px = 0, py = 0;
    for (int y = tip->GetY() + 4; target < 0 && y < tip->GetY() + tip->GetHeight() - 4; y += 4)
        for (int x = tip->GetX() + 4; target < 0 && x < tip->GetX() + tip->GetWidth() - 4; x += 4)
            for (size_t i = 0; i < map->mLevelButtons.size(); ++i)
                if (map->mLevelButtons[i]->Contains(x, y)) {
                    target = static_cast<int>(i);
                    px = x;
                    py = y;
                }
    ASSERT_GE(target, 0) << "the tip lies over no level";
    progress.mLevel = 99;
    ClickAt(px, py);
    Run(0.05f);
    EXPECT_EQ(progress.mLevel, 99) << "the click picked level " << progress.mLevel;
    EXPECT_EQ(Manager()->GetCurrentFader(), nullptr) << "the click left the map";
    // Faded out, the tip takes nothing; the level under the same point can be picked.
    Run(0.5f);
    EXPECT_EQ(Manager()->FindWindow(kMapRewardTipId), nullptr);
    ClickAt(px, py);
    EXPECT_EQ(progress.mLevel, target);
}
