// The container of one scene: its top-level objects (each the root of a tree), the
// effectors that animate them, the show and hide scripts, the sounds and music settings,
// a clip rectangle and the hint effects the room layer attaches. Rooms and pockets derive
// from it. Every object of the trees reports to its owning space (TObjectListener); the
// space forwards what it does not handle itself to an optional SpaceListener.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ValueAnimators.h"
#include "core/ValueTypes.h"
#include "graphics/DrawObject.h"
#include "graphics/StaticImage.h"
#include "scene/GameSoundPlayer.h"
#include "scene/ObjectListener.h"
#include "scene/StepValues.h"

class TBaseBuffer;
class TEffector;
class TGameSpace;
class TObject;
class TTool;
class TiXmlElement;
struct SceneMouseEvent;
struct ToolUseRecord;

// What a space reports to the layer that embeds it. Nothing in this game implements or
// attaches one; every operation does nothing by default.
class SpaceListener {
public:
    virtual ~SpaceListener() = default;

    virtual void OnMinigameClosed(TGameSpace* space) {}
    virtual void OnSpaceFirstShown(TGameSpace* space) {}
    virtual void OnSpaceShown(TGameSpace* space) {}
    virtual void OnSpaceHidden(TGameSpace* space) {}
    virtual void OnSpaceCompleted(TGameSpace* space) {}
    virtual void ActivateObjects(const std::vector<ObjectRef>& refs) {}
    virtual void DeactivateObjects(const std::vector<ObjectRef>& refs) {}
    virtual void ShowObjects(const std::vector<ObjectRef>& refs) {}
    virtual void HideObjects(const std::vector<ObjectRef>& refs) {}
    virtual void LockObjects(const std::vector<ObjectRef>& refs) {}
    virtual void UnlockObjects(const std::vector<ObjectRef>& refs) {}
    virtual void AddTasks(const std::vector<std::string>& tasks) {}
    virtual void RemoveTasks(const std::vector<std::string>& tasks) {}
    virtual void OnAObjList(const std::vector<std::string>& names) {}
    virtual void OnRObjList(const std::vector<std::string>& names) {}
    virtual void OnCObjList(const std::vector<std::string>& names) {}
    virtual void RunEffects(const std::vector<ObjectRef>& refs, TObject* object) {}
    virtual void RunEffectSets(const std::vector<ObjectRef>& refs, TObject* object) {}
    virtual void OnToolsGiven(const std::vector<ToolUseRecord>& tools, TObject* object, float delay) {}
    virtual void OnObjectEnter(TObject* object, const SceneMouseEvent& event) {}
    virtual void OnObjectLeave(TObject* object, const SceneMouseEvent& event) {}
    virtual void OnObjectHovered(TObject* object, const SceneMouseEvent& event) {}
    virtual void OnObjectMouseDown(TObject* object, const SceneMouseEvent& event) {}
    virtual void GoToRoom(const std::string& name, TGameSpace* room, bool flag) {}
    virtual void GoToRoomXo(const std::string& name, TGameSpace* room) {}
    virtual void OnItemFound(TObject* object, TGameSpace* room) {}
    virtual void OnItemMissed(TObject* object, TGameSpace* room) {}
    virtual void OnItemInteraction(TObject* object, TGameSpace* room) {}
    virtual void OnToolUsedUp(bool value) {}
    virtual void OnToolApplied(TGameSpace* room, TObject* object, TTool* tool) {}
    virtual void CheckToolUse(int32_t maxClicks, int32_t holdTool, bool& out) {}
    virtual void OnListEvent(int32_t value) {}
    virtual void OnSignal() {}
    virtual void OnNotice(int32_t value) {}
    virtual void OnRoomUpdate(TGameSpace* room) {}
};

// One "itemtofind" record: an id and its picture; kept for the space's owner.
struct ItemToFind {
    std::string mId;
    StaticImage mImage;
    void Load(const TiXmlElement* element, const std::string& folder);
};

// Space kinds answered by GetKind.
enum SpaceKind : int32_t { kSpaceBare = 0, kSpaceRoom = 1, kSpacePocket = 8, kSpaceRoomAlt = 16 };

class TGameSpace : public TGameSoundPlayer, public DrawObject, public TObjectListener {
public:
    TGameSpace();
    TGameSpace(const TGameSpace&) = delete;
    TGameSpace& operator=(const TGameSpace&) = delete;
    // Deletes the transient effects, the effectors and the pocket effect and closes the
    // sound group's streams. The top-level objects are not deleted here: the room clears
    // them first (ClearObjects).
    ~TGameSpace() override;

    // --- Sound side.
    void PlaySound(const std::string& name) override;
    void PlayRunSounds() override;

