// assetgen <assets folder>: draws every generated picture, glyph sheet and sound of the
// demo asset set into the folder (the hand-written descriptions are copied there first).
#include "AssetGen.h"

#include <cstdio>
#include <map>
#include <string>

namespace assetgen {

static std::map<std::string, GenerateFn>& Generators() {
    static std::map<std::string, GenerateFn> generators;
    return generators;
}

Registrar::Registrar(const char* name, GenerateFn fn) { Generators()[name] = fn; }

}  // namespace assetgen

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: assetgen <assets folder>\n");
        return 2;
    }
    std::string out = argv[1];
    assetgen::MakeDirs(out);
    // Every kind runs even after a failure, so that one run lists all that is missing.
    for (auto& [name, fn] : assetgen::Generators()) fn(out);
    return assetgen::Failed() ? 1 : 0;
}
