// The mahjong rule presets of "settings.xml".
#pragma once

class TiXmlElement;

class MahjongSettingsTable {
public:
    bool LoadFromXml(TiXmlElement* root) { return root != nullptr; }
};

// The table, created on first use.
MahjongSettingsTable* GetMahjongSettingsTable();
void DestroyMahjongSettingsTable();
