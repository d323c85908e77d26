#include "core/BufferBin.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "core/File.h"
#include "core/Log.h"
#include "core/PlayerFolder.h"
#include "core/SaveFailures.h"

namespace {
const uint32_t* CrcTable() {
    static const struct Table {
        uint32_t entries[256];
        Table() {
            for (uint32_t i = 0; i < 256; ++i) {
                uint32_t c = i << 24;
                for (int bit = 0; bit < 8; ++bit) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
                entries[i] = c;
            }
        }
    } table;
    return table.entries;
}
}  // namespace

uint32_t Crc32(const uint8_t* bytes, size_t size, uint32_t seed) {
    if (size == 0) return 0;
    const uint32_t* table = CrcTable();
    uint32_t c = seed;
    for (size_t i = 0; i < size; ++i) c = (c << 8) ^ table[((c >> 24) ^ bytes[i]) & 0xFF];
    return c;
}

bool MendOneFlippedBit(std::vector<uint8_t>& bytes, uint32_t stored, uint32_t seed) {
    if (bytes.empty() || bytes.size() > kMaxMendedSize) return false;
    // The checksum has no final step, so it is linear: flipping bits d of byte p changes it
    // by the checksum (from 0) of d followed by the bytes after p as zeros, whatever the rest
    // holds. Each bit is walked over every length once, so the search is 8 x the size.
    const uint32_t difference = Crc32(bytes.data(), bytes.size(), seed) ^ stored;
    if (difference == 0) return false;
    const uint32_t* table = CrcTable();
    size_t found = 0, at = 0;
    uint8_t change = 0;
    for (int bit = 0; bit < 8; ++bit) {
        uint32_t c = table[1u << bit];
        for (size_t zeros = 0; zeros < bytes.size(); ++zeros) {
            if (c == difference) {
                ++found;
                at = bytes.size() - 1 - zeros;
                change = static_cast<uint8_t>(1u << bit);
            }
            c = (c << 8) ^ table[c >> 24];
        }
    }
    // Two ways to match would mean the bits cannot be told apart: nothing is changed. (Within
    // kMaxMendedSize no two single bits give the same difference; the check costs nothing.)
    if (found != 1) return false;
    bytes[at] ^= change;
    return true;
}

bool RestoreOneFlippedBit(std::vector<uint8_t>& bytes, uint32_t stored, uint32_t seed, bool* dataMended) {
    if (dataMended) *dataMended = false;
    const uint32_t difference = Crc32(bytes.data(), bytes.size(), seed) ^ stored;
    // None, or one bit of the stored checksum: the bytes are as saved.
    if ((difference & (difference - 1)) == 0) return true;
    if (!MendOneFlippedBit(bytes, stored, seed)) return false;
    if (dataMended) *dataMended = true;
    return true;
}

void TBaseBuffer::Clear() {
    mBytes.clear();
    mHighWater = mRead = mWrite = 0;
    mReadFailed = false;
    mBadValue.clear();
}

void TBaseBuffer::Rewind() {
    mRead = 0;
    mReadFailed = false;
    mBadValue.clear();
}

void TBaseBuffer::NoteBadValue(const std::string& what) {
    if (mBadValue.empty()) mBadValue = what;
}

void TBaseBuffer::NoteIfOutside(const std::string& what, int64_t value, int64_t lowest, int64_t highest) {
    if (value < lowest || value > highest) NoteBadValue(what + " " + std::to_string(value));
}

void TBaseBuffer::PutByte(uint8_t byte) {
    mBytes.push_back(byte);
    mWrite = mBytes.size();
    if (mWrite > mHighWater) mHighWater = mWrite;
}

uint8_t TBaseBuffer::GetByte() {
    if (mRead >= mBytes.size()) {
        mReadFailed = true;
        return 0;
    }
    return mBytes[mRead++];
}

uint32_t TBaseBuffer::Checksum(uint32_t seed) const { return Crc32(mBytes.data(), mBytes.size(), seed); }

void TBaseBuffer::WriteInt(int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) PutByte(static_cast<uint8_t>(v >> (8 * i)));
}

int32_t TBaseBuffer::ReadInt() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(GetByte()) << (8 * i);
    return static_cast<int32_t>(v);
}

void TBaseBuffer::WriteShort(int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    PutByte(static_cast<uint8_t>(v));
    PutByte(static_cast<uint8_t>(v >> 8));
}

