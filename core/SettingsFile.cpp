#include "core/SettingsFile.h"

#include <algorithm>
#include <set>

#include "core/BufferBin.h"
#include "core/File.h"
#include "core/Log.h"
#include "core/PlayerName.h"

namespace {
// The bytes every settings file opens with (the real number 1.0).
constexpr int32_t kSettingsFileHeader = 1000;
// The option bytes that follow it, one true or false each.
constexpr size_t kOptionBytes = 5;

int32_t ReadUnsigned16(TBaseBuffer& buffer) { return static_cast<uint16_t>(buffer.ReadShort()); }

// Everything after the opening bytes; false when a field or the list runs past the end. A
// value no save holds is noted in the buffer (TBaseBuffer::BadValue): an option byte other
// than 0 or 1 (ReadBool notes it), a player count past the list's screen or below 0, a
// current player off the list, an id of 0 or one taken already, a name the name entry
// cannot give or one taken already (names compare in any letter case, as the game refuses
// a name taken). pastCount: records after the count's last one are read too, to the end of
// the bytes (what a damaged list whose checksum holds may still name).
bool ReadFields(TBaseBuffer& buffer, TSettingsFileContent& content, bool pastCount = false) {
    content.mOptionA = buffer.ReadBool();
    content.mOptionB = buffer.ReadBool();
    content.mFullscreen = buffer.ReadBool();
    content.mWindowResetPending = buffer.ReadBool();
    content.mCustomCursor = buffer.ReadBool();
    content.mCurrent = buffer.ReadShort();
    content.mIdCounter = ReadUnsigned16(buffer);
    const int32_t count = buffer.ReadShort();
    buffer.NoteIfOutside("a player count of", count, 0, kMaxPlayers);
    std::set<int32_t> ids;
    std::set<std::u16string> names;
    for (int32_t i = 0; (i < count || (pastCount && !buffer.AtEnd())) && !buffer.ReadFailed(); ++i) {
        ProfileRecord record;
        record.mId = ReadUnsigned16(buffer);
        record.mName = buffer.ReadString();
        if (buffer.ReadFailed()) break;
        const std::string player = "player " + std::to_string(i + 1);
        if (record.mId < 1 || !ids.insert(record.mId).second)
            buffer.NoteBadValue("an id of " + std::to_string(record.mId) + " for " + player + ", none or taken");
        if (!IsPlayerName(record.mName))
            buffer.NoteBadValue("a name of " + std::to_string(record.mName.size()) + " bytes for " + player +
                                " that the name entry does not give");
        else if (!names.insert(NameCompareKey(record.mName)).second)
            buffer.NoteBadValue("the name " + record.mName + " for " + player + ", taken");
        content.mProfiles.push_back(record);
    }
    buffer.NoteIfOutside("a current player of", content.mCurrent, -1, static_cast<int32_t>(content.mProfiles.size()) - 1);
    return !buffer.ReadFailed();
}
}  // namespace

SettingsFileRead ReadSettingsFile(const std::string& path, TSettingsFileContent& content, std::vector<uint8_t>* data,
                                  int* loadError) {
    TBufferBin buffer;
    if (!buffer.LoadFromFile(path, true, 0)) {
        if (loadError) *loadError = buffer.LoadError();
        if (buffer.IsUnreadable()) return SettingsFileRead::kUnreadable;
        return buffer.HasError() ? SettingsFileRead::kDamaged : SettingsFileRead::kMissing;
    }
    // A file without the bytes every save opens with is damaged although its checksum
    // matches: a zero-filled one (what a power cut can leave) or an empty one.
    if (buffer.ReadInt() != kSettingsFileHeader) {
        GetLog()->Write("damaged settings file %s: it does not open with the settings header", path.c_str());
        return SettingsFileRead::kDamaged;
    }
    TSettingsFileContent read;
    // A file that ends early is damaged even when its checksum matches, and so is one that
    // holds a value no save of the game holds.
    if (!ReadFields(buffer, read)) {
        GetLog()->Write("damaged settings file %s: its player list ends early", path.c_str());
        return SettingsFileRead::kDamaged;
    }
    // Every save ends with its last record: bytes after it (players past the count, say)
    // were never written by the game, and a list that ignored them would drop those players.
    if (!buffer.AtEnd()) {
        GetLog()->Write("damaged settings file %s: it holds %zu bytes past its last record, which no save of the "
                        "game holds",
                        path.c_str(), buffer.Remaining());
        return SettingsFileRead::kDamaged;
    }
    if (buffer.HasBadValue()) {
        GetLog()->Write("damaged settings file %s: it holds %s, which no save of the game holds", path.c_str(),
                        buffer.BadValue().c_str());
        return SettingsFileRead::kDamaged;
    }
    content = read;
    if (data) *data = buffer.Bytes();
    return SettingsFileRead::kRead;
}

