#include "core/PlayerName.h"

#include "core/TextUtils.h"

bool IsNameCharacter(int32_t code) {
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

bool IsPlayerName(const std::string& name) {
    // Every name character is one byte: a byte of a longer UTF-8 character is none of them.
    if (name.empty() || name.size() > static_cast<size_t>(kMaxNameLength)) return false;
    for (char c : name)
        if (!IsNameCharacter(static_cast<unsigned char>(c))) return false;
    return true;
}

std::u16string NameCompareKey(const std::string& name) {
    std::u16string wide = Utf8ToWide(name);
    for (char16_t& c : wide)
        if (c >= u'A' && c <= u'Z') c = char16_t(c + 0x20);
    return wide;
}
