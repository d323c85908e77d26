#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "WayInFixture.h"
#include "core/TextUtils.h"
#include "graphics/DrawObject.h"
#include "graphics/StaticImage.h"
#include "graphics/Texture.h"
#include "mahjong/GameTypes.h"
#include "mahjong/StageCatalog.h"
#include "core/InputEvent.h"
#include "render/Display.h"
#include "screens/MapWindow.h"
#include "screens/RewardPlace.h"
#include "progress/Rewards.h"
#include "board/LevelEnd.h"
#include "board/TileEffects.h"
#include "screens/RoomWindow.h"
#include "screens/TipWindow.h"
#include "progress/UserInfo.h"
#include "ui/WindowManager.h"

using namespace testsupport;

namespace {

class MapWindowTest : public WayInFixture {
protected:
    void SetUp() override {
        WayInFixture::SetUp();
        AddPlayers({"Anna"});
    }
    TMapWindow* OpenMap() {
        auto* map = new TMapWindow();
        GetWindowManager()->PushWindow(map, true, 0);
        return map;
    }
    // The board screen on its way in, or null.
    static TRoomWindow* BoardComing() { return dynamic_cast<TRoomWindow*>(GetWindowManager()->GetPending()); }
    // The tip bubble open on the screen, or null.
    static TipWindow* OpenTip() { return dynamic_cast<TipWindow*>(GetWindowManager()->FindWindow(kTipWindowId)); }
    UserProgress& Progress() { return GetUserInfo()->GetCurrentProgress(); }
    // Every level of the first stage with a result: the later stages open.
    void FinishFirstStage() {
        for (int i = 0; i < gStageCatalog.LevelCount(0); ++i) GetUserInfo()->GetLevelResult(i)->mBestScore = 100;
    }
    void SetStars(int globalLevel, int stars) {
        LevelResult* result = GetUserInfo()->GetLevelResult(globalLevel);
        ASSERT_NE(result, nullptr);
        result->mBestStars = stars;
        result->mBestScore = stars > 0 ? 1000 : 0;
    }
    static void CentreOf(const MapLevelButton* b, int& x, int& y) {
        x = b->mX + b->mW / 2;
        y = b->mY + b->mH / 2;
    }
};

TEST_F(MapWindowTest, LevelsFillRowsOfSevenWithTheirPicturesStarsAndPreviews) {
    TMapWindow* map = OpenMap();
    ASSERT_EQ(map->mShownStage, 0);
    ASSERT_EQ(map->mButtonWidth, 120);
    ASSERT_EQ(map->mButtonHeight, 150);
    ASSERT_EQ(map->mLevelButtons.size(), static_cast<size_t>(gStageCatalog.LevelCount(0)));
    struct Case {
        int level, x, y, picture;
    } cases[] = {
        {0, 178, 190, 0},   // usual
        {1, 308, 190, 1},   // logical pairs
        {6, 958, 190, 5},   // rainbow, the row's last
        {7, 178, 366, 0},   // the second row starts again at the left
        {9, 438, 366, 6},   // four rivers
        {13, 958, 366, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const MapLevelButton* b = map->mLevelButtons[static_cast<size_t>(c.level)];
        EXPECT_EQ(b->mX, c.x);
        EXPECT_EQ(b->mY, c.y);
        EXPECT_EQ(b->mW, 120);
        EXPECT_EQ(b->mH, 150);
        EXPECT_EQ(b->mPicture, &map->mLevelPictures[c.picture]);
        EXPECT_TRUE(b->mPreview.GetTexture().IsValid());
        EXPECT_EQ(b->mStarX, map->mStarX);
        // The hover caption is centred over the button.
        EXPECT_EQ(b->mCaption.GetX() + b->mCaption.GetWidth() / 2, b->mX + b->mW / 2);
    }
    EXPECT_EQ(map->mLevelButtons[1]->mCaption.mTermKey, "GameLogicalPair");
    EXPECT_TRUE(map->mPrevStageButton->mDisabled);
    EXPECT_FALSE(map->mNextStageButton->mDisabled);
}

// Every map picture a row of the game-type table names is shipped: a button strip of its
// own, three cells high, drawn (the demo asset generator draws one per picture the table
// names, so a new picture number needs its look there).
TEST_F(MapWindowTest, EveryGameTypesMapPictureIsAStripOfItsOwn) {
    TMapWindow* map = OpenMap();
    std::vector<CanvasImage> drawn;
    for (size_t picture = 0; picture < map->mLevelPictures.size(); ++picture) {
        SCOPED_TRACE(picture);
        StaticImage& strip = map->mLevelPictures[picture];
        ASSERT_TRUE(strip.GetTexture().IsValid());
        EXPECT_EQ(strip.GetWidth(), 120.0f);
        EXPECT_EQ(strip.GetHeight(), 450.0f);
        canvas.Clear(Rgba{0, 0, 0, 255});
        strip.SetPosition(0.0f, 0.0f, false);
        strip.Draw(1.0f);
        drawn.push_back(canvas.Capture());
        EXPECT_GT(drawn.back().CountDifferent(Rgba{0, 0, 0, 255}), 120 * 400);
        for (size_t other = 0; other + 1 < drawn.size(); ++other) EXPECT_FALSE(drawn[other] == drawn.back()) << other;
    }
    for (const GameTypeRow& row : AllGameTypes())
        EXPECT_LT(static_cast<size_t>(row.mMapPicture), map->mLevelPictures.size()) << row.mNameTerm;
}

TEST_F(MapWindowTest, TheFirstLevelWithoutStarsIsHighlightedOnce) {
    struct Case {
        std::vector<int> stars;  // of the first levels of stage 0; the rest have none
        int highlighted;         // -1: none
    } cases[] = {
        {{}, 0},
        {{0, 3, 3}, 0},      // the first level, though later ones have stars
        {{2, 0, 3, 0}, 1},
        {std::vector<int>(14, 1), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highlighted);
        GetUserInfo()->Reset();
        for (size_t i = 0; i < c.stars.size(); ++i) SetStars(static_cast<int>(i), c.stars[i]);
        TMapWindow* map = OpenMap();
        if (c.highlighted < 0) {
            EXPECT_EQ(map->mEffects.GetCount(), 0u);
        } else {
            ASSERT_EQ(map->mEffects.GetCount(), 1u);
            auto* ring = dynamic_cast<EffectChange3One*>(map->mEffects.GetAt(0));
            ASSERT_NE(ring, nullptr);
            int x, y;
            CentreOf(map->mLevelButtons[static_cast<size_t>(c.highlighted)], x, y);
            EXPECT_EQ(ring->mPosX, x);
            EXPECT_EQ(ring->mPosY, y);
            EXPECT_EQ(ring->mCycles, -1);
        }
        for (size_t i = 0; i < c.stars.size(); ++i) EXPECT_EQ(map->mLevelButtons[i]->mStars, c.stars[i]);
        DestroyWindowManager();
    }
}

TEST_F(MapWindowTest, LaterStagesStayLockedUntilTheFirstIsDone) {
    TMapWindow* map = OpenMap();
    const int firstStage = gStageCatalog.LevelCount(0);
    for (int i = 0; i + 1 < firstStage; ++i) SetStars(i, 1);  // all but the last level done
    Progress().mTipShown[12] = true;  // shown even to a player who has seen it
    map->OnButtonClick(0, nullptr, TMapWindow::kNextStageId, nullptr);
    EXPECT_EQ(map->mShownStage, 0);
    TipWindow* tip = OpenTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->mTipId, 12);
    EXPECT_FALSE(tip->mWithArrow);
    EXPECT_EQ(tip->GetCenterX(), gVirtualWidth / 2);
    EXPECT_EQ(tip->GetCenterY(), gVirtualHeight / 2);

    // With the tip closed, the backquote key lifts the lock for this map.
    CloseTipWindow(false);
    GetWindowManager()->OnKeyUp(KeyInfo{96, 0});
    map->OnButtonClick(0, nullptr, TMapWindow::kNextStageId, nullptr);
    EXPECT_EQ(map->mShownStage, 1);
    EXPECT_EQ(map->mStageLabel->mText, WidenBytes(FormatString("Stage 2 / %d", gStageCatalog.StageCount())));
    EXPECT_FALSE(map->mPrevStageButton->mDisabled);
    map->OnButtonClick(0, nullptr, TMapWindow::kPrevStageId, nullptr);
    GetWindowManager()->OnKeyUp(KeyInfo{96, 0});

    SetStars(firstStage - 1, 2);
    for (int s = 1; s < gStageCatalog.StageCount(); ++s) {
        map->OnButtonClick(0, nullptr, TMapWindow::kNextStageId, nullptr);
        EXPECT_EQ(map->mShownStage, s);
        EXPECT_EQ(map->mLevelButtons.size(), static_cast<size_t>(gStageCatalog.LevelCount(s)));
    }
    EXPECT_TRUE(map->mNextStageButton->mDisabled);
    map->OnButtonClick(0, nullptr, TMapWindow::kNextStageId, nullptr);  // the last page stays
    EXPECT_EQ(map->mShownStage, gStageCatalog.StageCount() - 1);
    EXPECT_EQ(OpenTip(), nullptr);
}

// Any one level of the first stage left unfinished, whichever it is (its first level too),
// keeps the later stages locked: Next stays on the first stage and says why, and a profile
// saved on a later stage opens on the first all the same.
TEST_F(MapWindowTest, AnyLevelOfTheFirstStageLeftUndoneKeepsTheLaterStagesLocked) {
    const int firstStage = gStageCatalog.LevelCount(0);
    ASSERT_GT(firstStage, 1);
    for (int undone = 0; undone < firstStage; ++undone) {
        SCOPED_TRACE("level " + std::to_string(undone) + " left undone");
        GetUserInfo()->Reset();
        for (int i = 0; i < firstStage; ++i) SetStars(i, i == undone ? 0 : 3);
        Progress().mStage = 1;
        TMapWindow* map = OpenMap();
        EXPECT_EQ(map->mShownStage, 0);
        map->OnButtonClick(0, nullptr, TMapWindow::kNextStageId, nullptr);
        EXPECT_EQ(map->mShownStage, 0);
        TipWindow* tip = OpenTip();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->mTipId, kTipLockedStages);
        DestroyWindowManager();
    }
}

