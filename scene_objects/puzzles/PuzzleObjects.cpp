// Enters the puzzle and mini-game object classes into the object factory, one line per
// class: RegisterObjectClass<TFooObject>("foo");
#include "scene/ObjectFactory.h"

void RegisterPuzzleObjects() {}
