// A test font of plain blocks with round metrics, for tests that place text: every letter
// and digit is an 8 x 10 white block advancing 10 pixels, a space advances 5 and shows
// nothing; ascent 10, height 10, line spacing 14, no padding, no descent.
#pragma once

#include <string>

namespace testsupport {

constexpr int kBlockAdvance = 10;
constexpr int kBlockWidth = 8;
constexpr int kBlockAscent = 10;
constexpr int kBlockSpace = 5;
constexpr int kBlockLineSpacing = 14;

// Writes the font under the current folder's "assets/fonts/block/" and loads it into the
// font manager under id (needs a renderer for its image, such as a SoftwareCanvas).
void InstallBlockFont(const std::string& id = "block");

// The same blocks, with '/', '.' and '-' among them, over a halo layer whose 14-pixel-wide
// block starts 2 pixels left of the pen: a run of letters covers 2 pixels more on either side
// than its advance, as a real font's shadow does. Loaded under id from
// "assets/fonts/haloblock/".
constexpr int kHaloOverhang = 2;
void InstallHaloBlockFont(const std::string& id = "haloblock");

}  // namespace testsupport
