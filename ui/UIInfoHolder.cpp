/*
 * Builds styles and element descriptions from an XML element and keeps them until the holder is
 * cleared. Load drives the work: it asks the virtual factories for an object by type name, lets
 * that object read its own element, then merges the style the description names. A style missing
 * from one holder is looked up in the global holder, so that one has to be loaded first for its
 * styles to be found.
 */
#include "ui/UIInfoHolder.h"

#include "core/Xml.h"
#include "ui/UIExtraBoxes.h"

TUIInfoHolder gUIInfoHolder;

TUIInfoHolder::~TUIInfoHolder() { Clear(); }

// Pointers handed out by FindInfo, FindStyle and GetInfos dangle after this, so callers must drop
// them first.
void TUIInfoHolder::Clear() {
    for (TUIBaseBox* info : mInfos) delete info;
    mInfos.clear();
    for (auto& entry : mStyles) delete entry.second;
    mStyles.clear();
}

// Names match exactly, case included. An empty type gives the same plain box as "rect". The caller
// owns the result.
TUIBaseBox* TUIInfoHolder::CreateInfo(const std::string& type) {
    if (type == "button") return new TUIMyButton();
    if (type == "regenervideobutton2") return new TRegenerateVideoButton2Info();
    if (type == "listbox") return new TUIListBox();
    if (type == "toolholder") return new TUIToolHolder();
    if (type == "regenerbutton2") return new TUIRegenerateButton2Info();
    if (type == "text") return new TUIText();
    if (type == "imagetext") return new TUIImageText();
    if (type == "tutorialwindow") return new TUITutorialWindow();
    if (type == "tutorial") return new TUITutorial();
    if (type == "window") return new TUIClassicWindow();
    if (type == "flywindow") return new TUIFlyWindow();
    if (type == "slider") return new TUIBaseSlider();
    if (type == "edit") return new TUIEdit();
    if (type == "image") return new TUIMyImage();
    if (type == "hintbox") return new TUIHintBox();
    if (type == "backbox") return new TUIBackBox();
    if (type == "taskbox") return new TUITaskBox();
    if (type == "rect" || type.empty()) return new TUIBaseBox();
    if (type == "lockinterfbtn") return new TUILockInterfButton();
    return nullptr;
}

TUIStyle* TUIInfoHolder::CreateStyle(const std::string& type) {
    if (type.empty()) return new TUIStyle();
    if (type == "text") return new TUITextStyle();
    if (type == "button") return new TUIButtonStyle();
    if (type == "slider") return new TUISliderStyle();
    return nullptr;
}

int TUIInfoHolder::Load(const TiXmlElement* element) {
    if (!element) return 0;
    // Every style of the element first, so an object may name a style written after it.
    std::vector<TiXmlElement*> children;
    GetXmlChildren(element, "style", children);
    for (const TiXmlElement* child : children) {
        const std::string name = GetXmlString(child, "name");
        TUIStyle* style = CreateStyle(GetXmlString(child, "type"));
        // An unknown type skips just this entry; the loop goes on with the next one.
        if (!style) continue;
        style->Read(child);
        // emplace leaves an existing entry alone, so a second style named "a" is not taken into
        // the map and must be freed here. This holds across several Load calls too.
        if (!mStyles.emplace(name, style).second) delete style;
    }

    children.clear();
    GetXmlChildren(element, "object", children);
    int added = 0;
    for (const TiXmlElement* child : children) {
        const std::string name = GetXmlString(child, "name");
        TUIBaseBox* info = CreateInfo(GetXmlString(child, "type"));
        if (!info) continue;
        info->Read(child);
        // Read has to run before this, since the new description names its style in mStyle.
        if (!info->mStyle.empty()) {
            const TUIStyle* style = FindStyle(info->mStyle);
            // The holder's own style hides a global one of the same name. The global holder skips
            // the second search, which would go through the same map. If neither has the name, the
            // description is still added, unstyled.
            if (!style && this != &gUIInfoHolder) style = gUIInfoHolder.FindStyle(info->mStyle);
            if (style) info->ApplyStyle(style);
        }
        // Unlike styles, objects with a repeated name are all kept and counted; FindInfo then
        // returns the earliest.
        info->mName = name;
        mInfos.push_back(info);
        ++added;
    }
    return added;
}

TUIBaseBox* TUIInfoHolder::FindInfo(const std::string& name) const {
    for (TUIBaseBox* info : mInfos)
        if (info->mName == name) return info;
    return nullptr;
}

const TUIStyle* TUIInfoHolder::FindStyle(const std::string& name) const {
    auto it = mStyles.find(name);
    return it == mStyles.end() ? nullptr : it->second;
}

// Load calls the factories virtually, so overriding them is enough to add a type; other names fall
// through to the base.
TUIBaseBox* TUIInfoHolderSelectUser::CreateInfo(const std::string& type) {
    if (type == "textselectuser") return new TUITextSelected();
    return TUIInfoHolder::CreateInfo(type);
}

TUIStyle* TUIInfoHolderSelectUser::CreateStyle(const std::string& type) {
    if (type == "textselectuser") return new TUISelectedTextStyle();
    return TUIInfoHolder::CreateStyle(type);
}
