#include "graphics/particles/ParticleGraph.h"

#include <cstdlib>

#include "core/TextUtils.h"
#include "core/ValueTypes.h"

namespace {

// Reads "x,y" the way "%f,%f" does: a number, a comma right after it, a second number.
bool ReadPair(const std::string& part, float& x, float& y) {
    const char* text = part.c_str();
    char* end = nullptr;
    x = std::strtof(text, &end);
    if (end == text || *end != ',') return false;
    const char* second = end + 1;
    y = std::strtof(second, &end);
    return end != second;
}

}  // namespace

void ValueGraph::Parse(const std::string& text) {
    mPoints.clear();
    mWidths.clear();
    mRises.clear();
    std::vector<std::string> parts;
    SplitString(text.c_str(), ';', parts);
    for (const std::string& part : parts) {
        Point p;
        if (ReadPair(part, p.x, p.y)) mPoints.push_back(p);
    }
    for (size_t i = 0; i + 1 < mPoints.size(); ++i) {
        mWidths.push_back(mPoints[i + 1].x - mPoints[i].x);
        mRises.push_back(mPoints[i + 1].y - mPoints[i].y);
    }
}

float ValueGraph::Lookup(float x) const {
    if (x > 1.0f) x = 1.0f;
    if (mPoints.empty()) return 0.0f;
    if (mPoints.size() == 1) return mPoints[0].y;
    for (size_t i = 0; i < mWidths.size(); ++i) {
        x -= mWidths[i];
        if (x < 0.0f) {
            x += mWidths[i];
            // Only a lookup below the graph's start can land in a piece of width 0.
            if (mWidths[i] == 0.0f) return mPoints[i].y;
            return mPoints[i].y + (x / mWidths[i]) * mRises[i];
        }
    }
    return mPoints.back().y;
}

void ColorGraph::Parse(const std::string& text) {
    mPoints.clear();
    mWidths.clear();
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
    for (size_t i = 0; i + 1 < mPoints.size(); ++i) mWidths.push_back(mPoints[i + 1].time - mPoints[i].time);
}

uint32_t ColorGraph::Lookup(float x) const {
    if (mPoints.empty()) return 0;
    if (mPoints.size() == 1) return mPoints[0].colour;
    for (size_t i = 0; i < mWidths.size(); ++i) {
        x -= mWidths[i];
        if (x < 0.0f) {
            x += mWidths[i];
            const float f = mWidths[i] == 0.0f ? 0.0f : x / mWidths[i];
            const uint32_t a = mPoints[i].colour;
            const uint32_t b = mPoints[i + 1].colour;
            uint32_t out = a & 0xFF000000u;
            for (int shift = 0; shift <= 16; shift += 8) {
                const int ca = static_cast<int>((a >> shift) & 0xFF);
                const int cb = static_cast<int>((b >> shift) & 0xFF);
                const int c = ca + TruncToInt32(static_cast<float>(cb - ca) * f);
                out |= (static_cast<uint32_t>(c) & 0xFFu) << shift;
            }
            return out;
        }
    }
    return mPoints.back().colour;
}
