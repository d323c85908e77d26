/*
 * Turns the text of an XML attribute into a member's value, with one overload per member type.
 * ReadAttributes picks the overload from the row's member pointer, and the overload writes
 * straight into the owner. Strings, bytes, integers and floats honour the row's default; lists and
 * step lists take what their parser makes of the text and ignore it.
 */
#include "scene/AttributeTable.h"

#include "core/Xml.h"

void ReadAttribute(const TiXmlElement* element, const AttributeSpec& attribute, std::string& value) {
    // A kept default must be copied out now, because the reads below overwrite value.
    const std::string def = attribute.mDefault.mKept ? value : std::string(attribute.mDefault.mText);
    // Unlike numbers, a string takes its default only when the attribute is absent.
    if (!attribute.mAlt) {
        value = GetXmlString(element, attribute.mKey, def);
        return;
    }
    value = GetXmlString(element, attribute.mKey);
    if (value.empty()) value = GetXmlString(element, attribute.mAlt, def);
}

void ReadAttribute(const TiXmlElement* element, const AttributeSpec& attribute, std::vector<std::string>& value) {
    GetXmlList(element, attribute.mKey, ',', value);
}

void ReadAttribute(const TiXmlElement* element, const AttributeSpec& attribute, uint8_t& value) {
    // A kept byte of 2 counts as true and is written back as 1.
    const bool def = attribute.mDefault.mKept ? value != 0 : attribute.mDefault.mFlag;
    value = GetXmlBool(element, attribute.mKey, def, attribute.mAlt) ? 1 : 0;
}

void ReadAttribute(const TiXmlElement* element, const AttributeSpec& attribute, int32_t& value) {
    value = GetXmlInt(element, attribute.mKey, attribute.mDefault.mKept ? value : attribute.mDefault.mWhole, attribute.mAlt);
}

void ReadAttribute(const TiXmlElement* element, const AttributeSpec& attribute, float& value) {
    value = GetXmlFloat(element, attribute.mKey, attribute.mDefault.mKept ? value : attribute.mDefault.mReal, attribute.mAlt);
}

void ReadAttribute(const TiXmlElement* element, const AttributeSpec& attribute, ObjectRefSteps& value) {
    // The two names are no fallback for each other here: both texts go to the parser, the second
    // name's first, and a row without a second name passes an empty text.
    ParseObjectRefSteps(value, attribute.mAlt ? GetXmlString(element, attribute.mAlt) : std::string(),
                        GetXmlString(element, attribute.mKey));
}

void ReadAttribute(const TiXmlElement* element, const AttributeSpec& attribute, TaskSteps& value) {
    ParseTaskSteps(value, GetXmlString(element, attribute.mKey));
}

void ReadAttribute(const TiXmlElement* element, const AttributeSpec& attribute, FlagSteps& value) {
    ParseFlagSteps(value, GetXmlString(element, attribute.mKey));
}

void ReadAttribute(const TiXmlElement* element, const AttributeSpec& attribute, StateSteps& value) {
    ParseStateSteps(value, GetXmlString(element, attribute.mKey));
}
