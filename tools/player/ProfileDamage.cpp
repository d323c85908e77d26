// The damage count of a real profile: takes the current player's profile of a user folder
// (one the headless player wrote, say) and loads it as a start does (the player list, then
// the profile) after every damage of a kind, once with the file's copy whole beside it,
// once without a copy (as an older build left the folder) and, given an earlier save of
// the same profile, once with that save as the copy (a copy a save behind: what a stop
// between the file's write and its copy's leaves), and counts how each load ends:
//   - as saved: the progress read is exactly what the file held before the damage;
//   - as the earlier save: the progress read is exactly the earlier save's;
//   - kept aside: the damaged file lies aside and the player starts afresh;
//   - other progress: anything else (a mend that put back something else).
// The kinds: every bit of the file flipped (its checksum's too); every byte changed to each
// of its 255 other values; and every change of two bytes whose checksum difference equals
// that of one flipped bit of the file (wider damage that passes for a flipped bit). One
// line per kind and copy; exit code 1 when a load beside a whole copy gave other progress.
// Run from the build folder: it reads the game's lists (assets/stages.xml, rewards.xml,
// settings.xml) there, without which no profile reads as saved, and refuses to count
// (exit code 2) where one is missing or empty. The loads happen in a folder of its own
// (under /dev/shm where there is one), never in the one given.
//
//   km-profile-damage --user-dir DIR [--kinds bit,byte,alias] [--earlier FILE]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include <tinyxml.h>

#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/Log.h"
#include "core/Platform.h"
#include "core/Settings.h"
#include "core/Xml.h"
#include "mahjong/MahjongSettings.h"
#include "mahjong/StageCatalog.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The profile in memory as its file holds it, without the checksum.
Bytes Held() {
    TBufferBin buffer;
    buffer.WriteInt(kProfileFileHeader);
    GetUserInfo()->WriteFields(buffer);
    GetUserInfo()->WriteExtra(buffer);
    return buffer.Bytes();
}

// A fresh start's profile: the base block, the progress, the preset, the rewards' flags and
// the statistics as a new process has them.
void ResetProfile() {
    TUserInfo* profile = GetUserInfo();
    profile->TBaseUserInfo::Reset();
    profile->Reset();
    *profile->mMahjongSettings = TBaseMahjongSettings();
    for (TReward* reward : gRewardList) reward->ClearNew();
    gRewardConnector.ResetAll();
}

// No progress at all: what a player whose file was kept aside starts with (the preset aside,
// which the difficulty chosen at the first play replaces).
bool HoldsNoProgress() {
    const TUserInfo* profile = GetUserInfo();
    const UserProgress& record = profile->mProgress[0];
    bool none = profile->mDifficultyMode == kNoDifficultyChosen && record.mScore == 0 && record.mLevel == -1 &&
                !record.mStarted && gRewardConnector.mTotalScore == 0 && gRewardConnector.mLevelsCompleted == 0 &&
                gRewardConnector.m3StarLevels == 0 && gRewardConnector.mRemovedColls == 0;
    for (const LevelResult& result : record.mLevelResults) none = none && result.mBestScore == 0 && result.mTime == 0;
    for (const TReward* reward : gRewardList) none = none && !reward->mGot;
    return none;
}

struct Change {
    size_t at;
    uint8_t by;
};

struct Counts {
    long asSaved = 0, asEarlier = 0, keptAside = 0, other = 0;
};

// The copy beside the damaged file in each count.
enum class CopyState { kWhole, kNone, kEarlier };

class Loader {
public:
    Loader(std::string folder, std::string name, Bytes original, Bytes earlier)
        : mFolder(std::move(folder)), mName(std::move(name)), mOriginal(std::move(original)),
          mEarlier(std::move(earlier)) {}

    // One start on the damaged file, with its copy whole beside it, none, or an earlier save
    // as its copy.
    void Load(const Bytes& damaged, CopyState copy, Counts& counts) {
        for (const auto& entry : fs::directory_iterator(mFolder))
            if (entry.path().filename().string().rfind(mName, 0) == 0) fs::remove(entry.path());
        WriteBytes(mFolder + "/" + mName, damaged);
        if (copy != CopyState::kNone)
            WriteBytes(mFolder + "/" + mName + ".good", copy == CopyState::kWhole ? mOriginal : mEarlier);
        ResetDamagedFiles();
        ResetProfile();
        // A new log file now and then: it would grow by every load's lines.
        if (++mLoads % 64 == 0) DestroyLog();
        TMySettings settings;
        settings.LoadSettings();
        const bool loaded = settings.LoadProfile();
        const Bytes held = Held();
        if (IsFile(held, mOriginal))
            ++counts.asSaved;
        else if (IsFile(held, mEarlier))
            ++counts.asEarlier;
        else if (!loaded && HoldsNoProgress() && fs::exists(mFolder + "/" + mName + ".damaged"))
            ++counts.keptAside;
        else
            ++counts.other;
    }

private:
    // Whether the profile held is what the file (checksum first) holds.
    static bool IsFile(const Bytes& held, const Bytes& file) {
        return held.size() + 4 == file.size() && std::equal(held.begin(), held.end(), file.begin() + 4);
    }

