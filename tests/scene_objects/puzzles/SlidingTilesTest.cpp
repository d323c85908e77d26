// The sliding-tile puzzle: every shuffle is solvable and shuffled, clicks slide tiles into
// the gap (or are refused with "wrong"), the lock and the hidden piece, solving, the saved
// arrangement, and tile lists the puzzle cannot be played with.
#include <gtest/gtest.h>

#include <algorithm>

#include "SoundingSceneTest.h"
#include "core/BufferBin.h"
#include "core/Random.h"
#include "scene_objects/puzzles/SlidingTiles.h"

using namespace testsupport;

namespace {

// Places 40 pixels apart from (100, 100), tiles of 36 x 36; entries val 0..15 with the
// gap (0) carrying no picture.
std::string Tiles(const std::string& attributes, int entries = 16) {
    // The string holds three locked hints, so a hint stage from 0 to 2 has a text and a later one
    // has none.
    std::string s = "<object type=\"tag_object\" id=\"tag\" move_sound=\"slide\" hintlocked=\"h0,h1,h2\" aae=\"done\" " +
                    attributes + ">";
    // The number of places stays at 16 whatever entries asks for, which lets a caller make the two
    // counts disagree. Place 14, for example, is column 2 of row 3, centred at (200, 240).
    for (int k = 0; k < 16; ++k)
        s += "<pos x=\"" + std::to_string(120 + k % 4 * 40) + "\" y=\"" + std::to_string(120 + k / 4 * 40) + "\"/>";
    for (int v = 0; v < entries; ++v)
        s += "<image val=\"" + std::to_string(v) + "\" filename=\"" + (v ? "rooms/test/tile" : "") + "\"/>";
    return s + "</object><object id=\"done\"/>";
}

// Builds a bare list for CountInversions, which needs no scene. As in a real list, only the gap
// has an empty picture name.
std::vector<TTagObject::TileEntry> Numbers(std::initializer_list<int> numbers) {
    std::vector<TTagObject::TileEntry> tiles;
    for (int n : numbers) tiles.push_back({n, n ? "t" : ""});
    return tiles;
}

class SlidingTilesTest : public SoundingSceneTest {
protected:
    void SetUp() override {
        SoundingSceneTest::SetUp();
        Solid("rooms/test/tile.png", 36, 36, Rgba{200, 160, 80, 255});
        UseSounds({"slide", "wrong", "onwin"});
    }
    TTagObject* Show(const std::string& objects) {
        Load(objects);
        space->LoadTextures();
        space->Show();
        return Get<TTagObject>("tag");
    }
    // Sets the arrangement by hand: tiles[k] on place k (0 = gap).
    static void Arrange(TTagObject* tag, const std::vector<int>& tiles) {
        // Writes the places directly, so no slide, sound or solved check runs and mHome keeps its
        // value. A gap must have a null picture, and every other place needs its texture loaded
        // here because LoadTextures has already run in Show.
        for (int k = 0; k < 16; ++k) {
            TTagPlace& place = tag->mPlaces[k];
            place.mTile = tiles[static_cast<size_t>(k)];
            if (place.mTile) {
                place.SetImage("rooms/test/tile", place.mX, place.mY);
                place.mImage->Load("rooms/test/tile");
            } else {
                place.mImage.reset();
            }
        }
    }
    bool ClickPlace(int k) { return Click(120 + k % 4 * 40, 120 + k / 4 * 40); }
    // The number wanted on place k is (k + 1) % 16, which is also what mHome holds for that place.
    static std::vector<int> Solved() {
        std::vector<int> v;
        for (int k = 1; k <= 15; ++k) v.push_back(k);
        v.push_back(0);
        return v;
    }
};

TEST(SlidingTilesShuffle, EveryShuffleIsSolvableShuffledAndKeepsTheFixedPlaces) {
    std::vector<TTagObject::TileEntry> ordered;
    for (int v = 0; v < 16; ++v) ordered.push_back({v, v ? "t" : ""});
    // Each seed starts from a fresh copy of the same ordered list, so a failure can be repeated
    // from the printed seed alone.
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SRand(seed);
        std::vector<TTagObject::TileEntry> tiles = ordered;
        TTagObject::Shuffle(tiles);
        EXPECT_EQ(tiles[3].mNumber, 13) << seed;
        EXPECT_EQ(tiles[15].mNumber, 0) << seed;
        // With the gap in its home corner, an arrangement can be solved exactly when its inversion
        // count is even. This check therefore relies on the gap staying on place 15, as checked
        // just above.
        EXPECT_EQ(TTagObject::CountInversions(tiles) % 2, 0) << seed;
        std::vector<int> numbers;
        bool solved = true;
        for (size_t k = 0; k < tiles.size(); ++k) {
            numbers.push_back(tiles[k].mNumber);
            // The remainder turns the last place into the gap: k = 0 wants 1, k = 14 wants 15 and
            // k = 15 wants 0.
            if (tiles[k].mNumber != static_cast<int>(k + 1) % 16) solved = false;
        }
        EXPECT_FALSE(solved) << seed;
        // Once sorted, the numbers must read 0 to 15, which shows that the shuffle neither lost
        // nor doubled a tile.
        std::sort(numbers.begin(), numbers.end());
        for (int v = 0; v < 16; ++v) EXPECT_EQ(numbers[static_cast<size_t>(v)], v) << seed;
    }
    // The count takes the gap as no tile.
    EXPECT_EQ(TTagObject::CountInversions(Numbers({2, 1, 0, 3})), 1);
    // The pairs 3-2, 3-1 and 2-1 are out of order. The leading gap adds none, while in the list
    // before this one counting the gap would have given 3 instead of 1.
    EXPECT_EQ(TTagObject::CountInversions(Numbers({0, 3, 2, 1})), 3);
}

