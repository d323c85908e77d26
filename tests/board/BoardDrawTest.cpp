// What the board's effects draw, frame by frame, on a software canvas: the hint marks, a
// removed pair's copies, rings and points, the bonuses' flights, flashes and bolts, the
// pulses, the captions and the tiles' appearance, each read back from the pixels where
// it belongs and each gone at the time it is meant to end.
#include <SDL.h>

#include <memory>

#include "BlockFont.h"
#include "ImageFixtures.h"
#include "../mahjong/LayoutFixture.h"
#include "SoftwareCanvas.h"
#include "XmlFixture.h"
#include <tinyxml.h>

#include "core/InputEvent.h"
#include "graphics/fonts/FontManager.h"
#include "board/BoardMahjong.h"
#include "board/EffectBonusTime.h"
#include "mahjong/MahjongSettings.h"
#include "mahjong/StageCatalog.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"
#include "ui/SimpleTextImage.h"
#include "ui/WindowManager.h"

using namespace layouttest;
using testsupport::Rgba;

namespace {

constexpr float kStep = 0.016f;
constexpr int kTileW = 48, kTileH = 60;

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kMagenta{255, 0, 255, 255};
constexpr Rgba kYellow{255, 255, 0, 255};
// The opaque ground the board is drawn on, as the background picture would be: additive
// effects show only over something opaque.
constexpr Rgba kGround{30, 30, 30, 255};

// Three free pairs in a row of lone tiles, then a column of special tiles.
const std::vector<Entry> kRow = {
    {0, 0, 0, 0}, {0, 0, 4, 0}, {0, 0, 8, 0},  {0, 0, 12, 0}, {0, 0, 16, 0}, {0, 0, 20, 0},
    {0, 6, 0, kTileSwap}, {0, 6, 4, kTileChange}, {0, 6, 8, kTileRemover}, {0, 6, 12, kTileTimer},
};

bool IsMagenta(const Rgba& c) { return c.r > 200 && c.g < 60 && c.b > 200; }
bool IsRed(const Rgba& c) { return c.r > 200 && c.g < 60 && c.b < 60; }
bool IsGreen(const Rgba& c) { return c.g > 100 && c.r < c.g / 2 && c.b < c.g / 2; }
bool IsDrawn(const Rgba& c) { return c != kGround; }

}  // namespace

