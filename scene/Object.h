// The scene object: the base of everything a room, pocket or game space holds, of the
// puzzle and visual object classes and of the mahjong layouts. It adds to the drawable the
// object tree, the values of its `object` description element, the click and tool steps
// with their after-lists, the hint data, its image with frame cells, and a fixed table of
// virtual operations that subclasses override selectively (a subclass's own virtual
// operations come after all of these).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ValueTypes.h"
#include "graphics/DrawObject.h"
#include "scene/ObjectListener.h"
#include "scene/StepValues.h"

class StaticImage;
class TBaseBuffer;
class TEffector;
class TExecuter;
class TGameSpace;
class TTool;
class TiXmlElement;

// The mouse event a room hands to its space and the space to its objects.
struct SceneMouseEvent {
    int32_t mX = 0;  // canvas pixels
    int32_t mY = 0;
    TTool* mTool = nullptr;  // the held tool, null when none
    int32_t mButton = 0;
};

// One entry of an object's "tools" or "toolsae" list.
struct ToolUseRecord {
    std::string mToolId;
    std::string mParam;  // third field of a "tools" entry; empty for "toolsae"
    // "tools": 0 for no/empty/"true" second field, 1 for "false", 2 for other text.
    // "toolsae": 1 for "true", else 0. A used record of mode 0 is a tool given to the player.
    int32_t mMode = 0;
    uint8_t mUsed = 0;
    TObject* mOwner = nullptr;  // the object for "tools", null for "toolsae"
};

// One `wrongtoolhint` child element: the hint texts shown when that tool is refused.
struct WrongToolHint {
    std::string mToolId;
    std::vector<std::string> mHints;
};

// A frame cell of the object's image sheet.
struct FrameRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The unbounded step count of descriptions that give no limit.
constexpr int32_t kUnlimitedSteps = 99999999;

// Anchors of the stored position (mDrawType).
enum ObjectDrawType : int32_t {
    kDrawTopLeft = 0,
    kDrawCentred = 1,
    kDrawRightBottom = 2,
    kDrawCentreBottom = 4,
};

enum ObjectBlendMode : int32_t { kObjectBlendNormal = 1, kObjectBlendAdditive = 2, kObjectBlendMultiply = 3 };
enum ObjectAnimMode : int32_t { kAnimNone = 0, kAnimLoop = 1, kAnimOnce = 2 };
enum ObjectHintMode : int32_t { kHintModeDefault = 0, kHintModeNoHint = 1, kHintModeShowHint = 2 };

class TObject : public DrawObject {
public:
    TObject();
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    ~TObject() override;

    // --- Drawable operations as a scene object answers them.
    void Draw(float alphaFactor) override {}  // objects draw through DrawTree
    bool Update(float dt) override;           // always false
    void SetPosition(float x, float y, bool moveChildren) override;
    void SetVisible(bool visible) override;
    float GetX() const override;  // the drawn position, by the anchor rule
    float GetY() const override;

