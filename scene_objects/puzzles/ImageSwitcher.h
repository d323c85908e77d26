// Two pictures of which one is shown, with a flag its owner uses to hide both; the text
// object with a switchable picture holds one.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/StaticImage.h"

class TBaseBuffer;
class TiXmlElement;

class TImageSwitcher {
public:
    // "flag" is the shown picture; the first "image" child and the next give the two
    // pictures ("filename" after the folder, at "x", "y"). A null element changes nothing.
    void Load(const TiXmlElement* element, const std::string& folder);
    bool Toggle() {
        mIndex = mIndex ? 0 : 1;
        return true;
    }
    void SetShown(bool shown) { mShown = shown ? 1 : 0; }
    bool IsShown() const { return mShown != 0; }
    // The centre of the first picture, in whole pixels.
    void GetCenter(int32_t& x, int32_t& y) const;
    StaticImage& Current() { return mImages[mIndex ? 1 : 0]; }
    StaticImage& Image(int32_t i) { return mImages[i ? 1 : 0]; }

    // The shown index, then the shown flag, a byte each.
    void SaveState(TBaseBuffer& buffer) const;
    void LoadState(TBaseBuffer& buffer);

    StaticImage mImages[2];
    uint8_t mIndex = 0;
    uint8_t mShown = 0;
};
