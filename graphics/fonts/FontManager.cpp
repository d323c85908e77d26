#include "graphics/fonts/FontManager.h"

#include <tinyxml.h>

#include <map>
#include <memory>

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
    // Fonts of one descriptor share its data: every entry naming it gets a copy of one
    // font made of it here (as made, before anyone set a size), so that a list naming one
    // descriptor thousands of times, under the same ids or others, reads it once.
    std::map<std::string, std::unique_ptr<ImageFont>> madeOf;
    for (TiXmlElement* e = root->FirstChildElement("font"); e; e = e->NextSiblingElement("font")) {
        const std::string id = GetXmlString(e, "id", "");
        const std::string name = GetXmlString(e, "name", "");
        std::unique_ptr<ImageFont>& made = madeOf[name];
        if (!made) made.reset(new ImageFont(name));
        ImageFont*& slot = mFonts[id];
        delete slot;
        slot = static_cast<ImageFont*>(made->Duplicate());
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