// A lost level counts as finished for the lock on the later stages: every level of the
// first stage ended lost, as the board ends a lost level, opens the next stage.
TEST_F(MapWindowTest, LostLevelsOfTheFirstStageOpenTheNextStage) {
    TMapWindow* map = OpenMap();
    const int firstStage = gStageCatalog.LevelCount(0);
    for (int level = 0; level < firstStage; ++level) {
        Progress().mLevelScore = 0;
        LevelEndInput lost;
        lost.mWon = false;
        lost.mClock = 40.0f;
        lost.mTiles = 72;
        lost.mLevelIndex = level;
        LevelEndRecord record;
        EndLevelPlay(lost, record);
        ASSERT_TRUE(record.mRecorded);
        EXPECT_FALSE(record.mOutcome.mInfo.mWon);
        EXPECT_EQ(GetUserInfo()->GetLevelResult(level)->mBestStars, 0) << "level " << level;
    }
    map->OnButtonClick(0, nullptr, TMapWindow::kNextStageId, nullptr);
    EXPECT_EQ(map->mShownStage, 1);
    EXPECT_EQ(OpenTip(), nullptr);
}

TEST_F(MapWindowTest, ClickTipPointsAtTheFirstButtonAndAnEmptyStageHasNone) {
    TMapWindow* map = OpenMap();
    ASSERT_TRUE(RunUntil([] { return OpenTip() != nullptr; }));
    const MapLevelButton* first = map->mLevelButtons[0];
    TipWindow* tip = OpenTip();
    EXPECT_EQ(tip->mTipId, 10);
    EXPECT_TRUE(tip->mWithArrow);
    // The arrow's side of the bubble starts at the point (the point lies up and left of
    // the canvas centre).
    EXPECT_EQ(tip->GetX(), first->mX + first->mW / 3 - tip->mMargin);
    EXPECT_EQ(tip->GetY(), first->mY + first->mH - 20);

    // A stage without levels.
    TiXmlDocument doc;
    doc.Parse("<stages><stage/></stages>");
    ParseStagesElement(doc.RootElement());
    Progress().mStage = gStageCatalog.StageCount() - 1;
    FinishFirstStage();  // a later stage opens only then
    Progress().mTipShown[10] = false;
    Progress().mTipShown[11] = true;  // the next-stage tip, due with five levels done
    DestroyWindowManager();
    map = OpenMap();
    EXPECT_TRUE(map->mLevelButtons.empty());
    for (int i = 0; i < 60; ++i) Step(0.05f);
    EXPECT_EQ(OpenTip(), nullptr);
}

