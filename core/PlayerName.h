// What a player's name may hold: what the name entry takes (screens/ProfileWindows), and so
// all that a player list the game saved holds.
#pragma once

#include <cstdint>
#include <string>

// Characters a player's name may hold.
constexpr int kMaxNameLength = 10;

// Whether a character may be part of a player's name: a digit or a letter A to Z in either
// case. The name entry takes one byte per character typed, so it gives no other letter.
bool IsNameCharacter(int32_t code);
// Whether the text is a name the name entry gives: 1 to kMaxNameLength name characters.
bool IsPlayerName(const std::string& name);
// The name as names are compared (two players never share one): its letters in one case.
std::u16string NameCompareKey(const std::string& name);
