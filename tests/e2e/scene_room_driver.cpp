// The driver of the scene-object room screenshots: starts the game as WinMain does (its
// window, renderer and start-up), then loads a room file into a bare game space and plays
// a small script against it at the game's 16 ms step, drawing and presenting every frame.
// The space carries out the lists its objects hand on (activate, deactivate, show, hide,
// lock, unlock the objects they name), so chains of objects work as in a room.
//
//     e2e_scene_room_driver ROOMFILE SCRIPT
//
// Script lines: "wait N" (frames), "click X Y" (canvas pixels), "pause FILE" (prints
// "paused FILE" and keeps presenting frames, without updating, until the file exists);
// '#' starts a comment. Exits with 0 when the script has run (5 when the frame check,
// render/FrameCheck.h, found a frame that differs from its plain redraw).
#include <SDL.h>
#include <tinyxml.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "core/Xml.h"
#include "render/CanvasTarget.h"
#include "render/Display.h"
#include "render/FrameRecorder.h"
#include "scene/GameSpace.h"
#include "scene/Object.h"

namespace {

class DriverSpace : public TGameSpace {
public:
    ~DriverSpace() override { ClearObjects(true); }
    bool LoadRoom(const std::string& file) {
        const TiXmlElement* root = LoadXml(file);
        if (!root) return false;
        LoadSettings(root->FirstChildElement("Common"));
        LoadObjects(root->FirstChildElement("Objects"), nullptr);
        ReleaseSharedXml();
        SetObjectsListener(this);
        return true;
    }
    void ActivateObjects(const std::vector<ObjectRef>& refs) override { Each(refs, [](TObject* o) { o->ActivateNoArgs(); }); }
    void DeactivateObjects(const std::vector<ObjectRef>& refs) override { Each(refs, [](TObject* o) { o->DeactivateNoArgs(); }); }
    void ShowObjects(const std::vector<ObjectRef>& refs) override { Each(refs, [](TObject* o) { o->SetVisible(true); }); }
    void HideObjects(const std::vector<ObjectRef>& refs) override { Each(refs, [](TObject* o) { o->SetVisible(false); }); }
    void LockObjects(const std::vector<ObjectRef>& refs) override { Each(refs, [](TObject* o) { o->Lock(); }); }
    void UnlockObjects(const std::vector<ObjectRef>& refs) override { Each(refs, [](TObject* o) { o->Unlock(); }); }

private:
    template <typename Fn>
    void Each(const std::vector<ObjectRef>& refs, Fn fn) {
        for (const ObjectRef& r : refs) {
            std::printf("list %s\n", r.mObject.c_str());
            if (TObject* o = FindObjectByName(r.mObject)) fn(o);
        }
    }
};

void DrawSpace(DriverSpace& space) {
    space.DrawLayer0();
    space.DrawLayer1();
    space.DrawLayer2();
}

// As the frame loop draws: into the canvas through the frame recorder, then into the window.
void Present(DriverSpace& space) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_WINDOWEVENT) GetCanvasTarget().NeedsPresent();
    SDL_Renderer* renderer = gRenderer->GetRenderer();
    TCanvasTarget& canvas = GetCanvasTarget();
    if (canvas.Begin(renderer)) {
        GetFrameRecorder().SetScale(renderer, DrawScaleX(), DrawScaleY());
        DrawSpace(space);
        canvas.Present(canvas.Finish());
        return;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderSetScale(renderer, gScaleX, gScaleY);
    DrawSpace(space);
    SDL_RenderPresent(renderer);
}

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ROOMFILE SCRIPT\n", argv[0]);
        return 2;
    }
    std::ifstream script(argv[2]);
    if (!script) return 2;
    if (!StartApplication(nullptr)) return 1;
    // It draws the room itself, never through RunFrame: it shows the window itself.
    ShowWindowForItsFirstPicture();
    int rc = 0;
    {
        DriverSpace space;
        if (!space.LoadRoom(argv[1])) {
            std::printf("cannot load %s\n", argv[1]);
            rc = 3;
        } else {
            space.LoadTextures();
            space.Show();
            std::printf("room %s\n", argv[1]);
            std::string line;
            while (rc == 0 && std::getline(script, line)) {
                std::istringstream in(line);
                std::string command;
                if (!(in >> command) || command[0] == '#') continue;
                if (command == "wait") {
                    int frames = 0;
                    in >> frames;
                    for (int i = 0; i < frames; ++i) {
                        space.Update(0.016f);
                        Present(space);
                    }
                } else if (command == "click") {
                    SceneMouseEvent e;
                    in >> e.mX >> e.mY;
                    e.mButton = 1;
                    std::printf("click %d %d %s\n", e.mX, e.mY, space.OnMouseDown(e) ? "taken" : "not taken");
                    space.OnMouseUp(e);
                } else if (command == "pause") {
                    std::string file;
                    in >> file;
                    std::printf("paused %s\n", file.c_str());
                    std::fflush(stdout);
                    const uint32_t start = SDL_GetTicks();
                    while (!Exists(file) && SDL_GetTicks() - start < 600000) {
                        Present(space);
                        SDL_Delay(20);
                    }
                } else {
                    std::printf("unknown command %s\n", command.c_str());
                    rc = 4;
                }
                std::fflush(stdout);
            }
        }
    }
    const TFrameCheck& check = GetFrameRecorder().Check();
    check.Summarise();
    if (check.IsOn() && !check.Passed()) rc = 5;
    ShutdownApplication();
    return rc;
}
