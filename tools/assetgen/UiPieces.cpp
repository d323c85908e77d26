// The UI pieces of the demo asset set: the screen-change shadow and the pieces the
// screens share: button strips (normal, over, down, disabled), the progress bar, the slider
// track and thumb, the field behind a text entry and the message box panels.
#include "AssetGen.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace assetgen;

// One look for every panel: a night-blue body with a soft gloss and a gold rim.
struct PanelLook {
    Rgba top, bottom, rim;
    float gloss;   // how far the upper half is lifted toward white
    int shift;     // the body sinks by this many pixels under an inner shadow (pressed)
    uint8_t alpha; // overall opacity
};

const PanelLook kNormal{{44, 96, 128, 255}, {16, 44, 70, 255}, kGoldRim, 0.16f, 0, 255};
const PanelLook kOver{{72, 140, 170, 255}, {30, 78, 108, 255}, kGold, 0.24f, 0, 255};
const PanelLook kDown{{6, 20, 34, 255}, {26, 62, 86, 255}, {150, 110, 46, 255}, 0.0f, 3, 255};
const PanelLook kDisabled{{104, 108, 112, 255}, {70, 73, 77, 255}, {128, 128, 128, 255}, 0.08f, 0, 170};
const PanelLook kStates[4] = {kNormal, kOver, kDown, kDisabled};
// The dark groove a progress bar or a slider knob runs in.
const PanelLook kGroove{{8, 22, 36, 255}, {20, 44, 64, 255}, kGoldRim, 0.0f, 0, 255};

// Coverage 0..1 of a rounded rectangle at each pixel of a w x h cell.
Canvas Mask(int w, int h, float inset, float radius) {
    Canvas mask(w, h);
    mask.FillRoundRect(inset, inset, w - 2 * inset, h - 2 * inset, std::max(radius - inset, 1.0f), {255, 255, 255, 255});
    return mask;
}

// A rounded panel filling the cell at (ox, oy): rim, gradient body, gloss on the upper half.
void DrawPanel(Canvas& out, int ox, int oy, int w, int h, float radius, const PanelLook& look) {
    const float rim = 2.0f;
    const Canvas outer = Mask(w, h, 0.5f, radius);
    const Canvas inner = Mask(w, h, 0.5f + rim, radius);
    for (int y = 0; y < h; ++y) {
        const int by = std::clamp(y - look.shift, 0, h - 1);
        const float t = h > 1 ? static_cast<float>(by) / (h - 1) : 0.0f;
        Rgba body = Mix(look.top, look.bottom, t);
        if (t < 0.5f) body = Mix(body, {255, 255, 255, 255}, look.gloss * (1.0f - t * 2.0f));
        if (y < look.shift * 3) body = Mix(body, {0, 0, 0, 255}, 0.6f * (1.0f - y / (look.shift * 3.0f)));
        for (int x = 0; x < w; ++x) {
            const float cover = outer.Get(x, y).a / 255.0f;
            if (cover <= 0.0f) continue;
            const float bodyCover = inner.Get(x, y).a / 255.0f;
            Rgba c = Mix(look.rim, body, bodyCover);
            c.a = static_cast<uint8_t>(std::lround(cover * look.alpha));
            out.Set(ox + x, oy + y, c);
        }
    }
}

// A strip of four cells stacked from the top: normal, over, down, disabled.
void ButtonStrip(const std::string& path, int w, int h, float radius, bool tick) {
    Canvas strip(w, h * 4);
    for (int s = 0; s < 4; ++s) {
        DrawPanel(strip, 0, s * h, w, h, radius, kStates[s]);
        // The check box shows its tick while down (checked).
        if (tick && s == 2) {
            const float x0 = w * 0.25f, y0 = s * h + h * 0.52f;
            strip.Line(x0, y0, w * 0.43f, s * h + h * 0.72f, w * 0.1f, kGold);
            strip.Line(w * 0.43f, s * h + h * 0.72f, w * 0.76f, s * h + h * 0.3f, w * 0.1f, kGold);
        }
    }
    strip.SavePng(path);
}

// The bar: gold caps of 10 pixels around a 280-pixel gold middle; the frame is a dark
// trough 8 pixels larger that the bar is drawn into.
void ProgressBar(const std::string& assets) {
    constexpr int kBarW = 300, kBarH = 20, kCap = 10;
    Canvas bar(kBarW, kBarH);
    const Canvas caps = Mask(kBarW, kBarH, 0.5f, kBarH / 2.0f);
    for (int y = 0; y < kBarH; ++y) {
        const float t = static_cast<float>(y) / (kBarH - 1);
        Rgba c = Mix({255, 226, 140, 255}, {186, 128, 40, 255}, t);
        if (t < 0.4f) c = Mix(c, {255, 255, 255, 255}, 0.3f * (1.0f - t / 0.4f));
        for (int x = 0; x < kBarW; ++x) {
            // Only the caps are rounded; the middle is cut at any width and must stay square.
            const float cover = (x < kCap || x >= kBarW - kCap) ? caps.Get(x, y).a / 255.0f : 1.0f;
            if (cover <= 0.0f) continue;
            Rgba p = c;
            p.a = static_cast<uint8_t>(std::lround(cover * 255));
            bar.Set(x, y, p);
        }
    }
    bar.SavePng(assets + "/textures/gui/progressbar.png");

    Canvas frame(kBarW + 8, kBarH + 8);
    DrawPanel(frame, 0, 0, kBarW + 8, kBarH + 8, (kBarH + 8) / 2.0f, kGroove);
    frame.SavePng(assets + "/textures/gui/progressframe.png");
}

