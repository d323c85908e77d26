// The help book read from "help.txt" files written by the tests (damaged ones too), the
// paging buttons, the single-page mode, and the shipped book.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "MenuFixture.h"
#include "core/Log.h"
#include "core/Termins.h"
#include "core/TextUtils.h"
#include "board/BoardMahjong.h"
#include "mahjong/GameTypes.h"
#include "mahjong/LayoutLogical.h"
#include "mahjong/StageCatalog.h"
#include "mahjong/Tileset.h"
#include "screens/HelpWindow.h"
#include "ui/Button.h"

namespace {

constexpr int kLogicalPairs = 4;  // the game type

// Gives each test a minimal help window description and a small picture; the book itself is
// written per test through Book. Most tests build the window as a local object and call it
// directly. Only the closing test hands one to the window manager, because flying out needs
// frames.
class HelpWindowTest : public testsupport::MenuScreenTest {
protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        testsupport::UseGameIdentity();
        DestroyLog();
        // The ids are what the tests click: 1 goes back, 2 closes, 3 goes forward.
        dir.Write("assets/ui/help.xml",
                  "<help><object name='window' type='flywindow' w='400' h='300' x1='200' y1='150' x2='200' "
                  "y2='150' x='-1' y='-1' time='0.1' stay='-1'/>"
                  "<object name='help_prev' type='button' x='0' y='250' w='50' h='40' id='1'/>"
                  "<object name='help_close' type='button' x='100' y='250' w='50' h='40' id='2'/>"
                  "<object name='help_next' type='button' x='200' y='250' w='50' h='40' id='3'/></help>");
        // The size matters: the drawing test derives its expected bounds from 20 by 10 pixels.
        Solid("pic.png", 20, 10, testsupport::kBlue);
    }
    // "help.txt" from lines joined with CRLF, as the INI reader wants them.
    void Book(std::initializer_list<std::string> lines) {
        // Replaces the whole file, so it must run before the book or window that is to read it.
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        dir.Write("assets/help.txt", text);
    }
    // Closes the log before reading it, so that the lines written so far are in the file. Call it
    // after the load whose messages are wanted.
    static std::string Log() {
        DestroyLog();
        return testsupport::ReadFile(testsupport::UserFolder() + "/log.txt");
    }
};

TEST_F(HelpWindowTest, PagesItemsAndTheirOffsets) {
    // A text line holds x, y, width, height, term key, colour as alpha, red, green, blue, then
    // alignment, a spare number and a font name. Text1 ends after the alignment, which shows that
    // the last two may be left out.
    Book({"[Main]", "PagesCount=2", "[Page0]", "DX=5", "DY=7", "Text0=10,20,300,40,caption,FF102030,1,4,title",
          "Text1=1,2,3,4,body,80FFFFFF,2", "Image0=30,40,pic", "Image1=1,1,pic", "[Page1]", "Text1=1,1,1,1,x,FF000000,0"});
    HelpBook book;
    book.Load("help.txt");
    ASSERT_EQ(book.PageCount(), 2);
    const HelpPage& page = *book.mPages[0];
    ASSERT_EQ(page.mTexts.size(), 2u);
    const HelpTextItem& caption = page.mTexts[0];
    // DX and DY of the page shift the place but not the size: 10 + 5 = 15 and 20 + 7 = 27, while
    // 300 by 40 stays.
    EXPECT_EQ(caption.mX, 15);
    EXPECT_EQ(caption.mY, 27);
    EXPECT_EQ(caption.mW, 300);
    EXPECT_EQ(caption.mH, 40);
    EXPECT_EQ(caption.mText, u"caption");  // no term of that key: the key shows
    EXPECT_NEAR(caption.mColor.r, 0x10 / 255.0f, 1e-6);
    EXPECT_NEAR(caption.mColor.g, 0x20 / 255.0f, 1e-6);
    EXPECT_NEAR(caption.mColor.b, 0x30 / 255.0f, 1e-6);
    EXPECT_NEAR(caption.mColor.a, 1.0f, 1e-6);
    EXPECT_EQ(caption.mAlign, 1);
    EXPECT_EQ(caption.mSpare, 4);
    EXPECT_EQ(caption.mFont, "title");
    EXPECT_EQ(page.mTexts[1].mFont, "");
    ASSERT_EQ(page.mImages.size(), 2u);
    // Pictures are shifted by the same offsets: 30 + 5 = 35 and 40 + 7 = 47.
    EXPECT_EQ(page.mImages[0]->mX, 35);
    EXPECT_EQ(page.mImages[0]->mY, 47);
    // The reading stops at the first missing key: Text1 without Text0 gives no text.
    EXPECT_TRUE(book.mPages[1]->mTexts.empty());
}

