// Every one-bit flip of a profile file the game saved, each read as a start reads it. A
// flip loads as saved when the profile it gives, written as its save writes it, is the
// saved file byte for byte (the one bit put back, and every value of it taken). Each flip is
// read in memory, through the mend and the checks a start's load of a damaged profile with
// no whole copy beside it goes through; a few of them are also loaded from a file, as a
// start loads it, writing the mended file again in its place and its copy beside it. The
// stage and reward lists must be those the file was saved with. Used by the headless
// player's --check-flips and by the tests that collect the profiles a run saves.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/File.h"
#include "core/Platform.h"
#include "progress/UserInfo.h"

namespace profileflips {

// While it lives, the data folder ("user:") is a fresh one on a memory file system where
// there is one: each load of a mended file writes it again and each save syncs it to the
// disk, which on a disk would take most of the time.
class ScratchDataHome {
public:
    ScratchDataHome() {
        const char* temp = std::getenv("TMPDIR");
        const std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : temp && *temp ? temp : "/tmp";
        std::string pattern = base + "/km-flips-XXXXXX";
        if (!mkdtemp(pattern.data())) return;
        mHome = pattern;
        if (const char* before = std::getenv("XDG_DATA_HOME")) mBefore = before, mHadOne = true;
        setenv("XDG_DATA_HOME", mHome.c_str(), 1);
        std::error_code error;
        std::filesystem::create_directories(GetPlatform()->GetUserFolder(), error);
    }
    ~ScratchDataHome() {
        if (mHome.empty()) return;
        if (mHadOne)
            setenv("XDG_DATA_HOME", mBefore.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::error_code error;
        std::filesystem::remove_all(mHome, error);
    }
    // False when no folder could be made: the data folder is the one before.
    bool Made() const { return !mHome.empty(); }
    ScratchDataHome(const ScratchDataHome&) = delete;
    ScratchDataHome& operator=(const ScratchDataHome&) = delete;

private:
    std::string mHome, mBefore;
    bool mHadOne = false;
};

struct FlipCount {
    size_t flips = 0;
    size_t loadedAsSaved = 0;
    // The first flip that did not load as saved: its byte and bit; empty when none.
    std::string firstMiss;
};

inline std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file the profile's save writes, made in memory: the checksum, then the data.
inline std::string SavedBytes(const TBaseUserInfo& profile) {
    TBufferBin buffer;
    buffer.WriteInt(kProfileFileHeader);
    profile.WriteFields(buffer);
    profile.WriteExtra(buffer);
    const uint32_t checksum = buffer.Checksum(0);
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(checksum >> (8 * i)));
    bytes.append(buffer.Bytes().begin(), buffer.Bytes().end());
    return bytes;
}

inline std::string FlipBit(std::string bytes, size_t bit) {
    bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << (bit % 8)));
    return bytes;
}

inline std::string DescribeBit(size_t bit) {
    return "bit " + std::to_string(bit % 8) + " of byte " + std::to_string(bit / 8);
}

// One flip of `saved` in the game's profile as a start reads it, without a file (the data
// mended by its checksum in memory, then read and checked as a mended file's); true when
// it loads as saved.
inline bool ReadsAsSaved(const std::string& saved, size_t bit) {
    const std::string flipped = FlipBit(saved, bit);
    // A fresh profile, as a start has it.
    GetUserInfo()->OnDamagedFile();
    TBufferBin mended;
    return mended.LoadFromBytesMendingOneBit(std::vector<uint8_t>(flipped.begin(), flipped.end()), 0) &&
           mended.Mended() && GetUserInfo()->ReadMendedData(mended) && SavedBytes(*GetUserInfo()) == saved;
}

// One flip of `saved` loaded into the game's profile as a start loads it, from a file in a
// scratch data folder holding it alone: empty when it loads as saved and the file is
// written again in its place with the saved bytes, its copy beside it holds them too and
// the damaged file is kept aside; else what went wrong.
inline std::string LoadsAsSavedFromFile(const std::string& saved, size_t bit) {
    ScratchDataHome home;
    if (!home.Made()) return "no scratch folder";
    const std::string flipped = FlipBit(saved, bit);
    const std::string scratch = "user:user1";
    const std::string path = ResolvePath(scratch);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(flipped.data(), static_cast<std::streamsize>(flipped.size()));
    }
    GetUserInfo()->OnDamagedFile();
    bool loaded = false;
    {
        // What the flip reads is told to no one.
        TDamagedFileGathering quiet;
        loaded = GetUserInfo()->Load(scratch);
    }
    ResetDamagedFiles();
    if (!loaded || SavedBytes(*GetUserInfo()) != saved) return "it did not load as saved";
    if (ReadWhole(path) != saved) return "the file was not written again as saved";
    if (ReadWhole(ResolvePath(ProfileCopyName(scratch))) != saved) return "its copy does not hold the saved bytes";
    if (ReadWhole(path + ".damaged") != flipped) return "the damaged file was not kept aside";
    return std::string();
}

// Reads each flip of `saved` into the game's profile, which is left fresh at the end; the
// checksum's first bit and the data's first and last are loaded from files as well.
inline FlipCount LoadEveryOneBitFlip(const std::string& saved) {
    FlipCount count;
    const size_t bits = saved.size() * 8;
    for (size_t bit = 0; bit < bits; ++bit) {
        std::string miss = ReadsAsSaved(saved, bit) ? std::string() : "it did not read as saved";
        if (miss.empty() && (bit == 0 || bit == 32 || bit == bits - 1)) miss = LoadsAsSavedFromFile(saved, bit);
        ++count.flips;
        if (miss.empty())
            ++count.loadedAsSaved;
        else if (count.firstMiss.empty())
            count.firstMiss = DescribeBit(bit) + ": " + miss;
    }
    GetUserInfo()->OnDamagedFile();
    return count;
}

}  // namespace profileflips
