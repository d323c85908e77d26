// The room file: settings, objects, anim files, pockets, item lists, tools, sounds and
// effectors, read in one pass; the room's construction and teardown.
#include <tinyxml.h>

#include <memory>

#include "core/ValueTypes.h"
#include "core/Xml.h"
#include "graphics/FaderShadow.h"
#include "scene/Factories.h"
#include "scene/Object.h"
#include "scene/Pocket.h"
#include "scene/Room.h"
#include "scene/Tool.h"
#include "scene/ToolList.h"

namespace {
// The GetType value of an object that receives the contents of one anim file in AttachAnimFiles.
constexpr int32_t kAnimFileKind = 39;
// Pockets nested deeper than this are not real descriptions; a damaged file cannot
// exhaust the stack through them.
constexpr int kMaxPocketDepth = 32;

// Counts the space itself plus its chain of parents: a room without a parent gives 1, a pocket
// directly in it 2. The walk stops once the count reaches 33, so even a chain that loops back on
// itself ends, and 33 is enough for LoadPockets to refuse further nesting.
int PocketDepth(const TGameSpace* space) {
    int depth = 0;
    for (; space && depth <= kMaxPocketDepth; space = space->mParentSpace) ++depth;
    return depth;
}
}  // namespace

HintMarkerMaker gHintMarkerMaker = nullptr;

TRoom::TRoom() { InstallRoomHintTargets(); }

TRoom::~TRoom() {
    TGameSpace::Reset(true);
    ClearObjects(true);
    for (TPocket* pocket : mPockets) {
        // The qualified call runs only the TGameSpace part of the reset, while the pocket is still
        // whole; the delete then does the rest.
        pocket->TGameSpace::Reset(true);
        delete pocket;
    }
    mPockets.clear();
    // This pointer refers to one of the pockets just deleted and does not own it, so it is cleared
    // together with the list.
    mOpenPocket = nullptr;
    delete mShadow;
    mShadow = nullptr;
    delete mGlobalTools;
    mGlobalTools = nullptr;
}

void TRoom::Reset(bool deep) {
    TGameSpace::Reset(deep);
    ClearObjects(deep);
    ResetPockets(deep);
}

// A shallow reset keeps the pockets and only resets their contents. A deep one resets them all
// first and then deletes them, so pointers to pockets held elsewhere do not survive it.
void TRoom::ResetPockets(bool deep) {
    for (TPocket* pocket : mPockets) pocket->TGameSpace::Reset(deep);
    if (!deep) return;
    for (TPocket* pocket : mPockets) delete pocket;
    mPockets.clear();
    mOpenPocket = nullptr;
}

// The caller takes ownership of the returned pocket; LoadPockets hands it to mPockets, which the
// destructor and a deep reset empty.
TPocket* TRoom::CreatePocket(const std::string& name, const std::string&) {
    // No pocket factory is installed in this game: every pocket is a plain one.
    TPocket* pocket = new TPocket();
    pocket->mSpaceName = name;
    pocket->SetName(name);
    return pocket;
}

TPocket* TRoom::FindPocket(const std::string& name) {
    for (TPocket* pocket : mPockets) {
        if (TPocket* found = pocket->FindPocket(name)) return found;
    }
    return nullptr;
}

// Reaches only the pockets loaded by the time of the call, so a listener set before loading is not
// passed on to them here.
void TRoom::SetSpaceListener(SpaceListener* listener) {
    mSpaceListener = listener;
    for (TPocket* pocket : mPockets) pocket->SetSpaceListener(listener);
}

