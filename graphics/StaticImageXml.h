// Sets up a StaticImage from the attributes of a description element ("filename",
// "pos_is_center", "x", "y", "angle", "alpha", "visible", "scx"/"scy", "tcx"/"tcy",
// "additive"). The texture itself is loaded later by the image's owner, by that name.
#pragma once

#include <string>

class StaticImage;
class TiXmlElement;

// A null element changes nothing. The file name is the folder and "filename" joined as they are.
void LoadStaticImageFromXml(StaticImage& image, const TiXmlElement* element, const std::string& folder);
