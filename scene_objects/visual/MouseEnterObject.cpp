/*
 * The pointer events set a flag, play their sound and switch the first child at once; drawing then
 * sets that child again from the selection while the pointer is away.
 */
#include "scene_objects/visual/MouseEnterObject.h"

#include "core/Xml.h"

void TMouseEnterObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mPointerOver = GetXmlBool(e, "over", false) ? 1 : 0;
    mCanSelect = GetXmlBool(e, "canselect", false) ? 1 : 0;
    mSelected = GetXmlBool(e, "select", false) ? 1 : 0;
}

void TMouseEnterObject::ShowHighlight(bool show) {
    // An object without children has no highlight, so the call does nothing.
    if (!GetChildren().empty()) GetChildren().front()->SetVisible(show);
}

void TMouseEnterObject::OnLoaded() { ShowHighlight(mPointerOver != 0); }

void TMouseEnterObject::OnMouseEnter(int32_t, int32_t) {
    if (!mSoundMouseEnter.empty()) PlaySoundThroughSpace(mSoundMouseEnter);
    mPointerOver = 1;
    ShowHighlight(true);
}

void TMouseEnterObject::OnMouseLeave(int32_t, int32_t) {
    if (!mSoundMouseLeave.empty()) PlaySoundThroughSpace(mSoundMouseLeave);
    mPointerOver = 0;
    ShowHighlight(false);
}

void TMouseEnterObject::ClickAction(const SceneMouseEvent& event) {
    // The selection flips before the base handles the click, so whatever the base runs already
    // meets the new value.
    if (mCanSelect) mSelected = mSelected ? 0 : 1;
    TObject::ClickAction(event);
}

// A selection keeps the highlight up once the pointer has gone.
void TMouseEnterObject::DrawTree() {
    if (mCanSelect && !mPointerOver) ShowHighlight(mSelected != 0);
    TObject::DrawTree();
}