    // --- The drawable side: the space's frame update.
    bool Update(float dt) override { return UpdateSpace(dt); }

    // --- The space's own operations, in their fixed order.
    virtual int32_t GetKind() const { return kSpaceBare; }
    virtual bool IsKind(int32_t mask) const { return (mask & GetKind()) > 0; }
    virtual void Reset(bool deep);
    virtual void UnloadResources();
    virtual void LoadResources();
    virtual void LoadState(TBaseBuffer& buffer);
    virtual bool LoadFromFile(const std::string& fileName) { return false; }
    virtual void LoadSettings(const TiXmlElement* element);
    virtual void LoadObjectsState(TBaseBuffer& buffer);
    virtual void LoadObjects(const TiXmlElement* element, TObject* parent);
    virtual void LoadScripts(const TiXmlElement* element);
    virtual void SaveObjectsState(TBaseBuffer& buffer);
    virtual void OnLoadFinished() {}
    virtual void Show();
    virtual void Hide();
    virtual void ApplyScripts() {}
    virtual void OnFirstShow();
    virtual std::string GetPendingText() const { return mPendingText; }
    virtual std::string GetRules() const { return mRules; }
    virtual std::string GetHelpFontName() const { return mHelpFontName; }
    virtual void SetMarked() { mMarked = 1; }
    virtual bool ReservedA() { return true; }
    virtual void CloseMinigame();
    virtual bool ReservedB() { return true; }
    virtual void DrawLayer0() { DrawObjectsOfLayer(0); }
    virtual void DrawLayer1() { DrawObjectsOfLayer(1); }
    virtual void DrawLayer2() { DrawObjectsOfLayer(2); }
    virtual void DrawTopImage();
    virtual void AddAccumulated(float v) { mAccumulated += v; }
    virtual void SaveState(TBaseBuffer& buffer);
    virtual bool OnMouseDown(const SceneMouseEvent& event);
    virtual bool OnMouseMove(const SceneMouseEvent& event);
    virtual bool OnMouseUp(const SceneMouseEvent& event);
    virtual bool OnMouseDrag(const SceneMouseEvent& event) { return false; }
    virtual void ReservedC() {}
    virtual void ReservedD() {}
    virtual void LoadTextures(int32_t unused = 0);
    virtual void UnloadTextures();
    virtual void ReservedE() {}
    virtual bool ShowHint() {
        mHintFlag = 1;
        return false;
    }
    virtual bool IsHintShown() const { return mHintShown != 0; }
    virtual void ReservedF(int32_t value) {}
    virtual void LoadMusic(const TiXmlElement* element);
    virtual void LoadSoundGroup();
    virtual void LoadSounds(const TiXmlElement* element);
    virtual void UnloadSoundGroup();
    virtual bool CanBeOpened() const { return mCanBeOpened != 0; }
    virtual bool ReservedG() { return false; }
    virtual void ReservedH(int32_t value) {}
    virtual void MoveObjectsBy(int32_t dx, int32_t dy) {}
    virtual void LoadDescription(const std::string& fileName);
    virtual bool ReservedI(int32_t value) { return false; }
    virtual void ReservedJ() {}
    virtual void PassToObjectsA(int32_t value);
    virtual void PassToObjectsB(int32_t value);
    virtual void LockInput() { mInputLocked = 1; }
    virtual void UnlockInput() { mInputLocked = 0; }
    virtual TObject* GetHoveredObject();
    virtual TObject* FindObjectAt(int32_t x, int32_t y) { return HitTestObjects(true, x, y); }
    virtual TObject* FindClickTarget(int32_t x, int32_t y) { return HitTestObjects(true, x, y); }
    virtual TObject* FindObjectNeedingTool(const std::string& toolId);
    virtual TEffector* GetEffector(int32_t index) const;
    virtual int32_t GetEffectorCount() const { return static_cast<int32_t>(mEffectors.size()); }
    virtual bool GetCursorName(int32_t x, int32_t y, std::string& name);
    virtual void StopRunSounds();
    virtual void ShowDebugRects(bool show) {}
    virtual void DropXoHints() {}
    virtual TObject* FindObjectByName(const std::string& id);
    virtual bool ContainsPoint(int32_t px, int32_t py) const {
        return mRectX <= px && px < int64_t{mRectX} + mRectW && mRectY <= py && py < int64_t{mRectY} + mRectH;
    }
    virtual void ReservedK() {}
    virtual void ReservedL() {}
    virtual int32_t ReservedM() { return 0; }
    virtual void ReservedN() {}
    // Effector extension points (the effector layer supplies the bodies, in
    // GameSpaceEffectors.cpp): make the `effector` children of the element, then bind
    // each effector to the objects that name it.
    virtual void LoadEffectors(const TiXmlElement* element);
    virtual void BindEffectors();
    // LoadEffectors of each element in order (null ones add nothing), the objects' effector
    // names indexed once for all of them.
    void LoadEffectorsOf(const std::vector<const TiXmlElement*>& elements);
    // The object names and effectors that making and binding the effectors has looked at so
    // far: it grows with the objects, effectors and copies, never with their product.
    uint64_t GetEffectorWork() const { return mEffectorWork; }
    virtual bool HintAvailable() { return false; }
    // A collected item's picture flies from (x, y) to its collection; the effect posts the
    // message when it arrives. Both are empty here: an embedding game gives them a look.
    virtual int32_t StartCollectionEffect(int32_t x, int32_t y, const std::string& imageName, float scale,
                                          const std::string& messageName, int32_t points, const std::string& itemId) {
        return 0;
    }
    virtual void OnCollectionEffectDone(const std::string& itemId) {}

