#include "screens/BackgroundRoom.h"

void TBackgroundRoom::Load(const std::string& file) {
    // A missing or damaged room file leaves an empty room that still shows and draws.
    mRoom.LoadFromFile(file);
    mRoom.LoadTextures(0);
}

void TBackgroundRoom::Show() {
    mRoom.mOpen = 1;
    mRoom.Show();
}

void TBackgroundRoom::Update(float dt) { mRoom.Update(dt); }

void TBackgroundRoom::Draw() { mRoom.DrawLayer0(); }

void TBackgroundRoom::DrawBehind(StaticImage& picture, float alpha) {
    RectI place;
    if (picture.DrawnBounds(place) && mRoom.FirstLayerPaintsOver(place)) return;
    picture.Draw(alpha);
}
