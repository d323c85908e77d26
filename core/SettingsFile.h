// The bytes of "user:settings.dat" and of its last good copy: the real number 1.0 every
// such file opens with, five option bytes, the current player's index, the id counter and
// the player count in 16 bits each, then per player its id (16 bits) and its name. Reads a
// whole file, writes one, and reads back the players a damaged one still holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TBaseBuffer;

struct ProfileRecord {
    int32_t mId = 0;
    std::string mName;
};

struct TSettingsFileContent {
    bool mOptionA = false;
    bool mOptionB = false;
    bool mFullscreen = true;
    bool mWindowResetPending = false;
    bool mCustomCursor = true;
    int32_t mCurrent = -1;
    int32_t mIdCounter = 0;
    std::vector<ProfileRecord> mProfiles;
};

// The most players the list holds (the profile screens show that many lines).
constexpr int kMaxPlayers = 6;

// New ids stay within the signed 16 bits the file gives them. Ids and the counter are read
// as unsigned 16 bits all the same: a counter an earlier game let pass this limit wrote the
// next id's player as "user32768" and its record as 0x8000.
constexpr int32_t kMaxProfileId = 0x7FFF;

// kUnreadable: the file is there but cannot be read (core/File): neither missing nor damaged.
enum class SettingsFileRead { kRead, kMissing, kDamaged, kUnreadable };

// The file at the logical path into content, which changes only when the file reads whole
// (checksum, the opening bytes, a list that does not end early) and holds only values a
// save of the game holds: option bytes of 0 or 1, at most kMaxPlayers players, each with
// an id of its own (ids above kMaxProfileId are an earlier game's) and a name the name
// entry gives (core/PlayerName) that no other player has in any letter case, and a current
// player on the list or none (-1). Otherwise the file is damaged. data then gets the bytes
// the checksum covers. loadError gets the error of an unreadable file.
SettingsFileRead ReadSettingsFile(const std::string& path, TSettingsFileContent& content,
                                  std::vector<uint8_t>* data = nullptr, int* loadError = nullptr);
void WriteSettingsFile(const TSettingsFileContent& content, TBaseBuffer& buffer);

// What a damaged settings file still holds of its player list, as it was saved: every whole
// record of a file whose one flipped bit the checksum points to (put back: mended), or
// whose checksum alone has a bit flipped; of a file cut short or zero-filled to its end, the
// whole records before the damage. A file changed anywhere else gives none: a name read
// from it may be a changed one.
struct TSettingsLeftovers {
    std::vector<ProfileRecord> mProfiles;
    int32_t mCurrent = -1;
    bool mMended = false;
    // The options of a file whose bytes are as saved (its checksum holds, or it was mended)
    // when every option byte is one a save writes (0 or 1): then mOptions holds them (its
    // option fields alone).
    bool mOptionsAsSaved = false;
    TSettingsFileContent mOptions;
};
TSettingsLeftovers ReadSettingsLeftovers(const std::string& path);
