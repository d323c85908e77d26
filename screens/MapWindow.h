// The level chooser ("ui/map.xml"): one stage of the stage catalogue at a time as a grid of
// level buttons, seven to a row, each showing the game type by its picture, the player's
// best stars and a preview of the layout, with the game type's name while hovered. Two
// buttons page through the stages (the later ones locked until the first is finished), a
// third returns to the main menu; the reward places sit on the screen and the room
// "map.xml" is drawn over it all.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/ObjectsManager.h"
#include "graphics/StaticImage.h"
#include "screens/BackgroundRoom.h"
#include "ui/ClassicWindow.h"
#include "ui/SimpleTextImage.h"

constexpr int kMapRewardTipId = 312;

// One level of the shown stage: a plain record drawn and hit-tested by the map.
class TipWindow;

class MapLevelButton {
public:
    MapLevelButton();

    void Draw();
    // Hover follows the canvas point; leaving also drops the pressed look. True when inside.
    bool UpdateHover(int x, int y);
    bool Contains(int x, int y) const { return mX <= x && x < mX + mW && mY <= y && y < mY + mH; }

    int32_t mX = 0, mY = 0, mW = 0, mH = 0;
    StaticImage* mPicture = nullptr;
    StaticImage* mGoldStar = nullptr;
    StaticImage* mGrayStar = nullptr;
    StaticImage mPreview;
    bool mHovered = false;
    bool mPressed = false;
    int32_t mStars = 0;
    int32_t mStarX = 0, mStarY = 0;
    int32_t mPreviewX = 49, mPreviewY = 50;
    int32_t mStarSpacing = 0;
    TSimpleTextImage mCaption;
    StaticImage* mPlate = nullptr;
};

class TMapWindow : public TClassicWindow, public TMyWindowListener {
public:
    enum ButtonId : int { kMenuId = 1, kPrevStageId = 20, kNextStageId = 21 };
    static constexpr int kColumns = 7;

    TMapWindow();
    ~TMapWindow() override;

    void OnShow() override;
    void OnHide() override;
    bool Update(float dt) override;
    void DrawSelf() override;
    void DrawAfterChildren() override;
    void OnMouseDown(const MouseInfo& info) override;
    void OnMouseMove(const MouseInfo& info) override;
    void OnMouseDrag(const MouseInfo& info) override { OnMouseMove(info); }
    void OnMouseUp(const MouseInfo& info) override;
    bool OnKeyUp(const KeyInfo& info) override;
    void OnButtonClick(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) override;
    void OnWindowEnter(TMyWindow* window) override;
    void OnWindowLeave(TMyWindow* window) override;

    void ShowStage(int stage);
    void ClearLevelButtons();
    bool IsRewardFlying();
    // The later stages stay shut until every level of the first one is completed.
    bool IsStageLocked() const;
    // The top-left corner of the grid cell of a level index of the page.
    void CellOrigin(int index, int& x, int& y) const;

    ObjectsManager mEffects;
    std::vector<MapLevelButton*> mLevelButtons;
    TMyWindow* mNextStageButton = nullptr;
    TMyWindow* mPrevStageButton = nullptr;
    TMyWindow* mMenuButton = nullptr;
    // Child "stagelbl", when the description has it: which stage is shown, of how many.
    TSimpleTextImage* mStageLabel = nullptr;
    int32_t mColumns = kColumns;
    int32_t mButtonWidth = 0, mButtonHeight = 0;
    int32_t mGridX = 0, mGridY = 0;
    int32_t mGapX = 0, mGapY = 0;
    int32_t mStarX = 0, mStarY = 0;
    int32_t mPreviewX = 0, mPreviewY = 0;
    int32_t mStarSpacing = 0;
    // One button strip per map picture that a game type names (MapPictureCount).
    std::vector<StaticImage> mLevelPictures;
    StaticImage mGrayStar, mGoldStar;
    StaticImage mCaptionPlate;
    int32_t mShownStage = 0;
    float mClickTipDelay = 0.0f;
    float mNextStageTipDelay = 0.0f;
    TBackgroundRoom mRoom;
    // The reward places' hover tip (window id 312); owned, never auto-deleted.
    TipWindow* mTipWindow = nullptr;
    bool mUnlockAll = false;

private:
    void LoadImages();
    void UpdateStageButtons();
    // Window 312 out of the window manager (the map keeps and deletes it).
    void TakeOutRewardTip();
    void LeaveFor(TMyWindow* screen);
};

// The picture index of a game type (its row's, the usual row's for a code without one):
// its button strip "textures/map/level<n+1>".
int MapPictureIndex(int gameType);
// The number of button strips the map loads: one past the highest picture of a game type.
int MapPictureCount();

// Lets the board and the game menu open the way-in screens they lead back to: the map
// after a stage and the difficulty window.
void InstallWayInScreens();
