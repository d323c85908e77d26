// The picture benchmark: the processor time of reading each shipped PNG as a draw reads it
// (DecodePictureFile: the header and the chunks checked, the pixels decoded), and of the
// check before the decoder alone (ReadPictureHeader following the chunks). Every PNG under
// assets/ is read in each round; printed are the median of a round's sum over all of them
// and, for the largest PNG (the most pixels, then the most bytes) or the file given, the
// median and 90th percentile of one read. Processor time of the thread: on a shared machine
// the wall clock mostly measures the other jobs. Run from the build folder.
//
//   km-picture-bench [--rounds N] [--file PATH]
#include <SDL.h>

#include <ctime>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchArgs.h"
#include "Percentile.h"
#include "core/PictureFile.h"
#include "core/PictureSize.h"

namespace {

double ThreadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Png {
    std::string path;
    PictureFacts facts;
    uintmax_t bytes = 0;
    std::vector<double> decodeMs, checkMs;
};

// One read as a draw does it; false when the picture did not decode.
bool Decode(Png& png) {
    const double start = ThreadMs();
    SDL_Surface* surface = DecodePictureFile(kNoTextureLimit, "", png.path);
    png.decodeMs.push_back(ThreadMs() - start);
    SDL_FreeSurface(surface);
    return surface != nullptr;
}

void Check(Png& png) {
    PictureFacts facts;
    const double start = ThreadMs();
    ReadPictureHeader(png.path, facts, true);
    png.checkMs.push_back(ThreadMs() - start);
}

}  // namespace

int main(int argc, char** argv) {
    long rounds = 20;
    std::string roundsText = "20", file;
    const BenchArgs args("km-picture-bench [--rounds N] [--file PATH]");
    const std::map<std::string, std::string*> flags = {{"--rounds", &roundsText}, {"--file", &file}};
    if (!args.Read(argc, argv, flags) || !args.ToCount("--rounds", roundsText, 1, rounds)) return 2;
    // The log's lines (none for sound pictures) stay off the terminal.
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_WARN);

    std::vector<Png> pngs;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("assets", error)) {
        Png png;
        png.path = entry.path().string();
        if (!entry.is_regular_file() || ReadPictureHeader(png.path, png.facts) != PictureHeader::kSize ||
            png.facts.format != PictureFormat::kPng)
            continue;
        png.bytes = entry.file_size();
        pngs.push_back(png);
    }
    if (!file.empty()) {
        Png png;
        png.path = file;
        if (ReadPictureHeader(file, png.facts) != PictureHeader::kSize || png.facts.format != PictureFormat::kPng) {
            args.Refuse((file + " is no PNG whose header can be read").c_str());
            return 2;
        }
        png.bytes = std::filesystem::file_size(file, error);
        pngs.push_back(png);
    }
    if (pngs.empty()) {
        std::printf("no PNG under assets/: run it from the build folder\n");
        return 1;
    }
    size_t largest = 0;
    if (!file.empty()) {
        largest = pngs.size() - 1;
    } else {
        for (size_t i = 1; i < pngs.size(); ++i) {
            const int64_t pixels = pngs[i].facts.width * pngs[i].facts.height;
            const int64_t most = pngs[largest].facts.width * pngs[largest].facts.height;
            if (pixels > most || (pixels == most && pngs[i].bytes > pngs[largest].bytes)) largest = i;
        }
    }

    // A round first, unmeasured: the files in the page cache, the libraries warm.
    for (Png& png : pngs) {
        if (!Decode(png)) std::printf("%s did not decode\n", png.path.c_str());
        png.decodeMs.clear();
    }
    std::vector<double> roundDecode, roundCheck;
    for (long round = 0; round < rounds; ++round) {
        double decode = 0, check = 0;
        for (Png& png : pngs) {
            Decode(png);
            Check(png);
            decode += png.decodeMs.back();
            check += png.checkMs.back();
        }
        roundDecode.push_back(decode);
        roundCheck.push_back(check);
    }
    const Png& big = pngs[largest];
    std::printf("%zu PNG files, %d rounds (processor time of the thread, ms)\n", pngs.size(), static_cast<int>(rounds));
    std::printf("%-44s %10s %10s\n", "", "median", "90th pct");
    std::printf("%-44s %10.2f %10.2f\n", "all: decoded as a draw reads them", Percentile(roundDecode, 0.5),
                Percentile(roundDecode, 0.9));
    std::printf("%-44s %10.2f %10.2f\n", "all: the check before the decoder alone", Percentile(roundCheck, 0.5),
                Percentile(roundCheck, 0.9));
    std::printf("%s, %lld x %lld, %ju bytes:\n", big.path.c_str(), static_cast<long long>(big.facts.width),
                static_cast<long long>(big.facts.height), big.bytes);
    std::printf("%-44s %10.3f %10.3f\n", "  decoded as a draw reads it", Percentile(big.decodeMs, 0.5),
                Percentile(big.decodeMs, 0.9));
    std::printf("%-44s %10.3f %10.3f\n", "  the check before the decoder alone", Percentile(big.checkMs, 0.5),
                Percentile(big.checkMs, 0.9));
    return 0;
}
