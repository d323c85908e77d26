// scene/: the scene framework (objects, rooms, pockets, tools, effectors, events, game
// spaces and the object factory). It may use ui/, video/ and everything below, and must not
// know the concrete scene-object classes, the mahjong game or the screens: it makes objects
// by type name and talks to them through the interfaces of this folder (TClipControl and the
// listeners), which the floors above implement.
//
// A room: the scene a screen embeds, read from a room file. It owns the pockets declared in
// the file (close-up rooms shown over it, each a TPocket, which is a room too), its item
// lists and its global tools, registers its tools in the global tool list, and routes
// clicks, tools and item-list events to pockets, scene events and the space listener. The
// main-menu and map screens load "mainmenu.xml" and "map.xml" into one; usage:
//   TRoom room; room.LoadFromFile("map.xml"); room.LoadTextures(0);
//   room.mOpen = 1; room.Show();   then each frame room.Update(dt); room.DrawLayer0();
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/BaseRoom.h"

class TFaderShadow;
class TPocket;
class ToolList;

// Makes the marker a room's hint places on an object (the board's hint sparkle); set by
// start-up. Without it a hint still picks its object and plays its sound but shows nothing.
using HintMarkerMaker = DrawObject* (*)(int32_t x, int32_t y, TObject* target);
extern HintMarkerMaker gHintMarkerMaker;

// Lets the objects' hint rules see rooms and pockets (gHintTargetSpaces); every room does
// it when it is made, so objects of a room always have it.
void InstallRoomHintTargets();

class TRoom : public TBaseRoom {
public:
    TRoom();
    ~TRoom() override;

    // --- Loading and state.
    void Reset(bool deep) override;
    // Reads a room file into this empty room; false when the file is missing or damaged
    // (the room then stays empty and can still be shown and drawn).
    bool LoadFromFile(const std::string& fileName) override;
    void LoadSettings(const TiXmlElement* element) override;
    void LoadState(TBaseBuffer& buffer) override;
    void SaveState(TBaseBuffer& buffer) override;
    void BindEffectors() override;

    // --- Showing, input, update and drawing.
    void Show() override;
    void Hide() override;
    void OnFirstShow() override;
    void ApplyScripts() override;
    bool Update(float dt) override;
    void DrawLayer0() override;
    // Whether TRoom's DrawLayer0, drawn now, paints every pixel of the area (canvas pixels)
    // over whatever was drawn there before it: one of its plain first-layer objects does
    // (TObject::PaintsOver), within the room's clip, the room drawn in place (not zoomed).
    // Lets a screen leave out a picture its room hides, and so never decode it.
    bool FirstLayerPaintsOver(const RectI& area) const;
    void DrawLayer1() override;
    void DrawTopImage() override;
    bool OnMouseDown(const SceneMouseEvent& event) override;
    bool OnMouseMove(const SceneMouseEvent& event) override;
    bool OnMouseUp(const SceneMouseEvent& event) override;
    bool GetCursorName(int32_t x, int32_t y, std::string& name) override;
    TObject* GetHoveredObject() override;
    TObject* FindObjectAt(int32_t x, int32_t y) override;
    TObject* FindClickTarget(int32_t x, int32_t y) override;
    TObject* FindObjectByName(const std::string& id) override;
    void LoadTextures(int32_t unused = 0) override;
    void UnloadTextures() override;
    void MoveObjectsBy(int32_t dx, int32_t dy) override;
    void ShowDebugRects(bool show) override;
    void ReservedE() override;
    void ReservedN() override {}
    bool ReservedI(int32_t) override { return false; }

    // --- Hints.
    bool ShowHint() override;
    void DropXoHints() override;
    bool HintAvailable() override;

