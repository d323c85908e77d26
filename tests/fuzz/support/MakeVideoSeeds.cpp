// make_video_seeds <folder>: writes the video harness's seed clips, encoded in code so that
// no clip is kept in the tree. Each seed stands for a kind of clip the player must handle:
// a plain clip, an alpha clip of double width, a headers-only clip, a clip cut inside its
// first picture and a clip whose last frames are unchanged (empty packets).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "TheoraWriter.h"

namespace {

bool Write(const std::filesystem::path& path, const std::string& bytes) {
    if (bytes.empty()) {
        std::fprintf(stderr, "could not encode %s\n", path.c_str());
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace testsupport;
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_video_seeds <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);

    // Small pictures keep every replay far under a second.
    TheoraClipParams small;
    small.width = 16;
    small.height = 16;

    TheoraClipParams plain = small;
    plain.frames = 3;
    TheoraClipParams alpha = small;
    alpha.frames = 2;
    TheoraClipParams headers = small;
    headers.headersOnly = true;
    TheoraClipParams unchanged = small;
    unchanged.frames = 1;
    unchanged.trailingDuplicates = 2;

    const auto gradient = [](int frame, int x, int y) {
        return YCbCr{static_cast<uint8_t>(16 + (x * 12 + frame * 40) % 220), static_cast<uint8_t>(64 + y * 8),
                     static_cast<uint8_t>(192 - y * 8)};
    };
    bool ok = true;
    ok &= Write(folder / "plain-3-frames.ogv", EncodeTheora(plain, gradient));
    ok &= Write(folder / "alpha-2-frames.ogv",
                MakeAlphaTheora(alpha, gradient, [](int, int x, int) { return static_cast<uint8_t>(x < 8 ? 235 : 16); }));
    ok &= Write(folder / "headers-only.ogv", EncodeTheora(headers, gradient));
    ok &= Write(folder / "unchanged-frames-at-end.ogv", EncodeTheora(unchanged, gradient));
    // The plain clip cut inside the page of its first picture: it opens but holds no picture.
    const std::string whole = EncodeTheora(plain, gradient), head = EncodeTheora(headers, gradient);
    ok &= whole.size() > head.size() + 40 && Write(folder / "cut-in-first-picture.ogv", whole.substr(0, head.size() + 40));
    return ok ? 0 : 1;
}
