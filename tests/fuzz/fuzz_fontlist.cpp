// "fonts.xml": the font manager makes a font of every entry (each entry names a font
// descriptor; the demo fonts' names are there to be named) and the fonts are looked up and
// measured. The descriptors themselves have a harness of their own, so under the demo names
// stand short descriptors of a few glyphs over the demo pictures: parsing eight full
// descriptors per input would leave the list reader itself a few inputs a second.
// fuzz-dict: xml.dict
#include <tinyxml.h>

#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "core/Xml.h"
#include "graphics/fonts/FontManager.h"
#include "graphics/fonts/ImageFont.h"

namespace {

const char* const kDemoFonts[] = {"default", "default1", "small", "big", "numbers", "scores", "maproomname", "title"};

const char kShortDescriptor[] =
    "SetDefaultPointSize 18;\n"
    "Define Chars (' ' '2' '4' 'M' 'a' 'g' 'h' 'j' 'n' 'o');\n"
    "Define Advances (6 11 11 16 11 11 11 5 11 11);\n"
    "CreateLayer Halo;\n"
    "LayerSetImage Halo 'halo';\n"
    "LayerSetAscent Halo 17;\n"
    "LayerSetOffset Halo (2 2);\n"
    "LayerSetColorMult Halo (0 0 0 0.55);\n"
    "LayerSetBaseOrder Halo 0;\n"
    "LayerSetCharWidths Halo Chars Advances;\n"
    "LayerSetCharOffsets Halo Chars ((-3 14) (-2 1) (-2 1) (-2 1) (-2 5) (-2 5) (-2 0) (-3 0) (-2 5) (-2 5));\n"
    "LayerSetImageMap Halo Chars ((0 0 6 6) (6 0 15 19) (21 0 15 19) (36 0 20 19) (56 0 15 15) (71 0 15 19) "
    "(86 0 15 19) (101 0 9 23) (110 0 15 15) (125 0 15 15));\n"
    "CreateLayer Face;\n"
    "LayerSetImage Face 'face';\n"
    "LayerSetAscent Face 17;\n"
    "LayerSetBaseOrder Face 1;\n"
    "LayerSetCharWidths Face Chars Advances;\n"
    "LayerSetCharOffsets Face Chars ((0 17) (1 4) (1 4) (1 4) (1 8) (1 8) (1 3) (0 3) (1 8) (1 8));\n"
    "LayerSetImageMap Face Chars ((3 3 0 0) (9 3 9 13) (24 3 9 13) (39 3 14 13) (59 3 9 9) (74 3 9 13) "
    "(89 3 9 13) (104 3 3 17) (113 3 9 9) (128 3 9 9));\n"
    "Define Pairs ('Ma' 'ah');\n"
    "Define Kerns (-1 -1);\n"
    "LayerSetKerningPairs Halo Pairs Kerns;\n"
    "LayerSetKerningPairs Face Pairs Kerns;\n";

// The work folder's "fonts" link into the demo assets becomes a folder of its own holding a
// short descriptor under each demo font's name, beside links to that font's pictures.
void UseShortDescriptors() {
    static bool done = false;
    if (done) return;
    done = true;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove("assets/fonts", ec);  // the link only, never what it points at
    for (const char* name : kDemoFonts) {
        const std::string folder = std::string("fonts/") + name + "/";
        fs::create_directories("assets/" + folder, ec);
        std::ofstream("assets/" + folder + name + ".txt") << kShortDescriptor;
        fuzzsupport::LinkAsset(folder + "face.png", folder + "face.png");
        fuzzsupport::LinkAsset(folder + "halo.png", folder + "halo.png");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::UseRenderer();
    fuzzsupport::Input input(data, size);
    UseShortDescriptors();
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