TEST_F(HelpWindowTest, ShortItemsAreSkippedWithALogLine) {
    // Text0 has one field too few and Text1 four too few, while Image0 lacks its name. Unlike a
    // missing key, a short item does not end the reading, so Text2 and Image1 must still be found.
    Book({"[Main]", "PagesCount=1", "[Page0]", "Text0=1,2,3,4,body,FF000000", "Text1=1,2,3", "Text2=1,2,3,4,ok,FF000000,0",
          "Image0=5,6", "Image1=1,2,pic"});
    HelpBook book;
    book.Load("help.txt");
    ASSERT_EQ(book.PageCount(), 1);
    // Skipped items leave no gap: Text2 becomes the first entry of the list.
    ASSERT_EQ(book.mPages[0]->mTexts.size(), 1u);
    EXPECT_EQ(book.mPages[0]->mTexts[0].mText, u"ok");
    ASSERT_EQ(book.mPages[0]->mImages.size(), 1u);
    // Without DX the offset is 0, so the x of the line is kept.
    EXPECT_EQ(book.mPages[0]->mImages[0]->mX, 1);
    const std::string log = Log();
    EXPECT_NE(log.find("Text0 has 6 of the 7"), std::string::npos) << log;
    EXPECT_NE(log.find("Text1 has 3 of the 7"), std::string::npos) << log;
    EXPECT_NE(log.find("Image0 has 2 of the 3"), std::string::npos) << log;
}

TEST_F(HelpWindowTest, WithoutPagesTheWindowDrawsOnlyItself) {
    // The empty string stands for no "help.txt" at all; the other two are counts that give no
    // pages.
    for (const char* count : {"", "PagesCount=0", "PagesCount=-3"}) {
        SCOPED_TRACE(count);
        if (*count)
            Book({"[Main]", count, "[Page0]", "Image0=0,0,pic"});
        else
            std::remove((dir.Path() + "/assets/help.txt").c_str());
        // Built anew for each case, because the window reads the book when it is constructed.
        THelpWindow help(nullptr);
        EXPECT_EQ(help.mBook.PageCount(), 0);
        EXPECT_FALSE(help.mNextButton->mVisible);
        EXPECT_FALSE(help.mPrevButton->mVisible);
        // Paging forward, back and by a direct jump must all leave the current page at 0, since
        // there is no page to go to.
        help.OnButtonClick(help.mId, &help, 3, nullptr);
        help.OnButtonClick(help.mId, &help, 1, nullptr);
        help.AdvancePage(2);
        EXPECT_EQ(help.mBook.mCurrent, 0);
        canvas.Clear(testsupport::Rgba{});
        // Page 0 does not exist here, so drawing it must do nothing rather than reach into an
        // empty list.
        help.mBook.DrawPage(1.0f, help.mBook.mCurrent);
        ExpectNothingDrawn();
    }
}

TEST_F(HelpWindowTest, PagingShowsOnlyTheButtonsThatLeadSomewhere) {
    // A page needs no items to count: three bare sections give three pages.
    Book({"[Main]", "PagesCount=3", "[Page0]", "[Page1]", "[Page2]"});
    THelpWindow help(nullptr);
    struct Step {
        int click;
        int page;
        bool prev, next;
    };
    // Click 0 means no click and checks the state right after construction. From page 2 another
    // step forward stays at 2, and from page 0 another step back stays at 0.
    const Step steps[] = {{0, 0, false, true}, {3, 1, true, true}, {3, 2, true, false},
                          {3, 2, true, false}, {1, 1, true, true}, {1, 0, false, true}, {1, 0, false, true}};
    for (const Step& s : steps) {
        if (s.click) help.OnButtonClick(help.mId, &help, s.click, nullptr);
        EXPECT_EQ(help.mBook.mCurrent, s.page);
        EXPECT_EQ(help.mPrevButton->mVisible, s.prev);
        EXPECT_EQ(help.mNextButton->mVisible, s.next);
    }
    // The board's single page: never a previous button.
    THelpWindow single(nullptr);
    // Moves from page 0 to page 2 first, because on page 0 the previous button would be hidden
    // anyway and prove nothing.
    single.AdvancePage(2);
    single.MakeSinglePage();
    EXPECT_EQ(single.mBook.mCurrent, 2);
    // A normal window shows the previous button on page 2, so the refresh must not bring it back
    // in single-page mode.
    single.UpdateButtons();
    EXPECT_FALSE(single.mPrevButton->mVisible);
    EXPECT_TRUE(single.mCloseButton->mVisible);
}