TEST_F(MapWindowTest, ReleaseOnALevelButtonStartsThatLevel) {
    TMapWindow* map = OpenMap();
    int x, y, x2, y2;
    CentreOf(map->mLevelButtons[3], x, y);
    Click(x, y);
    EXPECT_NE(BoardComing(), nullptr);
    EXPECT_EQ(Progress().mStage, 0);
    EXPECT_EQ(Progress().mLevel, 3);

    // Pressed on one button, released on another: the one under the release.
    CentreOf(map->mLevelButtons[9], x2, y2);
    TMyWindowManager* manager = GetWindowManager();
    manager->OnMouseMove(MouseInfo{x, y, 0});
    manager->OnMouseDown(MouseInfo{x, y, 1});
    EXPECT_TRUE(map->mLevelButtons[3]->mPressed);
    manager->OnMouseMove(MouseInfo{x2, y2, 1});
    EXPECT_FALSE(map->mLevelButtons[3]->mPressed);
    EXPECT_TRUE(map->mLevelButtons[9]->mHovered);
    manager->OnMouseUp(MouseInfo{x2, y2, 1});
    EXPECT_NE(BoardComing(), nullptr);
    EXPECT_EQ(Progress().mLevel, 9);

    // Between the buttons nothing starts.
    manager->OnMouseDown(MouseInfo{map->mGridX + map->mButtonWidth + 4, y, 1});
    TMyWindow* pending = manager->GetPending();
    manager->OnMouseUp(MouseInfo{map->mGridX + map->mButtonWidth + 4, y, 1});
    EXPECT_EQ(manager->GetPending(), pending);
    EXPECT_EQ(Progress().mLevel, 9);
}

