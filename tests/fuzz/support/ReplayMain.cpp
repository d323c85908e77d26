// The entry point of a harness in the ordinary build: instead of fuzzing, it runs the
// harness once on every file it is given (folders are walked, sorted), so that the seed
// corpora and every kept reproducer replay as plain tests under the build's sanitizers.
// Arguments starting with '-' are fuzzer options and are ignored; a path that does not
// exist is reported and skipped.
//
// With --hostile=MB the files are seeds instead: the inputs of support/HostileInputs.h
// are grown from them (to MB megabytes) and each is run once; one that takes longer than
// --hostile-seconds=S (default 60) fails the run.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HostileInputs.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<fs::path> FilesUnder(const fs::path& path) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path, ec))
            if (entry.is_regular_file(ec)) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
    } else if (fs::exists(path, ec)) {
        files.push_back(path);
    }
    return files;
}

bool Replay(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A copy of exactly the file's size, as the fuzzer hands inputs over: a read past its
    // end is a heap overflow the sanitizer sees.
    std::vector<uint8_t> input(bytes.begin(), bytes.end());
    std::printf("replaying %s (%zu bytes)\n", file.c_str(), input.size());
    std::fflush(stdout);
    static const uint8_t kNothing = 0;
    LLVMFuzzerTestOneInput(input.empty() ? &kNothing : input.data(), input.size());
    return true;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs every hostile input grown from the seeds; false when one ran past the bound.
bool RunHostile(const std::vector<std::string>& seeds, size_t largest, double boundSeconds) {
    bool inTime = true;
    for (const fuzzsupport::HostileInput& hostile : fuzzsupport::MakeHostileInputs(seeds, largest)) {
        std::vector<uint8_t> input(hostile.bytes.begin(), hostile.bytes.end());
        std::printf("hostile input: %s (%zu bytes) ... ", hostile.name.c_str(), input.size());
        std::fflush(stdout);
        const auto start = std::chrono::steady_clock::now();
        LLVMFuzzerTestOneInput(input.data(), input.size());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool ok = seconds <= boundSeconds;
        std::printf("%.2f s%s\n", seconds, ok ? "" : " (TOO SLOW)");
        std::fflush(stdout);
        inTime = inTime && ok;
    }
    return inTime;
}

}  // namespace

int main(int argc, char** argv) {
    int replayed = 0;
    int failed = 0;
    long hostileMegabytes = 0;
    double hostileSeconds = 60.0;
    std::vector<std::string> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--hostile=", 0) == 0) hostileMegabytes = std::atol(arg.c_str() + 10);
        if (arg.rfind("--hostile-seconds=", 0) == 0) hostileSeconds = std::atof(arg.c_str() + 18);
    }
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.empty() || arg[0] == '-') continue;
        if (hostileMegabytes > 0) {
            for (const fs::path& file : FilesUnder(arg)) seeds.push_back(ReadBytes(file));
            continue;
        }
        std::error_code ec;
        if (!fs::exists(arg, ec)) {
            std::printf("skipped %s: not present\n", arg.c_str());
            continue;
        }
        for (const fs::path& file : FilesUnder(arg)) {
            if (Replay(file))
                ++replayed;
            else
                ++failed;
        }
    }
    if (hostileMegabytes > 0) {
        const bool inTime = RunHostile(seeds, static_cast<size_t>(hostileMegabytes) << 20, hostileSeconds);
        std::printf(inTime ? "every hostile input within %.0f s\n" : "hostile inputs past %.0f s\n", hostileSeconds);
        return inTime ? 0 : 1;
    }
    std::printf("replayed %d inputs\n", replayed);
    if (failed) std::printf("%d inputs could not be read\n", failed);
    return failed ? 1 : 0;
}
