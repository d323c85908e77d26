// Small scene-object classes of the framework itself.
#pragma once

#include "scene/Object.h"

// Carries a time in seconds for the game; otherwise a plain object.
class TDoubleScoreObject : public TObject {
public:
    TDoubleScoreObject() = default;
    ~TDoubleScoreObject() override = default;
    int32_t GetType() const override { return 67; }
    void Load(const TiXmlElement* element, const std::string& folder) override;

    float mTime = 7.0f;  // seconds; 9.0 when the description does not say
};

// A container that offers mouse events to itself and then to its children, topmost first.
// Hidden, it takes nothing and passes nothing on.
class TTransparentObject : public TObject {
public:
    TTransparentObject() = default;
    ~TTransparentObject() override = default;
    int32_t GetType() const override { return 40; }
    bool OnMouseDown(const SceneMouseEvent& event) override;
    bool OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) override;
    bool OnMouseUp(const SceneMouseEvent& event) override;
    bool OnMouseDrag(const SceneMouseEvent& event) override;
};
