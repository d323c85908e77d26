// The two generic message boxes: fly windows loaded from "ui/mbok.xml" and
// "ui/mbokcancel.xml" whose labels "caption" and "mess" show two localised terms, or a
// text the opener writes into "mess" (a notice naming a path). A click on any of their
// buttons flies the box out and reports the button's id as the result.
//
// A box makes room for what it is given: a title wider than its label wraps, and a label
// whose lines need more height than the description gives it grows, pushing what lies
// under it (the message, the buttons) down; the box grows by as much, its picture drawn
// with the label's rows stretched, up to the height of the canvas.
#pragma once

#include <string>
#include <vector>

#include "ui/FlyWindow.h"

class TSimpleTextImage;

// What both boxes share; only the file differs.
class TMessageBoxWindow : public TFlyWindow {
public:
    // Sets the term keys of the caption and the message; a label the file lacks is skipped.
    void SetTexts(const std::string& captionKey, const std::string& messageKey);
    // Neither the hook nor the listener hears of the click: the box only flies out.
    void OnButtonClick(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) override;
    // The texts are measured before the box moves or draws, so a text written into a label
    // after construction gets its room too.
    bool Update(float dt) override;
    void DrawSelf() override;

    // Lays the box out for the texts its labels hold now (done by Update and DrawSelf when
    // a text has changed).
    void FitToTexts();

    TSimpleTextImage* GetCaptionLabel() const { return mCaption; }
    TSimpleTextImage* GetMessageLabel() const { return mMessage; }

    // Room kept between a grown box and the canvas's top and bottom edges.
    static constexpr int kScreenMargin = 16;

protected:
    TMessageBoxWindow(TFlyWindowListener* listener, const std::string& path, const std::string& captionKey,
                      const std::string& messageKey, int windowId);

    // Children of the window.
    TSimpleTextImage* mCaption = nullptr;
    TSimpleTextImage* mMessage = nullptr;

private:
    // A child's place and size as the description gives them, and a label's wrap flag.
    struct BasePlace {
        TMyWindow* child;
        int x, y, w, h;
        bool wrapped;
    };
    // Rows of the description's box (from top, to bottom) drawn over extra more rows.
    struct Stretch {
        int top, bottom, extra;
    };

    void RememberBaseLayout();
    std::vector<std::u16string> CurrentTexts() const;
    void FitIfChanged();

    std::vector<BasePlace> mBase;
    int mBaseHeight = 0;
    std::vector<Stretch> mStretches;
    std::vector<std::u16string> mFittedTexts;
    bool mFitted = false;
};

class TMessageBoxOkWindow : public TMessageBoxWindow {
public:
    TMessageBoxOkWindow(TFlyWindowListener* listener, const std::string& captionKey, const std::string& messageKey,
                        int windowId);
};

class TMessageBoxOkCancelWindow : public TMessageBoxWindow {
public:
    TMessageBoxOkCancelWindow(TFlyWindowListener* listener, const std::string& captionKey,
                              const std::string& messageKey, int windowId);
};
