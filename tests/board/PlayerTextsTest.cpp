// What the help book, the tips and the README tell a player, read from the shipped files
// and held against the game itself: the change tile played through the board in the order
// each text gives, the game types' names in the README's table against the names the game
// shows, when a waiting collector is emptied, and what the hint tip says a hint marks.
#include <algorithm>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../mahjong/LayoutFixture.h"
#include "board/BoardMahjong.h"
#include "core/Termins.h"
#include "core/TextUtils.h"
#include "mahjong/GameTypes.h"
#include "mahjong/LayoutCollectors.h"
#include "progress/UserInfo.h"
#include "ui/WindowManager.h"

using namespace layouttest;

namespace {

// Three free pairs in a row of lone tiles, then a column of special tiles.
const std::vector<Entry> kRow = {
    {0, 0, 0, 0}, {0, 0, 4, 0}, {0, 0, 8, 0},  {0, 0, 12, 0}, {0, 0, 16, 0}, {0, 0, 20, 0},
    {0, 6, 0, kTileSwap}, {0, 6, 4, kTileChange}, {0, 6, 8, kTileRemover}, {0, 6, 12, kTileTimer},
};
constexpr int kChangeTile = 7;

// The README as one line of text: its line breaks fall inside sentences.
std::string ReadmeText() {
    std::string text = testsupport::ReadFile(testsupport::SourceDir() + "/README.md");
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// "five" as 5; 0 for a word that names no number up to ten.
int NumberWord(const std::string& word) {
    static const char* const kWords[] = {"zero", "one", "two", "three", "four", "five",
                                         "six",  "seven", "eight", "nine", "ten"};
    for (int n = 1; n <= 10; ++n)
        if (word == kWords[n]) return n;
    return 0;
}

}  // namespace

class PlayerTextsTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        work.Write("assets/termins.xml", testsupport::ReadFile(testsupport::SourceDir() + "/assets/termins.xml"));
        ASSERT_TRUE(GetTermins()->LoadXml("termins.xml"));
    }
    void TearDown() override {
        DestroyWindowManager();
        DestroyTermins();
        LayoutTest::TearDown();
    }
    std::string Term(const char* key) { return WideToUtf8(GetTermins()->GetTermW(key)); }
};

// The help's special-tiles page and the README each say which pick's face the change tile
// gives to which tiles. Played through the board in the order the text gives: the change
// tile, then a tile of face 1 first and a tile of face 2 second, every tile of the face the
// text names as changing must then show the face the text names as given, and no tile may
// keep the changing face.
TEST_F(PlayerTextsTest, TheChangeTileDoesWhatTheHelpAndTheReadmeSay) {
    const std::regex rule("with the face you pick (first|second) takes the face you pick (first|second)");
    const struct {
        const char* where;
        std::string text;
    } texts[] = {{"the help's special-tiles page", Term("helpspecialtext")}, {"README.md", ReadmeText()}};
    for (const auto& source : texts) {
        SCOPED_TRACE(source.where);
        std::smatch said;
        ASSERT_TRUE(std::regex_search(source.text, said, rule))
            << "no sentence of the form \"every tile with the face you pick first/second takes the face you pick "
               "second/first\"";
        const int firstFace = 1, secondFace = 2;
        const int changing = said[1] == "first" ? firstFace : secondFace;
        const int given = said[2] == "first" ? firstFace : secondFace;
        ASSERT_NE(changing, given) << said[0];

        auto board = std::make_unique<TBoardMahjong>();
        Layout_t* layout = board->GetLayoutForGameType(0);
        Load(*layout, kRow, 1);
        layout->mLayoutListener = board.get();
        board->mState = kBoardPlaying;
        GetUserInfo()->GetCurrentProgress().mLevelInProgress = true;
        Faces(*layout, {firstFace, secondFace, secondFace, 3, firstFace, 4});
        std::vector<int> hadChanging;
        for (int tile = 0; tile < 6; ++tile)
            if (layout->First(tile).mFace == changing) hadChanging.push_back(tile);

        // The change tile, then the first pick (tile 0) and the second pick (tile 1).
        for (int tile : {kChangeTile, 0, 1}) {
            float x, y;
            Centre(*layout, tile, x, y);
            board->OnMouseMove(MouseInfo{static_cast<int>(x), static_cast<int>(y), 0});
            board->OnMouseUp(MouseInfo{static_cast<int>(x), static_cast<int>(y), 1});
        }
        for (int i = 0; i < 200 && !board->mBoardEffects.IsEmpty(); ++i) board->Update(0.016f);
        EXPECT_FALSE(layout->IsOnBoard(kChangeTile)) << "the change was not played";
        for (int tile : hadChanging) EXPECT_EQ(layout->First(tile).mFace, given) << "tile " << tile << ": " << said[0];
        for (int tile = 0; tile < 6; ++tile)
            EXPECT_NE(layout->First(tile).mFace, changing) << "tile " << tile << ": " << said[0];
        DestroyWindowManager();
    }
}

