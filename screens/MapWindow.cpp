/*
 * Shows one stage of the catalogue at a time as a grid of level buttons and lets the player pick a
 * level. OnShow measures the button picture and calls ShowStage, which builds the buttons from the
 * catalogue and the profile's results; paging calls ShowStage again. The buttons are plain objects
 * owned by this window, so its mouse and draw methods serve them by hand. Releasing the mouse on
 * one stores stage and level in the progress and opens the room screen. The window also owns one
 * reward tip, which it lends to the window manager while it shows.
 */
#include "screens/MapWindow.h"

#include <SDL.h>

#include <algorithm>
#include <tuple>

#include "core/Log.h"
#include "core/TextUtils.h"
#include "core/Termins.h"
#include "core/sound/SoundManager.h"
#include "render/Display.h"
#include "graphics/GameCursors.h"
#include "board/BoardMahjong.h"
#include "mahjong/GameTypes.h"
#include "mahjong/StageCatalog.h"
#include "screens/MainMenu.h"
#include "board/TileEffects.h"
#include "screens/DifficultyWindow.h"
#include "screens/RewardPlace.h"
#include "screens/RoomWindow.h"
#include "progress/Rewards.h"
#include "screens/TipWindow.h"
#include "progress/UserInfo.h"
#include "ui/Button.h"
#include "ui/UIBaseBox.h"
#include "ui/UIInfoHolder.h"
#include "ui/WindowManager.h"

namespace {

constexpr float kTipDelaySeconds = 1.5f;
constexpr int kBackquote = 96;

const ColorF kCaptionColor{0.15294f, 0.05490f, 0.00392f, 1.0f};

// The x and y of a description object of the map; false when it is missing.
bool ReadPoint(const TUIInfoHolder* holder, const char* name, int32_t& x, int32_t& y) {
    // A missing object leaves x and y untouched, so the caller's earlier values stay in force.
    const TUIBaseBox* info = holder ? holder->FindInfo(name) : nullptr;
    if (!info) return false;
    x = info->mX;
    y = info->mY;
    return true;
}

}  // namespace

int MapPictureIndex(int gameType) { return GameTypeOrUsual(gameType).mMapPicture; }

// The highest picture index plus one, not the number of types, because types may share a picture:
// indexes 0, 2 and 2 give 3. LoadImages sizes mLevelPictures by it, and ShowStage indexes that
// vector with MapPictureIndex.
int MapPictureCount() {
    int count = 0;
    for (const GameTypeRow& row : AllGameTypes()) count = std::max(count, row.mMapPicture + 1);
    return count;
}

// ---------------------------------------------------------------------------------------

MapLevelButton::MapLevelButton() {
    mCaption.SetFont("default");
    mCaption.SetRect(0, 0, 300, 20);
    mCaption.mAlignment = 0;
    mCaption.mColor = kCaptionColor;
    mCaption.mOverColor = kCaptionColor;
}

// The picture and the stars are shared by all buttons of the page, so source rectangle and
// position are set anew before each draw. The texture holds three states one above the other: at a
// height of 300 a cell is 100, and the pressed state starts at 200.
void MapLevelButton::Draw() {
    if (mPicture && mPicture->GetTexture().IsValid()) {
        const RefPtr<TTexture> texture = mPicture->GetTexture();
        const float cell = static_cast<float>(texture->GetHeight() / 3);
        const int state = mPressed ? 2 : mHovered ? 1 : 0;
        mPicture->mDrawParams.SetSourceRect(0.0f, cell * state, static_cast<float>(texture->GetWidth()), cell);
        mPicture->SetPosition(static_cast<float>(mX), static_cast<float>(mY), false);
        mPicture->Draw(1.0f);
    }
    // Stars and preview move two pixels right and down while the button is pressed.
    const int d = mPressed ? 2 : 0;
    for (int i = 0; i < 3; ++i) {
        // With two stars earned, i = 0 and 1 are gold and i = 2 is gray. Stars 20 wide with a
        // spacing of 5 stand at offsets 0, 25 and 50.
        StaticImage* star = i < mStars ? mGoldStar : mGrayStar;
        if (!star || !star->GetTexture().IsValid()) continue;
        const int step = star->GetTexture()->GetWidth() + mStarSpacing;
        star->SetPosition(static_cast<float>(mX + mStarX + d + i * step), static_cast<float>(mY + mStarY + d), false);
        star->Draw(1.0f);
    }
    mPreview.SetPosition(static_cast<float>(mX + mPreviewX + d), static_cast<float>(mY + mPreviewY + d), true);
    mPreview.Draw(1.0f);
}