    // --- The space as its objects' listener. Answering reports answer false; the list
    // reports go on to the space listener when one is attached.
    bool OnToolsGiven(const std::vector<ToolUseRecord>& tools, TObject* object, float delay) override;
    void UnlockObjects(const std::vector<ObjectRef>& refs) override;
    void LockObjects(const std::vector<ObjectRef>& refs) override;
    void ActivateObjects(const std::vector<ObjectRef>& refs) override;
    void DeactivateObjects(const std::vector<ObjectRef>& refs) override;
    void ShowObjects(const std::vector<ObjectRef>& refs) override;
    void HideObjects(const std::vector<ObjectRef>& refs) override;
    void RunEffects(const std::vector<ObjectRef>& refs, TObject* object) override;
    void RunEffectSets(const std::vector<ObjectRef>& refs, TObject* object) override;
    void AddTasks(const std::vector<std::string>& tasks, TObject* object) override;
    void RemoveTasks(const std::vector<std::string>& tasks, TObject* object) override;
    void OnAObjList(const std::vector<std::string>& names, TObject* object) override;
    void OnRObjList(const std::vector<std::string>& names, TObject* object) override;
    void OnCObjList(const std::vector<std::string>& names, TObject* object) override;

    // --- Plain operations for the space's family and its objects.
    // Deletes (when deep) every object the space owns; always clears them first.
    void ClearObjects(bool deep);
    // The object of the trees holding the given one as a direct child; null for a
    // top-level object or one the space does not hold.
    TObject* FindParentOf(const TObject* object);
    // The drawable name, preceded by each parent space's name and a dot (nearest last).
    // Cached on first use.
    const std::string& GetDottedName();
    // The drawable name of the outermost space with a non-empty one; else the own name.
    std::string GetTopName() const;
    void SetObjectsListener(TObjectListener* listener);
    TObject* HitTestObjects(bool respectLock, int32_t x, int32_t y);
    // Draws the top-level objects whose "drawz" is the layer, under the clip rectangle.
    void DrawObjectsOfLayer(int32_t layer);
    void CollectHintObjects(std::vector<TObject*>& out);
    bool FindToolTargets(const std::vector<TObject*>& candidates, std::vector<TObject*>& targets);
    // Reads the tool panel; no panel exists in this game, so the answer is false.
    bool FindPanelToolMove(const std::vector<TObject*>& targets, int32_t& slot, int32_t& target);
    void ApplyFlagStep(int32_t index, const FlagSteps& steps);
    void ApplyStateStep(int32_t index, const StateSteps& steps);
    void LoadItemsToFind(const TiXmlElement* element);
    // The music rule the room applies when it is shown (after Show counted the showing).
    void ApplyMusicOnShow();
    // The space's update: position animators, pocket effect, objects, transient effects.
    bool UpdateSpace(float dt);

    // Effector state extension points (GameSpaceEffectors.cpp): one nested buffer per
    // effector holds what these write and read.
    void SaveEffectorState(TEffector& effector, TBaseBuffer& buffer);
    void LoadEffectorState(TEffector& effector, TBaseBuffer& buffer);

    // The objects are drawn shifted by the space's position (its drawable's base position,
    // which follows the space's position animators). While the pocket zoom places the
    // space, its position is the view origin the space is drawn under, so the objects take
    // no offset of their own: the zoom then keeps its anchor point in place.
    float GetObjectsOffsetX() const { return IsZoomPlaced() ? 0.0f : DrawObject::GetX(); }
    float GetObjectsOffsetY() const { return IsZoomPlaced() ? 0.0f : DrawObject::GetY(); }
    // The pocket zoom has the space's drawable as its target.
    bool IsZoomPlaced() const;
    const std::string& GetSpaceName() const { return mSpaceName; }
    const std::vector<TObject*>& GetObjects() const { return mObjects; }
    int32_t GetShowCount() const { return mShowCount; }

