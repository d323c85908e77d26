// What a button's owner hears from it. Every operation has a default (empty, allowing, or
// "no override"), so an owner overrides only what it needs. Buttons never delete their listener.
#pragma once

class TMyButton;
class TMyWindow;

class TMyButtonListener {
public:
    virtual ~TMyButtonListener() = default;

    // Described windows answer their window kind.
    virtual int GetListenerKind() { return 0; }
    // parentId is the id of the button's parent window, or -1 without a parent. Leaving
    // allow false cancels the click.
    virtual void CanClick(int parentId, TMyWindow* parent, int buttonId, TMyButton* button, bool& allow) {
        allow = true;
    }
    virtual void OnButtonClick(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) {}
    virtual void OnDisabledButtonClick(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) {}
    // False lets a disabled button take hover.
    virtual bool IsDisabledHoverBlocked(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) {
        return true;
    }
    virtual void OnButtonDown(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) {}
    virtual void OnButtonEnter(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) {}
    virtual void OnButtonLeave(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) {}
    virtual void OnButtonMoveDone(TMyButton* button) {}
    virtual void OnButtonMoveStart(TMyButton* button) {}
    virtual void BeforeButtonMouseUp(TMyButton* button) {}
    virtual void BeforeButtonMouseDown(TMyButton* button) {}
    virtual void BeforeButtonMouseMove(TMyButton* button) {}
    // True makes the button draw the state written to state (0 normal, 1 over, 2 down, 3 disabled).
    virtual bool GetButtonState(TMyButton* button, int& state) { return false; }
};
