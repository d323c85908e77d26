// Fly windows: described windows that fly in from a start point to their place (first
// horizontally, then vertically), stay, and fly out to an end point when a button is
// clicked, when the owner closes them or after a set time; then they report the closing
// code and finish, and the window manager deletes them. Owners follow them through
// TFlyWindowListener.
#pragma once

#include <cstdint>
#include <string>

#include "core/ValueAnimators.h"
#include "ui/ClassicWindow.h"
#include "ui/FlyWindowListener.h"

class TUIFlyWindow;

class TFlyWindow : public TClassicWindow {
public:
    enum FlyState : int32_t { kSetUp = 0, kFlyingIn = 1, kShown = 2, kFlyingOut = 3, kClosed = 4 };

    // With loadNow the file is read, the children made and the fly-in set up at once.
    TFlyWindow(TFlyWindowListener* listener, bool loadNow, const std::string& path);
    ~TFlyWindow() override = default;

    int GetKind() const override { return kWindowFly; }
    bool Update(float dt) override;
    void OnShow() override;
    void OnHide() override;
    // Child windows of a fly window take input only while it is shown at its place.
    bool IsInteractive() const override;
    // With loadBase the file is loaded too; without, the fly parameters are read from the
    // description already loaded.
    void LoadDescription(const std::string& path, bool loadBase) override;
    // Keeps the result and flies out.
    void Close(int result) override;
    // The fly description belongs to the holder that goes here.
    TUIInfoHolder* CreateInfoHolder() override;
    // A click closes the window with the button's id, after the hook and the listener.
    void OnButtonClick(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) override;

    // Hooks for subclasses, empty here.
    virtual void OnFlyInEnd(TMyWindow* window, int id) {}
    virtual void OnFlyClosed(TMyWindow* window, int id, int result) {}
    virtual void OnFlyButtonClick(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) {}
    virtual void OnFlyInStart(TMyWindow* window, int id) {}
    virtual void OnFlyOutStart(TMyWindow* window, int id) {}

    // Flies from the current point to the end point. A window without fly parameters has
    // nowhere to fly: it closes at its next update without moving.
    void StartFlyOut();
    // Centres the window and its background on the tween point.
    void PlaceOnTween();

    int32_t GetState() const { return mState; }
    float GetShownTime() const { return mShownTime; }
    TUIFlyWindow* GetFlyInfo() const { return mFlyInfo; }
    const IncValue& GetTweenX() const { return mTweenX; }
    const IncValue& GetTweenY() const { return mTweenY; }
    TFlyWindowListener* GetFlyListener() const { return mFlyListener; }
    void SetFlyListener(TFlyWindowListener* listener) { mFlyListener = listener; }

protected:
    TFlyWindowListener* mFlyListener = nullptr;
    IncValue mTweenX;
    IncValue mTweenY;
    // Owned by the holder.
    TUIFlyWindow* mFlyInfo = nullptr;
    int32_t mState = kShown;
    std::string mFlyInSound = "flywindow";
    std::string mFlyOutSound = "flywindow";

private:
    bool FadesOut() const;
    // Advances the x tween, and the y tween only once the x tween has arrived; true when
    // both have arrived.
    bool AdvanceTweens(float dt);
};
