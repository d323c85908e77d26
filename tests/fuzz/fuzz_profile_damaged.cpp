// A damaged "user:user<id>": what a profile's one changed byte is put back from. The first
// byte picks the form: its low bit writes the rest of the input with a valid checksum and
// then changes the byte the next two bytes name (so that the checksum points to it and it is
// put back), else the input goes to the file as it is, checksum and all. The profile is
// loaded as the settings load it (the demo stages and rewards in place); a file mended and
// written again must then load back whole, and what was read saves a file that does too.
// fuzz-dict: binary.dict
#include <tinyxml.h>

#include <vector>

#include "FuzzSupport.h"
#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/Xml.h"
#include "mahjong/MahjongSettings.h"
#include "mahjong/StageCatalog.h"
#include "progress/Rewards.h"
#include "progress/UserInfo.h"

namespace {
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
    const std::vector<uint8_t> file = fuzzsupport::SaveFileWithOneChange(reader, form);
    const std::string path = input.Write("user:user1", file.data(), file.size());
    if (TiXmlElement* root = LoadXml("rewards.xml")) ReadRewardList(root);
    ReleaseSharedXml();
    ResetDamagedFiles();
    {
        TDamagedFileGathering gathering;
        TUserInfo profile;
        profile.Load(path);
        for (const TDamagedFileGathering::Mended& mended : gathering.MendedFiles()) {
            TBufferBin whole;
            // The mended file written in place is whole: its checksum matches.
            if (mended.saved && !whole.LoadFromFile(path, true, 0)) __builtin_trap();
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
