/*
 * Holds the one application record and reports the window's state through the installed hook.
 */
#include "core/AppState.h"

#include "core/Settings.h"

AppState gAppState;

void ApplyWindowAttributes() {
    if (!gAppState.mWindowAttributeHook) return;
    int32_t value = 0;
    gAppState.mWindowAttributeHook(gAppState.mWindowAttributeHandle, 8, &value, 4);
    // Without settings the window counts as not full screen.
    value = gAppState.mSettings && gAppState.mSettings->IsFullscreen() ? 1 : 0;
    gAppState.mWindowAttributeHook(gAppState.mWindowAttributeHandle, 7, &value, 4);
}