TEST_F(HelpWindowTest, ImagesAndInvisibleTextFollowTheWindow) {
    // The text has alpha 0 and a box much larger than the picture, so any ink from it would widen
    // the measured bounds.
    Book({"[Main]", "PagesCount=1", "[Page0]", "DX=10", "DY=20", "Image0=5,5,pic", "Text0=0,0,100,30,t,00FFFFFF,0"});
    THelpWindow help(nullptr);
    EXPECT_EQ(help.mBook.mPages[0]->mTexts[0].mColor.a, 0.0f);  // six digits: alpha 0
    // The window is moved after the book was read, so the page's place must be worked out when
    // drawing.
    help.SetRect(100, 200, 400, 300);
    canvas.Clear(testsupport::Rgba{});
    help.DrawSelf();
    // Left 100 + 10 + 5 = 115 and top 200 + 20 + 5 = 225; the last pixels are 115 + 20 - 1 = 134
    // and 225 + 10 - 1 = 234.
    ExpectBounds(115, 225, 134, 234);
}

TEST_F(HelpWindowTest, CloseFliesOutWithTheDefaultResult) {
    Book({"[Main]", "PagesCount=1", "[Page0]"});
    struct Recorder : TFlyWindowListener {
        // 99 marks a window that has not reported yet, and the loop below stops as soon as it
        // changes.
        int result = 99;
        void OnFlyWindowClosed(TMyWindow*, int id, int r) override { result = r; }
    } recorder;
    auto* help = new THelpWindow(&recorder);
    GetWindowManager()->ShowPopup(help);
    help->OnButtonClick(help->mId, help, 2, nullptr);
    // Closing takes frames, so the result arrives only during the updates; the limit of 100 keeps
    // a window that never closes from hanging the test.
    for (int i = 0; i < 100 && recorder.result == 99; ++i) GetWindowManager()->Update(0.016f);
    EXPECT_EQ(recorder.result, -1);
}

TEST_F(HelpWindowTest, TheShippedBookHasAPageForEveryGameTypeAndOneForTheSpecialTiles) {
    Ship("help.txt");
    HelpBook book;
    book.Load("help.txt");
    // A page for every game type's help page, and one more: the special tiles'.
    std::set<int> typePages;
    // A set, because game types may share a help page and each page must count once.
    for (const GameTypeRow& row : AllGameTypes()) typePages.insert(row.mHelpPage);
    ASSERT_EQ(book.PageCount(), static_cast<int>(typePages.size()) + 1);
    for (int number : typePages) {
        // Page numbers count from 1 and mPages from 0. The check on the upper end comes first,
        // since the accesses below would otherwise run past the list.
        ASSERT_LE(number, book.PageCount());
        EXPECT_EQ(book.mPages[number - 1]->mTexts.size(), 3u) << "page " << number;
        EXPECT_GE(book.mPages[number - 1]->mImages.size(), 1u) << "page " << number;
    }
}

// The last page shows the special tiles of the classic tileset (the one most levels play
// on), each named below its picture.
TEST_F(HelpWindowTest, TheSpecialTilesPageShowsEachSpecialTileWithItsName) {
    for (const char* name : {"help.txt", "termins.xml", "tilesets/tilesets.xml", "tilesets/classic.xml"}) Ship(name);
    // Terms must be there before the book is loaded: the book stores the finished text, and a key
    // without a term stays as the key.
    ASSERT_TRUE(GetTermins()->LoadXml("termins.xml"));
    gTilesetCatalog.Clear();
    LoadTilesets("tilesets/tilesets.xml");
    ASSERT_TRUE(gTilesetCatalog.SelectByName("classic"));
    const Tileset* tiles = gTilesetCatalog.GetCurrent();
    HelpBook book;
    book.Load("help.txt");
    // The special tiles have the one page no game type's help names.
    std::set<int> typePages;
    for (const GameTypeRow& row : AllGameTypes()) typePages.insert(row.mHelpPage);
    // Finds the lowest number not in the set: with types on pages 1, 2 and 3 it stops at 4.
    int specialPage = 1;
    while (typePages.count(specialPage)) ++specialPage;
    ASSERT_LE(specialPage, book.PageCount());
    const HelpPage& page = *book.mPages[specialPage - 1];
    // Pairs each special tile type with the term key of its name.
    const struct {
        int32_t type;
        const char* term;
    } specials[] = {{kTileSwap, "helpspecialswap"},
                    {kTileChange, "helpspecialchange"},
                    {kTileRemover, "helpspecialremover"},
                    {kTileTimer, "helpspecialtimer"}};
    for (const auto& special : specials) {
        // A picture belongs to a tile when its texture name equals the sprite of a tileset entry
        // of the wanted type; null after the loops means the page lacks that tile.
        const HelpImageItem* shown = nullptr;
        for (const auto& image : page.mImages)
            for (int32_t i = 0; i < tiles->GetEntryCount(); ++i)
                if (tiles->GetEntry(i)->mSprite == image->GetTextureName() && tiles->GetEntry(i)->mType == special.type)
                    shown = image.get();
        ASSERT_NE(shown, nullptr) << special.term;
        // Its name lies under it, centred on it.
        const HelpTextItem* name = nullptr;
        // Texts are matched by their translated wording, since the item does not keep its key for
        // comparison here.
        for (const HelpTextItem& text : page.mTexts)
            if (text.mText == GetTermins()->GetTermW(special.term)) name = &text;
        ASSERT_NE(name, nullptr) << special.term;
        // A missing term would show its own key and still match above, so the key itself is
        // refused as a name.
        EXPECT_FALSE(name->mText.empty() || name->mText == Utf8ToWide(special.term)) << special.term;
        // The text's middle may be at most 2 pixels from a point 29 to the right of the picture's
        // left edge.
        EXPECT_NEAR(name->mX + name->mW / 2, shown->mX + 29, 2) << special.term;
        // The name must start between 60 and 90 pixels below the picture's top, both ends
        // excluded.
        EXPECT_GT(name->mY, shown->mY + 60) << special.term;
        EXPECT_LT(name->mY, shown->mY + 90) << special.term;
    }
    // The tileset pointer taken above must not be used after this.
    gTilesetCatalog.Clear();
}