void TRoom::LoadSettings(const TiXmlElement* e) {
    TGameSpace::LoadSettings(e);
    mCloseFlag = GetXmlString(e, "closeflag");
    mToolText = GetXmlString(e, "tool");
    mSubToolText = GetXmlString(e, "subtool");
    mDuplicatedCursor = GetXmlBool(e, "duplicatedcursor", false);
    GetXmlList(e, "runsounds", ',', mRunSounds);
    // The current value is the default, so a description without this attribute leaves the hint as
    // it was.
    mHintOnShow = GetXmlString(e, "hint_on_show", mHintOnShow);
    // Index 0 is left, 1 is top and 2 is right, in the flags here and in the neighbour names
    // below; the two arrays must keep the same order.
    mRoomBytes[0] = GetXmlBool(e, "left", false) ? 1 : 0;
    mRoomBytes[1] = GetXmlBool(e, "top", false) ? 1 : 0;
    mRoomBytes[2] = GetXmlBool(e, "right", false) ? 1 : 0;
    mNeighbourNames[0] = GetXmlString(e, "leftroom");
    mNeighbourNames[1] = GetXmlString(e, "toproom");
    mNeighbourNames[2] = GetXmlString(e, "rightroom");
    GetXmlList(e, "objneedlockedtoclose", ',', mObjNeedLockedToClose);
    GetXmlList(e, "connectedroomsformap", ',', mLinkedRoomNames);
    mCloseAfterAllToolsTaken = GetXmlBool(e, "closeafteralltoolstaken", false, "caatt");
    mCloseAfterAllToolsTakenUpdate = GetXmlBool(e, "closeafteralltoolstakenupdate", false);
}

// Reads in dependency order: settings, objects, anim files, pockets, item lists, references,
// tools, effectors. Later steps look up what earlier ones created, so moving one up can make its
// lookups miss. Returns false when the file yields no root element, before any settings or objects
// are touched.
bool TRoom::LoadFromFile(const std::string& fileName) {
    mCurrentItemListIndex = 0;
    // The room file gets a document of its own: object classes may load descriptions of
    // their own through the shared document while the room file is still being read.
    TiXmlDocument* document = nullptr;
    const TiXmlElement* root = LoadXmlDocument(fileName, document);
    // Ownership is taken before the root is checked, so the early return frees the document too.
    std::unique_ptr<TiXmlDocument> documentOwner(document);
    if (!root) return false;
    mDescriptionFile = fileName;
    const TiXmlElement* common = root->FirstChildElement("Common");
    mSetToolsToOpenPocketAuto = GetXmlBool(common, "settoolstoopenpocketauto", mSetToolsToOpenPocketAuto);
    mBackHintY = GetXmlInt(common, "back_hint_y", 0);
    mBackHintX = GetXmlInt(common, "back_hint_x", 0);

    std::vector<std::string> animNames;
    GetXmlList(common, "animfiles", ',', animNames);
    // The roots collected below point into these documents, which therefore have to live until the
    // effectors of the anim files have been read near the end.
    std::vector<std::unique_ptr<TiXmlDocument>> animDocuments;
    std::vector<TiXmlElement*> animRoots;
    for (const std::string& name : animNames) {
        TiXmlDocument* animDocument = nullptr;
        animRoots.push_back(LoadXmlDocument(name, animDocument));
        animDocuments.emplace_back(animDocument);
    }

    LoadSettings(common);
    if (const TiXmlElement* objects = root->FirstChildElement("Objects")) {
        LoadObjects(objects, nullptr);
        // Needs the room's own objects to exist, since the anim files are matched to them. The
        // listener follows, once the objects from the anim files are there as well.
        AttachAnimFiles(animRoots);
        SetObjectsListener(this);
    }
    LoadPockets(root->FirstChildElement("pockets"));
    if (!mObjects.empty()) mObjects.front()->mCheckOnlyBounds = 1;

    std::vector<TiXmlElement*> lists;
    GetXmlChildren(root->FirstChildElement("lists"), "list", lists);
    for (const TiXmlElement* element : lists) {
        ItemsList* list = new ItemsList();
        list->Load(element);
        mItemLists.push_back(list);
    }
    if (!mItemLists.empty()) {
        mCurrentItemListIndex = 0;
        mCurrentItemList = mItemLists.front();
    }
    // Items are bound only after the room's objects are complete; those already found are left
    // unbound. The click limit below asks items which objects they own and so comes after this
    // loop.
    for (ItemsList* list : mItemLists) {
        for (ListItem* item : list->Items()) {
            if (item && !item->mFound) item->BindObjects(mObjects);
        }
        list->SetListener(this);
    }
    if (!mItemLists.empty()) LimitListTargetClicks();
    // Searches the pockets for the named objects, so it must follow LoadPockets.
    QualifyObjectRefs();

    const std::string owner = GetTopName();
    LoadToolList(gToolList, root, true, owner);
    if (const TiXmlElement* global = root->FirstChildElement("globaltools")) {
        mGlobalTools = new ToolList();
        LoadToolList(*mGlobalTools, global, false, owner);
        // An empty list is dropped, so after loading a non-null mGlobalTools means there was at
        // least one tool.
        if (mGlobalTools->Empty()) {
            delete mGlobalTools;
            mGlobalTools = nullptr;
        } else {
            for (TTool* tool : *mGlobalTools) tool->CollectSubtool("");
        }
    }

    AlignToPanel(root);
    LoadSounds(root);
    LoadEffectors(root);
    LoadItemsToFind(root);
    LoadEffectorsOf(std::vector<const TiXmlElement*>(animRoots.begin(), animRoots.end()));
    // Binding waits until the effectors of both the room file and the anim files have been read.
    BindEffectors();
    if (mSetToolsToOpenPocketAuto) CheckToolsToOpenPockets();
    OnLoadFinished();
    mOpenPocket = nullptr;
    return true;
}

