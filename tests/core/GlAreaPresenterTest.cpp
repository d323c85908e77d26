// The window span redrawn on OpenGL for a changed canvas span must hold every window pixel
// whose bilinear sample reads the span (the copy to the window then matches a whole copy;
// tests/e2e/gl_areas.sh checks that on a real X window).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GlAreaPresenter.h"

namespace {

TEST(GlAreaPresenter, ReachHoldsEveryWindowPixelThatReadsASpan) {
    const struct {
        int from, to;
    } sizes[] = {{1024, 800}, {768, 600}, {1024, 1360}, {1360, 1360}, {3, 17}, {17, 3}, {1, 5}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.from) + " to " + std::to_string(size.to));
        for (int begin = 0; begin < size.from; begin += std::max(1, size.from / 7)) {
            for (int end = begin + 1; end <= size.from; end += std::max(1, size.from / 5)) {
                int first = 0, last = 0;
                TGlAreaPresenter::Reach(begin, end, size.from, size.to, first, last);
                ASSERT_GE(first, 0);
                ASSERT_LE(last, size.to);
                for (int i = 0; i < size.to; ++i) {
                    // The two canvas pixels a linear filter blends for window pixel i,
                    // clamped at the edges.
                    const double at = (i + 0.5) * size.from / size.to - 0.5;
                    const int below = static_cast<int>(std::floor(at));
                    const int lo = std::clamp(below, 0, size.from - 1), hi = std::clamp(below + 1, 0, size.from - 1);
                    if (hi >= begin && lo < end) {
                        EXPECT_TRUE(i >= first && i < last) << "window " << i << ", span " << begin << ".." << end;
                    }
                }
                // Not the whole window for a small span: what the filter reaches (two canvas
                // pixels' worth of window) and a pixel to spare on each side.
                if (end - begin == 1 && size.to >= 4 * size.from) {
                    EXPECT_LE(last - first, 2 * ((size.to + size.from - 1) / size.from) + 4);
                }
            }
        }
    }
}

}  // namespace