    // --- Data, in declared order.
    int32_t mRectX = 0;  // the space's rectangle in canvas pixels ("x", "y", "w", "h")
    int32_t mRectY = 0;
    int32_t mRectW = 0;
    int32_t mRectH = 0;
    int32_t mRoomValues[4] = {0, 0, 0, 0};
    uint8_t mLoaded = 0;
    int32_t mShowCount = 0;
    std::string mSpaceName;  // "name" of the description; the state key and sound group use it
    uint8_t mRoomFlag = 0;
    uint8_t mInputLocked = 0;
    std::string mPendingText;
    std::string mRules;
    std::string mDescriptionFile;
    float mAccumulated = 0.0f;
    TGameSpace* mParentSpace = nullptr;  // a pocket's room; null for a top-level room
    uint8_t mMarked = 0;
    uint8_t mHintFlag = 0;
    uint8_t mMinigameClosed = 0;
    uint8_t mResetButtonAvailable = 0;
    std::vector<std::string> mRunSounds;
    std::vector<std::string> mMusic;
    uint8_t mStartMusicNow = 1;
    int32_t mStartMusicAfterShows = 0;
    uint8_t mStopPrevMusic = 1;
    std::string mFolder;
    uint8_t mRoomBytes[3] = {0, 0, 0};
    std::string mNeighbourNames[3];
    std::vector<TEffector*> mEffectors;         // owned, in load order
    std::vector<std::string*> mEffectorRefs;    // each loaded object's mEffectorName
    uint64_t mEffectorWork = 0;                 // see GetEffectorWork
    TEffector* mPocketEffect = nullptr;         // owned
    std::string mRoomStrings[2];
    SpaceListener* mSpaceListener = nullptr;    // not owned
    std::string mStateKey;
    std::string mStateText;
    uint8_t mTexturesLoaded = 0;
    uint8_t mStateByte = 0;
    std::string mHelpFontName = "default16";
    uint8_t mRoomByte = 0;
    TTool* mHeldTool = nullptr;         // not owned
    TObject* mMouseDownTaker = nullptr;

    // Scripts: entry i of a step list applies at the (i+1)-th showing or hiding.
    ObjectRefSteps mUnlock, mActivate, mDeactivate, mVisible, mHide, mLock;
    ObjectRefSteps mUnlockShow, mActivateShow, mDeactivateShow, mVisibleShow, mHideShow, mLockShow;
    ObjectRefSteps mUnlockHide, mActivateHide, mDeactivateHide, mVisibleHide, mHideHide, mLockHide;
    FlagSteps mFlagsShow, mFlags, mFlagsHide;
    StateSteps mStates, mStatesShow, mStatesHide;
    std::vector<std::string> mAObj, mRObj, mCObj;
    std::vector<std::string> mAObjShow, mRObjShow, mCObjShow;
    TaskSteps mTasksShow;  // "taskshide", replaced by "tasksshow" when given
    TaskSteps mTasksR;
    TaskSteps mTasksShowRemove;
    TaskSteps mTasksReserved[2];
    uint8_t mFreeze = 0;
    uint8_t mFreezeHide = 0;

    std::vector<TObject*> mObjects;  // owned, in load order; the last is topmost
    std::vector<ItemToFind> mItemsToFind;
    RectI mClipRect;  // drawing is clipped only while w > 0
    int32_t mVirtualWidth = 0;
    int32_t mVirtualHeight = 0;
    IncValue mPosX;
    IncValue mPosY;
    std::string mShowSound;
    std::string mHideSound;
    uint8_t mObjectsActive = 1;
    uint8_t mHintShown = 0;
    DrawObject* mTransientEffects[3] = {nullptr, nullptr, nullptr};  // owned
    uint8_t mCanBeOpened = 1;
    std::vector<std::string> mLinkedRoomNames;
    std::vector<TGameSpace*> mLinkedRooms;
    uint8_t mCanShowBackHint = 1;
    uint8_t mRoomByte2 = 1;

protected:
    // Entry index of each object-reference list to the matching listener operation.
    void ApplyObjectSteps(int32_t index, const ObjectRefSteps& unlock, const ObjectRefSteps& lock,
                          const ObjectRefSteps& show, const ObjectRefSteps& hide, const ObjectRefSteps& activate,
                          const ObjectRefSteps& deactivate);
    void DeleteTransientEffects();
    // The first-show name lists to the space listener.
    void SendFirstShowLists();
};
