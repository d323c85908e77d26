// ui/: windows, the window manager, widgets and the UI descriptions. It may use graphics/,
// core/ and the bottom floor, and must not know scenes, the board or any particular screen;
// screens are built on it, never the other way round.
//
// The window base: every widget and screen is a node of a window tree that draws, updates,
// hit-tests and takes mouse and key input. Top-level windows are routed by the window manager.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TMyWindow;

// What a window's mouse operations receive: the pointer local to the window (0,0 is its
// top-left corner) and the held-button mask (1 left, 2 right).
struct MouseInfo {
    int32_t x = 0;
    int32_t y = 0;
    int32_t buttons = 0;
};

// What a window's key operations receive: the SDL key code and the SDL modifier bits.
struct KeyInfo {
    int32_t key = 0;
    int32_t mod = 0;
};

enum WindowKind : int {
    kWindowPlain = 0,
    kWindowButton = 1,
    kWindowDescribed = 2,
    kWindowTextLabel = 4,
    kWindowFly = 6,
    kWindowImage = 7,
    kWindowRewardPlace = 1000,
};

// How an owner watches a window; every operation has a default, so owners override only
// what they need. Windows never delete their listener.
class TMyWindowListener {
public:
    virtual void OnWindowEnter(TMyWindow* window) {}
    virtual void OnWindowLeave(TMyWindow* window) {}
    virtual void OnWindowMouseDown(TMyWindow* window, const MouseInfo& info) {}
    virtual void OnWindowMouseUp(TMyWindow* window, const MouseInfo& info) {}
    virtual void OnWindowMouseMove(TMyWindow* window, const MouseInfo& info) {}
    // Decides whether the window can be hit at (x, y), local to the window.
    virtual bool AcceptWindowHit(TMyWindow* window, int x, int y) { return true; }
    // The window manager pushed the window without a fade, or showed it as a popup.
    virtual void OnWindowShown(TMyWindow* window) {}
    // The window manager took the window out of its lists.
    virtual void OnWindowClosed(TMyWindow* window) {}

protected:
    ~TMyWindowListener() = default;
};

// The tree, the alpha and the life-cycle flags.
class TMyWindowContainer {
public:
    TMyWindowContainer() = default;
    TMyWindowContainer(const TMyWindowContainer&) = delete;
    TMyWindowContainer& operator=(const TMyWindowContainer&) = delete;
    virtual ~TMyWindowContainer() = default;

    virtual int GetKind() const { return kWindowPlain; }
    // Updates every child (their results are ignored); true when this window has finished.
    virtual bool Update(float dt);
    virtual void SetAlpha(float alpha) { mAlpha = alpha; }
    // The product of every ancestor's alpha; the window's own alpha is not included.
    virtual float GetInheritedAlpha() const;
    virtual bool IsDelayOver() const { return mShowDelay == 0.0f; }
    // Counts the show delay down (never below 0); true once it is over.
    virtual bool TickDelay(float dt);
    virtual void ReloadGraphics();
    virtual void ReleaseGraphics();

    std::string mName;
    int32_t mId = -1;
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mW = 0;
    int32_t mH = 0;
    // Set by the parent to its own X, Y only while it draws this child.
    int32_t mDrawOffsetX = 0;
    int32_t mDrawOffsetY = 0;
    TMyWindow* mParent = nullptr;
    // Owned; drawn first to last, hit-tested last to first.
    std::vector<TMyWindow*> mChildren;
    bool mVisible = true;
    bool mDisabled = false;
    bool mAutoDelete = false;
    bool mFinished = false;
    float mShowDelay = 0.0f;
    float mAlpha = 1.0f;
    bool mHovered = false;
};

class TMyWindow : public TMyWindowContainer {
public:
    TMyWindow() = default;
    ~TMyWindow() override;