// Leaving the button also releases it; coming back with the mouse still held shows it hovered, not
// pressed, until the next press.
bool MapLevelButton::UpdateHover(int x, int y) {
    const bool inside = Contains(x, y);
    if (inside) GetGameCursors()->Select("hand");
    mHovered = inside;
    if (!inside) mPressed = false;
    return inside;
}

// ---------------------------------------------------------------------------------------

TMapWindow::TMapWindow() : TClassicWindow("ui/map.xml", true), mEffects(true) {
    mAutoDelete = true;
    mColumns = kColumns;
    // Zero means that no tip is due; OnShow starts both delays.
    mClickTipDelay = mNextStageTipDelay = 0.0f;
    mNextStageButton = FindChildByName("nextcity");
    mPrevStageButton = FindChildByName("prevcity");
    mMenuButton = FindChildByName("menu");
    mStageLabel = dynamic_cast<TSimpleTextImage*>(FindChildByName("stagelbl"));
    // Each of these belongs in the description; a missing one is logged and counts as 0, 0.
    for (auto [name, x, y] : {std::tuple<const char*, int32_t*, int32_t*>{"BoardXY", &mGridX, &mGridY},
                              {"BoardSpaceWH", &mGapX, &mGapY},
                              {"StarXY", &mStarX, &mStarY}})
        if (!ReadPoint(mInfoHolder, name, *x, *y)) GetLog()->Write("ui/map.xml: no object %s", name);
    // Only the x of StarSpaceX matters; its y lands here and is dropped.
    int32_t unused = 0;
    if (!ReadPoint(mInfoHolder, "StarSpaceX", mStarSpacing, unused)) GetLog()->Write("ui/map.xml: no object StarSpaceX");
    mPreviewX = mPreviewY = 0;
    // This object is optional: without it the offset stays 0, 0 and nothing is logged.
    ReadPoint(mInfoHolder, "Prev", mPreviewX, mPreviewY);

    mTipWindow = new TipWindow("", TipWindow::kHoverTipLayout);
    mTipWindow->mId = kMapRewardTipId;
    // The map keeps the tip for its whole life and deletes it in the destructor, so the tip must
    // not delete itself when it closes.
    mTipWindow->mAutoDelete = false;
    mTipWindow->mVisible = false;
    LoadImages();
    mUnlockAll = false;
}

TMapWindow::~TMapWindow() {
    // The tip has to leave the manager before it is deleted, or the manager would be left holding
    // a dangling pointer.
    TakeOutRewardTip();
    delete mTipWindow;
    mTipWindow = nullptr;
    ClearLevelButtons();
    mEffects.Clear();
}

void TMapWindow::LoadImages() {
    // The level buttons keep pointers into this vector, so it must not be resized while any button
    // exists.
    mLevelPictures.assign(static_cast<size_t>(MapPictureCount()), StaticImage());
    // Indexes count from 0 and the files from 1: index 0 loads "level1".
    for (int i = 0; i < MapPictureCount(); ++i)
        mLevelPictures[static_cast<size_t>(i)].Load(FormatString("textures/map/level%d", i + 1));
    mGrayStar.Load("textures/map/graystar");
    mGoldStar.Load("textures/map/goldstar");
    mCaptionPlate.Load("textures/map/plashka_mini");
    mRoom.Load("map.xml");
}

void TMapWindow::TakeOutRewardTip() {
    TMyWindowManager* manager = FindWindowManager();
    if (manager && mTipWindow && manager->ContainsWindow(mTipWindow)) manager->Remove(mTipWindow);
}