// Pairs files with anim-file objects by order alone. With files A, B, C and two such objects, A
// goes into the first, B into the second, and C is loaded as top-level objects of the room.
// Reordering either list changes the pairing.
void TRoom::AttachAnimFiles(const std::vector<TiXmlElement*>& roots) {
    if (roots.empty()) return;
    size_t next = 0;
    // Loading into an anim-file object never adds top-level objects, so the list is stable.
    for (size_t i = 0; i < mObjects.size() && next < roots.size(); ++i) {
        TObject* object = mObjects[i];
        if (object->GetType() != kAnimFileKind) continue;
        LoadObjects(roots[next++], object);
    }
    for (; next < roots.size(); ++next) LoadObjects(roots[next], nullptr);
}

// Builds each pocket completely, including its nested pockets, before adding it to mPockets. Until
// then a search through this room's pockets does not find it.
void TRoom::LoadPockets(const TiXmlElement* element) {
    if (!element || PocketDepth(this) > kMaxPocketDepth) return;
    std::vector<TiXmlElement*> children;
    GetXmlChildren(element, "pocket", children);
    for (const TiXmlElement* e : children) {
        TPocket* pocket = CreatePocket(GetXmlString(e, "name"), GetXmlString(e, "type"));
        pocket->LoadSettings(e);
        // Must be set before the nested LoadPockets call below, because PocketDepth follows this
        // link to limit the recursion.
        pocket->mParentSpace = this;
        pocket->mStateKey.clear();
        pocket->GetDottedName();
        pocket->mFolder = mFolder;
        pocket->LoadObjects(e, nullptr);
        // Without a named box object, the pocket's first object serves as the box.
        if (pocket->mBoxObject.empty() && !pocket->mObjects.empty())
            pocket->mBoxObject = pocket->mObjects.front()->GetName();
        if (TObject* box = pocket->FindObjectByName(pocket->mBoxObject)) {
            // A zero field counts as unset and is taken from the box, each field on its own. A
            // rectangle of 0, 0, 300, 0 with a box at 40, 60 sized 200 by 150 becomes 40, 60, 300,
            // 150.
            if (pocket->mRectX == 0) pocket->mRectX = TruncToInt32(box->GetX());
            if (pocket->mRectY == 0) pocket->mRectY = TruncToInt32(box->GetY());
            if (pocket->mRectW == 0) pocket->mRectW = box->GetWidth();
            if (pocket->mRectH == 0) pocket->mRectH = box->GetHeight();
        }
        // Copied after the gaps are filled, so these values hold the final rectangle.
        pocket->mRoomValues[0] = pocket->mRectX;
        pocket->mRoomValues[1] = pocket->mRectY;
        pocket->mRoomValues[2] = pocket->mRectW;
        pocket->mRoomValues[3] = pocket->mRectH;
        pocket->AlignToPanel(e);
        pocket->SetObjectsListener(pocket);
        pocket->LoadPockets(e);
        pocket->mOwnerRoom = this;
        pocket->OnLoadFinished();
        mPockets.push_back(pocket);
    }
}

