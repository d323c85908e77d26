// What a picture file's first bytes say, read before anything decodes it: whether it is a
// PNG or a JPEG (by their signatures, whatever the file's name), the width and height its
// header declares, whether a PNG's chunks all lie within the file and are of types a decoder
// takes, how many of its bytes the decoder is not given and how many its rows take once
// inflated, for a JPEG its colour channels and, when progressive, how many scans it holds;
// for any other file, what it looks like, for the log. A decoder allocates all of a
// picture's pixels before it reads them, and a progressive JPEG costs a pass over all of
// them for every scan, so both are known here from a few bytes before a decoder is given
// the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

enum class PictureHeader { kSize, kUnknownFormat, kDamaged, kUnreadable };

enum class PictureFormat { kNone, kPng, kJpeg };

// A progressive JPEG's scans are counted up to one past this many; a file with more is
// not worth decoding (encoders write ten for a colour picture, rarely past twenty).
constexpr int kMostJpegScans = 64;

struct PictureFacts {
    PictureFormat format = PictureFormat::kNone;
    int64_t width = 0;
    int64_t height = 0;
    // The scans of a progressive JPEG seen in the file (at most kMostJpegScans + 1; none
    // when it is cut before its first); 1 for any other PNG or JPEG.
    int scans = 0;
    // A PNG chunk after the header runs past the end of the file: the file was cut short
    // (a decoder told of no short read would read on past its end). Known only when the
    // chunks were followed.
    bool cutShort = false;
    // The bytes of a PNG's chunks (headers and check values included) that the decoder is
    // not given (IsPngChunkDecoded), up to its end chunk. Known only when the chunks were
    // followed.
    uint64_t skippedChunkBytes = 0;
    // A PNG chunk before its end chunk has a type that is not four letters: the decoder
    // refuses such a file. Known only when the chunks were followed.
    bool badChunkType = false;
    // The bytes a PNG's rows take once inflated (a filter byte and the pixels of each, of
    // each pass of an interlaced picture), from its header; 0 when its depth and colour type
    // are no PNG's. Known only when the chunks were followed.
    uint64_t rowBytes = 0;
    // A JPEG's colour channels, from its frame header: 1 grey, 3 colour (YCbCr or RGB), 4
    // CMYK or YCCK; 0 for a PNG.
    int channels = 0;
    // For a file that is no PNG or JPEG: what it is, as the end of a sentence about it
    // ("is an SVG drawing", "is a GIF picture", "is empty", "holds text").
    const char* kind = "";
};

// Whether a PNG chunk's type (its four bytes) is four ASCII letters, as every chunk's must be.
bool IsPngChunkType(const uint8_t* type);
// Whether a PNG chunk of this type is given to the decoder. The critical ones are (their
// type's first letter upper case: the header, palette, pixel data and end, and any other,
// which the decoder must refuse), any type that is not four letters (the decoder refuses
// it too), and of the ancillary ones only the transparency chunk: it is the only one
// SDL_image's loader reads. Text, compressed text, colour profiles, animation frames and
// every other ancillary chunk change no pixel it makes, and libpng would inflate and keep
// each one it read.
bool IsPngChunkDecoded(const uint8_t* type);

// Reads the file at a path as it lies on disk (no path rule): kSize with the facts for a
// PNG or a JPEG whose header gives a size; kUnknownFormat for any other kind of file (the
// facts say which); kDamaged for a PNG or JPEG whose header is cut short or broken;
// kUnreadable when the file cannot be opened or read. A PNG's chunks after its header are
// followed to its end only when asked (`followChunks`): that reads each chunk's length and
// type, stepping over its data.
PictureHeader ReadPictureHeader(const std::string& path, PictureFacts& facts, bool followChunks = false);
// The same from an open file's read position on (the position is left anywhere).
PictureHeader ReadPictureHeader(std::FILE* file, PictureFacts& facts, bool followChunks = false);
// The same over bytes in memory.
PictureHeader ReadPictureHeader(const uint8_t* bytes, size_t size, PictureFacts& facts, bool followChunks = false);
