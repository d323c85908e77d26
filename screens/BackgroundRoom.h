// The animated room a screen draws behind (the main menu) or over (the map) its widgets:
// a scene room loaded from a room file, shown with the screen and updated every frame.
#pragma once

#include <string>

#include "graphics/StaticImage.h"
#include "scene/Room.h"

class TBackgroundRoom {
public:
    // The room file and its pictures; a missing file leaves the room empty.
    void Load(const std::string& file);
    // Marks the room shown and runs its show scripts.
    void Show();
    void Update(float dt);
    // The room's first layer.
    void Draw();
    // Draws a picture that lies behind the room this frame (the screen's background), unless
    // the room's first layer paints over every pixel of it: a picture that cannot show is
    // neither drawn nor, where it is loaded to be decoded when first drawn, decoded.
    void DrawBehind(StaticImage& picture, float alpha);

    TRoom& Room() { return mRoom; }

private:
    TRoom mRoom;
};
