#include "scene/SimpleObjects.h"

#include "core/Xml.h"

void TDoubleScoreObject::Load(const TiXmlElement* element, const std::string& folder) {
    TObject::Load(element, folder);
    mTime = GetXmlFloat(element, "time", 9.0f);
}

namespace {
// The children from the last to the first; true at the first that takes the event.
template <typename Offer>
bool OfferToChildren(const std::vector<TObject*>& children, Offer offer) {
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (offer(*it)) return true;
    }
    return false;
}
}  // namespace

bool TTransparentObject::OnMouseDown(const SceneMouseEvent& event) {
    if (!mVisible) return false;
    const bool own = TObject::OnMouseDown(event);
    if (OfferToChildren(mChildren, [&](TObject* c) { return c->OnMouseDown(event); })) return true;
    return own;
}

bool TTransparentObject::OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) {
    if (!mVisible) return false;
    const bool own = TObject::OnMouseMove(event, hoveredAlready);
    if (OfferToChildren(mChildren, [&](TObject* c) { return c->OnMouseMove(event, hoveredAlready); })) return true;
    return own;
}

bool TTransparentObject::OnMouseUp(const SceneMouseEvent& event) {
    if (!mVisible) return false;
    const bool own = TObject::OnMouseUp(event);
    if (OfferToChildren(mChildren, [&](TObject* c) { return c->OnMouseUp(event); })) return true;
    return own;
}

bool TTransparentObject::OnMouseDrag(const SceneMouseEvent& event) {
    if (!mVisible) return false;
    return OfferToChildren(mChildren, [&](TObject* c) { return c->OnMouseDrag(event); });
}
