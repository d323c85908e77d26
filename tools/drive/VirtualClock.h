// A headless run of the game: no display or sound device needed, a user folder of its own
// and a virtual clock stepped a fixed time a frame, so that a run plays as fast as the
// machine allows and the same way every time.
#pragma once

#include <cstdint>
#include <string>

namespace drive {

// Points the game at USER_DIR for its data, or at a fresh folder under /tmp named after
// PREFIX when USER_DIR is empty (USER_DIR then names it), and picks SDL's dummy video and
// audio drivers and OpenAL Soft's null output unless the environment names others. False
// when no folder could be made.
bool PrepareHeadlessRun(std::string& userDir, const char* prefix);

// From now on the game's ticks are the virtual clock's, which Frame() steps by FRAME_MS;
// the frame loop's pacer reads the same clock and never rests, so each Frame() returns as
// soon as its work is done.
void UseVirtualClock(uint32_t frameMs = 16);

// The frame loop's pacer as the game has it: frames a display's refresh apart in real time,
// the loop resting between them (for a run whose moments are read off the wall clock).
void UseRealTimePacing();

// One frame of the game after the virtual clock has moved on by a frame.
void Frame();

}  // namespace drive