// The slider: a 320 x 40 picture holding a 12-pixel trough across its middle (the rest is
// clear, so the whole height takes clicks), and a 28 x 40 gold knob with a grip line. With a
// margin of 16 the knob never leaves the track.
void Slider(const std::string& assets) {
    constexpr int kTrackW = 320, kTrackH = 40, kTrough = 12, kKnobW = 28;
    Canvas track(kTrackW, kTrackH);
    DrawPanel(track, 0, (kTrackH - kTrough) / 2, kTrackW, kTrough, kTrough / 2.0f, kGroove);
    track.SavePng(assets + "/textures/gui/slidertrack.png");

    Canvas knob(kKnobW, kTrackH);
    DrawPanel(knob, 0, 0, kKnobW, kTrackH, 9.0f,
              PanelLook{{255, 226, 140, 255}, {186, 128, 40, 255}, {120, 84, 28, 255}, 0.3f, 0, 255});
    for (int i = -1; i <= 1; ++i) {
        const float x = kKnobW / 2.0f + i * 5.0f;
        knob.Line(x, 12.0f, x, kTrackH - 12.0f, 1.6f, {120, 84, 28, 220});
    }
    knob.SavePng(assets + "/textures/gui/sliderthumb.png");
}

// The field a text entry sits in: a dark trough with a gold rim, 360 x 48.
void EditField(const std::string& assets) {
    Canvas field(360, 48);
    DrawPanel(field, 0, 0, 360, 48, 10.0f,
              PanelLook{{6, 18, 30, 255}, {16, 36, 54, 255}, kGoldRim, 0.0f, 0, 255});
    field.SavePng(assets + "/textures/gui/editfield.png");
}

// A popup panel: the button look at rest (night-blue body, gold rim) with a second, thin
// gold line inside the rim and a faint gold rule under the caption band.
void MessagePanel(const std::string& path, int w, int h) {
    constexpr float kRadius = 28.0f;
    Canvas panel(w, h);
    DrawPanel(panel, 0, 0, w, h, kRadius,
              PanelLook{{34, 70, 104, 255}, {10, 28, 52, 255}, kGoldRim, 0.07f, 0, 246});
    const Rgba gold{224, 186, 96, 255};
    const Canvas outer = Mask(w, h, 9.0f, kRadius);
    const Canvas inner = Mask(w, h, 10.5f, kRadius);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float line = (outer.Get(x, y).a - inner.Get(x, y).a) / 255.0f;
            if (line > 0.0f) panel.Blend(x, y, gold, line * 0.8f);
        }
    const int rule = 74;
    for (int x = 60; x < w - 60; ++x) {
        // Fades toward both ends.
        const float t = std::min(x - 60, w - 61 - x) / 60.0f;
        panel.Blend(x, rule, gold, std::min(t, 1.0f) * 0.55f);
    }
    panel.SavePng(path);
}

void GenerateUiPieces(const std::string& assets) {
    // The fader and the shadows draw this at a varying alpha: an opaque black sheet the
    // size of the canvas, so full strength hides the screen change completely.
    Canvas shadow(kCanvasW, kCanvasH, {0, 0, 0, 255});
    shadow.SavePng(assets + "/textures/gui/sh1.png");

    ButtonStrip(assets + "/textures/gui/buttons/button.png", 220, 60, 16.0f, false);
    ButtonStrip(assets + "/textures/gui/buttons/smallbutton.png", 140, 44, 12.0f, false);
    ButtonStrip(assets + "/textures/gui/buttons/checkbox.png", 40, 40, 9.0f, true);
    ProgressBar(assets);
    Slider(assets);
    EditField(assets);
    MessagePanel(assets + "/textures/gui/mbok.png", 560, 260);
    MessagePanel(assets + "/textures/gui/mbokcancel.png", 600, 300);
}

assetgen::Registrar reg("ui", &GenerateUiPieces);

}  // namespace

namespace assetgen {

// The shared panel and button looks for the other UI generators.
void DrawMessagePanel(const std::string& path, int w, int h) { MessagePanel(path, w, h); }
void DrawButtonStrip(const std::string& path, int w, int h, float radius, CellDecorator decorate) {
    if (!decorate) {
        ButtonStrip(path, w, h, radius, false);
        return;
    }
    Canvas strip(w, h * 4);
    for (int s = 0; s < 4; ++s) {
        DrawPanel(strip, 0, s * h, w, h, radius, kStates[s]);
        decorate(strip, s, 0, s * h);
    }
    strip.SavePng(path);
}
void DrawPanelInto(Canvas& out, int ox, int oy, int w, int h, float radius, const PanelColours& look) {
    DrawPanel(out, ox, oy, w, h, radius, PanelLook{look.top, look.bottom, look.rim, look.gloss, look.shift, look.alpha});
}

}  // namespace assetgen
