/*
 * Keeps the one shared link table, created on first use.
 */
#include "screens/ScreenLinks.h"

ScreenLinks& GetScreenLinks() {
    static ScreenLinks links;
    return links;
}