class BoardDrawTest : public LayoutTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(canvas.Ok());
        // The pictures first: the tileset loads its faces when it is selected. Face 1 is
        // red, face 2 blue, every other face white; each effect has a colour of its own.
        Solid("t/f1.png", kTileW, kTileH, kRed);
        Solid("t/f2.png", kTileW, kTileH, kBlue);
        for (int face = 3; face <= 44; ++face) Solid("t/f" + std::to_string(face) + ".png", kTileW, kTileH, kWhite);
        for (int s = 0; s < 15; ++s) Solid("t/s" + std::to_string(s) + ".png", kTileW, kTileH, kWhite);
        Solid("textures/effect/hint.png", 20, 20, kMagenta);
        for (const char* ring : {"yellow", "blue", "green", "purple"})
            Solid(std::string("textures/rings/ring") + ring + ".png", 64, 64, Rgba{0, 255, 0, 255});
        Solid("textures/effect/particle_lightning.png", 380, 20, kWhite);
        Solid("textures/effect/sparkle.png", 140, 10, kWhite);
        Solid("textures/loc/timeisover.png", 200, 50, kYellow);
        Solid("fx/dot.png", 12, 12, kWhite);
        for (const char* colour : {"red", "blue", "green", "yellow"})
            work.Write(std::string("assets/particles/flashfx") + colour + ".ini",
                       "[Main]\r\nTime=0.1\r\n[Item1]\r\nImage=fx/dot\r\nPivotX=6\r\nPivotY=6\r\nNUMBER=0,40\r\n"
                       "EMISSION_RANGE=0,1\r\nLIFE=0,0.5\r\nWIDTH=0,12\r\nHEIGHT=0,12\r\nSIZE=0,1\r\nCOLOR=0,0x00FF00\r\n"
                       "ALPHA=0,255\r\n");
        LayoutTest::SetUp();
        // The block font under both names the score texts ask for (one font list).
        testsupport::InstallBlockFont("numbers");
        TiXmlElement fonts("fonts");
        for (const char* id : {"numbers", "scores"}) {
            TiXmlElement font("font");
            font.SetAttribute("id", id);
            font.SetAttribute("name", "fonts/block/block.txt");
            fonts.InsertEndChild(font);
        }
        GetFontManager()->Load(&fonts);
        board = std::make_unique<TBoardMahjong>();
        layout = board->GetLayoutForGameType(0);
        Load(*layout, kRow, 1);
        // The special tiles take their pictures as the deal would give them.
        for (int tile = 6; tile < 10; ++tile) layout->SetTileFace(tile, layout->First(tile).mFace);
        layout->mLayoutListener = board.get();
        board->mState = kBoardPlaying;
        GetUserInfo()->GetCurrentProgress().mLevelScore = 0;
        GetUserInfo()->GetCurrentProgress().mLevelInProgress = true;
        GetUserInfo()->GetMahjongSettings().mShowBonusTime = false;
        GetUserInfo()->GetMahjongSettings().mUseTimer = false;
        gRewardConnector.ResetAll();
    }
    void TearDown() override {
        DestroyWindowManager();
        board.reset();
        // The fonts hold pictures of this test's canvas.
        TFontManager::Destroy();
        LayoutTest::TearDown();
    }
    void Solid(const std::string& name, int w, int h, const Rgba& c) {
        ASSERT_TRUE(testsupport::WriteSolidImage(work.Path() + "/assets/" + name, w, h, c));
    }
    void ClickTile(int tile) {
        float x, y;
        Centre(*layout, tile, x, y);
        board->OnMouseMove(MouseInfo{static_cast<int>(x), static_cast<int>(y), 0});
        board->OnMouseUp(MouseInfo{static_cast<int>(x), static_cast<int>(y), 1});
    }
    void TakePair(int a, int b) {
        ClickTile(a);
        ClickTile(b);
    }
    // The frame as the board screen makes it: the update, then the drawing on a clear canvas.
    void Frame(float dt = kStep) {
        board->Update(dt);
        Paint();
    }
    void Paint() {
        canvas.Clear(kGround);
        board->Draw();
        shot = canvas.Capture();
    }
    // Updates of 16 ms until `seconds` have passed since `elapsed` (which is moved on); the
    // last one is drawn.
    void RunUntil(float& elapsed, float seconds) {
        while (elapsed + kStep <= seconds + 1e-4f) {
            board->Update(kStep);
            elapsed += kStep;
        }
        Paint();
    }
    Rgba AtTile(int tile, int dx = 0, int dy = 0) const {
        const TileQuarter& q = layout->First(tile);
        return shot.At(static_cast<int>(q.mImageX) + dx, static_cast<int>(q.mImageY) + dy);
    }
    // Pixels of the last frame in a rectangle (inclusive) that pass the test.
    template <typename Test>
    int Count(int left, int top, int right, int bottom, Test test) const {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (test(shot.At(x, y))) ++n;
        return n;
    }
    template <typename Test>
    int CountOnTile(int tile, Test test) const {
        const TileQuarter& q = layout->First(tile);
        const int x = static_cast<int>(q.mImageX), y = static_cast<int>(q.mImageY);
        return Count(x - kTileW / 2, y - kTileH / 2, x + kTileW / 2 - 1, y + kTileH / 2 - 1, test);
    }
    // Drawn pixels that lie on no tile's place at all.
    int CountOffTiles() const {
        int n = 0;
        for (int y = 0; y < shot.Height(); ++y)
            for (int x = 0; x < shot.Width(); ++x) {
                if (!IsDrawn(shot.At(x, y))) continue;
                bool onTile = false;
                for (int t = 0; t < layout->mTileCount && !onTile; ++t) {
                    const TileQuarter& q = layout->First(t);
                    onTile = std::abs(x - static_cast<int>(q.mImageX)) <= kTileW / 2 &&
                             std::abs(y - static_cast<int>(q.mImageY)) <= kTileH / 2;
                }
                if (!onTile) ++n;
            }
        return n;
    }

    testsupport::SoftwareCanvas canvas;
    std::unique_ptr<TBoardMahjong> board;
    Layout_t* layout = nullptr;
    testsupport::CanvasImage shot;
};

