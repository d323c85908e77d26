// The attribute tables of the scene's description readers: one row per plain attribute of
// an element (its name, a second name, its default and the member it fills), read in the
// table's order. The scene object's loader and the game space's loader both read through
// it; what needs more than one attribute or a conversion stays code beside the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "scene/StepValues.h"

class TiXmlElement;

// The value an absent attribute leaves: empty, zero or false unless given; or, kept, the
// value the member holds when the table is read.
struct AttributeDefault {
    AttributeDefault() = default;
    AttributeDefault(const char* text) : mText(text) {}
    AttributeDefault(bool flag) : mFlag(flag) {}
    AttributeDefault(int32_t whole) : mWhole(whole) {}
    AttributeDefault(float real) : mReal(real) {}
    static AttributeDefault Kept() {
        AttributeDefault kept;
        kept.mKept = true;
        return kept;
    }

    const char* mText = "";
    bool mFlag = false;
    int32_t mWhole = 0;
    float mReal = 0.0f;
    bool mKept = false;
};

// Name, second name and default of one attribute. The second name is read when the first
// is absent or empty; for step lists of object references the first name is the long one
// and the second the short one.
struct AttributeSpec {
    const char* mKey;
    const char* mAlt;
    AttributeDefault mDefault;
};

// One reader per kind of member; the member's type says how its text is read: a string as
// it stands, a list split at ',', a byte as a boolean ("1" or "true"), a 32-bit integer, a
// float, and the four kinds of step list.
void ReadAttribute(const TiXmlElement* element, const AttributeSpec& attribute, std::string& value);
void ReadAttribute(const TiXmlElement* element, const AttributeSpec& attribute, std::vector<std::string>& value);
void ReadAttribute(const TiXmlElement* element, const AttributeSpec& attribute, uint8_t& value);
void ReadAttribute(const TiXmlElement* element, const AttributeSpec& attribute, int32_t& value);
void ReadAttribute(const TiXmlElement* element, const AttributeSpec& attribute, float& value);
void ReadAttribute(const TiXmlElement* element, const AttributeSpec& attribute, ObjectRefSteps& value);
void ReadAttribute(const TiXmlElement* element, const AttributeSpec& attribute, TaskSteps& value);
void ReadAttribute(const TiXmlElement* element, const AttributeSpec& attribute, FlagSteps& value);
void ReadAttribute(const TiXmlElement* element, const AttributeSpec& attribute, StateSteps& value);

template <typename Owner>
struct AttributeRow {
    using Member = std::variant<std::string Owner::*, std::vector<std::string> Owner::*, uint8_t Owner::*,
                                int32_t Owner::*, float Owner::*, ObjectRefSteps Owner::*, TaskSteps Owner::*,
                                FlagSteps Owner::*, StateSteps Owner::*>;

    AttributeRow(const char* key, Member member, AttributeDefault def = AttributeDefault(), const char* alt = nullptr)
        : mSpec{key, alt, def}, mMember(member) {}

    AttributeSpec mSpec;
    Member mMember;
};

// Reads every row of the table into owner, in order.
template <typename Owner, size_t N>
void ReadAttributes(const TiXmlElement* element, Owner& owner, const AttributeRow<Owner> (&table)[N]) {
    for (const AttributeRow<Owner>& row : table)
        std::visit([&](auto member) { ReadAttribute(element, row.mSpec, owner.*member); }, row.mMember);
}
