/*
 * Turns fuzzer bytes into a room's saved state, then drives the room from LoadState through play
 * to SaveState. Factories and executers must be registered before the room loads. A completed run
 * destroys the room at the end of the inner scope, and only then the event queue, tool lists,
 * executers and factories.
 */
#include "RoomStateInput.h"

#include "FuzzSupport.h"
#include "core/BufferBin.h"
#include "scene/Executers.h"
#include "scene/Factories.h"
#include "scene/Object.h"
#include "scene/Room.h"
#include "scene/SceneEvents.h"
#include "scene/ToolList.h"

namespace fuzzsupport {

void PlayRoomState(const std::string& roomFile, const uint8_t* data, size_t size) {
    UseSceneServices();
    Input input(data, size);
    CreateFactories();
    RegisterExecuters();
    {
        TRoom room;
        if (!room.LoadFromFile(roomFile)) {
            ClearExecuters();
            DestroyFactories();
            return;
        }
        room.LoadTextures(0);
        KeepLoadedPictures();
        TBufferBin state;
        for (size_t i = 0; i < size; ++i) state.PutByte(data[i]);
        room.LoadState(state);
        room.mOpen = 1;
        room.Show();
        for (TObject* object : room.GetObjects()) {
            SceneMouseEvent event;
            // Read just before the press, so the click follows an object that an earlier press has
            // moved.
            event.mX = object->GetCenterX();
            event.mY = object->GetCenterY();
            room.OnMouseDown(event);
            room.OnMouseUp(event);
        }
        // Drawn now and then, and small: a full-screen room costs the software renderer far
        // more than an update.
        {
            SmallDrawing small;
            for (int frame = 0; frame < 30; ++frame) {
                room.Update(0.016f);
                // Frames 0, 10 and 20 are drawn, while the 30 updates cover about half a second.
                if (frame % 10 == 0) room.DrawLayer0();
            }
        }
        room.ShowHint();
        room.GetCurrentItemList();
        // What the presses opened (pockets, their shadow) is kept as well.
        KeepLoadedPictures();
        TBufferBin again;
        // Saving comes after play, so the writer meets the changed state; the result is not
        // compared.
        room.SaveState(again);
        room.Hide();
    }
    DestroyEventQueue();
    DestroyToolLists();
    ClearExecuters();
    DestroyFactories();
}

}  // namespace fuzzsupport
