// "cursors.xml": the cursor set is read, its pictures loaded, and each cursor made current,
// animated through its frames and drawn at the pointer, in both the custom and the system set.
// fuzz-dict: xml.dict
#include "FuzzSupport.h"
#include "graphics/GameCursors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::UseRenderer();
    fuzzsupport::Input input(data, size);
    LoadCursors(input.Write("fuzz/cursors.xml"));
    TGameCursors* cursors = GetGameCursors();
    for (bool custom : {true, false}) {
        cursors->SetCustom(custom);
        for (TGameCursor* cursor : cursors->Cursors()) {
            cursors->Select(cursor->mName);
            cursors->mX = 680;
            cursors->mY = 384;
            // Frame times up to a few seconds: long enough to wrap every short animation.
            for (int step = 0; step < 12; ++step) {
                cursors->UpdateCurrent(0.35f);
                cursors->DrawCurrent();
            }
        }
    }
    DestroyGameCursors();
    return 0;
}
