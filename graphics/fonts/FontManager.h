// The font manager: owns every font named in "fonts.xml".
#pragma once

class TiXmlElement;

class TFontManager {
public:
    bool Load(TiXmlElement* root);
    static void Destroy();
};

TFontManager* GetFontManager();
