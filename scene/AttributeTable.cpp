#include "scene/AttributeTable.h"

#include "core/Xml.h"

void ReadAttribute(const TiXmlElement* element, const AttributeSpec& spec, std::string& value) {
    const std::string def = spec.mDefault.mKept ? value : std::string(spec.mDefault.mText);
    // Unlike numbers, a string takes its default only when the attribute is absent.
    if (!spec.mAlt) {
        value = GetXmlString(element, spec.mKey, def);
        return;
    }
    value = GetXmlString(element, spec.mKey);
    if (value.empty()) value = GetXmlString(element, spec.mAlt, def);
}

void ReadAttribute(const TiXmlElement* element, const AttributeSpec& spec, std::vector<std::string>& value) {
    GetXmlList(element, spec.mKey, ',', value);
}

void ReadAttribute(const TiXmlElement* element, const AttributeSpec& spec, uint8_t& value) {
    const bool def = spec.mDefault.mKept ? value != 0 : spec.mDefault.mFlag;
    value = GetXmlBool(element, spec.mKey, def, spec.mAlt) ? 1 : 0;
}

void ReadAttribute(const TiXmlElement* element, const AttributeSpec& spec, int32_t& value) {
    value = GetXmlInt(element, spec.mKey, spec.mDefault.mKept ? value : spec.mDefault.mWhole, spec.mAlt);
}

void ReadAttribute(const TiXmlElement* element, const AttributeSpec& spec, float& value) {
    value = GetXmlFloat(element, spec.mKey, spec.mDefault.mKept ? value : spec.mDefault.mReal, spec.mAlt);
}

void ReadAttribute(const TiXmlElement* element, const AttributeSpec& spec, ObjectRefSteps& value) {
    ParseObjectRefSteps(value, spec.mAlt ? GetXmlString(element, spec.mAlt) : std::string(),
                        GetXmlString(element, spec.mKey));
}

void ReadAttribute(const TiXmlElement* element, const AttributeSpec& spec, TaskSteps& value) {
    ParseTaskSteps(value, GetXmlString(element, spec.mKey));
}

void ReadAttribute(const TiXmlElement* element, const AttributeSpec& spec, FlagSteps& value) {
    ParseFlagSteps(value, GetXmlString(element, spec.mKey));
}

void ReadAttribute(const TiXmlElement* element, const AttributeSpec& spec, StateSteps& value) {
    ParseStateSteps(value, GetXmlString(element, spec.mKey));
}
