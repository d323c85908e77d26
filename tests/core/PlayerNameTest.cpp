#include <gtest/gtest.h>

#include <string>

#include "core/PlayerName.h"

// A name is what the name entry gives, and nothing else: it takes a text event's first byte
// only and keeps digits and the letters A to Z of either case, up to ten. A player list
// holding any other name was not saved by the game.
TEST(PlayerName, ANameIsWhatTheNameEntryGives) {
    const struct {
        const char* what;
        std::string name;
        bool taken;
    } cases[] = {
        {"one letter", "A", true},
        {"letters of both cases and digits, ten", "Anna9bcdeZ", true},
        {"digits only", "2024", true},
        {"eleven characters", "Benediktine", false},
        {"nothing", "", false},
        {"Cyrillic letters", "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0", false},         // Анна
        {"a Cyrillic capital Io", "\xD0\x81\xD0\xB6", false},                     // Ёж
        {"five Cyrillic letters, ten bytes", "\xD0\x91\xD0\xBE\xD1\x80\xD0\xB8\xD1\x81", false},  // Борис
        {"an accented Latin letter", "Ren\xC3\xA9", false},
        {"a letter cut inside its bytes", "Ben\xD0", false},
        {"a space", "Ben B", false},
        {"an underscore", "Ben_B", false},
        {"a control byte", "Be\x01n", false},
        {"the signs beside the letters and digits", "@", false},
        {"a zero byte", std::string("Be\0n", 4), false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPlayerName(c.name), c.taken) << c.what;
    for (const char sign : {'/', ':', '@', '[', '`', '{'}) EXPECT_FALSE(IsPlayerName(std::string(1, sign))) << sign;
}