void TMapWindow::OnShow() {
    GetLog()->Write("show map");
    mEffects.Clear();
    const RefPtr<TTexture> first = mLevelPictures[0].GetTexture();
    // The first picture sets the cell size for the whole grid, a third of its height because of
    // the three states. This must precede ShowStage, which places the buttons by it.
    mButtonWidth = first.IsValid() ? first->GetWidth() : 0;
    mButtonHeight = first.IsValid() ? first->GetHeight() / 3 : 0;
    // A profile past the first stage before that stage was done (saved by a game that let
    // its last level open the next stage) still opens on the first: a locked stage is
    // never shown.
    const int stage = GetUserInfo()->GetCurrentProgress().mStage;
    ShowStage(stage > 0 && IsStageLocked() ? 0 : stage);
    mClickTipDelay = mNextStageTipDelay = kTipDelaySeconds;
    UpdateStageButtons();
    AddRewardPlaces(this, this);
    mRoom.Show();
    TSoundManager* sound = GetSoundManager();
    if (!sound->IsMusicPlaying("mainmenu")) sound->PlayMusic("mainmenu");
}

void TMapWindow::OnHide() { CloseTipWindow(false); }

// ShowStage does not call this, so whoever changes the page does so afterwards. With five stages
// "next" is disabled at index 4 and "previous" at index 0.
void TMapWindow::UpdateStageButtons() {
    if (mNextStageButton) mNextStageButton->mDisabled = mShownStage >= gStageCatalog.StageCount() - 1;
    if (mPrevStageButton) mPrevStageButton->mDisabled = mShownStage <= 0;
}

void TMapWindow::ClearLevelButtons() {
    for (MapLevelButton* button : mLevelButtons) delete button;
    mLevelButtons.clear();
}

// Fills the grid row by row. With 4 columns, index 5 is column 1 of row 1; a width of 100, a gap
// of 10 and a grid x of 50 put it at x = 110 * 1 + 50 = 160.
void TMapWindow::CellOrigin(int index, int& x, int& y) const {
    const int column = index % mColumns, row = index / mColumns;
    x = (mButtonWidth + mGapX) * column + mGridX;
    y = (mButtonHeight + mGapY) * row + mGridY;
}

// Replaces the whole page and frees the old buttons, so no pointer to a button may be kept across
// this call. The profile's own stage is left alone: turning pages changes only mShownStage, and
// the progress follows when a level is picked. The caller ensures that the stage exists.
void TMapWindow::ShowStage(int stage) {
    mEffects.Clear();
    mShownStage = stage;
    ClearLevelButtons();
    if (mStageLabel) {
        mStageLabel->mTermKey.clear();
        mStageLabel->mText = GetTermins()->GetTermW("map_stage") +
                             WidenBytes(FormatString(" %d / %d", stage + 1, gStageCatalog.StageCount()));
    }
    TUserInfo* profile = GetUserInfo();
    const int levels = gStageCatalog.LevelCount(stage);
    bool highlighted = false;
    for (int a = 0; a < levels; ++a) {
        const int global = GetGlobalLevelIndex(stage, a, gStageCatalog.mStages);
        const LevelResult* result = profile->GetLevelResult(global);
        const auto* level = dynamic_cast<const TLevelInfoMahjong*>(GetLevelByIndex(global, gStageCatalog.mStages));
        // A level that is missing or not a mahjong one still gets a button, with type 0 and no
        // preview.
        const int gameType = level ? level->mLayType : 0;
        const int stars = result ? result->mBestStars : 0;

        auto* button = new MapLevelButton();
        button->mStarX = mStarX;
        button->mStarY = mStarY;
        button->mPreviewX = mPreviewX;
        button->mPreviewY = mPreviewY;
        button->mStarSpacing = mStarSpacing;
        if (level) button->mPreview.Load("textures/layouts/" + level->mBaseName);
        button->mCaption.SetTerm(GetGameTypeName(gameType));
        button->mStars = stars;
        button->mPicture = &mLevelPictures[static_cast<size_t>(MapPictureIndex(gameType))];
        button->mGoldStar = &mGoldStar;
        button->mGrayStar = &mGrayStar;
        button->mPlate = &mCaptionPlate;
        CellOrigin(a, button->mX, button->mY);
        button->mW = mButtonWidth;
        button->mH = mButtonHeight;
        // Only the first level without a star gets the ring. The test is on stars, so a level with
        // a score but no star counts too.
        if (!highlighted && stars == 0) {
            // The next level to play pulses until the page changes.
            highlighted = true;
            auto* ring = new EffectChange3One(static_cast<float>(button->mX + mButtonWidth / 2),
                                              static_cast<float>(button->mY + mButtonHeight / 2), 0.0f, 0.0f, 0.0f,
                                              0.0f, 0.0f, 3.0f, 1.0f);
            ring->mCycles = -1;
            mEffects.Add(ring);
        }
        // Centres the caption over the button and so needs the button's x and width set first: x
        // 200 and width 120 with a caption 300 wide give 200 + 60 - 150 = 110.
        button->mCaption.SetPosition(static_cast<int>(button->mX + button->mW * 0.5f - button->mCaption.GetWidth() * 0.5f),
                                     button->mY);
        mLevelButtons.push_back(button);
    }
}

