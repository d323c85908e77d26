// Whether the texts of a window at rest lie where a player can read them: every line of
// every label and of every button's own caption, as the real font lays it out and draws it
// (the rectangle its glyphs' pictures cover), inside the window, on the canvas and in the
// 4:3 crop of the window mode, clear of every button, text field and line of another text;
// a one-line label's text no wider than the label, a wrapped one's lines within the label
// across, a caption no wider than its button.
#pragma once

#include <string>

#include "ui/Window.h"

namespace testsupport {

// A rectangle of canvas pixels, right and bottom excluded.
struct Area {
    int l = 0, t = 0, r = 0, b = 0;
    static Area Of(const TMyWindow::Rect& rect) { return {rect.x, rect.y, rect.x + rect.w, rect.y + rect.h}; }
    static Area Of(const TMyWindow* window);
    bool Empty() const { return r <= l || b <= t; }
    bool Holds(const Area& o) const { return o.l >= l && o.t >= t && o.r <= r && o.b <= b; }
    bool Meets(const Area& o) const { return o.l < r && l < o.r && o.t < b && t < o.b; }
    std::string Text() const;
};

constexpr Area kFullScreenArea{0, 0, 1360, 768};
// Columns 168 to 1191: what the 800 x 600 window shows of the canvas.
constexpr Area kWindowCropArea{168, 0, 1192, 768};

// The first fault of the window's texts as they stand, said in words; empty when none.
std::string FirstTextFault(TMyWindow* window);

}  // namespace testsupport
