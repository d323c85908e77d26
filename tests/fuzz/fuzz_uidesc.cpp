// UI descriptions ("ui/*.xml"): a fly window is built from the description (its styles,
// widgets and fly parameters; a plain described window reads the same file), shown as a
// popup, hovered, clicked, typed into, flown in and out and drawn, then closed and deleted
// by the window manager. The demo fonts, sounds, cursors and interface styles are loaded
// once, as at start-up, so that described widgets find what they name.
// fuzz-dict: xml.dict
#include <tinyxml.h>

#include "FakeSoundBackend.h"
#include "FuzzSupport.h"
#include "core/InputEvent.h"
#include "core/Xml.h"
#include "core/sound/SoundManager.h"
#include "render/Display.h"
#include "graphics/fonts/FontManager.h"
#include "ui/FlyWindow.h"
#include "ui/UIInfoHolder.h"
#include "ui/WindowManager.h"

namespace {

void StartUp() {
    static bool done = false;
    if (done) return;
    done = true;
    fuzzsupport::UseRenderer();
    gVirtualWidth = 1360;
    gVirtualHeight = 768;
    // Kept for the whole process: the sound manager may outlive any static.
    new testsupport::FakeSoundBackend();
    GetSoundManager()->LoadSounds("sounds.xml");
    if (TiXmlElement* root = LoadXml("fonts.xml")) GetFontManager()->Load(root);
    if (TiXmlElement* root = LoadXml("ui/interface.xml")) gUIInfoHolder.Load(root);
    ReleaseSharedXml();
}

void Send(int type, int param, int x, int y) {
    InputEvent e;
    e.type = type;
    e.param = param;
    e.x = x;
    e.y = y;
    GetWindowManager()->HandleEvent(e);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartUp();
    fuzzsupport::Input input(data, size);
    TMyWindowManager* manager = GetWindowManager();
    auto* window = new TFlyWindow(nullptr, true, input.Write("fuzz/ui.xml"));
    const int id = window->mId;
    manager->ShowPopup(window);
    // The window is drawn at an eighth of the scale: the same draw calls, far fewer pixels.
    fuzzsupport::SmallDrawing small;
    for (int step = 0; step < 40; ++step) {
        manager->Update(0.05f);
        manager->Draw();
        // The demo pictures the window names stay decoded for the next inputs.
        if (step == 0) fuzzsupport::KeepLoadedPictures();
        if (step == 20) {
            // Over, down and up in the middle of the window and on each corner of the canvas.
            // A window that has closed itself by now is gone: the manager deleted it.
            int middleX = 680, middleY = 384;
            if (manager->FindWindow(id) == window) {
                middleX = window->GetX() + window->GetWidth() / 2;
                middleY = window->GetY() + window->GetHeight() / 2;
            }
            for (int point = 0; point < 3; ++point) {
                const int x = point == 0 ? middleX : point == 1 ? 0 : 1359;
                const int y = point == 0 ? middleY : point == 1 ? 0 : 767;
                Send(kEventMove, 0, x, y);
                Send(kEventLeftDown, 1, x, y);
                Send(kEventLeftUp, 1, x, y);
            }
            Send(kEventText, 'q', 0, 0);
            Send(kEventKeyDown, 8, 0, 0);
            Send(kEventKeyUp, 8, 0, 0);
        }
    }
    // Whatever is still listed goes with the manager.
    if (manager->FindWindow(id) == window) window->Close(0);
    for (int step = 0; step < 40; ++step) manager->Update(0.05f);
    DestroyWindowManager();
    return 0;
}