TEST_F(SlidingTilesTest, LoadShufflesHidesPieceThirteenAndWaitsLocked) {
    TTagObject* tag = Show(Tiles("locked=\"1\""));
    ASSERT_TRUE(tag->IsUsable());
    EXPECT_EQ(tag->mPlaces[3].mTile, 13);
    EXPECT_FALSE(tag->mPlaces[3].mImage->IsVisible());
    EXPECT_EQ(tag->mPlaces[15].mImage, nullptr);
    EXPECT_EQ(tag->mPlaces[14].mHome, 15);
    EXPECT_EQ(tag->mPlaces[15].mHome, 0);
    EXPECT_EQ(tag->GetLockedHint(), "h0");
    // Locked: a press on the tile beside the gap does nothing and plays nothing.
    EXPECT_FALSE(ClickPlace(14));
    EXPECT_EQ(tag->mPlaces[15].mImage, nullptr);
    EXPECT_EQ(Plays("slide") + Plays("wrong"), 0u);

    // Moves the hint from h0 to h1 while the puzzle stays locked, and leaves the object inactive
    // afterwards.
    tag->Activate(0, 0, 0);  // takes the piece on place 12 out of sight
    EXPECT_FALSE(tag->mPlaces[12].mImage->IsVisible());
    EXPECT_FALSE(tag->IsActive());
    EXPECT_EQ(tag->GetLockedHint(), "h1");
    tag->Unlock();
    EXPECT_TRUE(tag->mPlaces[3].mImage->IsVisible());
    EXPECT_EQ(tag->GetLockedHint(), "");
    // Unlock moved the hint stage on as well, so locking again shows the third hint and not h1.
    tag->Lock();
    EXPECT_EQ(tag->GetLockedHint(), "h2");
    // A stage beyond the three hints must give an empty text, not read past the end of the list.
    tag->mHintStage = 7;
    EXPECT_EQ(tag->GetLockedHint(), "");
}

TEST_F(SlidingTilesTest, ATileBesideTheGapSlidesInAndOthersAreRefused) {
    TTagObject* tag = Show(Tiles(""));
    // The gap is on place 14, so only places 10, 13 and 15 lie beside it.
    Arrange(tag, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15});
    ClickPlace(0);  // no gap beside it
    EXPECT_EQ(Plays("wrong"), 1u);
    EXPECT_EQ(Plays("slide"), 0u);
    EXPECT_EQ(tag->mPlaces[0].mTile, 1);

    ClickPlace(13);  // left of the gap
    EXPECT_EQ(Plays("slide"), 1u);
    // The numbers change places at the press itself; only the picture takes time to follow.
    EXPECT_EQ(tag->mPlaces[14].mTile, 14);
    EXPECT_EQ(tag->mPlaces[13].mTile, 0);
    Step(0.04f);
    EXPECT_FLOAT_EQ(tag->mPlaces[14].mImage->GetX(), 180.0f);  // half-way from 160 to 200
    // Still sliding: the press on it sounds but moves nothing.
    Click(185, 240);
    // The gap is now on place 13, beside this tile, so the press counts as a slide and not as
    // "wrong" although the tile is still moving.
    EXPECT_EQ(Plays("slide"), 2u);
    EXPECT_EQ(tag->mPlaces[14].mTile, 14);
    Step(0.04f);
    EXPECT_FLOAT_EQ(tag->mPlaces[14].mImage->GetX(), 200.0f);
    EXPECT_EQ(space->Take(), "");
}