// On a later stage's page the pick is a level of that stage.
TEST_F(MapWindowTest, APickOnALaterStagesPageIsALevelOfThatStage) {
    Progress().mStage = 1;
    FinishFirstStage();  // else the map opens on the first stage
    TMapWindow* map = OpenMap();
    ASSERT_EQ(map->mShownStage, 1);
    ASSERT_GE(map->mLevelButtons.size(), 2u);
    int x, y;
    CentreOf(map->mLevelButtons[1], x, y);
    Click(x, y);
    EXPECT_NE(BoardComing(), nullptr);
    EXPECT_EQ(Progress().mStage, 1);
    EXPECT_EQ(Progress().mLevel, 1);
}

// A stage as full as the catalogue lets it be fits the map: its two rows of seven buttons lie
// inside the middle columns a 4:3 window shows and clear of every other widget of the map
// (the stage label and the buttons below, the reward column), and a click on each opens
// its level. One more button would not: the catalogue refuses a stage of more.
TEST_F(MapWindowTest, AFullStagesButtonsLieClearOfTheMapsOwnWidgets) {
    ASSERT_EQ(gStageCatalog.LevelCount(0), kStageLevelsShown) << "the shipped first stage is a full one";
    TMapWindow* map = OpenMap();
    ASSERT_GT(map->mButtonWidth, 0);
    ASSERT_EQ(map->mLevelButtons.size(), static_cast<size_t>(kStageLevelsShown));
    auto fits = [map](int index, std::string& why) {
        int x = 0, y = 0;
        map->CellOrigin(index, x, y);
        const int w = map->mButtonWidth, h = map->mButtonHeight;
        if (x < 168 || x + w > 1192 || y < 0 || y + h > 768) {
            why = "outside the middle 1024 columns";
            return false;
        }
        why.clear();
        for (const TMyWindow* child : map->mChildren) {
            int cx = 0, cy = 0;
            child->GetAbsolutePosition(cx, cy);
            if (x < cx + child->GetWidth() && cx < x + w && y < cy + child->GetHeight() && cy < y + h)
                why += " over \"" + child->mName + "\"";
        }
        return why.empty();
    };
    for (int i = 0; i < kStageLevelsShown; ++i) {
        std::string why;
        EXPECT_TRUE(fits(i, why)) << "level button " << i << " lies " << why;
        int x, y;
        CentreOf(map->mLevelButtons[static_cast<size_t>(i)], x, y);
        Click(x, y);
        EXPECT_EQ(map->mShownStage, 0);
        EXPECT_EQ(Progress().mLevel, i);
    }
    std::string why;
    EXPECT_FALSE(fits(kStageLevelsShown, why)) << "the map has room for more level buttons than a stage may hold";
    EXPECT_NE(why.find("prevcity"), std::string::npos) << why;
}

