// In-memory byte streams for persisted state (little-endian integers, booleans, reals in
// thousandths, strings, byte vectors, nested buffers) and their files with a CRC-32 in front.
// Settings, profiles and scene save state go through here; nothing else writes binary saves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TBaseBuffer {
public:
    TBaseBuffer() = default;
    virtual ~TBaseBuffer() = default;

    // The file forms; the plain buffer has none.
    virtual bool SaveToFile(const std::string& path, bool withChecksum, uint32_t seed) { return false; }
    virtual bool LoadFromFile(const std::string& path, bool withChecksum, uint32_t seed) { return false; }

    // Empties the bytes and puts both cursors at the start.
    virtual void Clear();
    // The read cursor back at the start, for the bytes to be read again (what a read noted
    // forgotten).
    void Rewind();
    virtual void PutByte(uint8_t byte);
    // The other buffer's bytes as a byte vector, then its checksum (seed 0).
    virtual void PutBuffer(const TBaseBuffer& other);
    // The next byte; past the end 0, the cursor stays and the read counts as failed.
    virtual uint8_t GetByte();
    // Fills only the other buffer's bytes (its cursors stay); the stored checksum is skipped.
    virtual bool GetBuffer(TBaseBuffer& other);
    // CRC-32 (polynomial 0x04C11DB7, MSB first, no reflection, no final XOR) from seed;
    // 0 for an empty buffer.
    virtual uint32_t Checksum(uint32_t seed) const;

    void WriteInt(int32_t value);
    int32_t ReadInt();
    // The low 16 bits; read back sign-extended.
    void WriteShort(int32_t value);
    int32_t ReadShort();
    void WriteBool(bool value);
    // Any byte but 0 is true; one other than 0 and 1, which no writer stores, is noted
    // (BadValue).
    bool ReadBool();
    // value x 1000, truncated toward zero (clamped to the 32-bit range).
    void WriteFixed(float value);
    float ReadFixed();
    // 16-bit length, then the bytes. Strings longer than 32767 bytes are cut there, since
    // the reader takes a length with the top bit set as damage: it reads the two length
    // bytes only, the read counts as failed and the string is empty.
    void WriteString(const std::string& text);
    std::string ReadString();
    // 32-bit length, then the bytes.
    void WriteBytes(const std::vector<uint8_t>& bytes);
    bool ReadBytes(std::vector<uint8_t>& bytes);

    const std::vector<uint8_t>& Bytes() const { return mBytes; }
    size_t Size() const { return mBytes.size(); }
    size_t Remaining() const { return mRead < mBytes.size() ? mBytes.size() - mRead : 0; }
    bool AtEnd() const { return mRead >= mBytes.size(); }
    // True once a read ran past the end or met a length larger than what is left; the
    // values read are then not to be trusted.
    bool ReadFailed() const { return mReadFailed; }
    // A reader that meets a value no writer of its data stores (a bool stored as 2, a count
    // below 0) notes it here, the first one kept: the bytes read whole but are damaged all
    // the same. NoteIfOutside notes "what value" for a value outside lowest..highest.
    void NoteBadValue(const std::string& what);
    void NoteIfOutside(const std::string& what, int64_t value, int64_t lowest, int64_t highest);
    bool HasBadValue() const { return !mBadValue.empty(); }
    const std::string& BadValue() const { return mBadValue; }
    // Set by a failed checksummed load, cleared by a successful load; a load of a file that
    // does not open (missing or unreadable) leaves it as it was.
    bool HasError() const { return mError; }
    // Set by a load that found the file there but could not read it (core/File: another
    // user's, a pipe, a folder); LoadError() is the error opening or reading it gave.
    bool IsUnreadable() const { return mUnreadable; }
    int LoadError() const { return mLoadError; }

protected:
    static constexpr size_t kMaxStringLength = 0x7FFF;

    std::vector<uint8_t> mBytes;
    size_t mHighWater = 0;  // bytes written so far; what a save writes
    size_t mRead = 0;
    size_t mWrite = 0;
    bool mError = false;
    bool mReadFailed = false;
    std::string mBadValue;
    bool mUnreadable = false;
    int mLoadError = 0;
};

