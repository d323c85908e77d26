// Integer arithmetic on description values that may sit at the ends of the int32 range:
// the sum or difference is taken wide and clamped back (float values go through
// TruncToInt32 of core/ValueTypes.h).
#pragma once

#include <cstdint>

inline int32_t SaturateInt32(int64_t v) {
    if (v < INT32_MIN) return INT32_MIN;
    if (v > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(v);
}
