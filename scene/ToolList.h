// Lists of tools: the tools a room file declares, the global list every room adds its own
// tools to, lookups by id, and the images loaded and unloaded with a room's textures.
#pragma once

#include <string>
#include <vector>

class TObject;
class TTool;
class TiXmlElement;
struct ToolUseRecord;

// An ordered list of tools that owns them.
class ToolList {
public:
    ToolList() = default;
    ToolList(const ToolList&) = delete;
    ToolList& operator=(const ToolList&) = delete;
    ~ToolList();

    // The first tool with exactly this id, else null.
    TTool* FindById(const std::string& id) const;
    // With ownedOnly, only the room tools of that owner (and none for an empty owner).
    void LoadImages(bool ownedOnly, const std::string& owner);
    // The same selection, except that an empty owner is not refused.
    void UnloadImages(bool ownedOnly, const std::string& owner);
    // Takes ownership.
    void Add(TTool* tool) { mTools.push_back(tool); }
    // Deletes every tool.
    void Clear();

    size_t Size() const { return mTools.size(); }
    bool Empty() const { return mTools.empty(); }
    TTool* operator[](size_t index) const { return mTools[index]; }
    std::vector<TTool*>::const_iterator begin() const { return mTools.begin(); }
    std::vector<TTool*>::const_iterator end() const { return mTools.end(); }

private:
    std::vector<TTool*> mTools;
};

// Replaces CreateTool when set; nothing in the game sets it.
class TToolFactory {
public:
    virtual ~TToolFactory() = default;
    virtual TTool* Create(const std::string& type) = 0;
};
extern TToolFactory* gToolFactory;

// The tools of every room loaded so far; objects, rooms and puzzles look tools up here.
extern ToolList gToolList;
// Copies of the records of tools used on objects and of the items found in item lists.
extern std::vector<ToolUseRecord> gUsedToolList;
// A list an embedding game may designate for the hint test; unset in this game.
extern ToolList* gToolListPtr;

// "ghostcatcher" makes the ghost catcher; any other name a plain tool.
TTool* CreateTool(const std::string& type);
// Reads the `tool` children of the first `tools` child of element into list. A tool whose
// id the list already has is dropped. With roomTools the new tools are marked as the room
// tools of owner.
void LoadToolList(ToolList& list, const TiXmlElement* element, bool roomTools, const std::string& owner);
// Deletes the tools left in the global list and empties the used-tool records; the application calls it before the
// renderer and the sound system shut down, so no texture or sound outlives them.
void DestroyToolLists();
// Tools taken from the object forget it (it is going away).
void ForgetToolSource(const TObject* object);
