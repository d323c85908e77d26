#include "graphics/PictureMemory.h"

#include <SDL.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// The kept blocks, oldest first. Every block SDL holds comes from the C library's allocator
// (the keeper is installed before SDL holds any), so each knows its usable size.
struct KeptBlocks {
    std::mutex lock;
    void* blocks[kMostKeptBlocks] = {};
    size_t sizes[kMostKeptBlocks] = {};
    size_t count = 0;
    size_t bytes = 0;

    // The smallest kept block that fits `size` without wasting more than half of it again;
    // null when none does.
    void* Take(size_t size) {
        std::lock_guard<std::mutex> guard(lock);
        size_t best = count;
        for (size_t i = 0; i < count; ++i)
            if (sizes[i] >= size && sizes[i] - size <= size / 2 && (best == count || sizes[i] < sizes[best])) best = i;
        if (best == count) return nullptr;
        void* block = blocks[best];
        bytes -= sizes[best];
        for (size_t i = best + 1; i < count; ++i) {
            blocks[i - 1] = blocks[i];
            sizes[i - 1] = sizes[i];
        }
        --count;
        return block;
    }

    // Keeps a freed block, freeing the oldest ones it pushes past the bounds; false when the
    // block is larger than all the keeper may hold.
    bool Keep(void* block, size_t size) {
        if (size > kMostKeptBytes) return false;
        void* dropped[kMostKeptBlocks];
        size_t droppedCount = 0;
        {
            std::lock_guard<std::mutex> guard(lock);
            while (count > 0 && (count == kMostKeptBlocks || bytes + size > kMostKeptBytes)) {
                dropped[droppedCount++] = blocks[0];
                bytes -= sizes[0];
                for (size_t i = 1; i < count; ++i) {
                    blocks[i - 1] = blocks[i];
                    sizes[i - 1] = sizes[i];
                }
                --count;
            }
            blocks[count] = block;
            sizes[count] = size;
            ++count;
            bytes += size;
        }
        for (size_t i = 0; i < droppedCount; ++i) std::free(dropped[i]);
        return true;
    }
};

// Never destroyed: SDL may free blocks while the process ends.
KeptBlocks& Kept() {
    static KeptBlocks* kept = new KeptBlocks;
    return *kept;
}

void* KeeperMalloc(size_t size) {
    if (size >= kSmallestKeptBlock)
        if (void* block = Kept().Take(size)) return block;
    return std::malloc(size);
}

void* KeeperCalloc(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    const size_t bytes = count * size;
    if (bytes >= kSmallestKeptBlock) {
        if (void* block = Kept().Take(bytes)) {
            std::memset(block, 0, bytes);
            return block;
        }
    }
    return std::calloc(count, size);
}

void* KeeperRealloc(void* block, size_t size) { return std::realloc(block, size); }

void KeeperFree(void* block) {
    if (!block) return;
    const size_t size = malloc_usable_size(block);
    if (size >= kSmallestKeptBlock && Kept().Keep(block, size)) return;
    std::free(block);
}

}  // namespace

bool KeepFreedPictureMemory() {
    static bool installed = false;
    if (installed) return true;
    if (SDL_GetNumAllocations() != 0) return false;
    installed = SDL_SetMemoryFunctions(KeeperMalloc, KeeperCalloc, KeeperRealloc, KeeperFree) == 0;
    return installed;
}

size_t KeptPictureMemory() {
    std::lock_guard<std::mutex> guard(Kept().lock);
    return Kept().bytes;
}
