// The game's window icon, "app.ico": one 64 x 64 mahjong tile (an ivory face on a jade
// body with a gold rim, three dots of the dot suit across it), stored as an icon file
// with a single 32-bit image whose alpha gives the shape.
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

void PutU16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void PutU32(std::string& out, unsigned v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// An icon file of one image: the directory, a bitmap header of twice the height (colour
// rows, then the transparency mask), the rows bottom up in BGRA, then an all-clear mask.
std::string IcoBytes(const Canvas& c) {
    const unsigned w = static_cast<unsigned>(c.Width()), h = static_cast<unsigned>(c.Height());
    const unsigned maskRow = (w + 31) / 32 * 4;
    const unsigned imageBytes = 40 + w * h * 4 + maskRow * h;
    std::string out;
    PutU16(out, 0);  // reserved
    PutU16(out, 1);  // an icon
    PutU16(out, 1);  // one image
    out += static_cast<char>(w & 0xFF);
    out += static_cast<char>(h & 0xFF);
    out += '\0';     // no palette
    out += '\0';
    PutU16(out, 1);  // planes
    PutU16(out, 32);
    PutU32(out, imageBytes);
    PutU32(out, 6 + 16);
    PutU32(out, 40);
    PutU32(out, w);
    PutU32(out, h * 2);
    PutU16(out, 1);
    PutU16(out, 32);
    PutU32(out, 0);  // uncompressed
    PutU32(out, w * h * 4);
    for (int i = 0; i < 4; ++i) PutU32(out, 0);
    for (int y = static_cast<int>(h) - 1; y >= 0; --y)
        for (int x = 0; x < static_cast<int>(w); ++x) {
            const Rgba p = c.Get(x, y);
            out += static_cast<char>(p.b);
            out += static_cast<char>(p.g);
            out += static_cast<char>(p.r);
            out += static_cast<char>(p.a);
        }
    out.append(maskRow * h, '\0');
    return out;
}

void GenerateAppIcon(const std::string& assets) { WriteText(assets + "/app.ico", IcoBytes(DrawIcon())); }

assetgen::Registrar reg("appicon", &GenerateAppIcon);

}  // namespace
