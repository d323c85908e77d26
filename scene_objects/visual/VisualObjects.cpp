// Enters the visual, animated and media object classes into the object factory, one line
// per class: RegisterObjectClass<TFooObject>("foo");
#include "scene/ObjectFactory.h"

void RegisterVisualObjects() {}