// The leading :: reaches the free function, which this member's name would otherwise hide.
bool TMapWindow::IsRewardFlying() { return ::IsRewardFlying(this); }

// There is one lock for all later stages: it opens once every level of the first stage has a best
// score above zero, whatever the stars. Levels of the first stage are looked up by their plain
// index, which serves as the global one. A first stage without levels locks nothing.
bool TMapWindow::IsStageLocked() const {
    if (mUnlockAll) return false;
    TUserInfo* profile = GetUserInfo();
    const int firstStage = gStageCatalog.LevelCount(0);
    for (int i = 0; i < firstStage; ++i) {
        const LevelResult* result = profile->GetLevelResult(i);
        if (!result || result->mBestScore == 0) return true;
    }
    return false;
}

bool TMapWindow::Update(float dt) {
    TClassicWindow::Update(dt);
    mRoom.Update(dt);
    // A delay stops at zero once it has run out, so each tip is tried once per OnShow.
    if (mClickTipDelay > 0.0f) {
        mClickTipDelay -= dt;
        if (mClickTipDelay <= 0.0f) {
            mClickTipDelay = 0.0f;
            // A stage without levels has no button to point at, and so no tip.
            if (!mLevelButtons.empty()) {
                const MapLevelButton& b = *mLevelButtons.front();
                // Points a third of the way along the first button, 20 above its lower edge: a
                // button at 200, 100 of size 120 by 90 gives 240, 170.
                ShowTip(kTipClickToPlay, b.mX + b.mW / 3, b.mY + b.mH - 20, false, true);
            }
        }
    }
    // OnShow gives both delays the same 1.5 seconds, so they run out in the same update, the click
    // tip being asked for first. This one also needs five levels done.
    if (mNextStageTipDelay > 0.0f) {
        mNextStageTipDelay -= dt;
        if (mNextStageTipDelay <= 0.0f) {
            mNextStageTipDelay = 0.0f;
            mClickTipDelay = 0.0f;
            TUserInfo* profile = GetUserInfo();
            if (mNextStageButton && profile->HasFiveLevelsDone(profile->GetCurrentProgress()))
                ShowTip(kTipNextStage, mNextStageButton->GetX(),
                              mNextStageButton->GetY() + mNextStageButton->GetHeight() - 40, false, true);
        }
    }
    mEffects.Update(dt);
    return false;
}

void TMapWindow::DrawSelf() {
    mRoom.DrawBehind(mBackground, mAlpha);
    for (MapLevelButton* button : mLevelButtons) button->Draw();
    mEffects.Draw();
}

// Captions come after all buttons and the room's front, so that neither covers a caption wider
// than its button.
void TMapWindow::DrawAfterChildren() {
    mRoom.Draw();
    for (MapLevelButton* button : mLevelButtons) {
        if (!button->mHovered) continue;
        if (button->mPlate) {
            button->mPlate->SetPosition(static_cast<float>(button->mX + button->mW / 2),
                                        static_cast<float>(button->mY + 14), true);
            button->mPlate->Draw(1.0f);
        }
        button->mCaption.Draw();
    }
}

void TMapWindow::OnMouseDown(const MouseInfo& info) {
    TClassicWindow::OnMouseDown(info);
    // Bit 0 of buttons must be set here and again in OnMouseUp, so a release has to report the
    // button that was let go.
    if ((info.buttons & 1) == 0) return;
    for (MapLevelButton* button : mLevelButtons) {
        const bool inside = button->Contains(info.x, info.y);
        button->mHovered = button->mPressed = inside;
        if (inside) break;
    }
}

void TMapWindow::OnMouseMove(const MouseInfo& info) {
    TClassicWindow::OnMouseMove(info);
    // The default cursor comes first, since UpdateHover then selects the hand for a button under
    // the mouse; the other way round the hand would be lost.
    GetGameCursors()->SetDefault();
    for (MapLevelButton* button : mLevelButtons) button->UpdateHover(info.x, info.y);
}

