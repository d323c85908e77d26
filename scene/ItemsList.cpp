/*
 * Loads, steps and owns the entries of a hidden-object list. Load fills the list through
 * gItemFactory; Update then turns an item's own report into a used-tool record, an event and a
 * listener call, and mFound keeps a find from being reported twice. IsComplete runs such a step
 * itself before it compares counts, so merely asking can set off those reports.
 */
#include "scene/ItemsList.h"

#include <algorithm>

#include <tinyxml.h>

#include "core/Xml.h"
#include "scene/SceneEvents.h"
#include "scene/ToolList.h"

TItemFactory* gItemFactory = nullptr;

bool ListItem::OwnsObject(const TObject* object) const {
    return std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end();
}

ItemsList::~ItemsList() {
    // Images go first, while the items still exist: ClearItems deletes items without unloading
    // them.
    for (ListItem* item : mItems) item->UnloadImages();
    ClearItems();
}

void ItemsList::LoadImages() {
    for (ListItem* item : mItems) item->LoadImages();
}

void ItemsList::UnloadImages() {
    for (ListItem* item : mItems) item->UnloadImages();
}

void ItemsList::ClearItems() {
    std::vector<ListItem*> items;
    // With the list emptied before the deletes, code reached from an item's destructor finds no
    // half-deleted entries in mItems.
    items.swap(mItems);
    for (ListItem* item : items) delete item;
}

int64_t ItemsList::ItemCount() const {
    // Widened: rows x cols from a description may not fit 32 bits.
    if (mRows != 0 || mCols != 0) return int64_t(mRows) * int64_t(mCols);
    // Reached only when rows and cols are both 0. A description that leaves them out gets 3 x 4 =
    // 12 places, and its count is not consulted.
    return mCount;
}

void ItemsList::Load(const TiXmlElement* element) {
    ClearItems();
    mTool = GetXmlString(element, "tool");
    mSubTool = GetXmlString(element, "subtool");
    mType = GetXmlString(element, "type");
    mCloseAfterComplete = GetXmlBool(element, "closeaftercomplete", true) ? 1 : 0;
    // The default is the current value, so loading again without this attribute keeps the earlier
    // setting.
    mRunEffect = GetXmlBool(element, "runeffect", mRunEffect != 0) ? 1 : 0;
    ParseObjectRefSteps(mUnlock, "", GetXmlString(element, "unlock"));
    ParseObjectRefSteps(mActivate, "", GetXmlString(element, "activate"));
    ParseObjectRefSteps(mDeactivate, "", GetXmlString(element, "deactivate"));
    ParseObjectRefSteps(mVisible, "", GetXmlString(element, "visible"));
    ParseObjectRefSteps(mHide, "", GetXmlString(element, "hide"));
    ParseObjectRefSteps(mLock, "", GetXmlString(element, "lock"));
    ParseTaskSteps(mDirections, GetXmlString(element, "directions"));
    ParseTaskSteps(mTasks, GetXmlString(element, "tasks"));
    ParseTaskSteps(mTasksR, GetXmlString(element, "tasksr"));
    ParseFlagSteps(mFlags, GetXmlString(element, "flags"));
    ParseStateSteps(mStates, GetXmlString(element, "states"));
    GetXmlList(element, "connecteditems", ',', mConnectedItems);
    mFolder = GetXmlString(element, "folder");
    mCount = GetXmlInt(element, "count", 12);
    mRows = GetXmlInt(element, "rows", 3);
    mCols = GetXmlInt(element, "cols", 4);
    mSpaceRows = GetXmlInt(element, "spacerows", 0);
    mSpaceCols = GetXmlInt(element, "spacecols", 0);
    mOffX = GetXmlInt(element, "offx", -100);
    mOffY = GetXmlInt(element, "offy", -100);

    std::vector<ListItem*> reserve;
    for (const TiXmlElement* child = element ? element->FirstChildElement("item") : nullptr; child;
         child = child->NextSiblingElement("item")) {
        ListItem* item = gItemFactory ? gItemFactory->Create(mType) : nullptr;
        if (!item) continue;  // no item classes: nothing to hold the entry
        item->Load(child, mFolder);
        (item->mOptional ? reserve : mItems).push_back(item);
    }
    const int64_t places = ItemCount();
    // With 12 places, 10 required items and optional A, B, C in document order, C and then B are
    // taken and A is deleted below.
    while (int64_t(mItems.size()) < places && !reserve.empty()) {
        mItems.push_back(reserve.back());
        reserve.pop_back();
    }
    for (ListItem* item : reserve) delete item;
}

void ItemsList::Update(float dt) {
    // By index: a listener may clear the list while it is told of a find.
    for (size_t i = 0; i < mItems.size(); ++i) {
        ListItem* item = mItems[i];
        // The item is stepped before the other tests, so found items keep running. One without a
        // tool id is never reported.
        if (!item->Update(dt) || item->mFound || item->mRecord.mToolId.empty()) continue;
        // Set before the calls below, so a listener that asks IsComplete, and thereby runs Update
        // again, does not get the same find twice.
        item->mFound = 1;
        gUsedToolList.push_back(item->mRecord);
        PostEvent(EventRecord("findtool", 500, item->mRecord.mToolId));
        // The record lies inside the item and dies with it if the listener clears the list, so
        // item must not be touched after this call.
        if (mListener) mListener->OnListEvent(&item->mRecord);
    }
}

bool ItemsList::IsComplete() {
    Update(0.0f);
    for (const ListItem* item : mItems)
        if (!item->IsComplete()) return false;
    return true;
}

bool ItemsList::ContainsObject(const TObject* object) const { return FindItemByObject(object) != nullptr; }

ListItem* ItemsList::FindItemByObject(const TObject* object) const {
    for (ListItem* item : mItems)
        if (item->OwnsObject(object)) return item;
    return nullptr;
}
