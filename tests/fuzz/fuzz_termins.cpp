// The localised texts: "termins.xml" (a spreadsheet) and its INI form "termins.txt" read
// from the same bytes, then looked up in both character widths.
// fuzz-dict: xml.dict
#include "FuzzSupport.h"
#include "core/Termins.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Input input(data, size);
    TTermins* termins = GetTermins();
    for (const char* name : {"fuzz/termins.xml", "fuzz/termins.txt"}) {
        const std::string path = input.Write(name);
        if (name[11] == 'x')
            termins->LoadXml(path);
        else
            termins->LoadTxt(path);
        for (const char* key : {"ok", "cancel", "", "Ok"}) {
            termins->GetTerm(key);
            termins->ToNarrow(termins->GetTermW(key));
        }
    }
    DestroyTermins();
    return 0;
}
