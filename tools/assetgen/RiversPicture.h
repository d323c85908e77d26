// The field the four-rivers help picture shows and where its places lie on the picture.
// The generator draws the picture's line from the rule's own line search on this field; a
// test reads the picture back and checks it against the layout's rule on the same field.
#pragma once

namespace riverspicture {

// 'A' and 'B' are the pair the line joins, '#' the other tiles, '.' empty places. Around
// the field lies a margin of one empty place, as on the board.
constexpr int kRows = 3;
constexpr int kCols = 4;
constexpr const char* kField[kRows] = {
    ".A##",
    "#..#",
    "##B#",
};

// A tile's box (its shadow included) at place (row, col): the picture's tiles are 40 x 50
// pixels, 46 and 56 pixels apart, with a shadow 4 pixels down and right.
constexpr float kLeft = 40.0f, kTop = 50.0f, kStepX = 46.0f, kStepY = 56.0f;
constexpr float kTileW = 40.0f, kTileH = 50.0f, kShadow = 4.0f;
constexpr float TileLeft(int col) { return kLeft + col * kStepX; }
constexpr float TileTop(int row) { return kTop + row * kStepY; }
// The middle of a place, the margin's (row or column -1 or kRows / kCols) included: the
// line runs through these.
constexpr float PlaceX(int col) { return TileLeft(col) + 18.0f; }
constexpr float PlaceY(int row) { return TileTop(row) + 23.0f; }
// The line's width on the picture.
constexpr float kLineWidth = 4.0f;

}  // namespace riverspicture
