// The shipped help book as a player sees it: the window at rest over the demo assets, each
// page drawn whole (panel, texts, pictures, buttons) on the software canvas and read back.
// What counts is the final picture: a text drawn and then covered by a picture is no text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "WayInFixture.h"
#include "core/TextUtils.h"
#include "graphics/StaticImage.h"
#include "mahjong/GameTypes.h"
#include "screens/HelpWindow.h"
#include "ui/WindowManager.h"

using namespace testsupport;

namespace {

constexpr int kSolitaire = 10;  // the game type

// A picture drawn alone: the places of its opaque pixels and their colours.
struct Sprite {
    std::string name;
    std::vector<int> xs, ys;
    std::vector<Rgba> colours;
    int w = 0, h = 0;
};

class HelpPagesTest : public WayInFixture {
protected:
    THelpWindow* OpenHelp() {
        auto* help = new THelpWindow(nullptr);
        GetWindowManager()->ShowPopup(help);
        EXPECT_TRUE(WaitShown(help));
        EXPECT_TRUE(RunUntil([help] { return help->GetFade().IsFinished(); }));
        return help;
    }
    void ShowPage(THelpWindow* help, int page) {
        help->mBook.mCurrent = page;
        help->UpdateButtons();
    }
    // The window and everything on it, as the frame draws it, over an opaque night.
    CanvasImage Frame(THelpWindow* help) {
        canvas.Clear({0, 0, 0, 255});
        help->Draw();
        return canvas.Capture();
    }
    // The text item drawn alone on a clear canvas, where the page puts it.
    CanvasImage TextAlone(THelpWindow* help, int page, size_t item) {
        HelpPage& shown = *help->mBook.mPages[static_cast<size_t>(page)];
        const std::vector<HelpTextItem> texts = shown.mTexts;
        std::vector<std::unique_ptr<HelpImageItem>> images = std::move(shown.mImages);
        shown.mImages.clear();
        shown.mTexts = {texts[item]};
        canvas.Clear(kClear);
        help->mBook.DrawPage(1.0f, page);
        shown.mTexts = texts;
        shown.mImages = std::move(images);
        return canvas.Capture();
    }
    Sprite Alone(const std::string& name) {
        StaticImage image;
        image.Load(name);
        image.SetPosition(0.0f, 0.0f, false);
        canvas.Clear(kClear);
        image.Draw(1.0f);
        const CanvasImage shot = canvas.Capture();
        Sprite sprite;
        sprite.name = name;
        sprite.w = static_cast<int>(image.GetWidth());
        sprite.h = static_cast<int>(image.GetHeight());
        for (int y = 0; y < sprite.h; ++y)
            for (int x = 0; x < sprite.w; ++x)
                if (shot.At(x, y).a == 255) {
                    sprite.xs.push_back(x);
                    sprite.ys.push_back(y);
                    sprite.colours.push_back(shot.At(x, y));
                }
        return sprite;
    }
    // Every place in the rectangle where the frame shows the whole sprite: each of its
    // opaque pixels, within blending round-off.
    static std::vector<std::pair<int, int>> FindWhole(const CanvasImage& frame, const Sprite& sprite, int left,
                                                      int top, int right, int bottom) {
        std::vector<std::pair<int, int>> found;
        if (sprite.xs.empty()) return found;
        for (int y = top; y + sprite.h <= bottom; ++y)
            for (int x = left; x + sprite.w <= right; ++x) {
                size_t i = 0;
                while (i < sprite.xs.size() && frame.At(x + sprite.xs[i], y + sprite.ys[i]).Near(sprite.colours[i], 2))
                    ++i;
                if (i == sprite.xs.size()) found.emplace_back(x, y);
            }
        return found;
    }
};

// Every text of every page shows in the final picture, where the page puts it: at the
// pixels the text covers when drawn alone, the whole page differs from the same page without
// that text. A picture laid over a text, a button over it, or a text too long for its box
// (its lines running out of the box) fails here.
TEST_F(HelpPagesTest, EveryTextOfEveryPageShowsInsideItsBox) {
    THelpWindow* help = OpenHelp();
    ASSERT_GT(help->mBook.PageCount(), 0);
    for (int page = 0; page < help->mBook.PageCount(); ++page) {
        ShowPage(help, page);
        const CanvasImage whole = Frame(help);
        HelpPage& shown = *help->mBook.mPages[static_cast<size_t>(page)];
        ASSERT_FALSE(shown.mTexts.empty()) << "page " << page + 1;
        for (size_t item = 0; item < shown.mTexts.size(); ++item) {
            const HelpTextItem text = shown.mTexts[item];
            const std::string what = "page " + std::to_string(page + 1) + " text " + std::to_string(item) + " \"" +
                                     WideToUtf8(text.mText).substr(0, 24) + "\"";
            const CanvasImage alone = TextAlone(help, page, item);
            shown.mTexts[item].mText.clear();
            const CanvasImage without = Frame(help);
            shown.mTexts[item].mText = text.mText;

            // Its lines lie in its box (a few pixels of outline and shadow aside).
            int l = 0, t = 0, r = 0, b = 0;
            ASSERT_TRUE(alone.Bounds(kClear, l, t, r, b)) << what << ": nothing drawn";
            const int boxX = help->GetX() + text.mX, boxY = help->GetY() + text.mY;
            constexpr int kSlack = 4;
            EXPECT_GE(l, boxX - kSlack) << what;
            EXPECT_GE(t, boxY - kSlack) << what;
            EXPECT_LE(r, boxX + text.mW + kSlack) << what;
            EXPECT_LE(b, boxY + text.mH + kSlack) << what << ": its lines run out of its box";

            int ink = 0, showing = 0;
            for (int y = t; y <= b; ++y)
                for (int x = l; x <= r; ++x) {
                    if (alone.At(x, y).a < 128) continue;
                    ++ink;
                    showing += whole.At(x, y) != without.At(x, y);
                }
            ASSERT_GT(ink, 0) << what;
            EXPECT_GE(showing * 10, ink * 9) << what << ": " << showing << " of its " << ink << " pixels show";
        }
    }
}

// The solitaire page shows how a pile starts: a king card whole (its rank readable) in the
// row of the piles at the bottom, beside a pile that still waits for its king.
TEST_F(HelpPagesTest, TheSolitairePageShowsAKingStartingAPile) {
    THelpWindow* help = OpenHelp();
    ASSERT_NE(FindGameType(kSolitaire), nullptr);
    const int page = FindGameType(kSolitaire)->mHelpPage - 1;
    ASSERT_LT(page, help->mBook.PageCount());
    ShowPage(help, page);
    Frame(help);  // places the book at the window
    std::vector<Sprite> kings, marks;
    // Faces 13, 27, 41, 55 are the kings; 14, 28, 42, 56 the marks of untouched piles.
    for (int suit = 0; suit < 4; ++suit) {
        char name[40];
        std::snprintf(name, sizeof(name), "tilesets/cards/c%02d", 14 * suit + 13);
        kings.push_back(Alone(name));
        std::snprintf(name, sizeof(name), "tilesets/cards/c%02d", 14 * suit + 14);
        marks.push_back(Alone(name));
        ASSERT_FALSE(kings.back().xs.empty() || marks.back().xs.empty()) << name;
    }
    const CanvasImage whole = Frame(help);
    const int left = help->GetX(), top = help->GetY();
    const int right = left + help->GetWidth(), bottom = top + help->GetHeight();
    std::vector<int> kingRows, markRows;
    for (const Sprite& king : kings)
        for (const auto& at : FindWhole(whole, king, left, top, right, bottom)) kingRows.push_back(at.second);
    for (const Sprite& mark : marks)
        for (const auto& at : FindWhole(whole, mark, left, top, right, bottom)) markRows.push_back(at.second);
    ASSERT_FALSE(kingRows.empty()) << "no king card shows whole on the solitaire page";
    ASSERT_FALSE(markRows.empty()) << "no untouched pile shows on the solitaire page";
    bool kingOnAPile = false;
    for (int king : kingRows)
        for (int mark : markRows) kingOnAPile = kingOnAPile || std::abs(king - mark) <= 1;
    EXPECT_TRUE(kingOnAPile) << "no king lies in the row of the piles";
}

}  // namespace
