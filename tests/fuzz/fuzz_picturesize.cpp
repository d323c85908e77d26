// The size a PNG or JPEG header declares (graphics/PictureSize), read before a picture is
// decoded: the input is read from memory and from a file, and both reads must agree.
// fuzz-dict: picture.dict
#include "FuzzSupport.h"
#include "core/File.h"
#include "graphics/PictureSize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Input input(data, size);
    int64_t width = 0, height = 0, fileWidth = 0, fileHeight = 0;
    const PictureHeader fromMemory = ReadPictureSize(data, size, width, height);
    const PictureHeader fromFile = ReadPictureSize(ResolvePath(input.Write("fuzz/picture.png")), fileWidth, fileHeight);
    if (fromMemory != fromFile || width != fileWidth || height != fileHeight) __builtin_trap();
    if (fromMemory == PictureHeader::kSize && (width < 0 || height < 0 || width > 0xFFFFFFFFll || height > 0xFFFFFFFFll))
        __builtin_trap();
    return 0;
}
