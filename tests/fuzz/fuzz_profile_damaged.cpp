// A damaged "user:user<id>": what a profile's one flipped bit is put back from. The first
// byte picks the form: its low bit writes the rest of the input with a valid checksum and
// then changes one byte of the file anywhere, its checksum's included (the next two bytes
// name it, the byte after is the change), else the input goes to the file as it is, checksum
// and all. The profile is loaded as the settings load it (the demo stages and rewards in
// place). A changed file must then hold exactly the bytes saved (mended and written again)
// or lie aside as it was, with nothing under its name: a mend that put back anything but
// what was saved fails. What was read saves a file that loads back whole.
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
    std::vector<uint8_t> saved;
    const std::vector<uint8_t> file = fuzzsupport::SaveFileWithOneChange(reader, form, &saved);
    const std::string path = input.Write("user:user1", file.data(), file.size());
    if (TiXmlElement* root = LoadXml("rewards.xml")) ReadRewardList(root);
    ReleaseSharedXml();
    ResetDamagedFiles();
    {
        TDamagedFileGathering gathering;
        TUserInfo profile;
        profile.Load(path);
        bool mendSaved = false;
        for (const TDamagedFileGathering::Mended& mended : gathering.MendedFiles()) {
            TBufferBin whole;
            // The mended file written in place is whole: its checksum matches.
            if (mended.saved && !whole.LoadFromFile(path, true, 0)) __builtin_trap();
            mendSaved = mendSaved || mended.saved;
        }
        if ((form & 1) && file != saved) {
            bool there = false, kept = false;
            const std::vector<uint8_t> now = FileBytes(path, there);
            const std::vector<uint8_t> aside = FileBytes(path + ".damaged", kept);
            // Mended: the bytes saved, exactly. Otherwise kept aside as it was, and nothing
            // under its name.
            if (mendSaved ? now != saved : there || !kept || aside != file) __builtin_trap();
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
