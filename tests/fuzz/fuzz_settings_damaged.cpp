// A damaged "user:settings.dat" and its copy: what the players are read back from. The first
// byte picks the form: its low bit writes the rest of the input with a valid checksum and
// then changes one byte of the file, its checksum's included (the next two bytes name it,
// the byte after is the change: one flipped bit is put back), else the input goes to the
// file as it is, checksum and all; its next bit writes
// the same bytes as the copy too. Four players' profile files lie in the folder, so names
// read back are put on the list; the list is then walked as the profile screen does, and
// what the game saves of it reads whole again.
// fuzz-dict: binary.dict
#include <vector>

#include "FuzzSupport.h"
#include "core/BufferBin.h"
#include "core/DamagedFiles.h"
#include "core/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Input input(data, size);
    fuzzsupport::ByteReader reader(data, size);
    const uint8_t form = reader.Byte();
    const std::vector<uint8_t> file = fuzzsupport::SaveFileWithOneChange(reader, form);
    input.Write("user:settings.dat", file.data(), file.size());
    if (form & 2) input.Write("user:settings.dat.good", file.data(), file.size());
    for (const char* profile : {"user:user1", "user:user2", "user:user3", "user:user4"}) input.Write(profile, "p", 1);
    ResetDamagedFiles();
    {
        TMySettings settings;
        settings.LoadSettings();
        for (int i = -1; i <= settings.GetProfileCount(); ++i) settings.GetProfileNameAt(i);
        settings.GetProfileName();
        if (settings.GetProfileCount() > kMaxPlayers) __builtin_trap();  // the list never grows past its screen
        TSettingsFileContent written;
        if (settings.SaveSettings() && ReadSettingsFile("user:settings.dat", written) != SettingsFileRead::kRead)
            __builtin_trap();
    }
    ResetDamagedFiles();
    return 0;
}
