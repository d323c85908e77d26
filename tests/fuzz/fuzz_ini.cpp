// The INI reader: a file of sections and key=value lines, read whole, then every value
// through each typed getter the engine's INI users take.
// fuzz-dict: ini.dict
#include <string>

#include "FuzzSupport.h"
#include "core/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Input input(data, size);
    IniFile_t ini;
    ini.Load(input.Write("fuzz/input.ini"));
    for (IniSectionIter s = ini.SectionsBegin(); s != ini.SectionsEnd(); ++s) {
        const IniSection_t& section = s.Section();
        for (IniKeyIter k = section.Begin(); k != section.End(); ++k) {
            std::string text;
            section.GetString(k.Key(), "", text);
            section.GetInt(k.Key(), 0);
            section.GetFloat(k.Key(), 0.0f);
            section.GetHex(k.Key(), 0);
        }
    }
    return 0;
}
