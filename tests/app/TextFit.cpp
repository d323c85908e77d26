/*
 * Looks for the first text in a window that is too wide, out of bounds or overlapped. A first pass
 * over the visible direct children rejects texts that overflow their own box and collects the
 * lines of the rest, together with the buttons and text fields. A second pass holds each line
 * against the window, the screen, the crop, those obstacles and the other texts. Positions are
 * absolute canvas pixels taken as they stand, so the window must be laid out and at rest
 * beforehand.
 */
#include "TextFit.h"

#include <algorithm>
#include <vector>

#include "core/TextUtils.h"
#include "ui/Button.h"
#include "ui/EditBox.h"
#include "ui/SimpleTextImage.h"

namespace testsupport {

Area Area::Of(const TMyWindow* window) {
    int x = 0, y = 0;
    window->GetAbsolutePosition(x, y);
    return {x, y, x + window->GetWidth(), y + window->GetHeight()};
}

std::string Area::Text() const {
    return std::to_string(l) + "," + std::to_string(t) + " - " + std::to_string(r) + "," + std::to_string(b);
}

namespace {

std::string Shown(const std::u16string& text) {
    std::string narrow = WideToUtf8(text);
    std::replace(narrow.begin(), narrow.end(), '\n', '|');
    // Counted in UTF-8 bytes: 91 are cut to 87 and three dots, so a quoted text never exceeds 90.
    return narrow.size() > 90 ? narrow.substr(0, 87) + "..." : narrow;
}

struct Text {
    std::string name;
    std::u16string text;
    // The label itself, or for a caption its button, which the caption may therefore lie on.
    const TMyWindow* owner;
    std::vector<Area> lines;
};

}  // namespace

std::string FirstTextFault(TMyWindow* window) {
    std::vector<Text> texts;
    std::vector<const TMyWindow*> obstacles;  // buttons and text fields
    for (TMyWindow* child : window->mChildren) {
        if (!child->mVisible) continue;
        if (auto* label = dynamic_cast<TSimpleTextImage*>(child)) {
            if (label->mText.empty()) continue;
            // Equal widths pass: 300 pixels fit a box of 300, 301 do not.
            if (!label->mWrapped && label->GetTextWidth() > label->GetWidth())
                return "\"" + label->mName + "\" (" + Shown(label->mText) + ") is " +
                       std::to_string(label->GetTextWidth()) + " pixels wide on one line, its box " +
                       std::to_string(label->GetWidth());
            Text t{label->mName, label->mText, label, {}};
            for (const TMyWindow::Rect& line : label->GetLineBoxes()) t.lines.push_back(Area::Of(line));
            // A wrapped text's lines keep within its label across, shadows too.
            const Area across = Area::Of(label);
            for (const Area& line : t.lines)
                if (label->mWrapped && (line.l < across.l || line.r > across.r))
                    return "\"" + label->mName + "\" (" + Shown(label->mText) + "): a line at " + line.Text() +
                           " leaves the label " + across.Text() + " across";
            texts.push_back(t);
        } else if (auto* button = dynamic_cast<TMyButton*>(child)) {
            // Entered before the caption is looked at, so a button without one still blocks other
            // texts.
            obstacles.push_back(button);
            TSimpleTextImage* caption = button->GetCaption();
            // A hint caption shows beside its button while the pointer is on it, not on it.
            if (!caption || caption->mText.empty() || button->mTextAsHint) continue;
            if (!caption->mWrapped && caption->GetTextWidth() > caption->GetWidth())
                return "the caption of \"" + button->mName + "\" (" + Shown(caption->mText) + ") is " +
                       std::to_string(caption->GetTextWidth()) + " pixels wide, its box " +
                       std::to_string(caption->GetWidth());
            Text t{button->mName + "'s caption", caption->mText, button, {}};
            for (const TMyWindow::Rect& line : button->GetCaptionLineBoxes()) t.lines.push_back(Area::Of(line));
            texts.push_back(t);
        } else if (dynamic_cast<TMyEditWindow*>(child)) {
            obstacles.push_back(child);
        }
    }
    const Area box = Area::Of(window);
    for (size_t i = 0; i < texts.size(); ++i) {
        const Text& t = texts[i];
        const std::string which = "\"" + t.name + "\" (" + Shown(t.text) + "): a line at ";
        for (const Area& line : t.lines) {
            if (!box.Holds(line)) return which + line.Text() + " leaves the window " + box.Text();
            // Asked before the narrower crop, to name the wider fault: a line from 1150 to 1200 is
            // on the screen but passes the crop's edge at 1192.
            if (!kFullScreenArea.Holds(line)) return which + line.Text() + " leaves the screen";
            if (!kWindowCropArea.Holds(line)) return which + line.Text() + " leaves the 4:3 crop of the window mode";
            // The obstacle list is complete by now, so a button that comes after a label counts
            // too. Sharing an edge is no touch: a line ending at 200 clears a button starting at
            // 200.
            for (const TMyWindow* obstacle : obstacles)
                if (obstacle != t.owner && Area::Of(obstacle).Meets(line))
                    return which + line.Text() + " touches \"" + obstacle->mName + "\" at " + Area::Of(obstacle).Text();
            // Lines of the same text are not held against each other.
            for (size_t j = 0; j < texts.size(); ++j)
                for (const Area& other : texts[j].lines)
                    if (j != i && other.Meets(line))
                        return which + line.Text() + " touches a line of \"" + texts[j].name + "\" at " + other.Text();
        }
    }
    return std::string();
}

}  // namespace testsupport
