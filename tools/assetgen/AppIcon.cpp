// The game's window icon, "app.ico": one 64 x 64 mahjong tile (an ivory face on a jade
// body with a gold rim, three dots of the dot suit across it) whose alpha gives the shape.
// The game reads it as it reads every picture, by its content and as a PNG or a JPEG only,
// so it is written as a PNG under the icon's name.
#include "AssetGen.h"

#include <string>

namespace {

using namespace assetgen;

constexpr int kIconSize = 64;

Canvas DrawIcon() {
    Canvas c(kIconSize, kIconSize);
    c.FillRoundRect(8, 6, 50, 56, 9, {0, 0, 0, 90});          // shadow
    c.FillRoundRect(5, 2, 50, 58, 9, kGoldRim);                // rim
    c.FillRoundRect(7, 4, 46, 54, 8, {30, 110, 80, 255});      // jade body
    c.FillRoundRect(7, 4, 42, 49, 7, kIvory);                  // the face, lifted up-left
    const Rgba red{200, 50, 50, 255}, green{40, 140, 70, 255}, blue{50, 90, 190, 255};
    c.FillCircle(17, 15, 6, blue);
    c.FillCircle(28, 28, 6, red);
    c.FillCircle(39, 41, 6, green);
    return c;
}

void GenerateAppIcon(const std::string& assets) { DrawIcon().SavePng(assets + "/app.ico"); }

assetgen::Registrar reg("appicon", &GenerateAppIcon);

}  // namespace