    // --- The scene object's own operations, in their fixed order.
    virtual int32_t GetType() const { return 0; }
    virtual bool OnMouseDown(const SceneMouseEvent& event);
    virtual bool OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready);
    virtual bool OnMouseUp(const SceneMouseEvent& event);
    virtual bool OnMouseDrag(const SceneMouseEvent& event) { return false; }
    virtual void LoadTextures();
    virtual void UnloadTextures();
    virtual void RoomNotify() {}
    virtual void PassDownC(int32_t value);
    virtual void LoadState(TBaseBuffer& buffer);
    // Reads the `object` element; folder is the caller's image folder.
    virtual void Load(const TiXmlElement* element, const std::string& folder);
    virtual void OnLoaded() {}
    virtual void PassDownD(int32_t value);
    virtual void SaveState(TBaseBuffer& buffer);
    virtual void OnFirstShow();
    virtual void OnShow();
    virtual void OnHide();
    virtual void Activate(int32_t step, int32_t x, int32_t y);
    virtual void ActivateNoArgs() { Activate(0, 0, 0); }
    virtual void Deactivate(int32_t step, int32_t x, int32_t y);
    virtual void DeactivateNoArgs() { Deactivate(0, 0, 0); }
    virtual bool IsActive() const { return mActive != 0; }
    virtual void OnClicked(int32_t step, int32_t x, int32_t y) {}
    virtual void Unlock() { mLocked = 0; }
    virtual void Lock();
    virtual bool IsLocked() const { return mLocked != 0; }
    virtual void OnMouseEnter(int32_t x, int32_t y);
    virtual void OnMouseLeave(int32_t x, int32_t y);
    virtual void PassDownA(int32_t value);
    virtual void PassDownB(int32_t value);
    virtual void RunToolStepLists(int32_t x, int32_t y);
    virtual void RunClickStepLists(int32_t x, int32_t y);
    virtual void RunEventStepLists(int32_t index);
    virtual void ResetState() {}
    virtual void ResetSteps();
    // The object's own area, without its children.
    virtual bool PointInside(int32_t x, int32_t y);
    virtual TObject* FindChildAt(int32_t x, int32_t y, bool respectLock);
    virtual bool HitTest(int32_t x, int32_t y, bool respectLock);
    virtual bool GetLastHit(int32_t x, int32_t y, bool respectLock);
    virtual void DrawTree();
    virtual void DrawSelf();
    virtual void DrawOverlay() {}
    virtual void DrawDebugRect();
    virtual bool AcceptsTools() const;
    virtual bool AcceptsTool(TTool* tool);
    virtual TObject* FindChildAcceptingTool(TTool* tool);
    virtual bool IsToolToOpenPocket(TTool* tool) const;
    virtual bool IsToolToOpenMinigame(TTool* tool) const;
    virtual TObject* FindObjectNeedingTool(const std::string& toolId);
    virtual void CollectHintObjects(std::vector<TObject*>& out);
    virtual void MoveBy(int32_t dx, int32_t dy);
    // Deletes the hint effect, the image and all children.
    virtual void Clear();
    virtual int32_t GetWidth() const;
    virtual int32_t GetHeight() const;
    virtual int32_t GetCenterX() const;
    virtual int32_t GetCenterY() const;
    virtual bool WasToolUsed(const std::string& toolId) const;
    virtual bool AllToolsUsed() const;
    // records is mTools or mToolsAE.
    virtual bool MarkToolUsed(int32_t index, std::vector<ToolUseRecord>& records);
    virtual bool CanShowXoHint() const;
    virtual bool IsBlinkHintEnabled() const;
    virtual void CreateXoHint();
    virtual bool IsMovable() const { return mMoveable != 0 || !mEffectorName.empty(); }
    virtual std::string GetWrongToolReaction(TTool* tool);
    virtual void AddChild(TObject* child);
    virtual bool RemoveChild(TObject* child);
    virtual void SetAlpha(float alpha);
    virtual void SetCentered();
    virtual void StartEffector();
    virtual void StopEffector();
    virtual void OnEffectorFinished(int32_t channel) {}
    virtual void GetRect(float& x, float& y, float& w, float& h) const;
    virtual bool IsPlainObject() const;
    virtual bool IsInPlace() const { return mInPlace != 0; }
    virtual void ToolAction(const SceneMouseEvent& event);
    virtual void ClickAction(const SceneMouseEvent& event);
    virtual void GetHintText(std::string& out, const SceneMouseEvent& event);
    virtual void DropXoHints();
    // The deepest object of the last hit test.
    virtual TObject* GetHitTarget();

    // --- Plain operations.
    // The owning space's drawing offset; 0 without an owner space or with skipowneroffset.
    float GetSpaceOffsetX() const;
    float GetSpaceOffsetY() const;
    // The owning spaces' names from the top, each followed by '.', then the id.
    std::string GetFullName() const;
    // The owner space followed up its parent chain; null without an owner space.
    TGameSpace* GetRootSpace() const;
    // Plays a sound through the root space; nothing without one.
    void PlaySoundThroughSpace(const std::string& name) const;
    // Pushes the object's transform, blend and frame to its image.
    void SyncImage();
    // Whether DrawTree, drawn now, paints every pixel of the area (canvas pixels) over
    // whatever lies below (StaticImage::PaintsOver). Only a plain object is judged: a
    // subclass may draw otherwise, and answers false.
    bool PaintsOver(const RectI& area) const;
    bool ContainsDescendant(const TObject* object) const;
    TObject* FindParentOf(const TObject* object);
    TObject* FindChildById(const std::string& id);
    void SetListenerTree(TObjectListener* listener);
    void BindEffector(TEffector* effector);
    bool IsStepExhausted() const;
    void ExhaustSteps();
    void CollectNeededTools(std::vector<std::string>& out, bool skipLocked) const;
    void RaiseStepFlags(int32_t step, const FlagSteps& flags);
    void ApplyStepStates(int32_t step, const StateSteps& states);
    bool IsHintable();
    // With always clear, a missing room target or the registry's current space is no target.
    bool IsRoomTargetHintable(bool always) const;
    // The spaces behind the pocket and mini-game targets (through gHintTargetSpaces for the
    // pocket), or null.
    TGameSpace* FindTargetPocket() const;
    TGameSpace* FindTargetMinigame() const;
    TGameSpace* FindTargetMinigameRoom() const;
    void GetHintPoint(int32_t& x, int32_t& y) const;
    // Counts towards the next blink over a hint target and starts it when the interval is
    // up (a hidden-object profile with a blink interval, in a room).
    void UpdateBlink(float dt);
    // "show_hint" 2, "no_hint" 1, "default" 0; any other text leaves the mode as it is.
    void ParseHintMode(const std::string& text);
    StaticImage* GetImage() const { return mImage; }
    const std::vector<TObject*>& GetChildren() const { return mChildren; }

    // --- Data, in declared order.
    TObjectListener* mListener = nullptr;
    int32_t mLoadPosX = 0;  // drawn position taken by Load and renewed by MoveBy
    int32_t mLoadPosY = 0;
    uint8_t mMoveable = 0;
    std::string mCursor;
    std::string mType;
    std::string mFullName;
    uint8_t mHideAfterTakeTool = 1;
    uint8_t mLocked = 0;
    uint8_t mActive = 0;
    uint8_t mOnClick = 1;
    uint8_t mDummy = 0;  // a dummy neither synchronises nor draws its image
    int32_t mClickStep = -1;
    int32_t mToolStep = -1;
    int32_t mFreezeClicks = kUnlimitedSteps;
    int32_t mFreezeToolClicks = 1;
    int32_t mMaxClicks = kUnlimitedSteps;
    int32_t mMaxClicksTool = kUnlimitedSteps;
    int32_t mDrawType = kDrawTopLeft;
    int32_t mTestAlpha = 25;  // 0..255 once loaded
    std::vector<std::string> mNeededTools;
    uint8_t mInPlace = 0;
    uint8_t mCheckOnlyBounds = 0;
    uint8_t mCacheRgb = 0;
    uint8_t mUsedWithTool = 0;
    int32_t mHoldToolAfterUse = 0;
    int32_t mBlendMode = kObjectBlendNormal;
    TGameSpace* mOwnerSpace = nullptr;
    TObject* mHitChild = nullptr;
    uint8_t mIgnoreSubObjects = 0;
    uint8_t mMouseOver = 0;

    ObjectRefSteps mUnlockAfterClick;
    ObjectRefSteps mUnlockAfterTool;
    ObjectRefSteps mUnlockAfterEvent;
    ObjectRefSteps mLockAfterClick;
    ObjectRefSteps mLockAfterTool;
    ObjectRefSteps mLockAfterEvent;
    ObjectRefSteps mActivateAfterClick;
    ObjectRefSteps mActivateAfterTool;
    ObjectRefSteps mActivateAfterEvent;
    ObjectRefSteps mVisibleAfterTool;
    ObjectRefSteps mVisibleAfterClick;
    ObjectRefSteps mVisibleAfterEvent;
    ObjectRefSteps mHideAfterTool;
    ObjectRefSteps mHideAfterClick;
    ObjectRefSteps mHideAfterEvent;
    ObjectRefSteps mVisibleAfterToolCf;
    ObjectRefSteps mVisibleAfterClickCf;
    ObjectRefSteps mHideAfterToolCf;
    ObjectRefSteps mHideAfterClickCf;
    ObjectRefSteps mEffAfterTool;
    ObjectRefSteps mEffAfterClick;
    ObjectRefSteps mEffAfterEvent;
    ObjectRefSteps mEffsAfterEvent;
    ObjectRefSteps mEffsAfterTool;
    ObjectRefSteps mEffsAfterClick;
    ObjectRefSteps mDeactivateAfterClick;
    ObjectRefSteps mDeactivateAfterTool;
    ObjectRefSteps mDeactivateAfterEvent;

    std::string mImageName;
    std::vector<std::string> mHints;
    std::vector<std::string> mHintsLocked;
    std::vector<std::string> mHintsTool;
    std::vector<WrongToolHint> mWrongToolHints;
    int32_t mHintTextIndex = 0;
    int32_t mSpareCounter = 0;
    std::vector<ToolUseRecord> mTools;
    std::vector<ToolUseRecord> mToolsAE;
    std::vector<TObject*> mChildren;  // owned, in description order
    std::string mRoomTarget;
    std::string mRoomXoTarget;
    std::string mPocketTarget;
    std::string mMinigameTarget;
    std::string mDialogTarget;
    std::string mDialog2Target;
    TaskSteps mTasks;
    TaskSteps mTasksR;
    std::string mRoomAfterTool;
    std::string mRoomXoAfterTool;
    std::string mPocketAfterTool;
    std::string mMinigameAfterTool;
    std::string mDialogAfterTool;
    std::string mDialog2AfterTool;
    TaskSteps mTTasks;
    TaskSteps mTTasksR;
    TaskSteps mETasks;
    TaskSteps mETasksR;
    std::vector<std::string> mRObjAfterClick;
    std::vector<std::string> mRObjAfterTool;
    std::vector<std::string> mRObjAfterEvent;
    std::vector<std::string> mAObjAfterClick;
    std::vector<std::string> mAObjAfterTool;
    std::vector<std::string> mAObjAfterEvent;
    std::vector<std::string> mCObjAfterClick;
    std::vector<std::string> mCObjAfterTool;
    std::vector<std::string> mCObjAfterEvent;
    std::vector<std::string> mToolsToOpenPocket;
    std::vector<std::string> mToolsToOpenMinigame;
    uint8_t mHideOnClick = 0;
    FlagSteps mTFlags;
    FlagSteps mFlags;
    FlagSteps mEFlags;
    StateSteps mStates;
    StateSteps mTStates;
    StateSteps mEStates;
    std::vector<std::string> mStepMessages;  // filled by puzzle classes, one per step

    StaticImage* mImage = nullptr;  // owned; made by LoadTextures
    float mBlinkTimer = 0.0f;
    DrawObject* mXoHint = nullptr;  // owned hint effect over the object
    int32_t mBlinkOffsetX = 0;
    int32_t mBlinkOffsetY = 0;
    uint8_t mLastHit = 0;
    TExecuter* mExecuter = nullptr;      // registry object, not owned
    TExecuter* mHintExecuter = nullptr;  // registry object, not owned
    float mToolPower = -1.0f;
    uint8_t mWrongClick = 0;
    std::string mSound;
    std::string mSoundTool;
    std::string mSoundNeedTool;
    std::string mSoundMouseEnter;
    std::string mSoundMouseLeave;
    std::vector<std::string> mActivateSounds;
    std::string mEffectorName;
    TEffector* mEffector = nullptr;  // bound by the space; not owned
    float mDelayClick = 0.0f;
    float mDelayClickTimer = 0.0f;
    uint8_t mOwnedBySpace = 1;
    int32_t mPivotX = 0;
    int32_t mPivotY = 0;
    std::vector<FrameRect> mFrameRects;
    float mFrameDelay = 0.0f;
    int32_t mCurrentFrame = 0;
    float mFrameTimer = 0.0f;
    int32_t mAnimMode = kAnimNone;
    TObject* mParent = nullptr;
    uint8_t mPHint = 1;
    int32_t mHintMode = kHintModeDefault;
    uint8_t mShowDebugRect = 0;
    int32_t mHintPointX = 0;
    int32_t mHintPointY = 0;
    uint8_t mSkipOwnerOffset = 0;
    RectI mClipRect;
    uint8_t mCanRunXoEffect = 0;
    uint8_t mDrawChildrenFirst = 0;
    int32_t mDrawZ = 0;
    uint8_t mAllowClickWithTool = 0;

protected:
    // The frame cell mCurrentFrame names, or null when it lies outside the cells.
    const FrameRect* CurrentFrameRect() const;
    // The image's width and height as the anchor rule sees them (override, texture, 0).
    float ImageWidth() const;
    float ImageHeight() const;
};

// Moves a step counter on when it is below limit - 1; false leaves it alone.
bool AdvanceStep(int32_t& step, int32_t limit);
