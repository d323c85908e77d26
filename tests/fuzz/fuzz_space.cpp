// Game spaces read from a space file: the Common element's keys, scripts and music keys,
// the nested `object` elements of Objects (made by the object factory), the `sound`
// children of sounds, the `itemtofind` children of items and the root's `effector` children
// (copied per object that names them and bound by name); then the space's resources
// are loaded, it is shown, updated, drawn by layer, given mouse events, its cursor names
// asked, its saved state read back into a second copy, hidden and unloaded.
// fuzz-dict: object.dict
#include <tinyxml.h>

#include "FuzzSupport.h"
#include "core/BufferBin.h"
#include "core/Saturate.h"
#include "core/ValueTypes.h"
#include "core/Xml.h"
#include "scene/GameSpace.h"
#include "scene/Object.h"

namespace {

// Cleans its objects up the way a room does.
struct Space : TGameSpace {
    ~Space() override { ClearObjects(true); }
    int32_t GetKind() const override { return mKind; }
    int32_t mKind = 1;
};

void Load(Space& space, const TiXmlElement* root) {
    space.LoadSettings(root->FirstChildElement("Common"));
    space.LoadObjects(root->FirstChildElement("Objects"), nullptr);
    space.LoadSounds(root->FirstChildElement("sounds"));
    space.LoadItemsToFind(root->FirstChildElement("items"));
    space.LoadEffectors(root);
    space.BindEffectors();
    space.SetObjectsListener(&space);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::UseSceneServices();
    fuzzsupport::Input input(data, size);
    const std::string path = input.Write("fuzz/space.xml");
    const TiXmlElement* root = LoadXml(path);
    if (!root) return 0;
    Space space;
    Space copy;
    Load(space, root);
    Load(copy, root);
    ReleaseSharedXml();
    space.mKind = static_cast<int32_t>(size % 3 == 0 ? 1 : size % 3 == 1 ? 8 : 0);

    space.LoadResources();
    // The demo pictures the space names stay decoded for the next inputs; decoding the
    // backgrounds again took most of every input.
    fuzzsupport::KeepLoadedPictures();
    for (int showing = 0; showing < 2; ++showing) {
        space.Show();
        space.ApplyMusicOnShow();
        for (int frame = 0; frame < 6; ++frame) {
            space.UpdateSpace(frame % 3 == 0 ? 0.5f : 0.016f);
            space.DrawLayer0();
            space.DrawLayer1();
            space.DrawLayer2();
            space.DrawTopImage();
        }
        for (TObject* object : space.GetObjects()) {
            SceneMouseEvent event;
            // Places come from the file: cut into the integer range first.
            event.mX = SaturateInt32(int64_t{TruncToInt32(object->GetX())} + 1);
            event.mY = SaturateInt32(int64_t{TruncToInt32(object->GetY())} + 1);
            space.OnMouseMove(event);
            space.OnMouseDown(event);
            space.OnMouseUp(event);
            std::string cursor;
            space.GetCursorName(event.mX, event.mY, cursor);
            space.GetHoveredObject();
        }
        std::vector<TObject*> hints;
        std::vector<TObject*> targets;
        space.CollectHintObjects(hints);
        space.FindToolTargets(hints, targets);
        space.Hide();
    }
    TBufferBin state;
    space.SaveState(state);
    copy.LoadState(state);
    TBufferBin empty;
    copy.LoadState(empty);
    space.UnloadResources();
    space.CloseMinigame();
    return 0;
}
