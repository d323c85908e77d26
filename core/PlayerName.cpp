#include "core/PlayerName.h"

#include "core/TextUtils.h"

bool IsNameCharacter(int32_t code) {
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
           (code >= 0x410 && code <= 0x44F);
}

bool IsPlayerName(const std::string& name) {
    // Each name character takes at most two bytes of UTF-8: a longer text is no name, and is
    // never decoded whole. Bytes that are no UTF-8 decode as U+FFFD, no name character.
    if (name.empty() || name.size() > 2 * static_cast<size_t>(kMaxNameLength)) return false;
    const std::u16string wide = Utf8ToWide(name);
    if (wide.size() > static_cast<size_t>(kMaxNameLength)) return false;
    for (char16_t c : wide)
        if (!IsNameCharacter(c)) return false;
    return true;
}

std::u16string NameCompareKey(const std::string& name) {
    std::u16string wide = Utf8ToWide(name);
    for (char16_t& c : wide) {
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 0x20);
        else if (c >= 0x410 && c <= 0x42F)
            c = char16_t(c + 0x20);
        else if (c == 0x401)
            c = 0x451;
    }
    return wide;
}
