// What a picture file's header says (core/PictureSize), read before a picture is
// decoded: the input is read from memory and from a file, and both reads must agree.
// fuzz-dict: picture.dict
#include <string>

#include "FuzzSupport.h"
#include "core/File.h"
#include "core/PictureSize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Input input(data, size);
    const std::string path = ResolvePath(input.Write("fuzz/picture.png"));
    // A PNG's chunks followed to its end or not, as the loader and the decoder read it.
    for (bool follow : {false, true}) {
        PictureFacts memory, file;
        const PictureHeader fromMemory = ReadPictureHeader(data, size, memory, follow);
        const PictureHeader fromFile = ReadPictureHeader(path, file, follow);
        if (fromMemory != fromFile || memory.format != file.format || memory.width != file.width ||
            memory.height != file.height || memory.scans != file.scans || memory.cutShort != file.cutShort ||
            memory.skippedChunkBytes != file.skippedChunkBytes || memory.badChunkType != file.badChunkType ||
            memory.rowBytes != file.rowBytes ||
            memory.channels != file.channels ||
            std::string(memory.kind) != file.kind)
            __builtin_trap();
        if (fromMemory == PictureHeader::kSize &&
            (memory.width < 0 || memory.height < 0 || memory.width > 0xFFFFFFFFll || memory.height > 0xFFFFFFFFll ||
             memory.scans < 0 || memory.scans > kMostJpegScans + 1 || (memory.cutShort && !follow) ||
             (memory.skippedChunkBytes > 0 && (!follow || memory.format != PictureFormat::kPng)) ||
             ((memory.badChunkType || memory.rowBytes > 0) &&
              (!follow || memory.format != PictureFormat::kPng)) ||
             memory.channels < 0 || memory.channels > 255 ||
             (memory.channels > 0 && memory.format != PictureFormat::kJpeg)))
            __builtin_trap();
    }
    return 0;
}
