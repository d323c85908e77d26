// The reader and owner of one UI description; the global holder keeps "ui/interface.xml".
#pragma once

class TiXmlElement;

class TUIInfoHolder {
public:
    bool Load(TiXmlElement* root) { return root != nullptr; }
};

extern TUIInfoHolder gUIInfoHolder;
