// The font manager: makes every font named in "fonts.xml" once at start-up and owns them
// until shutdown; widgets keep plain pointers to the fonts they look up here.
#pragma once

#include <map>
#include <string>

class ImageFont;
class TiXmlElement;

class TFontManager {
public:
    TFontManager() = default;
    ~TFontManager();
    TFontManager(const TFontManager&) = delete;
    TFontManager& operator=(const TFontManager&) = delete;

    // Makes a font of every "font" child (attributes "id" and "name", the descriptor path).
    // A later font of an id that is already taken replaces the earlier one, which is deleted.
    void Load(TiXmlElement* root);
    // Exact, case-sensitive id; null when the id is unknown.
    ImageFont* GetFont(const std::string& id) const;
    void Clear();
    // Deletes the global manager; the next GetFontManager makes an empty one.
    static void Destroy();

private:
    std::map<std::string, ImageFont*> mFonts;
};

TFontManager* GetFontManager();
