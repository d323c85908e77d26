// The benchmarks' summary of their timings.
#pragma once

#include <algorithm>
#include <vector>

// The value the fraction P (0 to 1) of the way through the sorted values, rounded to the
// nearest one (0.5: the median, 1: the largest); 0 for none.
inline double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5));
    return values[index];
}