TEST_F(SlidingTilesTest, TheLastSlideIntoPlaceSolvesAndEverySolvingSlideRepeatsIt) {
    TTagObject* tag = Show(Tiles(""));
    Arrange(tag, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15});
    ClickPlace(15);
    // The numbers are already in order here, but the event waits until the picture has arrived,
    // 0.08 seconds after the press.
    EXPECT_EQ(space->Take(), "");
    Step(0.08f);
    EXPECT_TRUE(tag->IsSolved());
    EXPECT_EQ(space->Take(), "activate done");
    EXPECT_EQ(Plays("onwin"), 1u);
    ClickPlace(14);  // out ...
    // The slide has to finish before the next press, since a tile that is still moving does not
    // start another slide.
    Step(0.08f);
    EXPECT_EQ(space->Take(), "");
    ClickPlace(15);  // ... and back in
    Step(0.08f);
    EXPECT_EQ(space->Take(), "activate done");
    EXPECT_EQ(Plays("onwin"), 2u);
}

TEST_F(SlidingTilesTest, SavedArrangementComesBackWithItsPictures) {
    TTagObject* tag = Show(Tiles("locked=\"1\""));
    tag->Unlock();
    Arrange(tag, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15});
    ClickPlace(15);
    // Longer than the 0.08 seconds of a slide, so the arrangement is saved at rest.
    Step(0.1f);
    TBufferBin buffer;
    space->SaveObjectsState(buffer);

    SRand(77);  // another shuffle
    tag = Show(Tiles("locked=\"1\""));
    space->LoadObjectsState(buffer);
    // Both the stage, raised once by Unlock, and the open lock come from the buffer and override
    // the locked="1" of the new description.
    EXPECT_EQ(tag->mHintStage, 1);
    EXPECT_FALSE(tag->IsLocked());
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(tag->mPlaces[k].mTile, Solved()[static_cast<size_t>(k)]) << k;
        EXPECT_EQ(tag->mPlaces[k].mImage != nullptr, k != 15) << k;
        EXPECT_EQ(tag->mPlaces[k].mHome, Solved()[static_cast<size_t>(k)]) << k;
    }
    EXPECT_TRUE(tag->mPlaces[14].mImage->GetTexture().IsValid());
    EXPECT_FLOAT_EQ(tag->mPlaces[14].mImage->GetX(), 200.0f);
    // Showing the room again must not hide piece 13, because the restored puzzle is unlocked.
    space->Show();
    EXPECT_TRUE(tag->mPlaces[3].mImage->IsVisible());
}

TEST_F(SlidingTilesTest, TileListsThatCannotBePlayedLeaveThePuzzleEmpty) {
    struct Case {
        std::string objects;
        const char* log;
    } cases[] = {
        {Tiles("", 17), "17 image entries for 16 places"},
        {Tiles("", 3), "3 image entries for 16 places"},
        {Tiles("", 0), "0 image entries for 16 places"},
    };
    // Sixteen entries without 13 (two 14s), and a gap with a picture.
    std::string twice = Tiles("");
    // Both texts are 8 characters long, so only the number changes: there are still sixteen
    // entries, and the count check alone cannot catch the fault.
    twice.replace(twice.find("val=\"13\""), 8, "val=\"14\"");
    std::string pictured = Tiles("");
    pictured.replace(pictured.find("filename=\"\""), 11, "filename=\"rooms/test/tile\"");
    for (const Case& c : {cases[0], cases[1], cases[2], Case{twice, "tile numbers are not 0 to 15 once each"},
                          Case{pictured, "tile 0 (the gap) has a picture"}}) {
        TTagObject* tag = Show(c.objects);
        EXPECT_FALSE(tag->IsUsable()) << c.log;
        // The five messages all differ, so a match cannot come from the log of an earlier case.
        EXPECT_NE(LogText().find(std::string("tag_object tag: ") + c.log), std::string::npos) << c.log;
        for (int k = 0; k < 16; ++k) EXPECT_EQ(tag->mPlaces[k].mImage, nullptr);
        ClickPlace(14);
        Step(0.1f, 2);
        // An empty puzzle must not pass for a solved one and activate its target.
        EXPECT_EQ(space->Take(), "");
        tag->DrawTree();
        ExpectNothingDrawn();
    }
}

}  // namespace
