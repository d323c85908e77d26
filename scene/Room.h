// A room: a screenful of scene objects loaded from a room file.
#pragma once

class TRoom {
public:
    TRoom() = default;
    virtual ~TRoom() = default;
};
