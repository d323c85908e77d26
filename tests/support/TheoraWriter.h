// Ogg Theora clips made in code, for the video player's fixtures and the demo clip: no
// outside file is ever needed to test or ship a video.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace testsupport {

// One pixel of a picture: luma and the chroma of the 2 x 2 block it lies in (4:2:0; the
// chroma of a block is taken from its top-left pixel).
struct YCbCr {
    uint8_t y = 16, cb = 128, cr = 128;
};
using PixelSource = std::function<YCbCr(int frame, int x, int y)>;

struct TheoraClipParams {
    int width = 32;  // picture size; the coded frame is padded to multiples of 16
    int height = 32;
    int fpsNum = 24;
    int fpsDen = 1;
    int frames = 8;              // distinct frames handed to the encoder
    int trailingDuplicates = 0;  // unchanged frames after the last, written as empty packets
    bool headersOnly = false;    // the three header packets and nothing else
    int quality = 63;            // 0..63; 63 keeps flat colours exact
};

// Encodes the clip with libtheoraenc under a fixed serial number: the same input always
// gives the same bytes. Empty on failure.
std::string EncodeTheora(const TheoraClipParams& clip, const PixelSource& pixel);

// Every frame one flat colour.
std::string MakeFlatTheora(const TheoraClipParams& clip, YCbCr colour);

// A clip of double width: the left half shows colour, the right half carries the alpha
// as grey luma (235 opaque, 16 transparent) from alpha (frame, x, y) over the left half's
// coordinates.
std::string MakeAlphaTheora(const TheoraClipParams& clip, const PixelSource& colour,
                            const std::function<uint8_t(int frame, int x, int y)>& alphaLuma);

}  // namespace testsupport
