// Scene objects read from `object` elements: every `object` element of the file (nested
// ones become children) is made by the object factory from its "type", loaded with the
// image folder "textures/", then shown, updated, drawn, hit-tested, clicked, and its state
// record saved and read back.
// fuzz-dict: object.dict
#include <tinyxml.h>

#include <memory>

#include "FuzzSupport.h"
#include "core/BufferBin.h"
#include "core/Saturate.h"
#include "core/ValueTypes.h"
#include "core/Xml.h"
#include "scene/Object.h"
#include "scene/ObjectFactory.h"

namespace {
// Nested elements deeper than this are left out: real descriptions nest a few levels.
constexpr int kMaxDepth = 16;
constexpr int kMaxObjects = 64;

TObject* MakeTree(const TiXmlElement* element, int depth, int& made) {
    TObject* object = MakeObjectByType(GetXmlString(element, "type"));
    if (!object) return nullptr;
    ++made;
    object->Load(element, "textures/");
    if (depth >= kMaxDepth) return object;
    for (const TiXmlElement* child = element->FirstChildElement("object"); child && made < kMaxObjects;
         child = child->NextSiblingElement("object")) {
        if (TObject* c = MakeTree(child, depth + 1, made)) {
            c->mParent = object;
            object->AddChild(c);
        }
    }
    object->OnLoaded();
    return object;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::UseRenderer();
    fuzzsupport::Input input(data, size);
    const std::string path = input.Write("fuzz/object.xml");
    const TiXmlElement* root = LoadXml(path);
    if (!root) return 0;
    std::vector<std::unique_ptr<TObject>> objects;
    int made = 0;
    for (const TiXmlElement* e = root->FirstChildElement("object"); e && made < kMaxObjects;
         e = e->NextSiblingElement("object")) {
        if (TObject* o = MakeTree(e, 0, made)) objects.emplace_back(o);
    }
    ReleaseSharedXml();

    for (auto& o : objects) {
        o->LoadTextures();
        o->OnFirstShow();
        o->OnShow();
    }
    // The demo pictures stay decoded for the next inputs; the frames are drawn small.
    fuzzsupport::KeepLoadedPictures();
    {
        fuzzsupport::SmallDrawing small;
        for (int frame = 0; frame < 12; ++frame) {
            for (auto& o : objects) {
                o->Update(frame % 3 == 0 ? 0.5f : 0.016f);
                o->DrawTree();
            }
        }
    }
    SceneMouseEvent press;
    for (auto& o : objects) {
        // Inside the object's corner; a place beyond the integers stays at their ends.
        press.mX = SaturateInt32(int64_t{TruncToInt32(o->GetX())} + 1);
        press.mY = SaturateInt32(int64_t{TruncToInt32(o->GetY())} + 1);
        bool hovered = false;
        o->OnMouseMove(press, hovered);
        for (int click = 0; click < 3; ++click) o->OnMouseDown(press);
        o->OnMouseUp(press);
        o->RunEventStepLists(0);
        TBufferBin state;
        o->SaveState(state);
        o->LoadState(state);
        TBufferBin empty;
        o->LoadState(empty);
        o->UnloadTextures();
    }
    return 0;
}
