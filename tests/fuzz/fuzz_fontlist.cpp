// "fonts.xml": the font manager makes a font of every entry (each entry names a font
// descriptor; the demo fonts are there to be named) and the fonts are looked up and measured.
// fuzz-dict: xml.dict
#include <tinyxml.h>

#include "FuzzSupport.h"
#include "core/Xml.h"
#include "graphics/fonts/FontManager.h"
#include "graphics/fonts/ImageFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::UseRenderer();
    fuzzsupport::Input input(data, size);
    TFontManager* fonts = GetFontManager();
    fonts->Load(LoadXml(input.Write("fuzz/fonts.xml")));
    ReleaseSharedXml();
    // The demo fonts' pictures stay decoded for the next inputs.
    fuzzsupport::KeepLoadedPictures();
    for (const char* id : {"default", "small", "title", ""})
        if (ImageFont* font = fonts->GetFont(id)) font->StringWidth(u"Mahjong 42");
    TFontManager::Destroy();
    return 0;
}
