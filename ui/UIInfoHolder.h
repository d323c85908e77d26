// The reader and owner of one UI description: the "style" and "object" children of an
// element become styles and element descriptions. The global holder keeps "ui/interface.xml"
// and is every other holder's fallback style table.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ui/UIBaseBox.h"
#include "ui/UIStyle.h"

class TiXmlElement;

class TUIInfoHolder {
public:
    TUIInfoHolder() = default;
    TUIInfoHolder(const TUIInfoHolder&) = delete;
    TUIInfoHolder& operator=(const TUIInfoHolder&) = delete;
    // Deletes every description, then every style.
    virtual ~TUIInfoHolder();
    // Null for a type name the holder does not know.
    virtual TUIBaseBox* CreateInfo(const std::string& type);
    virtual TUIStyle* CreateStyle(const std::string& type);

    // Adds the element's styles (first of a name wins), then its objects with their styles
    // merged. A null element does nothing. The result is the number of objects added.
    int Load(const TiXmlElement* element);
    // Deletes every description and style: the holder is as new.
    void Clear();
    // The first description of that exact name, or null.
    TUIBaseBox* FindInfo(const std::string& name) const;
    const TUIStyle* FindStyle(const std::string& name) const;
    // In file order, across loads in load order.
    const std::vector<TUIBaseBox*>& GetInfos() const { return mInfos; }
    size_t GetStyleCount() const { return mStyles.size(); }

private:
    std::vector<TUIBaseBox*> mInfos;
    std::map<std::string, TUIStyle*> mStyles;
};

// The profile-selection window's holder: also knows the type "textselectuser".
class TUIInfoHolderSelectUser : public TUIInfoHolder {
public:
    TUIBaseBox* CreateInfo(const std::string& type) override;
    TUIStyle* CreateStyle(const std::string& type) override;
};

extern TUIInfoHolder gUIInfoHolder;
