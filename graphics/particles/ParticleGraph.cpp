/*
 * Turns semicolon-separated graph texts into points and answers lookups by interpolating between
 * neighbours. Each Parse stores the points and hands the widths between them to GraphPieces;
 * Lookup asks Find for a piece and an offset, then scales the offset by that piece's width. Piece
 * i joins points i and i + 1, so the lookups deal with empty and one-point graphs before they use
 * a piece.
 */
#include "graphics/particles/ParticleGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/TextUtils.h"
#include "core/ValueTypes.h"

namespace {

// Reads "x,y" the way "%f,%f" does: a number, a comma right after it, a second number.
bool ReadPair(const std::string& part, float& x, float& y) {
    const char* text = part.c_str();
    char* end = nullptr;
    x = std::strtof(text, &end);
    // The comma must touch the first number: "0.5,2" passes, "0.5 ,2" does not.
    if (end == text || *end != ',') return false;
    const char* second = end + 1;
    y = std::strtof(second, &end);
    return end != second;
}

}  // namespace

void GraphPieces::Clear() {
    mWidths.clear();
    mSumBefore.clear();
    mHighestAtEnd.clear();
    mLost = false;
}

// Negative widths occur when points are out of order, so the highest end is kept beside the sums:
// widths 0.5, -0.2, 0.4 end at 0.5, 0.3, 0.7 and store 0.5, 0.5, 0.7. The binary search needs that
// non-decreasing order.
void GraphPieces::Add(float width) {
    const double before = mSumBefore.empty() ? 0.0 : mSumBefore.back() + mWidths.back();
    const double end = before + width;
    double highest = mHighestAtEnd.empty() ? -HUGE_VAL : mHighestAtEnd.back();
    mLost = mLost || std::isnan(end);
    if (!mLost && end > highest) highest = end;
    mWidths.push_back(width);
    mSumBefore.push_back(before);
    mHighestAtEnd.push_back(highest);
}

GraphPieces::Landing GraphPieces::Find(float x) const {
    if (mWidths.size() <= kWalkedWidths) {
        for (size_t i = 0; i < mWidths.size(); ++i) {
            x -= mWidths[i];
            // Adding the width back restores the offset: widths 0.25 and 0.75 with x = 0.5 leave
            // 0.25, then -0.5, giving piece 1 at offset 0.25. An x exactly on an end moves on to
            // the next piece.
            if (x < 0.0f) return {i, x + mWidths[i]};
        }
        return {mWidths.size(), x};
    }
    // The first piece whose end reaches past x (a NaN x reaches none).
    const double at = x;
    const auto reached = std::upper_bound(mHighestAtEnd.begin(), mHighestAtEnd.end(), at);
    const size_t piece = static_cast<size_t>(reached - mHighestAtEnd.begin());
    if (piece == mWidths.size()) return {piece, x};
    return {piece, static_cast<float>(at - mSumBefore[piece])};
}

void ValueGraph::Parse(const std::string& text) {
    mPoints.clear();
    mWidths.Clear();
    mRises.clear();
    std::vector<std::string> parts;
    SplitString(text.c_str(), ';', parts);
    for (const std::string& part : parts) {
        Point p;
        if (ReadPair(part, p.x, p.y)) mPoints.push_back(p);
    }
    // The bound is i + 1 < size() because size() - 1 would wrap around on an empty list.
    for (size_t i = 0; i + 1 < mPoints.size(); ++i) {
        mWidths.Add(mPoints[i + 1].x - mPoints[i].x);
        mRises.push_back(mPoints[i + 1].y - mPoints[i].y);
    }
}

float ValueGraph::Lookup(float x) const {
    if (x > 1.0f) x = 1.0f;
    if (mPoints.empty()) return 0.0f;
    if (mPoints.size() == 1) return mPoints[0].y;
    const GraphPieces::Landing landing = mWidths.Find(x);
    const size_t i = landing.piece;
    if (i == mWidths.Count()) return mPoints.back().y;
    // Only a lookup below the graph's start can land in a piece of width 0.
    if (mWidths.Width(i) == 0.0f) return mPoints[i].y;
    // For "0,10;0.5,20;1,0" and x = 0.75 this is piece 1 at offset 0.25: 20 + 0.5 * -20 = 10.
    return mPoints[i].y + (landing.offset / mWidths.Width(i)) * mRises[i];
}

void ColorGraph::Parse(const std::string& text) {
    mPoints.clear();
    mWidths.Clear();
    std::vector<std::string> parts;
    SplitString(text.c_str(), ';', parts);
    for (const std::string& part : parts) {
        std::vector<std::string> fields;
        if (SplitString(part.c_str(), ',', fields) < 2) continue;
        Point p;
        int colour = 0;
        ParseFloat(fields[0], p.time);
        ParseInt(fields[1], colour);
        p.colour = static_cast<uint32_t>(colour);
        mPoints.push_back(p);
    }
    for (size_t i = 0; i + 1 < mPoints.size(); ++i) mWidths.Add(mPoints[i + 1].time - mPoints[i].time);
}

uint32_t ColorGraph::Lookup(float x) const {
    if (mPoints.empty()) return 0;
    if (mPoints.size() == 1) return mPoints[0].colour;
    const GraphPieces::Landing landing = mWidths.Find(x);
    const size_t i = landing.piece;
    if (i == mWidths.Count()) return mPoints.back().colour;
    const float width = mWidths.Width(i);
    const float f = width == 0.0f ? 0.0f : landing.offset / width;
    const uint32_t a = mPoints[i].colour;
    const uint32_t b = mPoints[i + 1].colour;
    uint32_t out = a & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFFu);
        const int cb = static_cast<int>((b >> shift) & 0xFFu);
        // Going from 16 to 48 at f = 0.25 gives 24. A negative x can push c outside 0 to 255, and
        // the mask below then keeps it out of the other channels.
        const int c = ca + TruncToInt32(static_cast<float>(cb - ca) * f);
        out |= (static_cast<uint32_t>(c) & 0xFFu) << shift;
    }
    return out;
}
