// The two generic message boxes: fly windows loaded from "ui/mbok.xml" and
// "ui/mbokcancel.xml" whose labels "caption" and "mess" show two localised terms. A click
// on any of their buttons flies the box out and reports the button's id as the result.
#pragma once

#include <string>

#include "ui/FlyWindow.h"

class TSimpleTextImage;

// What both boxes share; only the file differs.
class TMessageBoxWindow : public TFlyWindow {
public:
    // Sets the term keys of the caption and the message; a label the file lacks is skipped.
    void SetTexts(const std::string& captionKey, const std::string& messageKey);
    // Neither the hook nor the listener hears of the click: the box only flies out.
    void OnButtonClick(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) override;

    TSimpleTextImage* GetCaptionLabel() const { return mCaption; }
    TSimpleTextImage* GetMessageLabel() const { return mMessage; }

protected:
    TMessageBoxWindow(TFlyWindowListener* listener, const std::string& path, const std::string& captionKey,
                      const std::string& messageKey, int windowId);

    // Children of the window.
    TSimpleTextImage* mCaption = nullptr;
    TSimpleTextImage* mMessage = nullptr;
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
