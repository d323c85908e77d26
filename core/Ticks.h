// The engine's one clock for millisecond ticks. Code that needs "now" asks GetTicks, so
// tests can install a tick source and step time without sleeping.
#pragma once

#include <cstdint>
#include <functional>

// SDL's millisecond tick count, or the installed source's value.
uint32_t GetTicks();

// Installs a replacement tick source; an empty function restores SDL's clock.
void SetTickSource(std::function<uint32_t()> source);