int32_t TBaseBuffer::ReadShort() {
    uint16_t low = GetByte();
    uint16_t high = GetByte();
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

void TBaseBuffer::WriteBool(bool value) { PutByte(value ? 1 : 0); }

bool TBaseBuffer::ReadBool() {
    const uint8_t byte = GetByte();
    if (byte > 1) NoteBadValue("a true or false stored as " + std::to_string(byte) + " at byte " + std::to_string(mRead - 1));
    return byte != 0;
}

void TBaseBuffer::WriteFixed(float value) {
    float scaled = value * 1000.0f;
    int32_t fixed = 0;
    if (scaled >= 2147483520.0f)  // the largest float below 2^31
        fixed = INT32_MAX;
    else if (scaled <= -2147483648.0f)
        fixed = INT32_MIN;
    else if (!std::isnan(scaled))
        fixed = static_cast<int32_t>(scaled);
    WriteInt(fixed);
}

float TBaseBuffer::ReadFixed() { return static_cast<float>(ReadInt()) / 1000.0f; }

void TBaseBuffer::WriteString(const std::string& text) {
    size_t length = text.size() < kMaxStringLength ? text.size() : kMaxStringLength;
    PutByte(static_cast<uint8_t>(length & 0xFF));
    PutByte(static_cast<uint8_t>(length >> 8));
    for (size_t i = 0; i < length; ++i) PutByte(static_cast<uint8_t>(text[i]));
}

std::string TBaseBuffer::ReadString() {
    size_t low = GetByte();
    int8_t high = static_cast<int8_t>(GetByte());
    if (high < 0) {
        mReadFailed = true;
        return std::string();
    }
    size_t length = static_cast<size_t>(high) * 256 + low;
    if (length > Remaining()) {
        mReadFailed = true;
        mRead = mBytes.size();
        return std::string();
    }
    std::string text(reinterpret_cast<const char*>(mBytes.data() + mRead), length);
    mRead += length;
    return text;
}

void TBaseBuffer::WriteBytes(const std::vector<uint8_t>& bytes) {
    WriteInt(static_cast<int32_t>(bytes.size()));
    for (uint8_t b : bytes) PutByte(b);
}

bool TBaseBuffer::ReadBytes(std::vector<uint8_t>& bytes) {
    bytes.clear();
    uint32_t length = static_cast<uint32_t>(ReadInt());
    if (mReadFailed) return false;
    if (length > Remaining()) {
        mReadFailed = true;
        mRead = mBytes.size();
        return false;
    }
    bytes.assign(mBytes.begin() + static_cast<std::ptrdiff_t>(mRead),
                 mBytes.begin() + static_cast<std::ptrdiff_t>(mRead + length));
    mRead += length;
    return true;
}

void TBaseBuffer::PutBuffer(const TBaseBuffer& other) {
    WriteBytes(other.mBytes);
    WriteInt(static_cast<int32_t>(other.Checksum(0)));
}

bool TBaseBuffer::GetBuffer(TBaseBuffer& other) {
    if (!ReadBytes(other.mBytes)) return false;
    ReadInt();
    return !mReadFailed;
}

bool TBufferBin::SaveToFile(const std::string& path, bool withChecksum, uint32_t seed) {
    const std::string target = ResolvePath(path);
    // What lies under the name is looked at there (never through a link): a link or a
    // second name of another file is replaced, what it led to keeps its bytes.
    TUnreadableFile unreadable;
    switch (TPlayerFolder::MayWriteOver(target, &unreadable)) {
        case TOverwrite::kFree: break;
        // A damaged file that found no free name beside it stays the player's only copy of
        // what it holds: it is not saved over, and the save fails as in a folder that cannot
        // be written.
        case TOverwrite::kDamagedLeftInPlace:
            GetLog()->Write("not saved over the damaged file %s", target.c_str());
            ReportFailedSave(target, EEXIST);
            return false;
        // A file found unreadable in this run was told to the player with its reason; it is
        // not the game's to replace, even when it can be read again by now.
        case TOverwrite::kUnreadableLeftInPlace:
            GetLog()->Write("not saved over %s: it could not be read", target.c_str());
            return false;
        // Nor a name of a player whose save could not be read: told at the start.
        case TOverwrite::kHeldBack:
            GetLog()->Write("not saved over %s: a save of its player could not be read in this run", target.c_str());
            return false;
        // Nor any other file there that cannot be read (another user's, a pipe, a folder).
        case TOverwrite::kUnreadable:
            GetLog()->Write("not saved over %s: it cannot be read (%s)", target.c_str(),
                            UnreadableFileLogText(unreadable).c_str());
            ReportFailedSave(target, unreadable.error);
            return false;
    }
    const std::string tempPath = path + ".tmp";
    TFile file(tempPath.c_str(), "wb");
    if (!file.IsOpen()) {
        ReportFailedSave(target, file.GetOpenError());
        return false;
    }
    const std::string resolvedTemp = file.GetPath();
    bool ok = true;
    if (withChecksum) {
        uint32_t crc = Checksum(seed);
        uint8_t head[4] = {uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16), uint8_t(crc >> 24)};
        ok = file.Write(head, 4) == 4;
    }
    size_t size = mHighWater < mBytes.size() ? mHighWater : mBytes.size();
    if (ok && size > 0) ok = file.Write(mBytes.data(), size) == static_cast<int32_t>(size);
    if (ok) ok = std::fflush(file.GetHandle()) == 0 && fsync(fileno(file.GetHandle())) == 0;
    file.Close();
    if (ok) ok = std::rename(resolvedTemp.c_str(), target.c_str()) == 0;
    if (!ok) {
        const int error = errno;
        std::remove(resolvedTemp.c_str());
        ReportFailedSave(target, error);
    }
    return ok;
}