// A profile saved when the catalogue had fewer levels is read with its results grown to
// the catalogue's size, so the map never reads past them.
TEST_F(MapWindowTest, ProfileWithFewerResultsThanLevels) {
    Progress().mLevelResults.resize(3);
    Progress().mLevelResults[1].mBestStars = 2;
    ASSERT_TRUE(Settings().SaveProfile());
    ASSERT_TRUE(Settings().LoadProfile());
    EXPECT_EQ(Progress().mLevelResults.size(), static_cast<size_t>(CountAllLevels(gStageCatalog.mStages)));
    TMapWindow* map = OpenMap();
    ASSERT_EQ(map->mLevelButtons.size(), static_cast<size_t>(gStageCatalog.LevelCount(0)));
    EXPECT_EQ(map->mLevelButtons[1]->mStars, 2);
    EXPECT_EQ(map->mLevelButtons[13]->mStars, 0);
}

}  // namespace

// The map keeps its reward tip itself. The tip fades out when the pointer leaves the game
// window, comes back on the next hover, and quitting with it open (the manager let go at
// shutdown) deletes it once.
TEST_F(MapWindowTest, TheRewardTipLeavesWithThePointerAndOnlyTheMapDeletesIt) {
    LoadRewards("rewards.xml");
    ASSERT_FALSE(gRewardList.empty());
    TMapWindow* map = OpenMap();
    Step(0.016f);
    TMyWindow* place = nullptr;
    for (TMyWindow* child : map->mChildren)
        if (child->GetKind() == kWindowRewardPlace) place = child;
    ASSERT_NE(place, nullptr);
    int x = 0, y = 0;
    place->GetAbsolutePosition(x, y);
    auto hover = [&] { GetWindowManager()->OnMouseMove(MouseInfo{x + place->GetWidth() / 2, y + place->GetHeight() / 2, 0}); };
    hover();
    ASSERT_NE(GetWindowManager()->FindWindow(kMapRewardTipId), nullptr);
    EXPECT_TRUE(InputEvent({kEventLeave, 0, 0, 0, 0}).Dispatch());
    auto* tip = dynamic_cast<TipWindow*>(GetWindowManager()->FindWindow(kMapRewardTipId));
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->IsClosing());
    for (int i = 0; i < 30; ++i) Step(0.016f);
    EXPECT_EQ(GetWindowManager()->FindWindow(kMapRewardTipId), nullptr);
    hover();
    ASSERT_NE(GetWindowManager()->FindWindow(kMapRewardTipId), nullptr);
    DestroyWindowManager();
    DeleteRewards();
}


// A profile on a later stage with the first stage not done (as an older game left one):
// the map opens on the first stage, the later ones stay locked.
TEST_F(MapWindowTest, ALockedStageIsNeverShown) {
    Progress().mStage = 1;
    SetStars(0, 3);
    TMapWindow* map = OpenMap();
    EXPECT_EQ(map->mShownStage, 0);
    EXPECT_EQ(map->mLevelButtons.size(), static_cast<size_t>(gStageCatalog.LevelCount(0)));
}

// The map's room (a frame round the edges) leaves the middle of the background picture to
// be seen: the picture is drawn, and the map looks exactly as with it drawn under the room.
TEST_F(MapWindowTest, TheBackgroundShowsThroughARoomThatDoesNotCoverIt) {
    TMapWindow* map = OpenMap();
    for (int i = 0; i < 20; ++i) Step(0.05f);
    StaticImage& background = map->GetBackground();
    ASSERT_TRUE(background.GetTexture().IsValid());
    canvas.Clear(Rgba{0, 0, 0, 255});
    GetWindowManager()->Draw();
    const CanvasImage drawn = canvas.Capture();
    EXPECT_TRUE(background.GetTexture()->IsDecoded());
    canvas.Clear(Rgba{0, 0, 0, 255});
    background.Draw(map->mAlpha);
    GetWindowManager()->Draw();
    EXPECT_TRUE(drawn == canvas.Capture());
    // Its middle is the background's: drawn without it, the middle changes.
    canvas.Clear(Rgba{0, 0, 0, 255});
    map->mRoom.Draw();
    EXPECT_NE(drawn.At(680, 600), canvas.At(680, 600));
}
