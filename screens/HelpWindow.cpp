/*
 * Parses the help pages into a HelpBook and shows them one at a time in a popup. Load turns each
 * page's items into ready texts and pictures with the page offset already added; DrawPage adds
 * only the book's position, which the window copies from itself before each draw. The book's
 * mCurrent is the one record of the page shown. Code that changes it must call UpdateButtons
 * afterwards, so that the paging buttons match.
 */
#include "screens/HelpWindow.h"

#include <cstdlib>

#include "core/IniFile.h"
#include "core/Log.h"
#include "core/Saturate.h"
#include "core/Termins.h"
#include "core/TextUtils.h"
#include "ui/Button.h"
#include "ui/SimpleTextImage.h"

namespace {

// More pages than any help needs; a larger count in the file is damage, not content.
constexpr int kMaxHelpPages = 256;

std::string Numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

// Alpha is the top byte but goes last in ColorF. For example 80FF4000 gives red 1.0, green 64/255
// (about 0.25), blue 0 and alpha 128/255 (about 0.5).
ColorF ColorFromArgb(uint32_t argb) {
    return ColorF{((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                  ((argb >> 24) & 0xFF) / 255.0f};
}

void SetButtonVisible(TMyButton* button, bool visible) {
    if (!button) return;
    button->mVisible = visible;
    if (!visible) button->mHovered = false;
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// TSimpleTextImage, and unique_ptr needs the full type to delete it.
HelpBook::HelpBook() = default;

HelpBook::~HelpBook() { Clear(); }

// Leaves mCurrent as it was. DrawPage draws nothing afterwards, as there are no pages and no
// drawer until the next Load.
void HelpBook::Clear() {
    mPages.clear();
    mTextDrawer.reset();
}

void HelpBook::Load(const std::string& path) {
    mPages.clear();
    mCurrent = 0;
    IniFile_t ini;
    // A failed read is logged but not reported to the caller. A page count of 0 or below gives an
    // empty book, which the paging and drawing code accepts.
    if (!ini.Load(path)) GetLog()->Write("help: cannot read %s", path.c_str());
    int count = ini.GetSection("Main").GetInt("PagesCount", 0);
    if (count > kMaxHelpPages) {
        GetLog()->Write("help: %d pages in %s, reading %d", count, path.c_str(), kMaxHelpPages);
        count = kMaxHelpPages;
    }
    for (int p = 0; p < count; ++p) {
        IniSection_t& section = ini.GetSection(Numbered("Page", p));
        auto page = std::make_unique<HelpPage>();
        page->mDX = section.GetInt("DX", 0);
        page->mDY = section.GetInt("DY", 0);
        std::vector<std::string> fields;
        for (int i = 0;; ++i) {
            std::string value;
            section.GetString(Numbered("Text", i), "", value);
            if (value.empty()) break;
            SplitString(value.c_str(), ',', fields);
            // A line with too few fields is skipped, not treated as the end, so the items after it
            // are still read.
            if (fields.size() < 7) {
                GetLog()->Write("help: page %d Text%d has %d of the 7 fields it needs", p, i,
                                static_cast<int>(fields.size()));
                continue;
            }
            HelpTextItem item;
            // The sum is made in 64 bits because a coordinate and an offset from the file could
            // overflow an int. With DX = 10, a text at x = 100 is stored at 110.
            item.mX = SaturateInt32(int64_t{std::atoi(fields[0].c_str())} + page->mDX);
            item.mY = SaturateInt32(int64_t{std::atoi(fields[1].c_str())} + page->mDY);
            item.mW = std::atoi(fields[2].c_str());
            item.mH = std::atoi(fields[3].c_str());
            item.mText = GetTermins()->GetTermW(fields[4]);
            // Parsed as unsigned hexadecimal, since a colour with a high alpha, such as FF000000,
            // does not fit a signed 32-bit int.
            item.mColor = ColorFromArgb(static_cast<uint32_t>(std::strtoul(fields[5].c_str(), nullptr, 16)));
            item.mAlign = std::atoi(fields[6].c_str());
            // The optional fields go by position: a font is read only as the ninth field, so a
            // line that names one must fill the eighth too.
            if (fields.size() > 7) item.mSpare = std::atoi(fields[7].c_str());
            if (fields.size() > 8) item.mFont = fields[8];
            page->mTexts.push_back(std::move(item));
        }
        for (int i = 0;; ++i) {
            std::string value;
            section.GetString(Numbered("Image", i), "", value);
            if (value.empty()) break;
            SplitString(value.c_str(), ',', fields);
            if (fields.size() < 3) {
                GetLog()->Write("help: page %d Image%d has %d of the 3 fields it needs", p, i,
                                static_cast<int>(fields.size()));
                continue;
            }
            auto image = std::make_unique<HelpImageItem>();
            image->mX = SaturateInt32(int64_t{std::atoi(fields[0].c_str())} + page->mDX);
            image->mY = SaturateInt32(int64_t{std::atoi(fields[1].c_str())} + page->mDY);
            image->Load(fields[2]);
            page->mImages.push_back(std::move(image));
        }
        mPages.push_back(std::move(page));
    }
    mTextDrawer = std::make_unique<TSimpleTextImage>();
}

void HelpBook::DrawPage(float alpha, int index) {
    if (index < 0 || index >= PageCount() || !mTextDrawer) return;
    HelpPage& page = *mPages[static_cast<size_t>(index)];
    // One drawer serves every text, so each property must be set for each item; one left out would
    // carry over from the item before.
    TSimpleTextImage& drawer = *mTextDrawer;
    for (const HelpTextItem& item : page.mTexts) {
        drawer.SetFont(item.mFont.empty() ? "default" : item.mFont);
        drawer.mColor = item.mColor;
        drawer.mWrapped = 1;
        drawer.SetRect(SaturateInt32(int64_t{mX} + item.mX), SaturateInt32(int64_t{mY} + item.mY), item.mW, item.mH);
        drawer.mAlignment = item.mAlign;
        drawer.mText = item.mText;
        // The label takes its alpha from the window chain, not from its colour.
        drawer.mAlpha = alpha * item.mColor.a;
        drawer.Draw();
    }
    // Pictures come after the texts and so cover them where they overlap.
    for (auto& image : page.mImages) {
        image->SetPosition(static_cast<float>(int64_t{mX} + image->mX), static_cast<float>(int64_t{mY} + image->mY), false);
        image->Draw(alpha);
    }
}

THelpWindow::THelpWindow(TFlyWindowListener* listener) : TFlyWindow(listener, true, "ui/help.xml") {
    mId = kHelpWindowId;
    mSinglePage = false;
    mPrevButton = dynamic_cast<TMyButton*>(FindChildByName("help_prev"));
    mNextButton = dynamic_cast<TMyButton*>(FindChildByName("help_next"));
    mCloseButton = dynamic_cast<TMyButton*>(FindChildByName("help_close"));
    // The book must be loaded before UpdateButtons, which depends on the page count.
    mBook.Load("help.txt");
    UpdateButtons();
}

// With three pages, the first shows only "next", the second both and the last only "prev". An
// empty book or a single page shows neither.
void THelpWindow::UpdateButtons() {
    SetButtonVisible(mNextButton, mBook.mCurrent < mBook.PageCount() - 1);
    SetButtonVisible(mPrevButton, !mSinglePage && mBook.mCurrent > 0);
}

// Steps past the last page have no effect: from page 0 of five, n = 7 stops at index 4. Zero or a
// negative n moves nothing.
void THelpWindow::AdvancePage(int n) {
    for (int i = 0; i < n; ++i)
        if (mBook.mCurrent < mBook.PageCount() - 1) ++mBook.mCurrent;
    UpdateButtons();
}

// Call this after AdvancePage, not before: UpdateButtons shows "next" again whenever more pages
// follow.
void THelpWindow::MakeSinglePage() {
    mSinglePage = true;
    SetButtonVisible(mCloseButton, true);
    SetButtonVisible(mNextButton, false);
    SetButtonVisible(mPrevButton, false);
}

void THelpWindow::OnButtonClick(int, TMyWindow*, int buttonId, TMyButton*) {
    switch (buttonId) {
        case 1:
            if (mBook.mCurrent > 0) --mBook.mCurrent;
            UpdateButtons();
            break;
        case 2:
            // No result of its own: the listener hears the default, -1.
            mResult = -1;
            StartFlyOut();
            break;
        case 3:
            if (mBook.mCurrent < mBook.PageCount() - 1) ++mBook.mCurrent;
            UpdateButtons();
            break;
        default: break;
    }
}

void THelpWindow::DrawSelf() {
    mBackground.Draw(mFade.GetValue());
    // The position is copied on each draw so that the page travels with the window. The background
    // takes the fade value, while the page is given a fixed alpha of 1.
    mBook.mX = mX;
    mBook.mY = mY;
    mBook.DrawPage(1.0f, mBook.mCurrent);
}
