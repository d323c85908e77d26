// Item lists: the hidden-object lists of a room, the items the player has to find there.
// A list keeps its items (made by the item factory an embedding game installs), reports
// each item found to its listener, answers whether all are complete, and keeps the
// scripts the room runs once the list is complete.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/Object.h"
#include "scene/StepValues.h"

class TiXmlElement;

// One entry of an item list. The game provides the classes; the list and the room use
// only this.
class ListItem {
public:
    virtual ~ListItem() = default;
    // Binds the item to the scene objects that show it, from the room's objects.
    virtual void BindObjects(const std::vector<TObject*>& objects) {}
    // One frame; true when the item reports itself found.
    virtual bool Update(float dt) { return false; }
    // Reads the `item` element; the folder is the list's.
    virtual void Load(const TiXmlElement* element, const std::string& folder) {}
    virtual void LoadImages() {}
    virtual void UnloadImages() {}

    bool IsComplete() const { return mCount == mNeeded; }
    bool OwnsObject(const TObject* object) const;

    std::vector<TObject*> mObjects;  // the scene objects that show the item; not owned
    int32_t mCount = 0;
    int32_t mNeeded = 0;
    ToolUseRecord mRecord;  // the tool the item stands for
    uint8_t mFound = 0;     // set by the list
    uint8_t mOptional = 0;  // read at load: an optional item waits in the reserve
    uint8_t mMarked = 0;    // read by the executer that finds items by object
};

// Makes the items of a list by type name; nothing in this game installs one.
class TItemFactory {
public:
    virtual ~TItemFactory() = default;
    virtual ListItem* Create(const std::string& type) = 0;
};
extern TItemFactory* gItemFactory;

// What a list tells its room.
class TItemsListListener {
public:
    virtual ~TItemsListListener() = default;
    virtual void OnListEvent(ToolUseRecord* record) {}
    virtual void OnListCompleted() {}
};

class ItemsList {
public:
    ItemsList() = default;
    ItemsList(const ItemsList&) = delete;
    ItemsList& operator=(const ItemsList&) = delete;
    virtual ~ItemsList();

    virtual void LoadImages();
    virtual void UnloadImages();

    // Reads a `list` element. Items that are not optional are always kept; optional ones
    // fill the places left up to the item count, from the end of the document backwards.
    void Load(const TiXmlElement* element);
    // Steps every item; reports each item found once (used-tool record, "findtool" event,
    // listener).
    void Update(float dt);
    // True when every item is complete (an empty list is).
    bool IsComplete();
    bool ContainsObject(const TObject* object) const;
    ListItem* FindItemByObject(const TObject* object) const;
    void ClearItems();

    // The number of places: rows x cols when either is given, else "count".
    int64_t ItemCount() const;

    const std::vector<ListItem*>& Items() const { return mItems; }
    void SetListener(TItemsListListener* listener) { mListener = listener; }

    std::string mTool, mSubTool, mType, mFolder;  // tool and subtool are kept only
    ObjectRefSteps mUnlock, mLock, mActivate, mDeactivate, mVisible, mHide;
    FlagSteps mFlags;
    StateSteps mStates;
    TaskSteps mTasks, mTasksR;
    TaskSteps mDirections;  // kept only
    uint8_t mCloseAfterComplete = 1;
    uint8_t mRunEffect = 1;
    int32_t mCount = 12;
    int32_t mRows = 3, mCols = 4;
    int32_t mSpaceRows = 0, mSpaceCols = 0;
    int32_t mOffX = -100, mOffY = -100;
    std::vector<std::string> mConnectedItems;

private:
    std::vector<ListItem*> mItems;  // owned; the items whose images the list loads as well
    TItemsListListener* mListener = nullptr;
};
