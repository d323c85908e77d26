// What every fuzz harness shares: a private, headless process set-up (SDL on its dummy
// drivers, a per-user folder, a work folder whose "assets/" shows the demo assets), a quiet
// log, and the input written where the reader under test looks for its file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzsupport {

// Prepares the process on first use; later calls do nothing.
void Setup();

// Installs a software renderer on a hidden window as the engine's renderer (once), so that
// readers which load pictures and drawables which draw have somewhere to do it.
void UseRenderer();

// The renderer, and a silent sound system that knows the demo sounds (once): what a scene
// needs to load, play and draw.
void UseSceneServices();

// Keeps every picture loaded so far (the texture cache's live entries) for the rest of the
// process, so that the next inputs find the demo pictures decoded instead of decoding them
// again: most of an input's time went there. Pictures the inputs wrote themselves
// ("fuzz/...") are never kept. Call it while the input's objects still hold their pictures.
void KeepLoadedPictures();

// While one lives, the renderer draws at an eighth of the canvas scale. The software
// renderer's cost is the pixels it fills (and, for turned or stretched pictures, copies it
// makes at the drawn size), which dwarfs the engine's own drawing code; the engine makes
// the same draw calls at any renderer scale.
class SmallDrawing {
public:
    SmallDrawing();
    ~SmallDrawing();
    SmallDrawing(const SmallDrawing&) = delete;
    SmallDrawing& operator=(const SmallDrawing&) = delete;
};

// Makes the work folder's assets/<path> a link to the demo asset of that name (once), for
// inputs that name pictures beside themselves.
void LinkAsset(const std::string& path, const std::string& demoAsset);

// One input of a harness run, with the work folder as the current folder. The files it
// writes and everything in the per-user folder are removed and the log is started afresh
// when it ends, so nothing of one input leaks into the next; the folder the process started
// in is current again between inputs.
class Input {
public:
    Input(const uint8_t* data, size_t size);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    const uint8_t* Data() const { return mData; }
    size_t Size() const { return mSize; }
    std::string Text() const { return std::string(reinterpret_cast<const char*>(mData), mSize); }

    // Writes the input (or the given bytes) to a logical path ("fuzz/a.xml" lands in the
    // work folder's assets/, "user:x" in the per-user folder) and returns that path.
    std::string Write(const std::string& logicalPath) const;
    std::string Write(const std::string& logicalPath, const void* bytes, size_t size) const;

private:
    const uint8_t* mData;
    size_t mSize;
    mutable std::vector<std::string> mWritten;
};

// Reads input bytes front to back for harnesses that draw several choices from one input;
// past the end every read gives zeros.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    uint8_t Byte() { return mPos < mSize ? mData[mPos++] : 0; }
    uint32_t U32();
    // A float in [lo, hi] from one byte.
    float Float(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Byte()) / 255.0f; }
    // What is left of the input.
    std::string Rest();
    size_t Remaining() const { return mPos < mSize ? mSize - mPos : 0; }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
};

// A save file (a CRC32 in front of its data) from the reader: when `form` is odd, the rest of
// the input with its checksum made whole (that file goes to `saved`) and then one byte of
// the file, its checksum's included, changed: the one the next two bytes name (modulo the
// file's size), by the byte after, so that the mends are reached; else the rest as it is.
std::vector<uint8_t> SaveFileWithOneChange(ByteReader& reader, uint8_t form, std::vector<uint8_t>* saved = nullptr);

}  // namespace fuzzsupport
