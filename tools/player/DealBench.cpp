// The deal benchmark: the time of one deal (Deal (true), the plan of the order in which the
// tiles can be taken and the faces given by it) on every shipped layout of the game types
// that deal pairs, and on large generated layouts of up to 222 tiles (a pyramid, a wide
// flat field, stacks set half a tile apart, and towers joined by bridges over gaps). Each
// layout is dealt from many generator seeds; the median and the worst deal are printed per
// layout and over all of them, in processor time of the thread (on a shared machine the
// wall clock mostly measures the other jobs). Run from the build folder (it reads assets/
// there).
//
//   km-deal-bench [--deals N]
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchArgs.h"
#include "Percentile.h"
#include "core/Random.h"
#include "mahjong/Layout.h"
#include "mahjong/LayoutLogical.h"
#include "mahjong/LayoutRainbow.h"
#include "mahjong/LayoutRivers.h"
#include "mahjong/LayoutSolitaire.h"
#include "mahjong/LayoutWall.h"
#include "mahjong/Tileset.h"

namespace {

double ThreadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Tile {
    int layer, row, col;
};

std::vector<Tile> Pyramid() {
    std::vector<Tile> tiles;
    const int rows[] = {8, 6, 4, 1}, cols[] = {14, 12, 9, 2};
    for (int layer = 0; layer < 4; ++layer)
        for (int r = 0; r < rows[layer]; ++r)
            for (int c = 0; c < cols[layer]; ++c) tiles.push_back({layer, 2 * r + 2 * layer, 2 * c + 2 * layer});
    return tiles;
}

std::vector<Tile> WideField() {
    std::vector<Tile> tiles;
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 18; ++c) tiles.push_back({0, 2 * r, 2 * c});
    for (int c = 0; c < 6; ++c) tiles.push_back({1, 10, 8 + 4 * c});
    return tiles;
}

// Each layer half a tile right and down of the one below: every tile stands on four.
std::vector<Tile> HalfOffsetStacks() {
    std::vector<Tile> tiles;
    const int rows[] = {8, 7, 6, 5}, cols[] = {10, 9, 8, 7};
    for (int layer = 0; layer < 4; ++layer)
        for (int r = 0; r < rows[layer]; ++r)
            for (int c = 0; c < cols[layer]; ++c)
                if (tiles.size() < 222) tiles.push_back({layer, 2 * r + layer, 2 * c + layer});
    return tiles;
}

// Towers two high at both ends of each row, a bridge on the third layer between them over
// an empty second layer, and the floor under it.
std::vector<Tile> Bridges() {
    std::vector<Tile> tiles;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 16; ++c) tiles.push_back({0, 2 * r, 2 * c});
        for (int c : {0, 1, 14, 15}) tiles.push_back({1, 2 * r, 2 * c});
        for (int c = 2; c < 10; ++c) tiles.push_back({2, 2 * r, 2 * c + 1});
    }
    tiles.resize(222);
    return tiles;
}

std::string WriteLayout(const std::string& folder, const std::string& name, const std::vector<Tile>& tiles) {
    int layers = 0;
    for (const Tile& t : tiles) layers = std::max(layers, t.layer + 1);
    const std::string path = folder + "/" + name + ".xml";
    std::ofstream out(path);
    out << "<layout>\n<info name=\"" << name << "\" items=\"" << tiles.size() << "\" layers=\"" << layers
        << "\" rows=\"24\" cols=\"40\"/>\n";
    for (const Tile& t : tiles) out << "<coll i=\"" << t.layer << ";" << t.row << ";" << t.col << ";1;0\"/>\n";
    out << "</layout>\n";
    return path;
}

struct Bench {
    std::string name;
    std::string path;
    std::string tileset;
    std::unique_ptr<Layout_t> layout;
};

}  // namespace

int main(int argc, char** argv) {
    std::string dealsText = "200";
    long dealCount = 0;
    const BenchArgs args("km-deal-bench [--deals N]");
    if (!args.Read(argc, argv, {{"--deals", &dealsText}}) || !args.ToCount("--deals", dealsText, 1, dealCount))
        return 2;
    const int deals = static_cast<int>(std::min<long>(dealCount, 1000000));
    // The build folder holds assets/ next to this program.
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe").parent_path();
    if (chdir(self.c_str()) != 0) return 1;
    LoadTilesets("tilesets/tilesets.xml");

    const std::string folder = (std::filesystem::temp_directory_path() / "km-deal-bench/assets").string();
    std::filesystem::create_directories(folder);

    std::vector<Bench> benches;
    auto add = [&](const std::string& name, const std::string& path, const std::string& tileset, Layout_t* layout) {
        benches.push_back({name, path, tileset, std::unique_ptr<Layout_t>(layout)});
    };
    for (const char* name : {"usual1.xml", "usual2.xml", "usual3.xml", "usual4.ini"})
        add(name, std::string("layouts/") + name, "classic", new Layout_t);
    for (const char* name : {"pairs1.xml", "pairs2.xml"})
        add(name, std::string("layouts/") + name, "classic", new LayoutLogicPair_t);
    for (const char* name : {"rivers1.xml", "rivers2.xml"})
        add(name, std::string("layouts/") + name, "classic", new Layout4Rivers_t);
    for (const char* name : {"solitaire1.xml", "solitaire2.xml"})
        add(name, std::string("layouts/") + name, "cards", new LayoutSolitare2_t);
    for (const char* name : {"wall1.xml", "wall2.xml"})
        add(name, std::string("layouts/") + name, "classic", new LayoutGreatWall_t);
    for (const char* name : {"rainbow1.xml", "rainbow2.xml"})
        add(name, std::string("layouts/") + name, "classic", new LayoutRainbow_t);
    add("pyramid (generated)", WriteLayout(folder, "pyramid", Pyramid()), "classic", new Layout_t);
    add("wide field (generated)", WriteLayout(folder, "wide", WideField()), "classic", new Layout_t);
    add("half-offset stacks (generated)", WriteLayout(folder, "offset", HalfOffsetStacks()), "classic", new Layout_t);
    add("bridges (generated)", WriteLayout(folder, "bridges", Bridges()), "classic", new Layout_t);

    std::vector<double> all;
    std::printf("%-32s %5s %10s %10s\n", "layout", "tiles", "median ms", "worst ms");
    for (Bench& bench : benches) {
        if (!gTilesetCatalog.SelectByName(bench.tileset)) {
            std::printf("%-32s no tileset %s\n", bench.name.c_str(), bench.tileset.c_str());
            return 1;
        }
        std::vector<double> times;
        for (int seed = 1; seed <= deals; ++seed) {
            const bool ini = bench.path.size() > 4 && bench.path.substr(bench.path.size() - 4) == ".ini";
            if (!(ini ? bench.layout->LoadIni(bench.path) : bench.layout->LoadXml(bench.path))) {
                std::printf("%-32s could not be read\n", bench.name.c_str());
                return 1;
            }
            bench.layout->ResetPlayState();
            SRand(static_cast<uint32_t>(seed));
            const double start = ThreadMs();
            bench.layout->Deal(true);
            times.push_back(ThreadMs() - start);
        }
        all.insert(all.end(), times.begin(), times.end());
        std::printf("%-32s %5d %10.3f %10.3f\n", bench.name.c_str(), bench.layout->mTileCount, Percentile(times, 0.5),
                    Percentile(times, 1.0));
    }
    std::printf("%-32s %5s %10.3f %10.3f\n", "all deals", "", Percentile(all, 0.5), Percentile(all, 1.0));
    return 0;
}