    std::string mFolder, mName;
    Bytes mOriginal, mEarlier;
    long mLoads = 0;
};

// What one changed byte of the file does to the difference between the checksum of its data
// and the one it stores: a byte of the stored checksum changes that byte of it; a byte of
// the data changes it by the checksum of a block that holds only that change (the checksum
// is linear: no first or last XOR, seed 0).
uint32_t Difference(size_t fileSize, size_t at, uint8_t by) {
    if (at < 4) return static_cast<uint32_t>(by) << (8 * at);
    std::vector<uint8_t> block(fileSize - 4, 0);
    block[at - 4] = by;
    return Crc32(block.data(), block.size(), 0);
}

void Print(const char* kind, long changes, CopyState copy, const Counts& counts) {
    const char* copyName = copy == CopyState::kWhole  ? "copy whole"
                           : copy == CopyState::kNone ? "no copy"
                                                      : "copy behind";
    std::printf("%-32s %-12s %8ld changes: %8ld load as saved, %8ld as the earlier save, %8ld kept aside, %8ld load "
                "as other progress\n",
                kind, copyName, changes, counts.asSaved, counts.asEarlier, counts.keptAside, counts.other);
}

// The game's lists a profile is read against: without them no level result or reward flag
// reads back as saved, and every load would count as other progress.
std::vector<std::string> MissingLists() {
    std::vector<std::string> missing;
    if (gStageCatalog.StageCount() == 0) missing.push_back(ResolvePath("stages.xml"));
    if (gRewardList.empty()) missing.push_back(ResolvePath("rewards.xml"));
    if (GetMahjongSettingsTable()->PresetCount() == 0) missing.push_back(ResolvePath("settings.xml"));
    return missing;
}

}  // namespace

