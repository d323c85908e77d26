/*
 * Builds small bitmap fonts for tests out of one solid white picture and a generated text
 * descriptor, then registers them through an in-memory "fonts" XML element, so no fonts.xml is
 * needed. Both installers write the sheet and the descriptor to disk first and call the font
 * manager's Load last. The paths are relative, so the current folder must already be the test's
 * own.
 */
#include "BlockFont.h"

#include <tinyxml.h>

#include "ImageFixtures.h"
#include "TestSupport.h"
#include "graphics/fonts/FontManager.h"

namespace testsupport {

void InstallBlockFont(const std::string& id) {
    WriteSolidImage("assets/fonts/block/sheet.png", kBlockWidth, 10, Rgba{255, 255, 255, 255});
    std::string chars, rects, widths;
    // Characters, rectangles and widths are parallel lists matched by position, so each character
    // adds one entry to all three.
    auto add = [&](char c) {
        chars += std::string(" '") + c + "'";
        rects += " (0 0 8 10)";
        widths += " 10";
    };
    for (char c = 'a'; c <= 'z'; ++c) add(c);
    for (char c = 'A'; c <= 'Z'; ++c) add(c);
    for (char c = '0'; c <= '9'; ++c) add(c);
    // The space is added to the widths list alone: it advances 5 but has no rectangle to draw.
    const std::string descriptor =
        "CreateLayer Face;\r\nLayerSetImage Face 'sheet';\r\nLayerSetAscent Face 10;\r\n"
        "LayerSetLineSpacingOffset Face 4;\r\n"
        "LayerSetImageMap Face (" + chars + ") (" + rects + ");\r\n"
        "LayerSetCharWidths Face (" + chars + " ' ') (" + widths + " 5);\r\n";
    WriteFile("assets/fonts/block/block.txt", descriptor);
    TiXmlElement root("fonts");
    TiXmlElement font("font");
    font.SetAttribute("id", id);
    font.SetAttribute("name", "fonts/block/block.txt");
    root.InsertEndChild(font);
    GetFontManager()->Load(&root);
}

void InstallHaloBlockFont(const std::string& id) {
    // 8 + 2 * 3 = 14: with the halo starting at -2 it ends at 12, 2 past the advance of 10.
    const int haloWidth = kBlockWidth + 2 * 3;
    WriteSolidImage("assets/fonts/haloblock/sheet.png", haloWidth, 10, Rgba{255, 255, 255, 255});
    std::string chars, faceRects, haloRects, widths;
    auto add = [&](char c) {
        chars += std::string(" '") + c + "'";
        faceRects += " (0 0 8 10)";
        haloRects += " (0 0 " + std::to_string(haloWidth) + " 10)";
        widths += " 10";
    };
    // No capitals here, unlike the plain block font.
    for (char c = 'a'; c <= 'z'; ++c) add(c);
    for (char c = '0'; c <= '9'; ++c) add(c);
    for (char c : {'/', '.', '-'}) add(c);
    std::string descriptor;
    // Both layers cut from the same 14-pixel sheet; the face takes only its first 8 columns.
    for (const char* layer : {"Halo", "Face"}) {
        const std::string name = layer;
        descriptor += "CreateLayer " + name + ";\r\nLayerSetImage " + name + " 'sheet';\r\nLayerSetAscent " + name +
                      " 10;\r\nLayerSetLineSpacingOffset " + name + " 4;\r\n";
        if (name == "Halo") descriptor += "LayerSetOffset Halo (-" + std::to_string(kHaloOverhang) + " 0);\r\n";
        descriptor += "LayerSetImageMap " + name + " (" + chars + ") (" + (name == "Halo" ? haloRects : faceRects) +
                      ");\r\nLayerSetCharWidths " + name + " (" + chars + " ' ') (" + widths + " 5);\r\n";
    }
    WriteFile("assets/fonts/haloblock/haloblock.txt", descriptor);
    TiXmlElement root("fonts");
    TiXmlElement font("font");
    font.SetAttribute("id", id);
    font.SetAttribute("name", "fonts/haloblock/haloblock.txt");
    root.InsertEndChild(font);
    GetFontManager()->Load(&root);
}

}  // namespace testsupport
