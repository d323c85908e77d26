// Font descriptors: the descriptor language is run, its layers prepared at several sizes
// and scales, and text measured and drawn through every path. The input sits beside
// links to a demo font's glyph sheets so that descriptors naming them get real pictures.
// fuzz-dict: fontdesc.dict
#include <string>

#include "FuzzSupport.h"
#include "graphics/fonts/ImageFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::UseRenderer();
    fuzzsupport::LinkAsset("fuzzfont/face.png", "fonts/small/face.png");
    fuzzsupport::LinkAsset("fuzzfont/halo.png", "fonts/small/halo.png");
    fuzzsupport::Input input(data, size);
    ImageFont font(input.Write("fuzzfont/font.txt"));
    const std::u16string text = u"Tiles 0123 \u00e9\u4e2d\n\u0000x";
    const uint32_t colour = 0xFFFFFFFF;
    for (int32_t points : {0, font.GetDefaultPointSize(), 7, 40}) {
        font.SetPointSize(points);
        font.StringWidth(text);
        font.StringWidthW(text);
        font.CharWidthKernW(u'A', u'V');
        int32_t width = 0;
        font.DrawStringEx(20, 40, text, &colour, nullptr, nullptr, &width, true);
        font.DrawStringEx2(20, 80, text, nullptr, nullptr, nullptr, &width, true);
    }
    font.SetScale(0.5f);
    font.AddTag("shadow");
    font.StringWidthW(text);
    font.GetDefine("Chars");
    delete font.Duplicate();
    return 0;
}
