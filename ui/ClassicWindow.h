// The described window: a window built from a "ui/" description file. The object named
// "window" gives its background, place, size and fade time; every other object whose
// "create" is set becomes a child widget, with this window as the listener of the buttons,
// sliders and text entries it creates. Screens and popups derive from it and handle their
// widgets in one place.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/StaticImage.h"
#include "core/ValueAnimators.h"
#include "ui/ButtonListener.h"
#include "ui/EditBox.h"
#include "ui/Slider.h"
#include "ui/Window.h"

class TUIBaseBox;
class TUIClassicWindow;
class TUIInfoHolder;

class TClassicWindow : public TMyWindow,
                       public TMyButtonListener,
                       public TBaseSliderListener,
                       public TMyEditListener {
public:
    // Auto-delete; with loadNow the file is read and the children are made at once.
    TClassicWindow(const std::string& path, bool loadNow);
    // A window of one object of the global description ("ui/interface.xml"): id 4, no
    // children, no holder of its own, and its owner deletes it.
    explicit TClassicWindow(const std::string& objectName);
    ~TClassicWindow() override;

    int GetKind() const override { return kWindowDescribed; }
    bool Update(float dt) override;
    void DrawSelf() override;
    void OnShow() override;
    void OnHide() override;
    // Centres the window and its background on the point.
    void PlaceAt(int x, int y) override;

    // The flag means nothing here; fly windows read it as "load the file too".
    virtual void LoadDescription(const std::string& path, bool flag);
    // The widget made of the description (a child of this window), or null.
    virtual TMyWindow* CreateChild(TUIBaseBox* info);
    // Deletes the current holder and returns a new, empty one.
    virtual TUIInfoHolder* CreateInfoHolder();
    // Works on the stored window description; the argument is the same pointer.
    virtual void ApplyWindowInfo(TUIClassicWindow* info);
    // Every direct child button gets the listener.
    virtual void SetButtonsListener(TMyButtonListener* listener);
    // Finishes the window with a result; the window manager removes it at its next update.
    virtual void Close(int result);

    int GetListenerKind() override { return GetKind(); }

    // Sizes the window by its background unless a side is kept, then centres it on the
    // description's "x", "y" (at 0, 0 without a description).
    void FitToBackground(int w, int h, bool keepW, bool keepH);
    // FitToBackground with the description's "w" and "h" kept when above 0, the
    // background's size or else the canvas's taken for the others.
    void FitToInfo(const TUIClassicWindow* info);

    TUIClassicWindow* GetWindowInfo() const { return mWindowInfo; }
    // The description file the window was built from; empty for a window of the global
    // description.
    const std::string& GetDescriptionPath() const { return mDescriptionPath; }
    TUIInfoHolder* GetInfoHolder() const { return mInfoHolder; }
    StaticImage& GetBackground() { return mBackground; }
    const IncValue& GetFade() const { return mFade; }
    int GetResult() const { return mResult; }

protected:
    IncValue mFade;
    // Owned by the holder, or by the global holder for the second constructor.
    TUIClassicWindow* mWindowInfo = nullptr;
    float mShownTime = 0.0f;
    StaticImage mBackground;
    int32_t mResult = -1;
    TUIInfoHolder* mInfoHolder = nullptr;
    std::string mDescriptionPath;
};