int main(int argc, char** argv) {
    std::string userDir, kinds = "bit,byte,alias", earlierPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--user-dir")
            userDir = argv[i + 1];
        else if (flag == "--kinds")
            kinds = argv[i + 1];
        else if (flag == "--earlier")
            earlierPath = argv[i + 1];
        else
            userDir.clear(), i = argc;
    }
    if (userDir.empty() || argc % 2 == 0) {
        std::fprintf(stderr, "usage: %s --user-dir DIR [--kinds bit,byte,alias] [--earlier FILE]\n", argv[0]);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string from = userDir + "/Orvane Games/KelvaraMahjong";
    std::string scratch = (fs::exists("/dev/shm") ? std::string("/dev/shm") : fs::temp_directory_path().string()) +
                          "/km-profile-damage-XXXXXX";
    if (!mkdtemp(scratch.data())) return 2;
    setenv("XDG_DATA_HOME", scratch.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    GetPlatform()->SetCompanyName("Orvane Games");
    GetPlatform()->SetGameName("KelvaraMahjong");
    GetPlatform()->CreateUserFolders();
    const std::string folder = GetPlatform()->GetUserFolder();

    LoadMahjongSettings();
    LoadStages();
    if (TiXmlElement* root = LoadXml("rewards.xml")) ReadRewardList(root);
    ReleaseSharedXml();
    InstallProfileProvider();
    const auto cleanUp = [&scratch] {
        DeleteRewards();
        gStageCatalog.Clear();
        DestroyMahjongSettingsTable();
        DestroyLog();
        std::error_code error;
        fs::remove_all(scratch, error);
    };
    const std::vector<std::string> missing = MissingLists();
    if (!missing.empty()) {
        std::error_code error;
        std::fprintf(stderr,
                     "km-profile-damage: the game's lists are not there (run it from the build folder, as "
                     "tools/profile-damage.sh does; this is %s):\n",
                     fs::current_path(error).c_str());
        for (const std::string& file : missing) std::fprintf(stderr, "  %s missing or empty\n", file.c_str());
        std::fprintf(stderr, "without them no profile reads as saved: nothing counted\n");
        cleanUp();
        return 2;
    }

    for (const char* name : {"settings.dat", "settings.dat.good"}) {
        std::error_code error;
        fs::copy_file(from + "/" + name, folder + "/" + name, error);
    }
    TMySettings list;
    list.LoadSettings();
    if (list.GetCurrentProfile() < 0) {
        std::fprintf(stderr, "no current player in %s\n", from.c_str());
        cleanUp();
        return 2;
    }
    const std::string name = "user" + std::to_string(list.Profiles()[static_cast<size_t>(list.GetCurrentProfile())].mId);
    const Bytes original = ReadBytes(from + "/" + name);
    if (original.size() < 8) {
        std::fprintf(stderr, "no profile file %s/%s\n", from.c_str(), name.c_str());
        cleanUp();
        return 2;
    }
    std::printf("profile %s/%s: %zu bytes\n", from.c_str(), name.c_str(), original.size());
    const Bytes earlier = earlierPath.empty() ? Bytes() : ReadBytes(earlierPath);
    std::vector<CopyState> copies = {CopyState::kWhole, CopyState::kNone};
    if (earlier.size() >= 8 && earlier != original) {
        copies.push_back(CopyState::kEarlier);
        std::printf("earlier save %s: %zu bytes\n", earlierPath.c_str(), earlier.size());
    } else if (!earlierPath.empty()) {
        std::fprintf(stderr, "%s is no earlier save of the profile (missing, too short or the same bytes)\n",
                     earlierPath.c_str());
        cleanUp();
        return 2;
    }
    Loader loader(folder, name, original, earlier);
    bool otherBesideCopy = false;
    const auto run = [&](const char* kind, const std::vector<std::vector<Change>>& changes) {
        for (const CopyState copy : copies) {
            Counts counts;
            for (const std::vector<Change>& change : changes) {
                Bytes damaged = original;
                for (const Change& c : change) damaged[c.at] ^= c.by;
                loader.Load(damaged, copy, counts);
            }
            Print(kind, static_cast<long>(changes.size()), copy, counts);
            otherBesideCopy = otherBesideCopy || (copy == CopyState::kWhole && counts.other > 0);
        }
    };

    if (kinds.find("bit") != std::string::npos) {
        std::vector<std::vector<Change>> changes;
        for (size_t at = 0; at < original.size(); ++at)
            for (int bit = 0; bit < 8; ++bit) changes.push_back({{at, static_cast<uint8_t>(1 << bit)}});
        run("one flipped bit", changes);
    }
    if (kinds.find("byte") != std::string::npos) {
        std::vector<std::vector<Change>> changes;
        for (size_t at = 0; at < original.size(); ++at)
            for (int by = 1; by < 256; ++by) changes.push_back({{at, static_cast<uint8_t>(by)}});
        run("one changed byte", changes);
    }
    if (kinds.find("alias") != std::string::npos) {
        // Every changed byte's difference, and the differences one flipped bit makes.
        const size_t size = original.size();
        std::vector<uint32_t> difference(size * 256);
        std::unordered_map<uint32_t, std::vector<uint32_t>> byDifference;
        for (size_t at = 0; at < size; ++at)
            for (int by = 1; by < 256; ++by) {
                const uint32_t d = Difference(size, at, static_cast<uint8_t>(by));
                difference[at * 256 + static_cast<size_t>(by)] = d;
                byDifference[d].push_back(static_cast<uint32_t>(at * 256 + static_cast<size_t>(by)));
            }
        std::vector<uint32_t> oneBit;
        for (size_t at = 0; at < size; ++at)
            for (int bit = 0; bit < 8; ++bit) oneBit.push_back(difference[at * 256 + (size_t(1) << bit)]);
        std::vector<std::vector<Change>> changes;
        for (size_t first = 0; first < size * 256; ++first) {
            if (first % 256 == 0) continue;
            for (const uint32_t target : oneBit) {
                const auto found = byDifference.find(difference[first] ^ target);
                if (found == byDifference.end()) continue;
                for (const uint32_t second : found->second)
                    if (second / 256 > first / 256)
                        changes.push_back({{first / 256, static_cast<uint8_t>(first % 256)},
                                           {second / 256, static_cast<uint8_t>(second % 256)}});
            }
        }
        run("two bytes passing for one bit", changes);
    }
    cleanUp();
    return otherBesideCopy ? 1 : 0;
}
