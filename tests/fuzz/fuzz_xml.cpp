// Any XML description: the document is loaded as the engine loads every description, and
// each attribute of each element goes through every typed attribute reader.
// fuzz-dict: xml.dict
#include <tinyxml.h>

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/Xml.h"

namespace {

void ReadEverything(const TiXmlElement* element, int depth) {
    // Deep documents are the parser's business; the attribute readers are what is tested.
    if (depth > 64) return;
    GetXmlText(element);
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
        const char* name = a->Name();
        GetXmlString(element, name);
        GetXmlInt(element, name, 7, "alt");
        GetXmlFloat(element, name, 0.5f);
        GetXmlBool(element, name);
        GetXmlColor(element, name, ColorF{});
        int rect[4] = {0, 0, 0, 0};
        GetXmlRect(element, name, rect, ",");
        GetXmlRect(element, name, rect, ".");
        std::vector<std::string> list;
        GetXmlList(element, name, ',', list);
        std::vector<IntPoint> points;
        GetXmlPoints(element, name, points);
        std::vector<FloatPair> pairs;
        GetXmlFloatPairs(element, name, pairs);
        int numbers[6];
        ScanInts(a->Value(), " ", numbers, 6);
    }
    std::vector<TiXmlElement*> children;
    GetXmlChildren(element, "item", children);
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        ReadEverything(child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Input input(data, size);
    if (TiXmlElement* root = LoadXml(input.Write("fuzz/input.xml"))) ReadEverything(root, 0);
    ReleaseSharedXml();
    return 0;
}
