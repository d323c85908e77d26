// The title screen ("ui/mainmenu.xml") over its animated room ("mainmenu.xml") and two frame
// animations ("but1.xml", "but2.xml"): play, options, help, profiles, more games and quit,
// the current player's name with a "not you?" link (only while there is one), and on a
// first start the way through the name and the difficulty to the map.
#pragma once

#include "graphics/CadrImage2.h"
#include "screens/BackgroundRoom.h"
#include "ui/ClassicWindow.h"
#include "ui/FlyWindowListener.h"

class TShadow;
class TSimpleTextImage;

constexpr int kMainMenuId = 5;
constexpr int kExitBoxId = 20;
constexpr int kDifficultyNoticeId = 307;

// The title sound plays on the first main menu of a run only.
extern bool gGameNameSoundPending;

class TMainMenu : public TClassicWindow, public TFlyWindowListener, public TMyWindowListener {
public:
    TMainMenu();
    ~TMainMenu() override;

    void OnShow() override;
    bool Update(float dt) override;
    void DrawSelf() override;
    void DrawAfterChildren() override;

    void OnButtonClick(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) override;
    void OnWindowMouseUp(TMyWindow* window, const MouseInfo& info) override;
    void OnFlyWindowClosed(TMyWindow* window, int id, int result) override;
    void OnFlyWindowShow(TMyWindow* window, int id) override;
    void OnFlyWindowHide(TMyWindow* window, int id) override;
    void OnFlyInEnd(TMyWindow* window, int id) override;

    // A fresh progress for the current player, then the difficulty (when none is chosen
    // yet) or the map.
    void StartNewGame();

    TCadrImage2 mButtonsAnim1;
    TCadrImage2 mButtonsAnim2;
    TBackgroundRoom mRoom;
    TMyWindow* mPlayButton = nullptr;
    TMyWindow* mOptionsButton = nullptr;
    TMyWindow* mHelpButton = nullptr;
    TMyWindow* mProfilesButton = nullptr;
    TMyWindow* mExitButton = nullptr;
    TMyWindow* mMoreGamesButton = nullptr;
    bool mFirstStartPending = true;
    // "Welcome," the player's name and "Not you?", shown only while there is a current player.
    TSimpleTextImage* mWelcomeLabel = nullptr;
    TSimpleTextImage* mNameLabel = nullptr;
    TSimpleTextImage* mNotYouLabel = nullptr;
    TShadow* mShadow = nullptr;
    // The popup the shadow was made for: only its leaving fades the shadow out, so that a
    // popup opened as another closes keeps the menu darkened.
    TMyWindow* mShadowOwner = nullptr;
    // The player the menu greets was written to the log once.
    bool mPlayerLogged = false;
    // The player had played a level before the new game began: only then does the notice
    // after the difficulty say that it applies from the next level.
    bool mPlayedBeforeNewGame = false;

private:
    void FindControls();
    void LoadBackground();
};
