// The saved state of the puzzle objects (sliders, spinners, rotator, clock hands, clock and
// magnet balance) through TRoom::LoadState: the input is read as the state record of the
// dials demo room, and the room is then shown, played, drawn and saved again as after a
// real restore (support/RoomStateInput.h).
#include "RoomStateInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::PlayRoomState("rooms/dials.xml", data, size);
    return 0;
}
