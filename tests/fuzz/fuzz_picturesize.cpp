// What a picture file's header says (graphics/PictureSize), read before a picture is
// decoded: the input is read from memory and from a file, and both reads must agree.
// fuzz-dict: picture.dict
#include <string>

#include "FuzzSupport.h"
#include "core/File.h"
#include "graphics/PictureSize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Input input(data, size);
    PictureFacts memory, file;
    const PictureHeader fromMemory = ReadPictureHeader(data, size, memory);
    const PictureHeader fromFile = ReadPictureHeader(ResolvePath(input.Write("fuzz/picture.png")), file);
    if (fromMemory != fromFile || memory.format != file.format || memory.width != file.width ||
        memory.height != file.height || memory.scans != file.scans || std::string(memory.kind) != file.kind)
        __builtin_trap();
    if (fromMemory == PictureHeader::kSize &&
        (memory.width < 0 || memory.height < 0 || memory.width > 0xFFFFFFFFll || memory.height > 0xFFFFFFFFll ||
         memory.scans < 1 || memory.scans > kMostJpegScans + 1))
        __builtin_trap();
    return 0;
}
