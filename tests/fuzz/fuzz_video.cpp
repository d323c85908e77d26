// Ogg Theora clips as the video scene objects play them: the bytes are the whole clip,
// named by a video object's description; the object opens it when its textures load
// (showing the first picture), plays it as an activation does, pass after pass, draws each
// frame and hit-tests it. Once as a plain clip, once as an alpha clip with the alpha table
// kept, and once as a ghost behind a lens mask.
#include <tinyxml.h>

#include <memory>

#include "FuzzSupport.h"
#include "graphics/Texture.h"
#include "scene_objects/puzzles/GhostHunt.h"
#include "scene_objects/visual/VideoObject.h"

namespace {

void Play(TVideoObject& video, const std::string& name, const char* extra, bool ghost) {
    TiXmlDocument doc;
    const std::string text = "<object name=\"" + name + "\" x=\"4\" y=\"4\" " + extra + "/>";
    doc.Parse(text.c_str());
    video.Load(doc.RootElement(), "");
    video.LoadTextures();
    RefPtr<TTexture> lens;
    if (ghost) {
        lens = CreateTexture(8, 8, kTextureStreaming);
        static_cast<TGhostObject&>(video).mMasked = 1;
        static_cast<TGhostObject&>(video).SetMask(2, 2, lens);
    }
    video.Activate(0, 0, 0);
    // Bounded: an endless loop never ends by itself.
    for (int i = 0; i < 48; ++i) {
        video.Update(0.05f);
        video.DrawTree();
        video.PointInside(8, 8);
    }
    if (ghost) static_cast<TGhostObject&>(video).ClearMask();
    video.UnloadTextures();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Input input(data, size);
    fuzzsupport::UseRenderer();
    const std::string name = input.Write("fuzz/clip.ogv");
    {
        TVideoObject plain;
        Play(plain, name, "loop=\"2\"", false);
    }
    {
        TVideoObject alpha;
        Play(alpha, name, "withalpha=\"1\" loop=\"-1\" testalpha=\"10\"", false);
    }
    {
        TGhostObject ghost;
        Play(ghost, name, "withalpha=\"1\" tool=\"catcher\"", true);
    }
    return 0;
}
