/*
 * Holds two pictures and the index of the current one, loading them from XML and keeping the index
 * and shown flag in saved state. It draws nothing itself: the owner takes the current picture and
 * heeds the flag.
 */
#include "scene_objects/puzzles/ImageSwitcher.h"

#include <tinyxml.h>

#include "core/BufferBin.h"
#include "core/ValueTypes.h"
#include "core/Xml.h"

void TImageSwitcher::Load(const TiXmlElement* e, const std::string& folder) {
    if (!e) return;
    mIndex = GetXmlBool(e, "flag", false) ? 1 : 0;
    const TiXmlElement* image = e->FirstChildElement("image");
    // Further "image" children are ignored; with fewer than two, the remaining picture keeps its
    // name and position.
    for (int i = 0; i < 2 && image; ++i, image = image->NextSiblingElement("image")) {
        mImages[i].mTextureName = folder + GetXmlString(image, "filename");
        mImages[i].SetPosition(static_cast<float>(GetXmlInt(image, "x", 0)),
                               static_cast<float>(GetXmlInt(image, "y", 0)), false);
    }
}

void TImageSwitcher::GetCenter(int32_t& x, int32_t& y) const {
    const StaticImage& first = mImages[0];
    x = TruncToInt32(first.GetX()) + TruncToInt32(first.GetWidth()) / 2;
    y = TruncToInt32(first.GetY()) + TruncToInt32(first.GetHeight()) / 2;
}

void TImageSwitcher::SaveState(TBaseBuffer& buffer) const {
    buffer.WriteBool(mIndex != 0);
    buffer.WriteBool(mShown != 0);
}

void TImageSwitcher::LoadState(TBaseBuffer& buffer) {
    const bool index = buffer.ReadBool();
    const bool shown = buffer.ReadBool();
    // Both values are read before this test, so a failed read changes neither field.
    if (buffer.ReadFailed()) return;
    mIndex = index ? 1 : 0;
    mShown = shown ? 1 : 0;
}