// CRC-32 as TBaseBuffer::Checksum computes it.
uint32_t Crc32(const uint8_t* bytes, size_t size, uint32_t seed);
// The checksum a saved file stores in its first four bytes (least significant first).
inline uint32_t StoredChecksum(const uint8_t* head) {
    return uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 | uint32_t(head[3]) << 24;
}
// Bytes whose checksum (from seed) differs from the stored one by what one flipped bit of
// them would make: that bit is put back and true returned. A checksum cannot tell one
// changed bit from wider damage whose difference happens to equal it, so only the damage
// disks and memory most often do is mended: a single flipped bit has 8 explanations a byte
// where any changed byte would have 255, and wider damage passes for one 32 times less often.
// Blocks larger than kMaxMendedSize are left alone.
bool MendOneFlippedBit(std::vector<uint8_t>& bytes, uint32_t stored, uint32_t seed);
constexpr size_t kMaxMendedSize = 16 * 1024;
// Whether the bytes and their stored checksum are what was saved once one flipped bit of the
// file at most is put back: none flipped, a bit of the stored checksum itself (the bytes are
// as saved), or one bit of the data, which MendOneFlippedBit puts back (dataMended then
// tells so).
bool RestoreOneFlippedBit(std::vector<uint8_t>& bytes, uint32_t stored, uint32_t seed, bool* dataMended = nullptr);

class TBufferBin : public TBaseBuffer {
public:
    // Writes [checksum] + bytes to a temporary file beside the target and renames it into
    // place, so the old file stays whole until the new one is complete. Only what
    // TPlayerFolder::MayWriteOver allows is replaced (a link or a second name under the
    // name is, never followed); what lies under the target's name and cannot be read
    // (another user's file, a pipe, a folder), or was found so in this run, or is a name of
    // a player whose save could not be read in this run, is not: the save fails.
    bool SaveToFile(const std::string& path, bool withChecksum, uint32_t seed) override;
    // A missing, short, oversized or damaged file fails and leaves the buffer empty. A file
    // that is there but cannot be read fails too, IsUnreadable() then set; and a save never
    // replaces one (below). Only a plain file of the folder's own is read (TFile::OpenOwnFile):
    // a symbolic link or a second name of another file of the folder under the name fails
    // the load as a missing file does, PassedOver() then saying what lies there instead.
    bool LoadFromFile(const std::string& path, bool withChecksum, uint32_t seed) override;
    // The checksummed load that puts back one flipped bit of the file (RestoreOneFlippedBit):
    // such a file loads as it was saved, Mended() set. Other damage fails as above. What the
    // mend gave is the likeliest reading of the file, not a certain one: its reader checks
    // the values before it takes them.
    bool LoadFromFileMendingOneBit(const std::string& path, uint32_t seed);
    // Whether the file under the name is already what SaveToFile(path, true, seed) would
    // make it: a plain file of its own (no link, no second name) holding these bytes and
    // their checksum. A save would then change nothing, and its synced write is left out. A
    // file this run must not replace (damaged or unreadable, left in place) is never so.
    bool IsSavedIn(const std::string& path, uint32_t seed) const;
    // SaveToFile with a checksum, left out where the file is saved already (IsSavedIn); a
    // temporary file that a stopped save left beside it then goes, as a save would have
    // replaced it.
    enum class SaveResult { kWritten, kUnchanged, kFailed };
    SaveResult SaveIfChanged(const std::string& path, uint32_t seed);
    // The same loads of a file's bytes held in memory (the checksum's four first): the same
    // checks (and the same mend), without a file.
    bool LoadFromBytes(const std::vector<uint8_t>& file, uint32_t seed);
    bool LoadFromBytesMendingOneBit(const std::vector<uint8_t>& file, uint32_t seed);
    bool Mended() const { return mMended; }
    // What lay under the name instead of a file of its own at the last load (empty otherwise).
    const std::string& PassedOver() const { return mPassedOver; }

    // Larger files are not saves of this game.
    static constexpr int32_t kMaxFileSize = 64 * 1024 * 1024;

private:
    // The file's bytes, the checksum's four first when withChecksum; false, the state set,
    // for a missing, unreadable, oversized or short file.
    bool ReadWholeFile(const std::string& path, bool withChecksum, uint32_t& stored, std::vector<uint8_t>& data);
    // A file's bytes in memory, the state cleared: its data past the checksum into data;
    // false, the error set, when it is too short for the checksum or larger than any save.
    bool SplitFileBytes(const std::vector<uint8_t>& file, std::vector<uint8_t>& data);
    // The data of a file read whole, taken as it is when it matches the stored checksum and
    // with one flipped bit put back when that explains the difference; else false, the
    // error set.
    bool TakeMendingOneBit(uint32_t stored, std::vector<uint8_t>& data, uint32_t seed);
    bool mMended = false;
    std::string mPassedOver;
};
