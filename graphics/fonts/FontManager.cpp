#include "graphics/fonts/FontManager.h"

#include <tinyxml.h>

#include "core/Xml.h"
#include "graphics/fonts/ImageFont.h"

static TFontManager* gFontManager = nullptr;

TFontManager* GetFontManager() {
    if (!gFontManager) gFontManager = new TFontManager();
    return gFontManager;
}

TFontManager::~TFontManager() { Clear(); }

void TFontManager::Load(TiXmlElement* root) {
    if (!root) return;
    for (TiXmlElement* e = root->FirstChildElement("font"); e; e = e->NextSiblingElement("font")) {
        const std::string id = GetXmlString(e, "id", "");
        const std::string name = GetXmlString(e, "name", "");
        ImageFont*& slot = mFonts[id];
        delete slot;
        slot = new ImageFont(name);
    }
}

ImageFont* TFontManager::GetFont(const std::string& id) const {
    auto it = mFonts.find(id);
    return it == mFonts.end() ? nullptr : it->second;
}

void TFontManager::Clear() {
    for (auto& entry : mFonts) delete entry.second;
    mFonts.clear();
}

void TFontManager::Destroy() {
    delete gFontManager;
    gFontManager = nullptr;
}
