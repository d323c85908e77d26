// A second unit's view of the shared constants, so a test can compare two units' copies.
#pragma once

#include <cstddef>

constexpr size_t kOtherUnitConstantCount = 73;
// The constants as this other unit sees them, in the header's order.
const char* const* OtherUnitConstants();
