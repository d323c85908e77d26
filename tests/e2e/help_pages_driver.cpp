// The driver of the help-page photographs: starts the game as WinMain does, takes the first
// start's questions away and opens the help book over the main menu, at the solitaire page
// and then at the special tiles' page. Before "shown <name>" it prints where the page puts
// its texts and pictures, in canvas pixels: "<name> text X Y W H AARRGGBB" for each text and
// "<name> picture X Y W H" for each picture. It waits for the script's go-ahead (a file named by
// HELP_NEXT_FILE) between the pages; "done" at the end.
#include <cstdio>
#include <string>

#include "DriverStart.h"
#include "mahjong/GameTypes.h"
#include "screens/HelpWindow.h"
#include "tools/drive/StepScript.h"

namespace {

constexpr int kSolitaire = 10;  // the game type
constexpr uint32_t kSettleMs = 500;

THelpWindow* gHelp = nullptr;

void Open(int page) {
    TMyWindowManager* manager = GetWindowManager();
    if (gHelp)
        if (TMyWindow* out = manager->Remove(gHelp)) delete out;
    gHelp = new THelpWindow(nullptr);
    gHelp->AdvancePage(page);
    manager->ShowPopup(gHelp);
}

bool AtRest() { return gHelp && gHelp->GetState() == TFlyWindow::kShown && gHelp->GetFade().IsFinished(); }

uint32_t Argb(const ColorF& c) {
    auto byte = [](float v) { return static_cast<uint32_t>(v * 255.0f + 0.5f) & 0xFF; };
    return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// The page on show, item by item, then the caption of the shot.
std::string Describe(const std::string& name) {
    const HelpPage& page = *gHelp->mBook.mPages[static_cast<size_t>(gHelp->mBook.mCurrent)];
    const int x = gHelp->GetX(), y = gHelp->GetY();
    char line[96];
    for (const HelpTextItem& text : page.mTexts) {
        std::snprintf(line, sizeof(line), " text %d %d %d %d %08X", x + text.mX, y + text.mY, text.mW, text.mH,
                      Argb(text.mColor));
        drive::Say(name + line);
    }
    for (const auto& image : page.mImages) {
        std::snprintf(line, sizeof(line), " picture %d %d %d %d", x + image->mX, y + image->mY,
                      static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight()));
        drive::Say(name + line);
    }
    return name;
}

}  // namespace

int main() {
    if (!StartGame()) return 1;
    CloseFirstStartPopups();
    const GameTypeRow* solitaire = FindGameType(kSolitaire);
    if (!solitaire) return 1;
    drive::StepScript script("HELP_NEXT_FILE");
    script.Then([&] { Open(solitaire->mHelpPage - 1); })
        .Shot([] { return Describe("solitaire"); }, AtRest, kSettleMs,
              [] { Open(gHelp->mBook.PageCount() - 1); })
        .Shot([] { return Describe("special"); }, AtRest, kSettleMs);
    script.Run();
    ShutdownApplication();
    return 0;
}
