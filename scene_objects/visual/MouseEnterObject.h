// A hover object that shows its first child while the pointer is over it (or while it is
// selected).
#pragma once

#include "scene/Object.h"

// Shows its first child (the highlight) while the pointer is over it; with "canselect" a
// click toggles a selection that keeps the highlight shown after the pointer leaves.
class TMouseEnterObject : public TObject {
public:
    ~TMouseEnterObject() override = default;
    int32_t GetType() const override { return 84; }
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void OnLoaded() override;
    // Both replace the base: the sound, then the highlight.
    void OnMouseEnter(int32_t x, int32_t y) override;
    void OnMouseLeave(int32_t x, int32_t y) override;
    void DrawTree() override;
    void ClickAction(const SceneMouseEvent& event) override;

    uint8_t mSelected = 0;
    uint8_t mCanSelect = 0;
    uint8_t mPointerOver = 0;

private:
    void ShowHighlight(bool show);
};