// The logical-pairs page shows real tiles of the tileset its levels play on, side by side
// in pairs, and each pair shown is one the rule accepts: two different entries 2k and
// 2k + 1 of that tileset.
TEST_F(HelpWindowTest, TheLogicalPairsPageShowsPairsOfTheTilesetItsLevelsPlay) {
    for (const char* name : {"help.txt", "stages.xml", "tilesets/tilesets.xml", "tilesets/classic.xml",
                             "tilesets/jade.xml", "tilesets/cards.xml", "tilesets/halves.xml"})
        Ship(name);
    gStageCatalog.Clear();
    LoadStages();
    gTilesetCatalog.Clear();
    LoadTilesets("tilesets/tilesets.xml");
    const GameTypeTilesets* rule = FindGameTypeTilesets(kLogicalPairs);
    ASSERT_TRUE(rule && !rule->mTilesetNames.empty());
    // The first tileset of the rule is the one the page is measured against.
    const std::string name = rule->mTilesetNames.front();
    int levels = 0;
    for (const StageInfo* stage : gStageCatalog.mStages)
        for (const TLevelInfo* level : stage->mLevels) {
            // Levels of another kind give null and are passed over, as are those of other game
            // types.
            auto* mahjong = dynamic_cast<const TLevelInfoMahjong*>(level);
            if (!mahjong || mahjong->mLayType != kLogicalPairs) continue;
            ++levels;
            // An empty name is accepted, as such a level asks for no other tileset; a different
            // name would make the page show the wrong tiles.
            EXPECT_TRUE(level->mTilesetName.empty() || level->mTilesetName == name) << level->mFileName;
        }
    // Without this the loop could pass by finding no level to check.
    EXPECT_GT(levels, 0);
    ASSERT_TRUE(gTilesetCatalog.SelectByName(name));
    const Tileset* tiles = gTilesetCatalog.GetCurrent();

    HelpBook book;
    book.Load("help.txt");
    // The page the board opens for the game type (counted from 1).
    const int page = HelpPageForGameType(kLogicalPairs) - 1;
    ASSERT_GT(book.PageCount(), page);
    std::vector<int32_t> shown;  // faces, 1-based, in the page's order
    // Each picture is looked up among the tileset's sprites, and pictures that are no tile add
    // nothing. Entry 0 becomes face 1.
    for (const auto& image : book.mPages[static_cast<size_t>(page)]->mImages)
        for (int32_t i = 0; i < tiles->GetEntryCount(); ++i)
            if (tiles->GetEntry(i)->mSprite == image->GetTextureName()) shown.push_back(i + 1);
    ASSERT_GE(shown.size(), 4u) << "the page shows fewer than two pairs of " << name;
    // An even count is needed before pairing, because the loop below reads i + 1.
    ASSERT_EQ(shown.size() % 2, 0u);
    LayoutLogicPair_t rules;
    for (size_t i = 0; i < shown.size(); i += 2) {
        // The same face twice would not show the rule, which joins two different tiles, such as
        // entries 0 and 1, that is faces 1 and 2.
        EXPECT_NE(shown[i], shown[i + 1]);
        EXPECT_TRUE(rules.FacesMatch(shown[i], shown[i + 1], true)) << "faces " << shown[i] << " and " << shown[i + 1];
    }
    // Both catalogs are globals, so they are emptied for later tests; the tileset and rule
    // pointers above end their use here.
    gTilesetCatalog.Clear();
    gStageCatalog.Clear();
}

}  // namespace
