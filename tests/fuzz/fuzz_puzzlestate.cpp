// The saved state of the puzzle objects (sliders, spinners, rotator, clock hands, clock and
// magnet balance) through TRoom::LoadState: the input is read as the state record of the
// dials demo room (the space record, the room's flags and counters, the objects' records
// twice and one nested record per pocket), and the room is then shown, played, drawn and
// saved again as after a real restore.
#include <vector>

#include "FakeSoundBackend.h"
#include "FuzzSupport.h"
#include "core/BufferBin.h"
#include "core/sound/SoundManager.h"
#include "scene/Executers.h"
#include "scene/Factories.h"
#include "scene/Object.h"
#include "scene/Pocket.h"
#include "scene/Room.h"
#include "scene/SceneEvents.h"
#include "scene/ToolList.h"

namespace {

void StartUp() {
    static bool done = false;
    if (done) return;
    done = true;
    fuzzsupport::UseRenderer();
    new testsupport::FakeSoundBackend();
    GetSoundManager()->LoadSounds("sounds.xml");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartUp();
    fuzzsupport::Input input(data, size);
    CreateFactories();
    RegisterExecuters();
    {
        TRoom room;
        if (!room.LoadFromFile("rooms/dials.xml")) {
            ClearExecuters();
            DestroyFactories();
            return 0;
        }
        room.LoadTextures(0);
        TBufferBin state;
        for (size_t i = 0; i < size; ++i) state.PutByte(data[i]);
        room.LoadState(state);
        room.mOpen = 1;
        room.Show();
        for (TObject* object : room.GetObjects()) {
            SceneMouseEvent event;
            event.mX = object->GetCenterX();
            event.mY = object->GetCenterY();
            room.OnMouseDown(event);
            room.OnMouseUp(event);
        }
        for (int frame = 0; frame < 30; ++frame) {
            room.Update(0.016f);
            room.DrawLayer0();
        }
        room.ShowHint();
        room.GetCurrentItemList();
        TBufferBin again;
        room.SaveState(again);
        room.Hide();
    }
    DestroyEventQueue();
    DestroyToolLists();
    ClearExecuters();
    DestroyFactories();
    return 0;
}
