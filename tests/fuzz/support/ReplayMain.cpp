// The entry point of a harness in the ordinary build: instead of fuzzing, it runs the
// harness once on every file it is given (folders are walked, sorted), so that the seed
// corpora and every kept reproducer replay as plain tests under the build's sanitizers.
// Arguments starting with '-' are fuzzer options and are ignored; a path that does not
// exist is reported and skipped.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

}  // namespace

int main(int argc, char** argv) {
    int replayed = 0;
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.empty() || arg[0] == '-') continue;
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
    std::printf("replayed %d inputs\n", replayed);
    if (failed) std::printf("%d inputs could not be read\n", failed);
    return failed ? 1 : 0;
}
