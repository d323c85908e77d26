#include "graphics/fonts/FontManager.h"

#include <tinyxml.h>

#include <map>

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
    // Fonts of one descriptor share its data: each entry naming it again gets a copy of
    // the font first made of it (as made, before anyone set a size), so that a list naming
    // one descriptor thousands of times reads it once.
    std::map<std::string, const ImageFont*> madeOf;
    std::map<const ImageFont*, std::string> descriptorOf;
    for (TiXmlElement* e = root->FirstChildElement("font"); e; e = e->NextSiblingElement("font")) {
        const std::string id = GetXmlString(e, "id", "");
        const std::string name = GetXmlString(e, "name", "");
        ImageFont*& slot = mFonts[id];
        // The font about to be deleted can no longer be copied from.
        auto source = descriptorOf.find(slot);
        if (source != descriptorOf.end()) {
            madeOf.erase(source->second);
            descriptorOf.erase(source);
        }
        delete slot;
        auto made = madeOf.find(name);
        if (made != madeOf.end()) {
            slot = static_cast<ImageFont*>(made->second->Duplicate());
        } else {
            slot = new ImageFont(name);
            madeOf.emplace(name, slot);
            descriptorOf.emplace(slot, name);
        }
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