void WriteSettingsFile(const TSettingsFileContent& content, TBaseBuffer& buffer) {
    buffer.WriteFixed(1.0f);
    buffer.WriteBool(content.mOptionA);
    buffer.WriteBool(content.mOptionB);
    buffer.WriteBool(content.mFullscreen);
    buffer.WriteBool(content.mWindowResetPending);
    buffer.WriteBool(content.mCustomCursor);
    buffer.WriteShort(content.mCurrent);
    buffer.WriteShort(content.mIdCounter);
    buffer.WriteShort(static_cast<int32_t>(content.mProfiles.size()));
    for (const ProfileRecord& record : content.mProfiles) {
        buffer.WriteShort(record.mId);
        buffer.WriteString(record.mName);
    }
}

TSettingsLeftovers ReadSettingsLeftovers(const std::string& path) {
    TSettingsLeftovers leftovers;
    TBufferBin file;
    if (!file.LoadFromFile(path, false, 0) || file.Size() < 4) return leftovers;
    const uint32_t stored = static_cast<uint32_t>(file.ReadInt());
    std::vector<uint8_t> data(file.Bytes().begin() + 4, file.Bytes().end());
    // The bytes are what was saved when the checksum matches, when only one bit of the
    // checksum's own bytes differs, or once the one flipped bit it points to is put back.
    const bool asSaved = RestoreOneFlippedBit(data, stored, 0, &leftovers.mMended);
    if (leftovers.mMended)
        GetLog()->Write("damaged settings file %s: one flipped bit put back", ResolvePath(path).c_str());
    // Otherwise only a file cut short, or zero-filled from some point on (a name never ends
    // in a zero byte), tells where its damage is: the whole records before it are as saved.
    if (!asSaved)
        while (!data.empty() && data.back() == 0) data.pop_back();
    TBaseBuffer buffer;
    for (uint8_t byte : data) buffer.PutByte(byte);
    if (buffer.ReadInt() != kSettingsFileHeader) return leftovers;
    // The option bytes, right after the header, each as a save writes it.
    const bool optionsValid =
        data.size() >= 4 + kOptionBytes &&
        std::all_of(data.begin() + 4, data.begin() + 4 + kOptionBytes, [](uint8_t byte) { return byte <= 1; });
    TSettingsFileContent content;
    // A list that reads to its end although bytes changed: any name may be a changed one.
    // Bytes as saved are read to their end: records past the count are players too.
    if (ReadFields(buffer, content, asSaved) && !asSaved) return leftovers;
    if (asSaved && optionsValid) {
        leftovers.mOptionsAsSaved = true;
        leftovers.mOptions.mOptionA = content.mOptionA;
        leftovers.mOptions.mOptionB = content.mOptionB;
        leftovers.mOptions.mFullscreen = content.mFullscreen;
        leftovers.mOptions.mWindowResetPending = content.mWindowResetPending;
        leftovers.mOptions.mCustomCursor = content.mCustomCursor;
    }
    leftovers.mCurrent = content.mCurrent;
    leftovers.mProfiles = content.mProfiles;
    return leftovers;
}