// The README's table of game types names each type as the game shows it (the name term of
// each row of the game-type table), one row per type.
TEST_F(PlayerTextsTest, TheReadmesGameTypeTableUsesTheGamesNames) {
    const std::string readme = testsupport::ReadFile(testsupport::SourceDir() + "/README.md");
    const std::string header = "| game type | what it asks |";
    size_t at = readme.find(header);
    ASSERT_NE(at, std::string::npos) << "README.md has no table starting " << header;
    std::multiset<std::string> listed;
    at = readme.find('\n', at) + 1;
    for (size_t end; at < readme.size() && readme[at] == '|'; at = end + 1) {
        end = readme.find('\n', at);
        if (end == std::string::npos) end = readme.size();
        const std::string row = readme.substr(at, end - at);
        if (row.compare(0, 4, "|---") == 0) continue;
        const size_t bar = row.find('|', 1);
        ASSERT_NE(bar, std::string::npos) << row;
        std::string name = row.substr(1, bar - 1);
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        listed.insert(name);
    }
    std::multiset<std::string> shown;
    for (const GameTypeRow& row : AllGameTypes()) shown.insert(Term(row.mNameTerm));
    EXPECT_EQ(listed, shown);
}

// The collectors' help page and the README's table each say how long a collector that took a
// tile waits for the next before it is emptied. Played: a collector that took a tile is still
// there a moment before that time and emptied a moment after it.
TEST_F(PlayerTextsTest, TheCollectorsHelpAndTheReadmeSayWhenAWaitingCollectorIsEmptied) {
    const struct {
        const char* where;
        std::string text;
        std::regex rule;
    } texts[] = {
        {"the collectors' help page", Term("helpcollectorshint"), std::regex("(\\w+) seconds after the last tile it took")},
        {"README.md", ReadmeText(), std::regex("one that took a tile and takes no other for (\\w+) seconds is emptied")},
    };
    for (const auto& source : texts) {
        SCOPED_TRACE(source.where);
        std::smatch said;
        ASSERT_TRUE(std::regex_search(source.text, said, source.rule))
            << "does not say when a collector waiting for its next tile is emptied";
        const int seconds = NumberWord(said[1]);
        ASSERT_GT(seconds, 0) << said[0];

        LayoutBottomColls_t layout;
        // Tile 1 lies across tiles 2 and 3; three tiles of face 5, one of face 6.
        Load(layout, {{0, 0, 0, 0}, {1, 0, 5, 0}, {0, 0, 4, 0}, {0, 0, 6, 0}}, 2);
        for (int tile = 0; tile < 4; ++tile) layout.SetTileFace(tile, tile == 1 ? 6 : 5);
        layout.RefreshExtras();
        layout.RefillCollectors();
        ASSERT_TRUE(Click(layout, 1));  // the 6 frees the two 5s under it
        ASSERT_TRUE(Click(layout, 0));  // the 5's collector took a tile; two free 5s are left
        ASSERT_EQ(layout.Collector(0).mFace, 5);
        ASSERT_EQ(layout.Collector(0).mCollected, 1);
        layout.UpdateExtras(static_cast<float>(seconds) - 0.1f);
        EXPECT_EQ(layout.Collector(0).mCollected, 1) << "emptied before " << said[0];
        layout.UpdateExtras(0.2f);
        EXPECT_EQ(layout.Collector(0).mCollected, 0) << "not emptied " << said[0];
    }
}

// The hint tip shows on the first level of the first stage the player opens, whatever its
// game type. It must say what a hint marks there: a pair on a board of pairs, one tile on the
// collectors' board, where tiles are taken one at a time.
TEST_F(PlayerTextsTest, TheHintTipSaysWhatTheHintMarksOnEveryKindOfBoard) {
    const std::string tip = Term("TipHint");
    const struct {
        const char* board;
        int gameType;
        int tilesMarked;
        const char* words;
    } boards[] = {{"classic mahjong", 0, 2, "pair"}, {"bottom collectors", 9, 1, "one tile"}};
    for (const auto& b : boards) {
        SCOPED_TRACE(b.board);
        auto board = std::make_unique<TBoardMahjong>();
        board->mGameType = b.gameType;
        Layout_t* layout = board->GetCurrentLayout();
        Load(*layout, kRow, 1);
        layout->mLayoutListener = board.get();
        board->mState = kBoardPlaying;
        GetUserInfo()->GetCurrentProgress().mLevelInProgress = true;
        for (int tile = 0; tile < 6; ++tile) layout->SetTileFace(tile, 1 + tile / 2);
        if (auto* collectors = dynamic_cast<LayoutBottomColls_t*>(layout))
            collectors->RefillCollectors();
        else
            layout->ComputeMoves();
        ASSERT_TRUE(board->GiveHint());
        int marked = 0;
        for (int32_t tile : layout->GetHintMove()) marked += tile >= 0 ? 1 : 0;
        ASSERT_EQ(marked, b.tilesMarked) << "the hint marks another count of tiles here";
        EXPECT_NE(tip.find(b.words), std::string::npos)
            << "the hint tip \"" << tip << "\" does not say that the hint marks " << b.words << " here";
        DestroyWindowManager();
    }
}
