// The saved-state harnesses' common run: the input read as the state record of a demo room
// (the space record, the room's flags and counters, the objects' records twice and one
// nested record per pocket), and the room then shown, pressed object by object, played,
// drawn, asked for a hint and saved again, as after a real restore.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

void PlayRoomState(const std::string& roomFile, const uint8_t* data, size_t size);

}  // namespace fuzzsupport
