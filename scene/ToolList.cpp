/*
 * Builds tools from a room description and keeps them in owning lists. LoadToolList creates each
 * tool, lets it read its element, marks it for its room if asked, and hands it to the list or
 * deletes it, so a tool has one owner at a time. Pictures can then be loaded and unloaded for one
 * room's tools by the owner name set there. The lists hold plain pointers, so copies kept
 * elsewhere dangle after Clear.
 */
#include "scene/ToolList.h"

#include <tinyxml.h>

#include "core/Log.h"
#include "core/Xml.h"
#include "scene/GhostCatcherTool.h"
#include "scene/Object.h"
#include "scene/Tool.h"

TToolFactory* gToolFactory = nullptr;
ToolList gToolList;
ToolList* gToolListPtr = nullptr;
std::vector<ToolUseRecord> gUsedToolList;

ToolList::~ToolList() { Clear(); }

void ToolList::Clear() {
    // The list is emptied before the first delete, so code run by a tool's destructor finds no
    // half-deleted entries in it.
    std::vector<TTool*> tools;
    tools.swap(mTools);
    for (TTool* tool : tools) delete tool;
}

TTool* ToolList::FindById(const std::string& id) const {
    for (TTool* tool : mTools)
        if (tool->mId == id) return tool;
    return nullptr;
}

void ToolList::LoadImages(bool ownedOnly, const std::string& owner) {
    if (ownedOnly && owner.empty()) return;
    for (TTool* tool : mTools)
        if (!ownedOnly || (tool->mRoomTool && tool->mOwner == owner)) tool->LoadImages();
}

void ToolList::UnloadImages(bool ownedOnly, const std::string& owner) {
    for (TTool* tool : mTools)
        if (!ownedOnly || (tool->mRoomTool && tool->mOwner == owner)) tool->UnloadImages();
}

TTool* CreateTool(const std::string& type) {
    if (type == "ghostcatcher") return new TGhostCatcherTool();
    return new TTool();
}

void LoadToolList(ToolList& list, const TiXmlElement* element, bool roomTools, const std::string& owner) {
    const TiXmlElement* tools = element ? element->FirstChildElement("tools") : nullptr;
    if (!tools) return;
    for (const TiXmlElement* child = tools->FirstChildElement("tool"); child; child = child->NextSiblingElement("tool")) {
        const std::string type = GetXmlString(child, "type");
        TTool* tool = gToolFactory ? gToolFactory->Create(type) : CreateTool(type);
        if (!tool) continue;
        tool->Load(child);
        if (roomTools) {
            tool->mRoomTool = 1;
            tool->mOwner = owner;
        }
        // The id is known only after Load, so a duplicate is loaded in full before it is dropped.
        if (list.FindById(tool->mId)) {
            DebugLog("duplicate tool %s", tool->mId.c_str());
            delete tool;  // the first tool of an id wins
            continue;
        }
        list.Add(tool);
    }
}

void DestroyToolLists() {
    gToolList.Clear();
    // Swapping with a temporary also frees the vector's memory, which clear() alone would keep.
    std::vector<ToolUseRecord>().swap(gUsedToolList);
}

void ForgetToolSource(const TObject* object) {
    for (TTool* tool : gToolList)
        if (tool && tool->mSourceObject == object) tool->mSourceObject = nullptr;
}
