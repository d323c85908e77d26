#include "graphics/fonts/FontManager.h"

static TFontManager* gFontManager = nullptr;

TFontManager* GetFontManager() {
    if (!gFontManager) gFontManager = new TFontManager();
    return gFontManager;
}

bool TFontManager::Load(TiXmlElement*) { return true; }

void TFontManager::Destroy() {
    delete gFontManager;
    gFontManager = nullptr;
}
