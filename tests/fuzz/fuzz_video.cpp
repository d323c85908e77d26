// Ogg Theora clips as the video player plays them: the bytes are the whole clip, opened
// through the path rule, decoded pass after pass as the video object paces it, and each
// frame converted into a streaming texture as a plain clip and as an alpha clip, with the
// alpha table kept and read back.
#include "FuzzSupport.h"
#include "graphics/Texture.h"
#include "video/VideoWindow.h"

namespace {

void Play(const std::string& name, bool alpha, int32_t loops) {
    TVideoWindow player;
    player.mAlphaClip = alpha;
    player.mLoops = loops;
    if (!(player.Open(name) > 0.0f)) {
        player.DecodeTo(0.0f);  // must refuse quietly
        return;
    }
    const int32_t width = player.GetFrameWidth(), height = player.GetFrameHeight();
    RefPtr<TTexture> texture = CreateTexture(width, height, kTextureStreaming);
    float clipTime = 0.0f;
    // Bounded: an endless loop never ends by itself.
    for (int i = 0; i < 48 && player.DecodeTo(clipTime); ++i) {
        if (player.mLooped) {
            player.mLooped = false;
            clipTime = 0.0f;
        }
        if (!player.mReady) break;
        if (texture.IsValid()) {
            if (alpha)
                player.CopyFrameWithAlpha(texture.Get(), true);
            else
                player.CopyFrame(texture.Get(), true);
            player.GetAlphaAt(width / 2, height / 2);
        }
        clipTime += 0.05f;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Input input(data, size);
    fuzzsupport::UseRenderer();
    const std::string name = input.Write("fuzz/clip.ogv");
    Play(name, false, 2);
    Play(name, true, -1);
    return 0;
}
