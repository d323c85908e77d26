// Ogg Vorbis streams as the sound back end plays them: opened, decoded into its two
// buffers, looped at the end and refilled, then closed; on OpenAL's null output.
#include "FuzzSupport.h"
#include "core/File.h"
#include "core/sound/AlStreamManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Input input(data, size);
    TAlStreamManager* streams = GetAlStreamManager();
    // The back end opens files by their resolved path, as the sound entries hand them over.
    const TStreamHandle handle = streams->OpenStream(ResolvePath(input.Write("fuzz/input.ogg")));
    if (handle) {
        const TSourceId source = streams->Play(handle, true, 0.5f);
        for (int i = 0; i < 4; ++i) streams->Update();
        streams->IsPlaying(source);
        streams->Stop(source);
        streams->CloseStream(handle);
    }
    return 0;
}
