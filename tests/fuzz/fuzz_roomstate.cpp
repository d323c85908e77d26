// A room's saved state (TRoom::LoadState) on the demo fixture room: the input is read as
// its state record, and the room is then shown, played, drawn and saved again as after a
// real restore (support/RoomStateInput.h).
#include "RoomStateInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::PlayRoomState("rooms/fixture.xml", data, size);
    return 0;
}