    virtual void SetListener(TMyWindowListener* listener) { mListener = listener; }
    virtual void Draw();
    virtual void DrawSelf() {}
    virtual void DrawAfterChildren() {}
    virtual void OnMouseDown(const MouseInfo& info);
    virtual void OnMouseMove(const MouseInfo& info);
    virtual void OnMouseUp(const MouseInfo& info);
    virtual void OnMouseDrag(const MouseInfo& info) {}
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    // On: the cursor "hand"; off: the cursor set's default cursor.
    virtual void SetHandCursor(bool on);
    virtual void OnShow();
    virtual void OnHide();
    virtual void Show();
    virtual void Hide();
    // Offered to the children in order until one takes it.
    virtual bool OnKeyDown(const KeyInfo& info);
    virtual bool OnKeyUp(const KeyInfo& info);
    virtual void OnTextInput(int32_t code);
    // (x, y) in the parent's coordinates.
    virtual bool ContainsPoint(int x, int y) const;
    // (x, y) local to the window.
    virtual bool HitTestPixel(int x, int y) { return true; }
    // (x, y) in the parent's coordinates.
    virtual bool HitTest(int x, int y);
    virtual void SetPosition(int x, int y) { SetRect(x, y, GetWidth(), GetHeight()); }
    virtual void SetSize(int w, int h) { SetRect(GetX(), GetY(), w, h); }
    virtual int GetX() const { return mX; }
    virtual int GetY() const { return mY; }
    virtual int GetCenterX() const { return mW / 2 + mX; }
    virtual int GetCenterY() const { return mH / 2 + mY; }
    virtual int GetWidth() const { return mW; }
    virtual int GetHeight() const { return mH; }
    virtual void SetHeight(int h) { mH = h; }
    virtual void SetWidth(int w) { mW = w; }
    virtual void SetPaused(bool paused) { mPaused = paused; }
    virtual bool IsPaused() const { return mPaused; }
    virtual void MoveBy(int dx, int dy);
    virtual void PlaceAt(int x, int y) { SetRect(x, y, GetWidth(), GetHeight()); }
    struct Rect {
        int x, y, w, h;
    };
    virtual void SetRectFrom(const Rect& r) { SetRect(r.x, r.y, r.w, r.h); }
    // Stores the size, then the anchored position.
    virtual void SetRect(int x, int y, int w, int h);
    virtual void RefreshText() {}
    // Takes hover away from children the point (parent coordinates) has left; never gives it.
    virtual void UpdateChildHover(int x, int y);
    // Moves the window to the end of its parent's children: drawn last, hit first.
    virtual void BringToFront();
    virtual bool IsInteractive() const { return mVisible && mAlpha > 0.0f; }
    // The top-left corner for a given anchor point, following the two anchors.
    virtual void Align(int x, int y, int& outX, int& outY) const;

    // Makes this window the child's parent and appends it unless it is listed already.
    void AddChild(TMyWindow* child);
    TMyWindow* FindChildById(int id) const;
    TMyWindow* FindChildByName(const std::string& name) const;
    bool IsDescendant(const TMyWindow* window) const;
    // The window's X, Y plus those of every ancestor.
    void GetAbsolutePosition(int& x, int& y) const;
    void SetChildrenDisabled(bool disabled);
    void DetachChildren(bool deleteChildren, bool recursive);
    // The deepest window under (x, y) in the parent's coordinates, later children winning;
    // null when none. The local out values are written only when given.
    TMyWindow* FindWindowAt(int x, int y, bool* handled, int* localX, int* localY);

    TMyWindowListener* GetListener() const { return mListener; }

    bool mHandCursor = false;
    bool mPaused = false;
    TMyWindowListener* mListener = nullptr;
    std::string mEnterSound;
    std::string mLeaveSound;
    std::string mDownSound;
    // 0 centred on the given point, 1 right (bottom) edge on it, anything else left (top) edge.
    int32_t mVAnchor = -1;
    int32_t mHAnchor = -1;
};
