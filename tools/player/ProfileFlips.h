// Every one-bit flip of a profile file the game saved, each loaded as a start loads it. A
// flip loads as saved when the profile it gives, written as its save writes it, is the
// saved file byte for byte (the one bit put back, and every value of it taken). The stage and reward lists
// must be those the file was saved with. Used by the headless player's --check-flips and by
// the tests that collect the profiles a run saves.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

// Loads each flip of `saved` into the game's profile, which is left fresh at the end, from
// a scratch data folder of its own.
inline FlipCount LoadEveryOneBitFlip(const std::string& saved) {
    FlipCount count;
    ScratchDataHome home;
    // Its files are removed after each flip: never those of another folder.
    if (!home.Made()) {
        count.firstMiss = "no scratch folder";
        return count;
    }
    const std::string scratch = "user:user1";
    const std::string path = ResolvePath(scratch);
    for (size_t bit = 0; bit < saved.size() * 8; ++bit) {
        std::string flipped = saved;
        flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(flipped.data(), static_cast<std::streamsize>(flipped.size()));
        }
        // A fresh profile, as a start has it; what the flip reads is told to no one.
        GetUserInfo()->OnDamagedFile();
        bool same = false;
        {
            TDamagedFileGathering quiet;
            same = GetUserInfo()->Load(scratch) && SavedBytes(*GetUserInfo()) == saved;
        }
        ++count.flips;
        if (same)
            ++count.loadedAsSaved;
        else if (count.firstMiss.empty())
            count.firstMiss = "bit " + std::to_string(bit % 8) + " of byte " + std::to_string(bit / 8);
        // Each flip is loaded from a folder holding it alone (no damaged file kept aside, no
        // other copy of the profile).
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(GetPlatform()->GetUserFolder(), error))
            std::filesystem::remove_all(entry.path(), error);
        ResetDamagedFiles();
    }
    GetUserInfo()->OnDamagedFile();
    return count;
}

}  // namespace profileflips
