// Room files read by TRoom::LoadFromFile: Common with the room and space keys, the objects
// (made by the object factory), anim files, pockets nested to any depth, item lists, room
// and global tools, sounds, effectors and items to find. The room is then played as a
// screen and a player would: textures loaded, shown, updated and drawn, every top-level
// object of the room and of its open pocket pressed and released (which opens pockets),
// hints asked, a held tool applied, its state saved and read back into a second copy, its
// pockets closed, hidden and unloaded.
// fuzz-dict: object.dict
#include <tinyxml.h>

#include <vector>

#include "FuzzSupport.h"
#include "core/BufferBin.h"
#include "core/Xml.h"
#include "scene/Executers.h"
#include "scene/Factories.h"
#include "scene/Object.h"
#include "scene/Pocket.h"
#include "scene/Room.h"
#include "scene/SceneEvents.h"
#include "scene/ToolList.h"

namespace {

void Press(TRoom& room, TTool* tool) {
    // The pocket open now takes the presses; its objects are where the player would click.
    TGameSpace* space = &room;
    if (TPocket* open = room.GetOpenPocket()) space = open;
    const std::vector<TObject*> objects = space->GetObjects();
    for (size_t i = 0; i < objects.size() && i < 16; ++i) {
        SceneMouseEvent event;
        event.mX = objects[i]->GetCenterX();
        event.mY = objects[i]->GetCenterY();
        event.mTool = tool;
        room.OnMouseMove(event);
        room.OnMouseDown(event);
        room.OnMouseUp(event);
        room.OnMouseDrag(event);
        std::string cursor;
        room.GetCursorName(event.mX, event.mY, cursor);
        room.Update(0.016f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::UseSceneServices();
    fuzzsupport::Input input(data, size);
    CreateFactories();
    RegisterExecuters();
    const std::string path = input.Write("fuzz/room.xml");
    {
        TRoom room;
        if (!room.LoadFromFile(path)) {
            ClearExecuters();
            DestroyFactories();
            return 0;
        }
        TRoom copy;
        copy.LoadFromFile(path);
        room.LoadTextures(0);
        fuzzsupport::KeepLoadedPictures();
        room.mOpen = 1;
        room.Show();
        // Drawn small, and not every frame: a full-screen room costs the software renderer
        // far more than an update.
        fuzzsupport::SmallDrawing small;
        for (int frame = 0; frame < 4; ++frame) {
            room.Update(frame % 2 == 0 ? 0.5f : 0.016f);
            if (frame % 3 != 0) continue;
            room.DrawLayer0();
            room.DrawLayer1();
            room.DrawTopImage();
        }
        Press(room, nullptr);
        Press(room, gToolList.Size() > 0 ? gToolList[0] : nullptr);
        room.ShowHint();
        room.HasHints();
        room.HintAvailable();
        room.CompleteOpenPocket(false);
        for (int frame = 0; frame < 30; ++frame) {
            room.Update(0.016f);
            if (frame % 10 == 0) room.DrawLayer0();
        }
        fuzzsupport::KeepLoadedPictures();
        TBufferBin state;
        room.SaveState(state);
        copy.LoadState(state);
        TBufferBin empty;
        copy.LoadState(empty);
        room.ClosePocket(false);
        room.ClosePocket(true);
        room.Hide();
        room.UnloadTextures();
        room.DropXoHints();
        room.Reset(true);
    }
    DestroyEventQueue();
    DestroyToolLists();
    ClearExecuters();
    DestroyFactories();
    return 0;
}
