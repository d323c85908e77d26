// Picture files made byte by byte for the picture reader's tests: headers that declare any
// size without the pixels to match, files of other formats under a picture's name.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace picturebytes {

inline std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) bytes.push_back(static_cast<char>(v));
    return bytes;
}

inline std::string BigEndian32(uint32_t v) {
    return Bytes({int(v >> 24), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)});
}
inline std::string LittleEndian32(uint32_t v) {
    return Bytes({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)});
}

// The check value of a PNG chunk (CRC-32 over its type and data).
inline uint32_t ChunkCrc(const std::string& typeAndData) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : typeAndData) {
        crc ^= c;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// One PNG chunk: length, type, data, check value.
inline std::string Chunk(const std::string& type, const std::string& data) {
    return BigEndian32(static_cast<uint32_t>(data.size())) + type + data + BigEndian32(ChunkCrc(type + data));
}

// A PNG signature and image header chunk declaring the size (8-bit RGBA); no pixels follow.
inline std::string PngHeader(uint32_t width, uint32_t height) {
    return Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}) +
           Chunk("IHDR", BigEndian32(width) + BigEndian32(height) + Bytes({8, 6, 0, 0, 0}));
}

// A PNG header, a pixel data chunk of bytes that are no compressed pixels, and the end: a
// sound structure whose pixels cannot be decoded.
inline std::string DamagedPng(uint32_t width, uint32_t height) {
    return PngHeader(width, height) + Chunk("IDAT", "not the pixels!!") + Chunk("IEND", "");
}

// A PNG header, then a pixel data chunk that claims 64 KiB and stops after `bytes`.
inline std::string TruncatedPng(uint32_t width, uint32_t height, size_t bytes) {
    std::string data = PngHeader(width, height) + BigEndian32(65536) + "IDAT" + Bytes({0x78, 0x01});
    for (size_t i = 0; data.size() < bytes; ++i) data.push_back(static_cast<char>((i * 131 + 7) & 0xFF));
    return data.substr(0, bytes);
}

// A JPEG start, an application segment, fill bytes, then a baseline frame header.
inline std::string JpegHeader(uint32_t width, uint32_t height) {
    return Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 6, 'J', 'F', 'I', 'F', 0xFF, 0xFF, 0xC0, 0, 17, 8, int(height >> 8),
                  int(height & 0xFF), int(width >> 8), int(width & 0xFF), 3}) +
           std::string(9, '\0');
}

// A whole small JPEG as far as a decoder goes before it wants pixels: tables, a grey
// baseline frame of the size, a scan with a few bytes of data, the end (135 bytes).
inline std::string TinyJpeg(uint32_t width, uint32_t height) {
    std::string quantisation = Bytes({0xFF, 0xDB, 0, 67, 0}) + std::string(64, '\1');
    std::string frame = Bytes({0xFF, 0xC0, 0, 11, 8, int(height >> 8), int(height & 0xFF), int(width >> 8),
                               int(width & 0xFF), 1, 1, 0x11, 0});
    std::string scan = Bytes({0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 0x3F, 0});
    return Bytes({0xFF, 0xD8}) + quantisation + frame + scan + std::string(39, '\0') + Bytes({0xFF, 0xD9});
}

// A progressive grey JPEG frame header and `scans` scans, each with entropy-coded bytes that
// hold a stuffed 0xFF and a restart marker, as real ones do; then the end of the image.
inline std::string ProgressiveJpeg(uint32_t width, uint32_t height, int scans) {
    std::string data = Bytes({0xFF, 0xD8, 0xFF, 0xC2, 0, 11, 8, int(height >> 8), int(height & 0xFF), int(width >> 8),
                              int(width & 0xFF), 1, 1, 0x11, 0});
    for (int i = 0; i < scans; ++i) {
        // A table between scans, as encoders write them.
        if (i % 3 == 1) data += Bytes({0xFF, 0xC4, 0, 20, 0x10, 1}) + std::string(15, '\0') + Bytes({0});
        data += Bytes({0xFF, 0xDA, 0, 8, 1, 1, 0, 1, 0x3F, 0, 0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56, 0xFF});
    }
    return data + Bytes({0xFF, 0xD9});
}

// The bytes compressed as a zlib stream (as PNG pixel data and compressed text hold them).
inline std::string Deflate(const std::string& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
        return std::string();
    out.resize(size);
    return out;
}

// Deflated bytes without a stream header, flushed to a byte boundary in a block that is not
// the last: a piece that goes anywhere in a deflate stream (it refers to nothing before it).
inline std::string DeflatePiece(const std::string& bytes) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::string();
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_SYNC_FLUSH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return result == Z_OK ? out : std::string();
}

// The zlib stream of `rows` followed by `surplus` zero bytes, each whole MiB of them
// deflated once and repeated (a thousandth of its size), the check value of it all
// after the last block.
inline std::string DeflateWithZerosAfter(const std::string& rows, uint64_t surplus) {
    const std::string mebibyte(1 << 20, '\0');
    const std::string zeros = DeflatePiece(mebibyte);
    std::string stream = Bytes({0x78, 0xDA}) + DeflatePiece(rows);
    uLong check = adler32(1, reinterpret_cast<const Bytef*>(rows.data()), static_cast<uInt>(rows.size()));
    const uLong zerosCheck = adler32(1, reinterpret_cast<const Bytef*>(mebibyte.data()), 1u << 20);
    for (uint64_t i = 0; i < surplus >> 20; ++i) {
        stream += zeros;
        check = adler32_combine(check, zerosCheck, 1 << 20);
    }
    const std::string rest(surplus & ((1 << 20) - 1), '\0');
    if (!rest.empty()) {
        stream += DeflatePiece(rest);
        check = adler32(check, reinterpret_cast<const Bytef*>(rest.data()), static_cast<uInt>(rest.size()));
    }
    // The last block, empty (fixed codes, the end code alone), then the check value.
    return stream + Bytes({0x03, 0x00}) + BigEndian32(static_cast<uint32_t>(check));
}

