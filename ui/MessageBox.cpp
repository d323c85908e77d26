#include "ui/MessageBox.h"

#include "ui/SimpleTextImage.h"

TMessageBoxWindow::TMessageBoxWindow(TFlyWindowListener* listener, const std::string& path,
                                     const std::string& captionKey, const std::string& messageKey, int windowId)
    : TFlyWindow(listener, true, path) {
    mId = windowId;
    // A child of another kind under one of these names is no label to write to.
    mCaption = dynamic_cast<TSimpleTextImage*>(FindChildByName("caption"));
    mMessage = dynamic_cast<TSimpleTextImage*>(FindChildByName("mess"));
    SetTexts(captionKey, messageKey);
}

void TMessageBoxWindow::SetTexts(const std::string& captionKey, const std::string& messageKey) {
    if (mCaption) mCaption->SetTerm(captionKey);
    if (mMessage) mMessage->SetTerm(messageKey);
}

void TMessageBoxWindow::OnButtonClick(int, TMyWindow*, int buttonId, TMyButton*) {
    mResult = buttonId;
    StartFlyOut();
}

TMessageBoxOkWindow::TMessageBoxOkWindow(TFlyWindowListener* listener, const std::string& captionKey,
                                         const std::string& messageKey, int windowId)
    : TMessageBoxWindow(listener, "ui/mbok.xml", captionKey, messageKey, windowId) {}

TMessageBoxOkCancelWindow::TMessageBoxOkCancelWindow(TFlyWindowListener* listener, const std::string& captionKey,
                                                     const std::string& messageKey, int windowId)
    : TMessageBoxWindow(listener, "ui/mbokcancel.xml", captionKey, messageKey, windowId) {}