    // --- The objects' reports.
    bool OnToolsGiven(const std::vector<ToolUseRecord>& tools, TObject* object, float delay) override;
    bool OnToolApplied(TObject* object, TTool* tool, bool applied) override;
    bool OnObjectClicked(TObject* object) override;
    void UnlockObjects(const std::vector<ObjectRef>& refs) override;
    void LockObjects(const std::vector<ObjectRef>& refs) override;
    void OnObjectSignal(int32_t) override {}
    void OnListEvent(ToolUseRecord* record) override;
    // The current item list is complete: its scripts run.
    void OnListCompleted() override;
    void OnShowPocketEffectorListenerDone(TShowPocketEffector* effector) override;

    // --- The room's own operations, in their fixed order.
    virtual void UnloadPocketTextures();
    virtual void AlignToPanel(const TiXmlElement* element) {}
    virtual void SetSpaceListener(SpaceListener* listener);
    // This room's pocket of that name, searched through nested pockets; null when none.
    virtual TPocket* FindPocket(const std::string& name);
    virtual bool CompleteOpenPocket(bool handled);
    virtual bool HasHints();
    virtual void ShowBackHint();
    virtual TPocket* CreatePocket(const std::string& name, const std::string& type);
    virtual void CheckToolsToOpenPockets();
    virtual void CheckToolsToOpenMinigames();

    // --- Plain operations.
    void LoadPockets(const TiXmlElement* element);
    void OpenPocket(int32_t x, int32_t y, TPocket* pocket);
    // Closes the open pocket (innermost first); with all false only the innermost one.
    // True when only an inner pocket was closed or when all is false.
    bool ClosePocket(bool all);
    void ShowPocketShadow();
    bool AreAllToolsTaken();
    bool IsToolUsedOnAnyObject(const std::string& toolId);
    void CollectToolsToOpen(std::vector<std::string>& out);
    // The scripts of a completed item list.
    void ApplyListScripts(ItemsList& list);

    // The map reads these: the room's map flag and whether it was never shown.
    bool GetMapFlag() const { return mMapFlag; }
    bool IsNeverShown() const { return mNeverShown; }
    TPocket* GetOpenPocket() const { return mOpenPocket; }
    TFaderShadow* GetShadow() const { return mShadow; }
    const std::vector<TPocket*>& GetPockets() const { return mPockets; }

    // --- Data, in declared order.
    std::vector<TPocket*> mPockets;  // owned, in load order
    TPocket* mOpenPocket = nullptr;  // points into mPockets
    TFaderShadow* mShadow = nullptr;  // owned
    std::vector<std::string> mToolsToClosePocket;
    bool mCloseAfterAllToolsTaken = false;
    bool mCloseAfterAllToolsTakenUpdate = false;
    bool mMapFlag = false;
    bool mNeverShown = true;
    bool mHintCheckBusy = false;
    int32_t mBackHintX = 0;
    int32_t mBackHintY = 0;
    ToolList* mGlobalTools = nullptr;  // owned with its tools
    std::vector<std::string> mObjNeedLockedToClose;
    std::vector<TObject*> mLockedToCloseObjects;  // not owned
    uint8_t mOpen = 0;  // set by whoever opens the room or pocket, before Show
    bool mSetToolsToOpenPocketAuto = true;
    bool mDuplicatedCursor = false;  // kept only

protected:
    void ResetPockets(bool deep);
    // A pocket target that is this space or a space it lies in would make a room its own
    // open pocket, or check its tools for ever: such a target is refused with a log line.
    bool RefusesPocketTarget(const TObject* object, const TPocket* pocket) const;
    void AttachAnimFiles(const std::vector<TiXmlElement*>& roots);
    void LimitListTargetClicks();
    void QualifyObjectRefs();
    // The click targets (click true) or the tool targets of the object.
    void RunTargets(TObject* object, bool click);
    // The hint marker at the object's hint point, as transient effect index.
    void PlaceHintMarker(int index, TObject* object);
    // The third hint marker, on a slot of the tool panel's shown row.
    void PlacePanelHintMarker(int32_t slot);
};
