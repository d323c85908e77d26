// What a fly window's owner hears from it, from the fly-in to the end of the fly-out;
// every operation has an empty default, so an owner overrides only what it needs.
#pragma once

class TMyButton;
class TMyWindow;

class TFlyWindowListener {
public:
    // The window has read its fly parameters and starts to fly in (during its construction
    // when it loads its file at once).
    virtual void OnFlyInStart(TMyWindow* window, int id) {}
    // The window has arrived at its place.
    virtual void OnFlyInEnd(TMyWindow* window, int id) {}
    // The fly-out is over; result is the closing code (the clicked button's id). The window
    // manager removes the window, and deletes it, in the same update after this call.
    virtual void OnFlyWindowClosed(TMyWindow* window, int id, int result) {}
    // A button of the window was clicked; the window then closes with the button's id.
    virtual void OnFlyButtonClick(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) {}
    virtual void OnFlyOutStart(TMyWindow* window, int id) {}
    // The window manager showed the window.
    virtual void OnFlyWindowShow(TMyWindow* window, int id) {}
    virtual void OnFlyWindowHide(TMyWindow* window, int id) {}

protected:
    // Windows never delete their fly listener; a listener that goes takes the fly windows
    // still reporting to it out of the window manager (and deletes them).
    ~TFlyWindowListener();
};
