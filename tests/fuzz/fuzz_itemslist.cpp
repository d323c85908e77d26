// Item lists (the `list` element of a room file's `lists`): the input is read as a list
// element with an item factory installed whose items take their tool, counters, optional
// flag and the frame they report themselves found from their `item` element; the list is
// then stepped, asked for completion and searched by object as a room would, and deleted.
// fuzz-dict: xml.dict
#include <tinyxml.h>

#include "FuzzSupport.h"
#include "core/Xml.h"
#include "scene/ItemsList.h"
#include "scene/SceneEvents.h"
#include "scene/ToolList.h"

namespace {

struct FuzzItem : ListItem {
    void Load(const TiXmlElement* element, const std::string&) override {
        mRecord.mToolId = GetXmlString(element, "tool");
        mOptional = GetXmlBool(element, "optional") ? 1 : 0;
        mCount = GetXmlInt(element, "count");
        mNeeded = GetXmlInt(element, "needed");
        foundAt = GetXmlInt(element, "found", -1);
    }
    bool Update(float) override { return ++frames >= foundAt && foundAt >= 0; }
    int foundAt = -1;
    int frames = 0;
};

struct FuzzFactory : TItemFactory {
    ListItem* Create(const std::string&) override { return new FuzzItem(); }
};

struct ClearingListener : TItemsListListener {
    // A room may drop its list's items when told of a find; the list must cope.
    void OnListEvent(ToolUseRecord* record) override {
        if (record->mToolId == "clear") list->ClearItems();
    }
    ItemsList* list = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFactory factory;
    gItemFactory = &factory;
    fuzzsupport::Input input(data, size);
    TiXmlElement* root = LoadXml(input.Write("fuzz/list.xml"));
    {
        ItemsList list;
        ClearingListener listener;
        listener.list = &list;
        list.Load(root);
        list.SetListener(&listener);
        list.LoadImages();
        TObject object;
        if (!list.Items().empty()) list.Items().front()->mObjects.push_back(&object);
        for (int frame = 0; frame < 16; ++frame) list.Update(0.016f);
        list.IsComplete();
        list.ContainsObject(&object);
        list.FindItemByObject(&object);
        list.UnloadImages();
    }
    ReleaseSharedXml();
    DestroyToolLists();
    DestroyEventQueue();
    gItemFactory = nullptr;
    return 0;
}
