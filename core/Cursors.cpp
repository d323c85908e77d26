/*
 * Keeps one cursor set, created on first demand, behind a file-local pointer.
 */
#include "core/Cursors.h"

static TGameCursors* gGameCursors = nullptr;

TGameCursors* GetGameCursors() {
    if (!gGameCursors) gGameCursors = new TGameCursors();
    return gGameCursors;
}

TGameCursors* FindGameCursors() { return gGameCursors; }

void DestroyGameCursors() {
    delete gGameCursors;
    // Null again, so a later GetGameCursors() builds a fresh set.
    gGameCursors = nullptr;
}

void LoadCursors(const std::string&) { GetGameCursors(); }
