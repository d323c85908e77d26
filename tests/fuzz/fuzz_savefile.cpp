// A binary save as it lies on disk: checksum, then the bytes, read back through every
// typed reader of the buffer in an order the input picks.
// fuzz-dict: binary.dict
#include "FuzzSupport.h"
#include "core/BufferBin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Input input(data, size);
    if (size < 1) return 0;
    // The first byte chooses the readers; the rest is the file.
    const uint8_t plan = data[0];
    const std::string path = input.Write("user:fuzz.sav", data + 1, size - 1);
    TBufferBin buffer;
    if (!buffer.LoadFromFile(path, (plan & 1) != 0, plan >> 4)) return 0;
    for (int i = 0; !buffer.AtEnd() && !buffer.ReadFailed() && i < 4096; ++i) {
        switch ((plan + i) % 7) {
            case 0: buffer.ReadInt(); break;
            case 1: buffer.ReadShort(); break;
            case 2: buffer.ReadBool(); break;
            case 3: buffer.ReadFixed(); break;
            case 4: buffer.ReadString(); break;
            case 5: {
                std::vector<uint8_t> bytes;
                buffer.ReadBytes(bytes);
                break;
            }
            default: {
                TBufferBin inner;
                buffer.GetBuffer(inner);
                inner.ReadString();
                break;
            }
        }
    }
    return 0;
}
