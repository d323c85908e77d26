// Enters the puzzle and mini-game object classes into the object factory, one line per
// class: RegisterObjectClass<TFooObject>("foo");
#include "scene/ObjectFactory.h"
#include "scene_objects/puzzles/ChangeOnClickObjects.h"
#include "scene_objects/puzzles/FlexibleObjects.h"

void RegisterPuzzleObjects() {
    RegisterObjectClass<TChangeOnClickObject>("change_on_click");
    RegisterObjectClass<TChangeOnActivateObject>("change_on_activate");
    RegisterObjectClass<TChangeOnActivateParentObject>("change_on_activatep");
    RegisterObjectClass<TUDFlexibleObject>("udflex");
    RegisterObjectClass<TAsterixObject>("asterix");
}
