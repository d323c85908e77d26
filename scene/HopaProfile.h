// The hidden-object profile and the space registry. Scene objects, rooms and the map ask
// whether the player's profile is a hidden-object profile (for its hint options, time
// texts and state pairs) and look spaces up by name. This game's profile is never of that
// kind and no registry is made, so every feature behind these answers stays off; the
// classes exist so that an embedding game can supply them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/BaseUserInfo.h"
#include "core/ValueAnimators.h"

class TGameSpace;

// The hint options of a hidden-object profile.
struct THopaHintOptions {
    float mBlinkInterval = 0.0f;  // seconds between blinks; 0 switches blinking off
    uint8_t mXoHint = 0;          // show the hint effect over objects that open rooms
    uint8_t mHintLine = 0;
};

class THopaBaseUserInfo : public TBaseUserInfo {
public:
    // Bit 0 of the profile's flag byte selects the second counter as the active one. The
    // flag byte and the named pairs are the base profile's own, so they are saved with it.
    std::u16string FormatFirstTimer() const;
    std::u16string FormatSecondTimer() const;
    std::u16string FormatActiveTimer() const;

    GameTimer mFirstTimer;
    GameTimer mSecondTimer;
    THopaHintOptions mHintOptions;
};

// The current profile when it is a hidden-object profile, else null. Never creates it.
THopaBaseUserInfo* GetHopaUserInfo();

// "H hours, M minutes, S secundes" with the localised words (without commas for Japanese).
std::u16string FormatDuration(const GameTimer& timer);

// The registry of spaces by name; nothing in this game creates it.
class SpaceList {
public:
    // The current space for an empty name, else the first space of exactly that name.
    TGameSpace* FindByName(const std::string& name) const;

    std::vector<TGameSpace*> mSpaces;  // not owned
    TGameSpace* mCurrent = nullptr;
};

extern SpaceList* gSpaceList;  // stays null in this game
