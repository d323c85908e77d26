// The memory of SDL's large blocks, kept for the next one. Every picture decoded is a block
// SDL allocates (and zero-fills) for its pixels, often a converted copy, then the texture's
// own pixels; the first two are freed as soon as the texture is made. Freed, a block of that
// size goes back to the system, so the next picture's blocks are fresh pages again, each
// costing the kernel a fault and a page of zeros before SDL writes it twice more. With the
// keeper, a few freed large blocks wait for the next request they fit, so that a picture's
// passing blocks reuse pages already touched and only the pixels that stay (the texture's)
// are fresh.
#pragma once

#include <cstddef>

// Blocks from this size on are kept when freed.
constexpr size_t kSmallestKeptBlock = 128 * 1024;
// At most this many blocks of at most this many bytes in all wait at a time (a few pictures
// of the canvas's size: 1360 x 768 at four bytes a pixel is 4 MiB).
constexpr size_t kMostKeptBlocks = 4;
constexpr size_t kMostKeptBytes = 20u * 1024 * 1024;

// Routes SDL's memory (and so SDL_image's) through the keeper, once. It must come before SDL
// holds any block of its own allocator: true when the keeper is in place (now or before),
// false when SDL already held memory and nothing changed.
bool KeepFreedPictureMemory();
// Bytes of freed blocks waiting for reuse now.
size_t KeptPictureMemory();
