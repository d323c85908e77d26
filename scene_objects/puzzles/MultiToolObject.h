// An object made of parts (its children) that each need a tool: a lock with several
// keyholes, a machine with missing pieces. Tools applied to the whole object go on to the
// part that needs them; once every part has had its tool the object counts a tool use of
// its own. "keeporder" makes the parts demand their tools in child order, "checkcoords"
// sends a tool only to a part under the pointer, and "group" makes the object take the
// tools itself and pass mouse events on to its children.
#pragma once

#include "scene/Object.h"

class TMultyToolObject : public TObject {
public:
    ~TMultyToolObject() override = default;

    bool OnMouseDown(const SceneMouseEvent& event) override;
    bool OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) override;
    bool OnMouseUp(const SceneMouseEvent& event) override;
    bool OnMouseDrag(const SceneMouseEvent& event) override;
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    bool AcceptsTools() const override;
    bool AcceptsTool(TTool* tool) override;
    // Its own rectangle when it has a size; else the bounds of (0, 0) and its children.
    void GetRect(float& x, float& y, float& w, float& h) const override;
    // Every part that takes tools has had its tool; never for a group.
    bool IsInPlace() const override;

    uint8_t mDone = 0;
    uint8_t mKeepOrder = 0;   // "keeporder"
    uint8_t mCheckCoords = 0;  // "checkcoords"
    uint8_t mGroup = 0;        // "group"

private:
    void PlainClick(const SceneMouseEvent& event);
    void ApplyTool(const SceneMouseEvent& event);
    // The part the fitting tool goes to, or null.
    TObject* ToolTarget(const SceneMouseEvent& event);
};