// An object owned by an item still to be found accepts one click: a limit of 3 becomes 1, while
// kUnlimitedSteps stays as it is. Only the room's top-level objects are examined, not their
// children or those in pockets.
void TRoom::LimitListTargetClicks() {
    for (ItemsList* list : mItemLists) {
        for (TObject* object : mObjects) {
            bool held = false;
            for (const ListItem* item : list->Items()) {
                if (item && !item->mFound && item->OwnsObject(object)) {
                    held = true;
                    break;
                }
            }
            if (held && object->mMaxClicks != kUnlimitedSteps) object->mMaxClicks = 1;
        }
    }
}

// Completes references that give just an object name. If the pocket "drawer" of the room "hall"
// holds "key", a bare "key" becomes hall, drawer, key; a name no pocket knows gets the room only.
// Pockets are searched first, so they win over a room object of the same name.
void TRoom::QualifyObjectRefs() {
    std::vector<TObject*> objects;
    for (TObject* top : mObjects) {
        objects.push_back(top);
        // Only direct children are collected, and for pockets below only their top-level objects;
        // references in deeper objects stay as written.
        for (TObject* child : top->GetChildren()) objects.push_back(child);
    }
    for (TPocket* pocket : mPockets) {
        for (TObject* top : pocket->mObjects) objects.push_back(top);
    }
    const std::string roomName = GetName();
    for (TObject* object : objects) {
        ObjectRefSteps* lists[] = {
            &object->mUnlockAfterClick,    &object->mUnlockAfterTool,     &object->mUnlockAfterEvent,
            &object->mLockAfterClick,      &object->mLockAfterTool,       &object->mLockAfterEvent,
            &object->mActivateAfterClick,  &object->mActivateAfterTool,   &object->mActivateAfterEvent,
            &object->mVisibleAfterTool,    &object->mVisibleAfterClick,   &object->mVisibleAfterEvent,
            &object->mHideAfterTool,       &object->mHideAfterClick,      &object->mHideAfterEvent,
            &object->mVisibleAfterToolCf,  &object->mVisibleAfterClickCf, &object->mHideAfterToolCf,
            &object->mHideAfterClickCf,    &object->mEffAfterTool,        &object->mEffAfterClick,
            &object->mEffAfterEvent,       &object->mEffsAfterEvent,
        };
        for (ObjectRefSteps* steps : lists) {
            for (std::vector<ObjectRef>& step : *steps) {
                for (ObjectRef& ref : step) {
                    // A reference that already names a room or a pocket is taken as complete and
                    // kept, so a second run does not alter the ones filled in here.
                    if (!ref.mRoom.empty() || !ref.mPocket.empty()) continue;
                    for (TPocket* pocket : mPockets) {
                        if (pocket->FindObjectByName(ref.mObject)) {
                            ref.mPocket = pocket->GetName();
                            break;
                        }
                    }
                    ref.mRoom = roomName;
                }
            }
        }
    }
}

void TRoom::BindEffectors() {
    TGameSpace::BindEffectors();
    for (TPocket* pocket : mPockets) pocket->BindEffectors();
}
