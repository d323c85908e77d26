// The space's effectors: making them from the `effector` elements, binding them to the
// objects that name them, and their part of the saved state. The effector layer fills
// these in; until then a space makes no effectors and each effector's record is empty.
#include "scene/Effector.h"
#include "scene/GameSpace.h"

void TGameSpace::LoadEffectors(const TiXmlElement*) {}

void TGameSpace::BindEffectors() {}

void TGameSpace::SaveEffectorState(TEffector&, TBaseBuffer&) {}

void TGameSpace::LoadEffectorState(TEffector&, TBaseBuffer&) {}
