// The pictures of the games demo room: a workshop wall with a code panel (three round push
// buttons marked with one, two and three studs, and a lamp that lights when the code is
// right), a ball launcher with its fire button, a cart that catches the falling ball and a
// basket to deliver it to, a sliding shutter holding a glowing ball over a cup, and a chest
// with a keyhole and a gear socket that opens once both are filled.
#include "AssetGen.h"

#include <cmath>
#include <string>

namespace {

using namespace assetgen;

// Shared materials are named here, so pictures that use the same wood or iron match. kGold,
// kGoldRim and kIvory come from the assetgen namespace.
const Rgba kWall{46, 36, 54, 255};
const Rgba kWallLow{78, 60, 70, 255};
const Rgba kWood{122, 78, 46, 255};
const Rgba kWoodDark{74, 46, 28, 255};
const Rgba kIron{92, 98, 112, 255};
const Rgba kIronDark{48, 52, 62, 255};
const Rgba kBlack{0, 0, 0, 255};

// Paints from back to front over the whole canvas. The shelf comes after the bays and starts at y
// 700, so it covers the last 20 pixels of the two taller bays, which end at 720.
void Wall(const std::string& path) {
    Canvas c(1360, 768);
    c.VerticalGradient(0, 0, 1360, 768, kWall, kWallLow);
    // Three framed bays, one for each game, and a shelf along the floor.
    const int bays[][4] = {{40, 60, 400, 560}, {470, 60, 400, 660}, {900, 60, 420, 660}};
    // Each bay is {x, y, width, height}. The inner panel moves in by 6 and loses 12 in size, which
    // leaves an even 6-pixel frame.
    for (const auto& b : bays) {
        c.FillRoundRect(b[0], b[1], b[2], b[3], 18, Faded(kBlack, 60));
        c.FillRoundRect(b[0] + 6, b[1] + 6, b[2] - 12, b[3] - 12, 14, Mix(kWall, kWallLow, 0.5f));
    }
    // Drawn after the bays so that the warm light falls on them too.
    c.RadialGradient(680, 120, 520.0f, Faded(kGold, 36), Faded(kGold, 0));
    c.VerticalGradient(0, 700, 1360, 68, kWoodDark, Mix(kWoodDark, kBlack, 0.5f));
    // JPEG holds no transparency, which is fine here because the gradient fills every pixel. The
    // loose pieces are saved as PNG so that the wall can show around them.
    c.SaveJpg(path);
}

// A round push button: a dull bronze face when out, a lit face sunk into its ring when in.
void Button(const std::string& path, int studs, bool pushed) {
    Canvas c(80, 80);
    c.FillCircle(40, 42, 38, Faded(kBlack, 90));
    c.FillCircle(40, 40, 36, kIronDark);
    // The face and its studs share this centre, so both sink by 4 pixels together while the ring
    // stays put and the two pictures can be swapped in place.
    const float cy = pushed ? 42.0f : 38.0f;
    if (pushed) {
        // The light goes down before the face, so it shows only as a halo between the face's edge
        // at 26 and its own end at 34.
        c.RadialGradient(40, cy, 34, Faded(kIvory, 160), Faded(kGold, 0));
        c.FillCircle(40, cy, 26, Mix(kGold, kIvory, 0.45f));
    } else {
        c.FillCircle(40, cy, 28, Mix(kGoldRim, kWoodDark, 0.35f));
        c.RadialGradient(32, 28, 22, Faded(kIvory, 90), Faded(kIvory, 0));
    }
    for (int i = 0; i < studs; ++i) {
        // Centres the row on x 40 with a step of 14: one stud sits at 40, two at 33 and 47, three
        // at 26, 40 and 54. A fourth would touch the rim of the pushed face, as 21 + 5 = 26.
        const float x = 40.0f + (i - (studs - 1) * 0.5f) * 14.0f;
        c.FillCircle(x, cy, 5, pushed ? kGoldRim : Mix(kWoodDark, kBlack, 0.3f));
    }
    c.SavePng(path);
}

void Lamp(const std::string& path, bool on) {
    Canvas c(90, 90);
    // The radius is half the canvas, so the glow has faded out where it meets the edges and no
    // square outline shows.
    if (on) c.RadialGradient(45, 45, 45, Faded(kGold, 200), Faded(kGold, 0));
    c.FillCircle(45, 45, 26, on ? Mix(kGold, kIvory, 0.5f) : Mix(kIron, kBlack, 0.4f));
    c.RingCircle(45, 45, 26, 4, kIronDark);
    c.SavePng(path);
}

void Ball(const std::string& path, Rgba colour, int size = 40) {
    Canvas c(size, size);
    // All measures are given for a 40-pixel ball and scaled by k; a size of 24 gives 0.6. The
    // divisor must stay a float, since whole-number division would give 0 for any smaller ball.
    const float k = size / 40.0f;
    c.FillCircle(20 * k, 20 * k, 18 * k, Mix(colour, kBlack, 0.35f));
    // Shifted up and left by 2 inside the darker disc, which leaves a shaded crescent at the lower
    // right.
    c.FillCircle(18 * k, 18 * k, 15 * k, colour);
    c.FillCircle(13 * k, 12 * k, 5 * k, Faded(kIvory, 190));
    c.SavePng(path);
}

void FireButton(const std::string& path, Rgba colour) {
    Canvas c(70, 50);
    c.FillRoundRect(0, 10, 70, 40, 8, kIronDark);
    // The cap starts 8 pixels above its housing and is painted over it, so it looks raised.
    c.FillRoundRect(8, 2, 54, 32, 10, colour);
    c.FillRoundRect(14, 6, 30, 8, 4, Faded(kIvory, 110));
    c.SavePng(path);
}

void Cart(const std::string& path) {
    Canvas c(120, 30);
    c.FillRoundRect(0, 0, 120, 18, 5, kWood);
    c.FillRect(4, 3, 112, 3, Faded(kIvory, 60));
    // The wheels come after the bed and overlap its lower 4 pixels. They reach y 30, the bottom of
    // the canvas, so the cart stands on the picture's lower edge.
    c.FillCircle(24, 22, 8, kIronDark);
    c.FillCircle(96, 22, 8, kIronDark);
    c.SavePng(path);
}

void Basket(const std::string& path) {
    Canvas c(90, 60);
    c.FillPolygon({0, 8, 90, 8, 78, 60, 12, 60}, kWood);
    // The slats start 16 apart but end 12 apart, so they lean inwards with the tapering sides: the
    // first runs from x 14 to 20, the last from 78 to 68.
    for (int i = 0; i < 5; ++i) c.Line(14 + i * 16, 12, 20 + i * 12, 56, 2, kWoodDark);
    c.FillRect(0, 4, 90, 8, kWoodDark);
    c.SavePng(path);
}

void Shutter(const std::string& path) {
    Canvas c(100, 24);
    c.FillRoundRect(0, 0, 100, 24, 6, kIron);
    // Gives rivets at 14, 38, 62 and 86, the same 14 pixels from either end. Another length needs
    // a new start or step to stay even.
    for (int x = 14; x < 100; x += 24) c.FillCircle(x, 12, 3, kIronDark);
    c.SavePng(path);
}

// Four frames of a glowing ball whose light swells and fades.
void GlowBallStrip(const std::string& path) {
    const int frames = 4;
    Canvas strip(40 * frames, 40);
    for (int f = 0; f < frames; ++f) {
        Canvas cell(40, 40);
        // One full sine turn over the strip: 0.7, 1.0, 0.7, 0.4. A fifth frame would equal the
        // first, so the strip loops without a jump.
        const float glow = 0.7f + 0.3f * std::sin(2.0f * kPi * f / frames);
        cell.RadialGradient(20, 20, 20, Faded(Rgba{120, 220, 255, 255}, static_cast<uint8_t>(150 * glow)),
                            Faded(Rgba{120, 220, 255, 255}, 0));
        cell.FillCircle(20, 20, 12, Mix(Rgba{80, 170, 230, 255}, kIvory, glow - 0.5f));
        // Frames lie side by side from left to right, 40 pixels each, so frame 2 starts at x 80.
        strip.Draw(cell, f * 40, 0);
    }
    strip.SavePng(path);
}

void Cup(const std::string& path) {
    Canvas c(100, 60);
    c.FillPolygon({0, 0, 100, 0, 86, 60, 14, 60}, kIronDark);
    // The hollow shares the cup's top edge, so the cup is open above, with walls about 8 pixels
    // thick and a floor of 10.
    c.FillPolygon({8, 0, 92, 0, 80, 50, 20, 50}, Mix(kIronDark, kBlack, 0.5f));
    c.SavePng(path);
}

void Lever(const std::string& path) {
    Canvas c(50, 70);
    c.FillRoundRect(5, 50, 40, 20, 6, kIronDark);
    // The arm starts inside the base and ends at the knob's centre, so neither end shows a gap.
    c.Line(25, 58, 38, 10, 6, kIron);
    c.FillCircle(38, 10, 9, Rgba{200, 60, 48, 255});
    c.SavePng(path);
}

// Body and straps are the same in both states; only the lid and the light change, so one picture
// can replace the other without a shift.
void Chest(const std::string& path, bool open) {
    Canvas c(260, 200);
    if (open) {
        c.FillRoundRect(10, 0, 240, 70, 16, Mix(kWood, kBlack, 0.3f));
        // Centred at y 100, just below the body's top edge at 90. The body is painted next and
        // hides the lower half, so the light seems to rise from inside.
        c.RadialGradient(130, 100, 110, Faded(kGold, 220), Faded(kGold, 0));
    } else {
        c.FillRoundRect(10, 40, 240, 60, 16, kWood);
    }
    c.FillRoundRect(10, 90, 240, 110, 10, kWood);
    c.FillRect(10, 90, 240, 8, kWoodDark);
    c.FillRect(40, 40, 12, 160, Faded(kGoldRim, 200));
    // Mirrors the left strap: 260 - 40 - 12 = 208.
    c.FillRect(208, 40, 12, 160, Faded(kGoldRim, 200));
    c.SavePng(path);
}

// The two sockets of the chest: empty and filled with their tool.
void KeyHole(const std::string& path, bool filled) {
    Canvas c(50, 50);
    c.FillCircle(25, 25, 23, kGoldRim);
    c.FillCircle(25, 25, 19, Mix(kGoldRim, kBlack, 0.5f));
    c.FillCircle(25, 20, 6, kBlack);
    c.FillPolygon({21, 22, 29, 22, 32, 38, 18, 38}, kBlack);
    if (filled) {
        // The blade covers the middle of the hole, and the gold head is painted last over the
        // blade's upper end.
        c.FillRect(21, 14, 8, 26, kIron);
        c.FillCircle(25, 12, 7, kGold);
    }
    c.SavePng(path);
}

void GearSocket(const std::string& path, bool filled) {
    Canvas c(50, 50);
    c.FillCircle(25, 25, 23, kGoldRim);
    c.FillCircle(25, 25, 19, Mix(kGoldRim, kBlack, 0.5f));
    c.FillCircle(25, 25, 5, kBlack);
    if (filled) {
        for (int i = 0; i < 8; ++i) {
            const float a = 2.0f * kPi * i / 8;
            // Each spoke runs from the centre out to 17. The disc of radius 12 then covers the
            // inner part, leaving eight teeth 5 pixels long, 45 degrees apart.
            c.Line(25, 25, 25 + 17 * std::cos(a), 25 + 17 * std::sin(a), 6, kIron);
        }
        c.FillCircle(25, 25, 12, kIron);
        c.FillCircle(25, 25, 4, kIronDark);
    }
    c.SavePng(path);
}

void Key(const std::string& path) {
    Canvas c(60, 30);
    c.RingCircle(12, 15, 9, 5, kGold);
    // Starts inside the ring's outer edge so that shaft and bow join. The teeth below begin at y
    // 18, where the shaft ends.
    c.FillRect(20, 12, 36, 6, kGold);
    c.FillRect(46, 18, 5, 8, kGold);
    c.FillRect(54, 18, 5, 6, kGold);
    c.SavePng(path);
}

void Gear(const std::string& path) {
    Canvas c(44, 44);
    for (int i = 0; i < 8; ++i) {
        const float a = 2.0f * kPi * i / 8;
        // Built like the filled socket's gear but larger, with teeth to 19 instead of 17. The two
        // are separate drawings, so a new tooth count must be set in both.
        c.Line(22, 22, 22 + 19 * std::cos(a), 22 + 19 * std::sin(a), 7, kIron);
    }
    c.FillCircle(22, 22, 14, kIron);
    c.FillCircle(22, 22, 5, kIronDark);
    c.SavePng(path);
}

// The plunger: a coil spring, the handle's track and knob, the bar the ball lands on, the
// button that pushes the bar along and the bowl the ball ends in.
void Spring(const std::string& path) {
    Canvas c(30, 80);
    // Eight strokes, each falling 5 pixels, 9.5 apart. The last ends at 77.5, under the bottom
    // plate, which is why the plates are drawn afterwards.
    for (int i = 0; i < 8; ++i) c.Line(3, 6 + i * 9.5f, 27, 11 + i * 9.5f, 3, kIron);
    c.FillRect(0, 0, 30, 5, kIronDark);
    c.FillRect(0, 75, 30, 5, kIronDark);
    c.SavePng(path);
}

void Track(const std::string& path) {
    Canvas c(12, 180);
    c.FillRoundRect(0, 0, 12, 180, 6, kIronDark);
    // Inset by 4 on all sides: 12 - 8 = 4 wide and 180 - 8 = 172 high.
    c.FillRoundRect(4, 4, 4, 172, 2, kBlack);
    c.SavePng(path);
}

void Knob(const std::string& path) {
    Canvas c(40, 24);
    // The same red is written out for the lever's knob and the fire button, so a change of colour
    // has to be made in all three places.
    c.FillRoundRect(0, 0, 40, 24, 8, Rgba{200, 60, 48, 255});
    c.FillRoundRect(5, 3, 24, 6, 3, Faded(kIvory, 110));
    c.SavePng(path);
}

void Bar(const std::string& path) {
    Canvas c(140, 16);
    c.FillRoundRect(0, 0, 140, 16, 5, kWood);
    c.FillRect(4, 2, 132, 3, Faded(kIvory, 60));
    c.SavePng(path);
}

void Bowl(const std::string& path) {
    Canvas c(70, 40);
    c.FillPolygon({0, 0, 70, 0, 58, 40, 12, 40}, kIronDark);
    c.FillPolygon({6, 0, 64, 0, 54, 32, 16, 32}, Mix(kIronDark, kBlack, 0.5f));
    c.SavePng(path);
}

void GenerateGamesRoom(const std::string& assets) {
    const std::string dir = assets + "/textures/rooms/games/";
    // The folder has to exist before the first picture is saved. dir ends in a slash because the
    // file names are simply appended.
    assetgen::MakeDirs(dir);
    Wall(dir + "back.jpg");
    for (int i = 1; i <= 3; ++i) {
        // The number in the file name is also the stud count, so b2out.png and b2in.png both show
        // two studs.
        Button(dir + "b" + std::to_string(i) + "out.png", i, false);
        Button(dir + "b" + std::to_string(i) + "in.png", i, true);
    }
    Lamp(dir + "lampoff.png", false);
    Lamp(dir + "lampon.png", true);
    Ball(dir + "ball.png", Rgba{210, 70, 60, 255});
    FireButton(dir + "fire.png", Rgba{200, 60, 48, 255});
    FireButton(dir + "push.png", Rgba{70, 130, 200, 255});
    Cart(dir + "cart.png");
    Basket(dir + "basket.png");
    Shutter(dir + "shutter.png");
    GlowBallStrip(dir + "glowball.png");
    Cup(dir + "cup.png");
    Lever(dir + "lever.png");
    Chest(dir + "chest.png", false);
    Chest(dir + "chestopen.png", true);
    KeyHole(dir + "keyhole.png", false);
    KeyHole(dir + "keyholefull.png", true);
    GearSocket(dir + "gearhole.png", false);
    GearSocket(dir + "gearholefull.png", true);
    Key(dir + "key.png");
    Gear(dir + "gear.png");
    Spring(dir + "spring.png");
    Track(dir + "track.png");
    Knob(dir + "knob.png");
    Bar(dir + "bar.png");
    Bowl(dir + "bowl.png");
    Ball(dir + "sball.png", Rgba{90, 170, 90, 255}, 24);
}

// The constructor runs before main and files the function under this name; main then calls it with
// the assets folder. Names must be unique, as a second entry with the same name replaces the
// first.
assetgen::Registrar reg("games", &GenerateGamesRoom);

}  // namespace
