// A damaged "user:user<id>": what a profile's copy or its one flipped bit puts back. The
// first byte picks the form: its low bit writes the rest of the input with a valid checksum
// and then changes one byte of the file anywhere, its checksum's included (the next two
// bytes name it, the byte after is the change), else the input goes to the file as it is,
// checksum and all. With bit 1 set (and the low bit) the file as saved lies beside it as its
// copy, and with bit 2 set too a second byte is changed (named by the three bytes after the
// form byte, before the first change's): wider damage, which a copy puts back whole where
// the one-bit mend may not. The profile is loaded as the settings load
// it (the demo stages and rewards in place). A changed file must then hold exactly the bytes
// saved (read from a whole copy, or mended, and written again) or lie aside as it was, with
// nothing under its name: a mend that put back anything but what was saved fails, and so
// does any load beside a whole copy, matched with the file as the same save (its stored
// checksum differs from the copy's in one byte at most, or that of its data is the copy's),
// that does not give the saved bytes. Beside a copy it cannot be matched with the one-bit
// mend comes first, and may give other progress when the changes pass for one flipped bit:
// then only a whole file is asked for. With bit 3 set too (and a copy) the
// file is taken away before the load, as a disk or a hand may: the copy must then be read
// and its bytes written under the name when it is whole, and nothing written there
// otherwise. What was read saves a file that loads back whole.
// Without a copy, the same bytes read in memory as the one-bit flip tests read them give
// the same profile as the load.
// fuzz-dict: binary.dict
#include <tinyxml.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "FuzzSupport.h"
#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/File.h"
#include "core/Xml.h"
#include "mahjong/MahjongSettings.h"
#include "mahjong/StageCatalog.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"
#include "tools/player/ProfileFlips.h"

namespace {
// The bytes under a logical name; `there` false when nothing is.
std::vector<uint8_t> FileBytes(const std::string& logicalPath, bool& there) {
    std::ifstream in(ResolvePath(logicalPath), std::ios::binary);
    there = in.is_open();
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void StartUp() {
    static bool done = false;
    if (done) return;
    done = true;
    fuzzsupport::Setup();
    LoadStages();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartUp();
    fuzzsupport::Input input(data, size);
    fuzzsupport::ByteReader reader(data, size);
    const uint8_t form = reader.Byte();
    const bool withCopy = (form & 3) == 3;
    size_t secondAt = 0;
    uint8_t secondChange = 0;
    if (withCopy && (form & 4)) {
        secondAt = reader.Byte();
        secondAt |= static_cast<size_t>(reader.Byte()) << 8;
        secondChange = reader.Byte();
    }
    std::vector<uint8_t> saved;
    std::vector<uint8_t> file = fuzzsupport::SaveFileWithOneChange(reader, form, &saved);
    if (withCopy && (form & 4) && !file.empty()) file[secondAt % file.size()] ^= secondChange;
    // Two changes the checksum cannot see (it matches again) are no damage it could find.
    const uint32_t stored =
        file.size() < 4 ? 0 : uint32_t(file[0]) | uint32_t(file[1]) << 8 | uint32_t(file[2]) << 16 | uint32_t(file[3]) << 24;
    const bool checksumSees = file.size() < 4 || Crc32(file.data() + 4, file.size() - 4, 0) != stored;
    // Whether the file can be matched with the copy (the bytes saved) as the same save: its
    // stored checksum differs from the copy's in one byte at most, or its data's is the copy's.
    const uint32_t savedChecksum = saved.size() < 4 ? 0 : Crc32(saved.data() + 4, saved.size() - 4, 0);
    int checksumBytesDiffering = 0;
    for (int shift = 0; shift < 32; shift += 8) checksumBytesDiffering += ((stored ^ savedChecksum) >> shift & 0xFF) != 0;
    const bool matched = file.size() >= 4 && saved.size() >= 4 &&
                         (checksumBytesDiffering <= 1 || Crc32(file.data() + 4, file.size() - 4, 0) == savedChecksum);
    const std::string path = input.Write("user:user1", file.data(), file.size());
    const bool fileMissing = withCopy && (form & 8);
    if (TiXmlElement* root = LoadXml("rewards.xml")) ReadRewardList(root);
    ReleaseSharedXml();
    ResetDamagedFiles();
    // Whether the saved bytes are a whole profile (every check passes), read under a name of
    // their own: only such a copy is read from.
    bool copyWhole = false;
    if (withCopy) {
        input.Write("user:user3", saved.data(), saved.size());
        TUserInfo alone;
        alone.Load("user:user3");
        bool kept = false;
        FileBytes("user:user3.damaged", kept);
        copyWhole = !kept;
        input.Write("user:user1.good", saved.data(), saved.size());
        ResetDamagedFiles();
    }
    if (fileMissing) std::remove(ResolvePath(path).c_str());
    {
        TDamagedFileGathering gathering;
        TUserInfo profile;
        profile.Load(path);
        bool mendSaved = false, bitMended = false;
        for (const TDamagedFileGathering::Mended& mended : gathering.MendedFiles()) {
            TBufferBin whole;
            // The mended file written in place is whole: its checksum matches.
            if (mended.saved && !whole.LoadFromFile(path, true, 0)) __builtin_trap();
            mendSaved = mendSaved || mended.saved;
            bitMended = bitMended || (mended.saved && !mended.fromCopy);
        }
        if (fileMissing) {
            bool there = false;
            const std::vector<uint8_t> now = FileBytes(path, there);
            if (copyWhole ? now != saved : there) __builtin_trap();
        } else if ((form & 1) && file != saved) {
            bool there = false, kept = false;
            const std::vector<uint8_t> now = FileBytes(path, there);
            const std::vector<uint8_t> aside = FileBytes(path + ".damaged", kept);
            // Beside a whole copy: the bytes saved, exactly, and the damaged file aside as it
            // was. Mended: the bytes saved, exactly. Otherwise kept aside as it was, and
            // nothing under its name.
            const bool mendFirst = copyWhole && !matched && bitMended;
            if (mendFirst ? !kept || aside != file
                : copyWhole ? checksumSees && (now != saved || !kept || aside != file)
                : mendSaved ? now != saved
                            : there || !kept || aside != file)
                __builtin_trap();
        }
        // Without a copy, the read of the damaged bytes in memory that the one-bit flip
        // tests go through (tools/player/ProfileFlips.h) comes to what the load from the file
        // came to: the same values taken, or a fresh profile.
        if (!withCopy && checksumSees) {
            const std::string loaded = profileflips::SavedBytes(profile);
            TUserInfo inMemory;
            TBufferBin mended;
            if (mended.LoadFromBytesMendingOneBit(file, 0) && mended.Mended()) inMemory.ReadMendedData(mended);
            if (profileflips::SavedBytes(inMemory) != loaded) __builtin_trap();
        }
        profile.GetCurrentProgress();
        profile.Save("user:user2");
        TUserInfo again;
        if (!again.Load("user:user2")) __builtin_trap();  // what the game saves loads back whole
    }
    ResetDamagedFiles();
    DeleteRewards();
    gRewardConnector.ResetAll();
    DestroyMahjongSettingsTable();
    return 0;
}
