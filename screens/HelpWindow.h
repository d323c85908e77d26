// The help popup and its pages. "help.txt" holds the pages: each a section "Page<n>" with
// an offset ("DX", "DY"), text items "Text<i>" (x, y, w, h, term key, colour AARRGGBB,
// alignment[, spare][, font]) and picture items "Image<i>" (x, y, picture), read in order
// until the first empty or missing key. "help_prev" (1), "help_close" (2) and
// "help_next" (3) page and close.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ValueTypes.h"
#include "graphics/StaticImage.h"
#include "board/BoardWindows.h"
#include "ui/FlyWindow.h"

class TSimpleTextImage;

struct HelpTextItem {
    int32_t mX = 0, mY = 0;  // page offset included
    int32_t mW = 0, mH = 0;
    std::u16string mText;
    int32_t mAlign = 0;  // 0 centred, 1 right, else left
    ColorF mColor{0.0f, 0.0f, 0.0f, 0.0f};
    int32_t mSpare = 0;
    std::string mFont;  // empty: "default"
};

struct HelpImageItem : StaticImage {
    int32_t mX = 0, mY = 0;  // page offset included
};

struct HelpPage {
    int32_t mDX = 0, mDY = 0;
    std::vector<HelpTextItem> mTexts;
    std::vector<std::unique_ptr<HelpImageItem>> mImages;
};

class HelpBook {
public:
    HelpBook();
    ~HelpBook();
    HelpBook(const HelpBook&) = delete;
    HelpBook& operator=(const HelpBook&) = delete;

    // Reads the pages of an INI file; the first page is current.
    void Load(const std::string& path);
    // Draws nothing for an index without a page.
    void DrawPage(float alpha, int index);
    void Clear();
    int PageCount() const { return static_cast<int>(mPages.size()); }

    int32_t mX = 0, mY = 0;
    std::vector<std::unique_ptr<HelpPage>> mPages;
    int32_t mCurrent = 0;
    std::unique_ptr<TSimpleTextImage> mTextDrawer;
};

class THelpWindow : public TFlyWindow {
public:
    explicit THelpWindow(TFlyWindowListener* listener);

    void OnButtonClick(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) override;
    void DrawSelf() override;
    void UpdateButtons();
    // Moves on n pages (the board opens the page of a game type this way).
    void AdvancePage(int n);
    // One page only: the close button alone, no paging (the board's first-level help).
    void MakeSinglePage();

    HelpBook mBook;
    TMyButton* mPrevButton = nullptr;
    TMyButton* mNextButton = nullptr;
    TMyButton* mCloseButton = nullptr;
    bool mSinglePage = false;
};
