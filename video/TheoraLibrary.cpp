/*
 * Loads the Theora decoder with dlopen and hands out a table of its function pointers, all or
 * nothing. Open fills a static table name by name, and Theora runs it on the first call and keeps
 * the answer, so a failed load is not tried again.
 */
#include "video/TheoraLibrary.h"

#include <dlfcn.h>

#include "core/Log.h"

namespace {

// The library's soname: the one the development package links against.
constexpr const char* kLibraryName = "libtheoradec.so.1";

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

const TTheoraLibrary* Open() {
    static TTheoraLibrary functions{};
    // RTLD_NOW resolves the library's own symbols here, so a broken dependency fails at opening
    // rather than in the middle of a clip. RTLD_LOCAL keeps its symbols out of later lookups by
    // other libraries.
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        GetLog()->Write("Theora: %s cannot be opened (%s): videos are not played", kLibraryName, dlerror());
        return nullptr;
    }
    // The chain stops at the first missing name. The table may then be partly filled with pointers
    // into a library about to be closed, which is why null is returned instead of it.
    const bool found = Find(library, "th_info_init", functions.info_init) &&
                       Find(library, "th_info_clear", functions.info_clear) &&
                       Find(library, "th_comment_init", functions.comment_init) &&
                       Find(library, "th_comment_clear", functions.comment_clear) &&
                       Find(library, "th_decode_headerin", functions.decode_headerin) &&
                       Find(library, "th_decode_alloc", functions.decode_alloc) &&
                       Find(library, "th_setup_free", functions.setup_free) &&
                       Find(library, "th_decode_ctl", functions.decode_ctl) &&
                       Find(library, "th_decode_packetin", functions.decode_packetin) &&
                       Find(library, "th_decode_ycbcr_out", functions.decode_ycbcr_out) &&
                       Find(library, "th_decode_free", functions.decode_free) &&
                       Find(library, "th_granule_frame", functions.granule_frame);
    if (!found) {
        GetLog()->Write("Theora: %s lacks a function the player calls: videos are not played", kLibraryName);
        dlclose(library);
        return nullptr;
    }
    // Kept open for the rest of the process.
    return &functions;
}

}  // namespace

const TTheoraLibrary* Theora() {
    static const TTheoraLibrary* library = Open();
    return library;
}