// A whole PNG whose image header declares the sides, bit depth, colour type and interlace
// method, and whose one pixel data chunk is `inflated` deflated.
inline std::string PngOfInflated(uint32_t width, uint32_t height, int depth, int colourType, int interlace,
                                 const std::string& inflated) {
    return Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}) +
           Chunk("IHDR", BigEndian32(width) + BigEndian32(height) + Bytes({depth, colourType, 0, 0, interlace})) +
           Chunk("IDAT", Deflate(inflated)) + Chunk("IEND", "");
}

// A whole 8-bit RGBA PNG of `width` x `height` of one colour (its red, green, blue and
// alpha bytes) whose compressed pixel data goes on after its last row with `surplus` zero
// bytes.
inline std::string PngWithZerosAfterItsRows(uint32_t width, uint32_t height, const std::string& rgba,
                                            uint64_t surplus) {
    std::string row(1, '\0');
    for (uint32_t x = 0; x < width; ++x) row += rgba;
    std::string rows;
    for (uint32_t y = 0; y < height; ++y) rows += row;
    return Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}) +
           Chunk("IHDR", BigEndian32(width) + BigEndian32(height) + Bytes({8, 6, 0, 0, 0})) +
           Chunk("IDAT", DeflateWithZerosAfter(rows, surplus)) + Chunk("IEND", "");
}

// A PNG file with `chunks` (whole chunks, made by Chunk) put right after its image header,
// where a decoder reads them before any pixel.
inline std::string WithChunksAfterHeader(const std::string& png, const std::string& chunks) {
    const size_t afterHeader = 8 + 8 + 13 + 4;
    return png.substr(0, afterHeader) + chunks + png.substr(afterHeader);
}

// A compressed text chunk's data: a keyword, then `inflated` letters compressed (a few
// kilobytes for megabytes).
inline std::string CompressedText(size_t inflated) {
    return std::string("Comment\0\0", 9) + Deflate(std::string(inflated, 'a'));
}

// A whole PNG of 8-bit palette indices, one row of `indices`, with its palette (red,
// green, blue triples) and, when given, the transparency of each palette entry; `extra`
// chunks lie between each of the chunks before the pixels.
inline std::string PalettePng(const std::string& indices, const std::string& palette, const std::string& alphas,
                              const std::string& extra = std::string()) {
    const auto width = static_cast<uint32_t>(indices.size());
    std::string png = Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}) +
                      Chunk("IHDR", BigEndian32(width) + BigEndian32(1) + Bytes({8, 3, 0, 0, 0})) + extra +
                      Chunk("PLTE", palette) + extra;
    if (!alphas.empty()) png += Chunk("tRNS", alphas) + extra;
    return png + Chunk("IDAT", Deflate(std::string(1, '\0') + indices)) + Chunk("IEND", "");
}

// 78 bytes of SVG: a drawing of 65536 x 65536 with one circle.
inline std::string Svg() { return "<svg width=\"65536\" height=\"65536\"><circle cx=\"999\" cy=\"999\" r=\"99999\"/></svg>\n"; }

// The 118 bytes of a 16-colour BMP's headers and palette, declaring width x height.
inline std::string BmpHeader(uint32_t width, uint32_t height) {
    const std::string info = LittleEndian32(40) + LittleEndian32(width) + LittleEndian32(height) + Bytes({1, 0, 4, 0}) +
                             LittleEndian32(0) + LittleEndian32(0) + LittleEndian32(2835) + LittleEndian32(2835) +
                             LittleEndian32(16) + LittleEndian32(0);
    return "BM" + LittleEndian32(118) + LittleEndian32(0) + LittleEndian32(118) + info + std::string(64, '\0');
}

// An icon file of one width x height 32-bit image, as icon editors write it: the directory,
// a bitmap header of twice the height (colour rows, then the transparency mask), the colour
// rows bottom up (all opaque grey), then an all-clear mask.
inline std::string Ico(uint32_t width, uint32_t height) {
    const uint32_t maskRow = (width + 31) / 32 * 4;
    const uint32_t imageBytes = 40 + width * height * 4 + maskRow * height;
    std::string ico = Bytes({0, 0, 1, 0, 1, 0, int(width & 0xFF), int(height & 0xFF), 0, 0, 1, 0, 32, 0}) +
                      LittleEndian32(imageBytes) + LittleEndian32(6 + 16);
    ico += LittleEndian32(40) + LittleEndian32(width) + LittleEndian32(height * 2) + Bytes({1, 0, 32, 0}) +
           LittleEndian32(0) + LittleEndian32(width * height * 4) + std::string(16, '\0');
    for (uint32_t i = 0; i < width * height; ++i) ico += Bytes({128, 128, 128, 255});
    return ico + std::string(maskRow * height, '\0');
}

// A GIF whose screen and one image are width x height, 256 colours, a few bytes of data.
inline std::string Gif(uint16_t width, uint16_t height) {
    const std::string size = Bytes({width & 0xFF, width >> 8, height & 0xFF, height >> 8});
    return "GIF89a" + size + Bytes({0xF7, 0, 0}) + std::string(256 * 3, '\0') + "," + Bytes({0, 0, 0, 0}) + size +
           Bytes({0, 8, 2, 0x4C, 1, 0, ';'});
}

// A whole GIF of one white pixel.
inline std::string OnePixelGif() {
    return "GIF89a" + Bytes({1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2,
                             0x44, 1, 0, ';'});
}

}  // namespace picturebytes
