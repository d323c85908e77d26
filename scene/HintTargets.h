// What the hint-target rules of scene objects need to know about the spaces an object can
// open: pockets of its room, rooms and mini-games of the space registry, and whether each
// still has hints. The room layer owns those classes and installs an implementation in
// gHintTargetSpaces; while none is installed, pocket, mini-game and room targets are never
// worth a hint.
#pragma once

#include <string>

class TGameSpace;

class THintTargetSpaces {
public:
    virtual ~THintTargetSpaces() = default;
    // The pocket of that name in the room, or null (also when the space is no room).
    virtual TGameSpace* FindPocket(TGameSpace* room, const std::string& name) { return nullptr; }
    virtual bool IsRoom(const TGameSpace* space) const { return false; }
    // Asked only of spaces IsRoom accepted, and of pockets.
    virtual bool RoomHasHints(TGameSpace* room) { return false; }
    virtual bool IsMinigame(const TGameSpace* space) const { return false; }
    virtual bool MinigameHasHints(TGameSpace* game) { return false; }
};

extern THintTargetSpaces* gHintTargetSpaces;  // not owned; null until the room layer sets it
