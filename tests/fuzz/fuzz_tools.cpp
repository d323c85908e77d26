// Tool descriptions (the `tools` element of a room file) and the tool state record: the
// input is read as a room file, its tools go through LoadToolList into a list of their own
// (the ghost catcher with its eyes, clip and capture streams among them), and each tool is
// then used as a room and an inventory would use it: images loaded and unloaded, taken,
// powered, applied, updated and drawn, parts collected,
// images and points looked up, and its state saved and read back, then read again from the
// input's own bytes, as a damaged save would give it.
// fuzz-dict: xml.dict
#include <tinyxml.h>

#include "FuzzSupport.h"
#include "core/BufferBin.h"
#include "core/Xml.h"
#include "scene/Tool.h"
#include "scene/ToolList.h"

namespace {

void Use(TTool& tool, const uint8_t* data, size_t size) {
    tool.LoadImages();
    tool.LoadWindowImage();
    tool.OnTake();
    tool.SetPower(0.5f);
    for (int i = 0; i < 8; ++i) tool.Update(0.1f);
    tool.OnApply(10, 20, 1);
    for (int i = 0; i < 4; ++i) {
        tool.Update(0.2f);
        tool.DrawBack(30.0f, 40.0f, 0.0f, 0.0f);
        tool.DrawFront(30.0f, 40.0f, 0.0f, 0.0f);
    }
    tool.CollectSubtool(tool.mSubTools.empty() ? std::string() : tool.mSubTools.front().mName);
    tool.UncollectSubtool("x");
    for (const std::string& name : {std::string(), std::string("a")}) tool.GetInventoryImage(name);
    tool.GetFlyImage();
    tool.GetHotPoint();
    tool.GetHandPoint();
    tool.GetCurrentId();
    tool.IsComplete();
    tool.IsCompleteAfterOneMore();

    TBufferBin saved;
    tool.SaveState(saved);
    tool.LoadState(saved);
    TBufferBin damaged;
    for (size_t i = 0; i < size; ++i) damaged.PutByte(data[i]);
    tool.LoadState(damaged);
    tool.GetCurrentId();
    tool.GetInventoryImage(std::string());
    tool.Reset();
    tool.UnloadWindowImage();
    tool.UnloadImages();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::UseSceneServices();
    fuzzsupport::Input input(data, size);
    TiXmlElement* root = LoadXml(input.Write("fuzz/room.xml"));
    {
        ToolList list;
        LoadToolList(list, root, true, "room");
        list.LoadImages(true, "room");
        for (TTool* tool : list) Use(*tool, data, size);
        list.UnloadImages(true, "room");
    }
    ReleaseSharedXml();
    return 0;
}