TEST_F(BoardDrawTest, HintMarksBothTilesOfThePairForFiveSeconds) {
    // The hint button, the developer key, and the second press that shows the move after
    // the selection's partners: each marks tiles 0 and 1 and nothing else.
    enum Way { kButton, kDeveloperKey, kSelection };
    for (Way way : {kButton, kDeveloperKey, kSelection}) {
        SCOPED_TRACE(way);
        SetUp();
        Faces(*layout, {1, 1, 3, 4, 5, 6});
        if (way == kButton) {
            ASSERT_TRUE(board->GiveHint());
        } else if (way == kDeveloperKey) {
            board->OnKeyUp(KeyInfo{SDLK_BACKQUOTE});
            board->OnKeyUp(KeyInfo{SDLK_h});
        } else {
            ClickTile(0);
            ASSERT_TRUE(board->GiveHint());
        }
        float t = 0.0f;
        RunUntil(t, 4.9f);
        EXPECT_TRUE(IsMagenta(AtTile(0))) << testsupport::ToString(AtTile(0));
        EXPECT_TRUE(IsMagenta(AtTile(1))) << testsupport::ToString(AtTile(1));
        for (int tile = 2; tile < 10; ++tile) EXPECT_EQ(CountOnTile(tile, IsMagenta), 0) << tile;
        RunUntil(t, 5.1f);
        EXPECT_EQ(Count(0, 0, 1359, 767, IsMagenta), 0);
        TearDown();
    }
}

TEST_F(BoardDrawTest, TimerTileMarksThePartnersOfEverySelectionForThirtySeconds) {
    Faces(*layout, {1, 1, 2, 2, 1, 1});
    ClickTile(9);  // the timer tile leaves at once, its copy fades where it stood
    EXPECT_FALSE(layout->IsOnBoard(9));
    Paint();
    EXPECT_EQ(AtTile(9), kWhite);
    layout->mComboCount = 2;
    ClickTile(0);
    Frame();
    // The selection and its first partner are marked; the combo count starts again.
    for (int tile : {0, 1}) EXPECT_TRUE(IsMagenta(AtTile(tile))) << tile;
    for (int tile : {2, 3, 4, 5}) EXPECT_EQ(CountOnTile(tile, IsMagenta), 0) << tile;
    float t = 0.0f;
    RunUntil(t, 0.3f);
    EXPECT_EQ(AtTile(9), kGround);  // the copy has faded
    EXPECT_EQ(layout->mComboCount, 0);
    // The help ends with the 30 seconds: a later selection is not marked.
    for (int i = 0; i < 31; ++i) board->Update(1.0f);
    ClickTile(2);
    Frame();
    EXPECT_EQ(Count(0, 0, 1359, 767, IsMagenta), 0);
}