void TMapWindow::OnMouseUp(const MouseInfo& info) {
    TClassicWindow::OnMouseUp(info);
    if ((info.buttons & 1) == 0) return;
    // The pick goes by where the mouse is released; mPressed affects only the drawing.
    int picked = -1;
    for (size_t i = 0; i < mLevelButtons.size(); ++i) {
        MapLevelButton* button = mLevelButtons[i];
        button->mHovered = button->mPressed = false;
        if (button->Contains(info.x, info.y)) {
            picked = static_cast<int>(i);
            break;
        }
    }
    if (picked < 0) return;
    // Both values are stored before the room screen is created. mLevel is the index within the
    // shown stage, not the global one.
    UserProgress& progress = GetUserInfo()->GetCurrentProgress();
    progress.mStage = mShownStage;
    progress.mLevel = picked;
    GetLog()->Write("map: level %d of stage %d", picked, mShownStage);
    LeaveFor(new TRoomWindow());
}

// Every way out of the map passes here, so that no tip stays behind over the next screen. A null
// screen only clears the tips.
void TMapWindow::LeaveFor(TMyWindow* screen) {
    CloseTipWindow(false);
    TakeOutRewardTip();
    if (screen) GetWindowManager()->PushWindow(screen, true, 1);
}

bool TMapWindow::OnKeyUp(const KeyInfo& info) {
    // Toggles the lock for this window only; a new map starts locked again.
    if (info.key == kBackquote)
        mUnlockAll = !mUnlockAll;
    else if (info.key == SDLK_F5)
        GetTermins()->LoadTxt("termins.txt");
    return true;
}

void TMapWindow::OnButtonClick(int, TMyWindow*, int buttonId, TMyButton*) {
    switch (buttonId) {
        case kMenuId: LeaveFor(new TMainMenu()); return;
        case kPrevStageId:
            if (mShownStage > 0) ShowStage(mShownStage - 1);
            break;
        case kNextStageId:
            // An open tip is closed before the lock is tested, so the locked-stages tip does not
            // appear beside an older one.
            CloseTipWindow(false);
            if (IsStageLocked()) {
                ShowTip(kTipLockedStages, gVirtualWidth / 2, gVirtualHeight / 2, true, false);
                // The page has not changed, so the stage buttons need no update.
                return;
            }
            if (mShownStage < gStageCatalog.StageCount() - 1) ShowStage(mShownStage + 1);
            break;
        default: return;
    }
    UpdateStageButtons();
}

void TMapWindow::OnWindowEnter(TMyWindow* window) {
    if (!mTipWindow) return;
    // The kind is tested before the static_cast, which checks nothing itself; a null window or
    // another kind ends up as no place.
    auto* place = window && window->GetKind() == kWindowRewardPlace ? static_cast<TRewardPlace*>(window) : nullptr;
    // Entering anything but a filled reward place removes the tip at once, as does a reward still
    // in flight, whereas leaving a place merely starts the fade.
    if (!place || IsRewardFlying() || !place->mReward) {
        TakeOutRewardTip();
        return;
    }
    const TReward* reward = place->mReward;
    mTipWindow->SetText(reward->mGot ? reward->mHintComplete : reward->mHint);
    mTipWindow->PlaceNear(reward->mTipX, reward->mTipY);
    mTipWindow->mVisible = true;
    // Back on a reward before the tip has faded out: the same tip comes back.
    if (GetWindowManager()->ContainsWindow(mTipWindow))
        mTipWindow->Keep();
    else
        GetWindowManager()->PushWindow(mTipWindow, false, 0);
}

// The tip lies over the level grid: it fades out rather than vanish, and a click on it while
// it shows reaches the tip, never the level beneath it.
void TMapWindow::OnWindowLeave(TMyWindow*) {
    TMyWindowManager* manager = FindWindowManager();
    if (manager && mTipWindow && manager->ContainsWindow(mTipWindow)) mTipWindow->StartClosing();
}

// Registers the makers through which other code can open these screens, so it has to run before
// the first of them is asked for. Each call of the map factory creates a new window.
void InstallWayInScreens() {
    InstallDifficultyWindowMaker();
    SetMapScreenFactory([]() -> TMyWindow* { return new TMapWindow(); });
}
