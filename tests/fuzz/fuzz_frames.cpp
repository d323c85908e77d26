// Frame animations described in XML: an animation of separate images (its items, their
// offsets and the time per item), run and drawn; the same element read as a static image
// description and as a strip's frame times.
// fuzz-dict: xml.dict
#include <tinyxml.h>

#include "FuzzSupport.h"
#include "core/Xml.h"
#include "graphics/CadrImage.h"
#include "graphics/CadrImage2.h"
#include "graphics/StaticImage.h"
#include "graphics/StaticImageXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::UseRenderer();
    fuzzsupport::Input input(data, size);
    const std::string path = input.Write("fuzz/anim.xml");
    {
        TCadrImage2 anim;
        anim.Load(path);
        anim.SetPosition(680.0f, 384.0f, true);
        anim.Restart();
        for (int step = 0; step < 40; ++step) {
            anim.Update(0.05f);
            anim.Draw(1.0f);
        }
    }
    if (const TiXmlElement* root = LoadXml(path)) {
        StaticImage image;
        LoadStaticImageFromXml(image, root, "textures/");
        image.Draw(1.0f);
        TTimeCadrImage strip;
        strip.SetFrames(0.1f, 8, 8, 8);
        strip.ReadTimes(root);
        strip.Play(2);
        for (int step = 0; step < 40; ++step) strip.Update(0.05f);
    }
    ReleaseSharedXml();
    return 0;
}