// The timer tile's help lasts thirty seconds: a selection half a second before they are
// up is still marked, one half a second after is not.
TEST_F(BoardDrawTest, TimerTileHelpEndsAtThirtySeconds) {
    const struct {
        float at;
        bool marked;
    } cases[] = {{29.5f, true}, {30.5f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        SetUp();
        Faces(*layout, {1, 1, 2, 2, 1, 1});
        ClickTile(9);
        float t = 0.0f;
        RunUntil(t, c.at);
        ClickTile(2);
        Frame();
        EXPECT_EQ(CountOnTile(3, IsMagenta) > 0, c.marked);
        TearDown();
    }
}

TEST_F(BoardDrawTest, UndoingTheTimerTileTakesItsMarksAway) {
    Faces(*layout, {1, 1, 2, 2, 1, 1});
    ClickTile(9);
    ClickTile(0);
    Frame();
    ASSERT_TRUE(IsMagenta(AtTile(1)));
    layout->Undo();
    EXPECT_TRUE(layout->IsOnBoard(9));
    Frame();
    EXPECT_EQ(Count(0, 0, 1359, 767, IsMagenta), 0);
    ClickTile(2);
    Frame();
    EXPECT_EQ(Count(0, 0, 1359, 767, IsMagenta), 0);
}

TEST_F(BoardDrawTest, RemovedPairLeavesFadingCopiesRingsAndRisingPoints) {
    Faces(*layout, {1, 1, 3, 3, 4, 4});
    TakePair(0, 1);
    ASSERT_FALSE(layout->IsOnBoard(0));
    float t = 0.0f;
    RunUntil(t, 0.1f);
    for (int tile : {0, 1}) {
        // The copy shows where the tile stood (red, fading), the ring reaches past the
        // tile's edge (green, added onto the ground).
        EXPECT_GT(AtTile(tile, -18, 22).r, 120) << testsupport::ToString(AtTile(tile, -18, 22));
        EXPECT_TRUE(IsGreen(AtTile(tile, 30, 0))) << testsupport::ToString(AtTile(tile, 30, 0));
    }
    RunUntil(t, 0.2f);
    EXPECT_GT(AtTile(0, -18, 22).r, kGround.r);
    // The copy fades out over 0.25 s, the ring over 0.3 s.
    RunUntil(t, 0.272f);
    EXPECT_EQ(AtTile(0, -18, 22).r, kGround.r);
    RunUntil(t, 0.352f);
    EXPECT_EQ(AtTile(0, 30, 0), kGround);
    EXPECT_EQ(AtTile(1, 30, 0), kGround);
    // The points (5 a tile) rise from the tile's centre, opaque for 0.4 s, then fade.
    const TileQuarter& q = layout->First(0);
    const int x = static_cast<int>(q.mImageX), y = static_cast<int>(q.mImageY);
    EXPECT_GT(Count(x, y - 30, x + 9, y, [](const Rgba& c) { return c == kWhite; }), 0);
    RunUntil(t, 0.6f);
    EXPECT_GT(Count(x, y - 40, x + 9, y, IsDrawn), 0);
    RunUntil(t, 0.86f);
    EXPECT_EQ(Count(x - kTileW / 2, y - 60, x + kTileW / 2, y + kTileH / 2, IsDrawn), 0);
    EXPECT_TRUE(board->mMessageEffects.IsEmpty());
}

TEST_F(BoardDrawTest, SwapFliesEachPictureToTheOthersPlace) {
    Faces(*layout, {1, 2, 3, 3, 4, 4});
    ClickTile(6);
    ASSERT_EQ(layout->mBonusMode, kBonusSwap);
    float t = 0.0f;
    RunUntil(t, 0.3f);
    // The armed tile pulses: a ring reaching past its edge, for as long as it stays armed.
    EXPECT_TRUE(IsGreen(AtTile(6, 5 + 30, -5))) << testsupport::ToString(AtTile(6, 35, -5));

    TakePair(0, 1);
    t = 0.0f;
    RunUntil(t, 0.25f);
    // Half way: the red picture is between the two places, off both tiles.
    const int mid = static_cast<int>(layout->First(0).mImageX + layout->First(1).mImageX) / 2;
    EXPECT_GT(Count(mid - 10, 0, mid + 10, 767, IsRed), 0);
    EXPECT_EQ(layout->First(0).mFace, 1);
    RunUntil(t, 0.53f);
    // Arrived: the faces are swapped and the tiles show again.
    EXPECT_EQ(layout->First(0).mFace, 2);
    EXPECT_EQ(Count(mid - 10, 0, mid + 10, 767, IsRed), 0);
    // The trailing sparkles fade within 34 updates of the arrival.
    RunUntil(t, 0.53f + 35 * kStep);
    EXPECT_TRUE(board->mBoardEffects.IsEmpty());
    EXPECT_EQ(CountOffTiles(), 0);
    EXPECT_EQ(AtTile(0), kBlue);
    EXPECT_EQ(AtTile(1), kRed);
}

TEST_F(BoardDrawTest, ChangeFlashesOverEveryChangedTile) {
    Faces(*layout, {1, 2, 2, 3, 3, 4});
    ClickTile(7);
    ASSERT_EQ(layout->mBonusMode, kBonusChange);
    TakePair(0, 1);
    float t = 0.0f;
    RunUntil(t, 0.05f);
    EXPECT_GT(CountOnTile(1, IsGreen), 0);
    EXPECT_GT(CountOnTile(2, IsGreen), 0);
    EXPECT_EQ(CountOnTile(3, IsGreen), 0);
    EXPECT_EQ(CountOnTile(0, IsGreen), 0);
    RunUntil(t, 1.0f);
    EXPECT_TRUE(board->mBoardEffects.IsEmpty());
    EXPECT_EQ(Count(0, 0, 1359, 767, IsGreen), 0);
    EXPECT_EQ(AtTile(2), kRed);
}

TEST_F(BoardDrawTest, RemoverBoltsFlyToEveryTileOfTheFaceAndTakeThemOnArrival) {
    Faces(*layout, {1, 2, 1, 3, 1, 1});
    ClickTile(8);
    ASSERT_EQ(layout->mBonusMode, kBonusRemover);
    ClickTile(0);
    float t = 0.0f;
    RunUntil(t, 0.6f);
    // The bolts are on their way, between the remover and the tiles they fly to.
    EXPECT_GT(CountOffTiles(), 20);
    for (int tile : {0, 2, 4, 5}) EXPECT_TRUE(layout->IsOnBoard(tile)) << tile;
    // Each flight takes 1.25 s; its tile leaves as it arrives.
    RunUntil(t, 1.2f);
    EXPECT_TRUE(layout->IsOnBoard(5));
    RunUntil(t, 1.3f);
    for (int tile : {0, 2, 4, 5}) EXPECT_FALSE(layout->IsOnBoard(tile)) << tile;
    EXPECT_GT(AtTile(0, -18, 22).r, 120);  // its copy fades where it stood
    EXPECT_GT(CountOffTiles(), 0);             // rings and the last sparks
    RunUntil(t, 2.5f);
    EXPECT_TRUE(board->mBoardEffects.IsEmpty());
    EXPECT_EQ(CountOffTiles(), 0);
    EXPECT_EQ(layout->mBonusMode, kBonusNone);
}

TEST_F(BoardDrawTest, CollectorMarksPulseUntilTheirSlotIsCleared) {
    TileQuarter slots[2];
    slots[0].mImageX = 600.0f;
    slots[1].mImageX = 800.0f;
    for (TileQuarter& slot : slots) slot.mImageY = 650.0f;
    board->OnCollectorFilled(&slots[0], 0);
    board->OnCollectorFilled(&slots[1], 1);
    auto ringNear = [&](int slot) {
        const int x = static_cast<int>(slots[slot].mImageX) + 5, y = static_cast<int>(slots[slot].mImageY) - 5;
        return Count(x - 50, y - 50, x + 50, y + 50, IsGreen);
    };
    float t = 0.0f;
    RunUntil(t, 0.3f);
    EXPECT_GT(ringNear(0), 0);
    EXPECT_GT(ringNear(1), 0);
    RunUntil(t, 3.3f);  // an endless pulse
    EXPECT_GT(ringNear(0), 0);
    board->OnCollectorCleared(&slots[0], 0);
    Frame();
    EXPECT_EQ(ringNear(0), 0);
    EXPECT_GT(ringNear(1), 0);
}

TEST_F(BoardDrawTest, FinishedCounterSendsABoltToTheClock) {
    BonusTimeParams params;
    params.mStartX = 178;
    params.mStartY = 20;
    params.mTargetX = 228;
    params.mTargetY = 130;
    for (bool clockShown : {false, true}) {
        SCOPED_TRACE(clockShown);
        SetUp();
        Faces(*layout, {1, 1, 2, 2, 3, 3});
        TSimpleTextImage clock;
        clock.SetRect(900, 480, 100, 40);
        clock.mVisible = clockShown;
        board->mTimerValueLabel = &clock;
        EffectBonusTime counter(params, nullptr);
        board->OnBonusTimeTarget(&counter);
        float t = 0.0f;
        RunUntil(t, 1.1f);
        // Anything but a tile's own colour is the bolt.
        auto bolt = [](const Rgba& c) { return IsDrawn(c) && c != kRed && c != kWhite && c != kBlue; };
        EXPECT_EQ(Count(0, 0, 1359, 767, bolt) > 0, clockShown);
        RunUntil(t, 2.5f);
        EXPECT_TRUE(board->mBoardEffects.IsEmpty());
        EXPECT_EQ(Count(0, 0, 1359, 767, bolt), 0);
        // The bolt takes no tile and ends no remover.
        for (int tile = 0; tile < 10; ++tile) EXPECT_TRUE(layout->IsOnBoard(tile)) << tile;
        board->mTimerValueLabel = nullptr;
        TearDown();
    }
}

TEST_F(BoardDrawTest, TimeUpCaptionStandsAtTheCentreThenTheLevelEnds) {
    Faces(*layout, {1, 1, 3, 3, 4, 4});
    board->ForceTimeUp();
    float t = 0.0f;
    RunUntil(t, 0.2f);
    const Rgba rising = shot.At(680, 384);
    EXPECT_GT(rising.r, kGround.r + 40);
    EXPECT_LT(rising.r, 255 - 40);  // fading in over 0.4 s
    RunUntil(t, 1.0f);
    EXPECT_EQ(shot.At(680, 384), kYellow);
    EXPECT_EQ(shot.At(680 - 99, 384 - 24), kYellow);
    RunUntil(t, 2.4f);
    EXPECT_EQ(board->GetState(), kBoardPlaying);
    EXPECT_GT(shot.At(680, 384).r, kGround.r);
    // Gone after 0.4 s in, standing until 1.0 s and 1.5 s out: the board ends the level.
    RunUntil(t, 2.6f);
    EXPECT_EQ(board->GetState(), kBoardComplete);
    EXPECT_EQ(shot.At(680, 384), kGround);
}

TEST_F(BoardDrawTest, ScoreTextKindZeroRisesFromItsPointTheOtherKindIsCentred) {
    board->ShowScoreText(40, 600, 400, 0);
    board->ShowScoreText(40, 900, 400, 1);
    float t = 0.0f;
    RunUntil(t, 0.3f);
    // The rising number starts at its point and runs to the right of it.
    EXPECT_GT(Count(600, 380, 640, 400, IsDrawn), 0);
    EXPECT_EQ(Count(560, 350, 599, 420, IsDrawn), 0);
    // The other text is centred on its point.
    EXPECT_GT(Count(860, 350, 899, 420, IsDrawn), 0);
    EXPECT_GT(Count(901, 350, 940, 420, IsDrawn), 0);
}

// The tiles of a new level come in one by one, each after a delay of its own.
class BoardAppearDrawTest : public BoardDrawTest {
protected:
    void SetUp() override {
        BoardDrawTest::SetUp();
        gStageCatalog.Clear();
        testsupport::XmlElement stages(
            "<stages folder=\"layouts/\"><stage><level filename=\"board.xml\" laytype=\"0\"/></stage></stages>");
        ParseStagesElement(stages.get());
    }
    void TearDown() override {
        gStageCatalog.Clear();
        BoardDrawTest::TearDown();
    }
};

TEST_F(BoardAppearDrawTest, TilesFadeInEachAfterItsOwnDelay) {
    std::vector<Entry> row;
    for (int i = 0; i < 8; ++i) row.push_back({0, 0, 4 * i, 0});
    work.Write("assets/layouts/board.xml", LayoutXml(row, 1));
    ASSERT_TRUE(board->StartLevel(0, 0));
    board->OnFlyWindowClosed(nullptr, kLevelNameWindowId, 0);
    board->OnFlyWindowHide(nullptr, kLevelNameWindowId);
    ASSERT_EQ(board->GetState(), kBoardStarting);
    ASSERT_EQ(layout->mTileCount, 8);
    auto shown = [&] {
        int n = 0;
        for (int tile = 0; tile < 8; ++tile)
            if (IsDrawn(AtTile(tile))) ++n;
        return n;
    };
    Paint();
    EXPECT_EQ(shown(), 0);
    bool partly = false;
    int frames = 0;
    while (board->GetState() == kBoardStarting && frames < 200) {
        Frame();
        ++frames;
        const int n = shown();
        if (n > 0 && n < 8) partly = true;
    }
    // Some tiles were in while others were still to come; the last is in within 0.8 s.
    EXPECT_TRUE(partly);
    EXPECT_LE(frames * kStep, 0.85f);
    EXPECT_EQ(board->GetState(), kBoardPlaying);
    Paint();
    EXPECT_EQ(shown(), 8);
}
