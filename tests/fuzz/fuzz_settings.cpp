// "user:settings.dat": the options and the profile list. The fuzzer's bytes become the
// payload of a save with a valid checksum (the checksum alone would stop nearly every
// input); the loaded list is then walked as the profile screen does, and saved: whatever
// the game took from the file, its own reader takes whole again (no value it holds is one
// no save holds).
// fuzz-dict: binary.dict
#include <vector>

#include "FuzzSupport.h"
#include "core/BufferBin.h"
#include "core/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Input input(data, size);
    const uint32_t crc = Crc32(data, size, 0);
    std::vector<uint8_t> file = {uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16), uint8_t(crc >> 24)};
    file.insert(file.end(), data, data + size);
    input.Write("user:settings.dat", file.data(), file.size());
    TMySettings settings;
    if (settings.LoadSettings()) {
        for (int i = -1; i <= settings.GetProfileCount(); ++i) settings.GetProfileNameAt(i);
        settings.GetProfileName();
        settings.ProfileNameExists("player");
        TSettingsFileContent written;
        if (settings.SaveSettings() && ReadSettingsFile("user:settings.dat", written) != SettingsFileRead::kRead)
            __builtin_trap();
    }
    return 0;
}
