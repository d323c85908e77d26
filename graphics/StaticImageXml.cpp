/*
 * Writes an element's attributes into an image: position, angle, alpha and visibility are set even
 * when absent, from defaults, while scale, custom centre and blend keep their present values
 * unless given.
 */
#include "graphics/StaticImageXml.h"

#include <tinyxml.h>

#include "core/Xml.h"
#include "graphics/StaticImage.h"

void LoadStaticImageFromXml(StaticImage& image, const TiXmlElement* element, const std::string& folder) {
    if (!element) return;
    image.mTextureName = folder + GetXmlString(element, "filename");
    bool centred = GetXmlBool(element, "pos_is_center", false);
    int y = GetXmlInt(element, "y", 0);
    int x = GetXmlInt(element, "x", 0);
    image.SetPosition(static_cast<float>(x), static_cast<float>(y), centred);
    // Whole degrees become radians: 90 gives about 1.5708.
    image.SetAngle(static_cast<float>(GetXmlInt(element, "angle", 0)) * 0.017453292f);
    image.SetAlpha(GetXmlFloat(element, "alpha", 1.0f));
    image.SetVisible(GetXmlBool(element, "visible", true, "v"));
    float scx = GetXmlFloat(element, "scx", -1.0f);
    float scy = GetXmlFloat(element, "scy", -1.0f);
    // -1 marks a missing factor, so one given alone is ignored, as is a real -1.
    if (scx != -1.0f && scy != -1.0f) image.SetScale(scx, scy);
    int tcx = GetXmlInt(element, "tcx", -1);
    int tcy = GetXmlInt(element, "tcy", -1);
    if (tcx != -1 && tcy != -1) image.SetCustomCentre(static_cast<float>(tcx), static_cast<float>(tcy));
    // An explicit false still sets alpha blending; empty text leaves the blend alone.
    if (!GetXmlString(element, "additive").empty())
        image.mDrawParams.blend = GetXmlBool(element, "additive", false) ? kBlendAdd : kBlendAlpha;
}