bool TBufferBin::ReadWholeFile(const std::string& path, bool withChecksum, uint32_t& stored,
                               std::vector<uint8_t>& data) {
    Clear();
    mUnreadable = mMended = false;
    mLoadError = 0;
    mPassedOver.clear();
    TFile file;
    file.OpenOwnFile(path);
    if (!file.IsOpen()) {
        // Missing is no error; anything else met opening a file that is there is, but a file
        // not of its own, which is not read at all. Nothing was read: the error flag tells
        // of the last file that was.
        mLoadError = file.GetOpenError();
        mPassedOver = file.NotOwnFile();
        mUnreadable = mPassedOver.empty() && !IsMissingFileError(mLoadError);
        return false;
    }
    mError = false;
    int32_t size = file.GetSize();
    int32_t n = size - (withChecksum ? 4 : 0);
    if (size < 0 || n < 0 || size > kMaxFileSize) {
        mError = true;
        return false;
    }
    uint8_t head[4] = {0, 0, 0, 0};
    data.assign(static_cast<size_t>(n), 0);
    errno = 0;
    bool ok = (!withChecksum || file.Read(head, 4) == 1) && (n == 0 || file.Read(data.data(), n) == 1);
    const bool readError = !ok && std::ferror(file.GetHandle());
    const int error = errno;
    file.Close();
    if (readError) {
        // The disk would not give the bytes: the file is not known to be damaged.
        mUnreadable = true;
        mLoadError = error ? error : EIO;
        return false;
    }
    if (!ok) {
        mError = true;
        return false;
    }
    stored = StoredChecksum(head);
    return true;
}

bool TBufferBin::LoadFromFile(const std::string& path, bool withChecksum, uint32_t seed) {
    uint32_t stored = 0;
    std::vector<uint8_t> data;
    if (!ReadWholeFile(path, withChecksum, stored, data)) return false;
    mBytes.swap(data);
    mHighWater = mWrite = mBytes.size();
    if (withChecksum && Checksum(seed) != stored) {
        Clear();
        mError = true;
        return false;
    }
    return true;
}

bool TBufferBin::IsSavedIn(const std::string& path, uint32_t seed) const {
    const std::string target = ResolvePath(path);
    if (TPlayerFolder::MayWriteOver(target) != TOverwrite::kFree) return false;
    // A link or a second name is replaced by a save (the folder's files are its own): that
    // is a change, even where the bytes are the same.
    struct stat info {};
    if (lstat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) return false;
    TBufferBin there;
    const size_t size = mHighWater < mBytes.size() ? mHighWater : mBytes.size();
    return there.LoadFromFile(path, true, seed) && there.Bytes().size() == size &&
           std::equal(mBytes.begin(), mBytes.begin() + static_cast<std::ptrdiff_t>(size), there.Bytes().begin());
}

TBufferBin::SaveResult TBufferBin::SaveIfChanged(const std::string& path, uint32_t seed) {
    if (!IsSavedIn(path, seed)) return SaveToFile(path, true, seed) ? SaveResult::kWritten : SaveResult::kFailed;
    std::remove(ResolvePath(path + ".tmp").c_str());
    return SaveResult::kUnchanged;
}

bool TBufferBin::LoadFromFileMendingOneBit(const std::string& path, uint32_t seed) {
    uint32_t stored = 0;
    std::vector<uint8_t> data;
    if (!ReadWholeFile(path, true, stored, data)) return false;
    return TakeMendingOneBit(stored, data, seed);
}

bool TBufferBin::SplitFileBytes(const std::vector<uint8_t>& file, std::vector<uint8_t>& data) {
    Clear();
    mUnreadable = mMended = false;
    mLoadError = 0;
    // Too short for its checksum, or larger than any save: damaged, as such a file is.
    mError = file.size() < 4 || file.size() > static_cast<size_t>(kMaxFileSize);
    if (mError) return false;
    data.assign(file.begin() + 4, file.end());
    return true;
}

bool TBufferBin::LoadFromBytes(const std::vector<uint8_t>& file, uint32_t seed) {
    std::vector<uint8_t> data;
    if (!SplitFileBytes(file, data)) return false;
    if (Crc32(data.data(), data.size(), seed) != StoredChecksum(file.data())) {
        mError = true;
        return false;
    }
    mBytes.swap(data);
    mHighWater = mWrite = mBytes.size();
    return true;
}

bool TBufferBin::LoadFromBytesMendingOneBit(const std::vector<uint8_t>& file, uint32_t seed) {
    std::vector<uint8_t> data;
    if (!SplitFileBytes(file, data)) return false;
    return TakeMendingOneBit(StoredChecksum(file.data()), data, seed);
}

bool TBufferBin::TakeMendingOneBit(uint32_t stored, std::vector<uint8_t>& data, uint32_t seed) {
    if (Crc32(data.data(), data.size(), seed) != stored) {
        if (!RestoreOneFlippedBit(data, stored, seed)) {
            mError = true;
            return false;
        }
        mMended = true;
    }
    mBytes.swap(data);
    mHighWater = mWrite = mBytes.size();
    return true;
}
