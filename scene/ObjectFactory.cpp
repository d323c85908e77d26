/*
 * Keeps a table from type name to creator function and makes scene objects from it. Lookups first
 * go through EnsureRegistered, which fills the table once by running the three group functions,
 * and these enter their classes through RegisterObjectType. As a later entry replaces an earlier
 * one, a name entered by hand before the first lookup can be overwritten by that fill.
 */
#include "scene/ObjectFactory.h"

#include <map>

#include "scene/Object.h"
#include "scene/SimpleObjects.h"

namespace {
std::map<std::string, ObjectCreator>& ObjectTypes() {
    // Made on first use, so that nothing built before main depends on it.
    static std::map<std::string, ObjectCreator> types;
    return types;
}

void EnsureRegistered() {
    static bool done = false;
    if (done) return;
    // Set before the calls, so that a lookup made during registration returns at once instead of
    // starting the fill again.
    done = true;
    RegisterFrameworkObjects();
    RegisterPuzzleObjects();
    RegisterVisualObjects();
}
}  // namespace

void RegisterObjectType(const std::string& name, ObjectCreator create) {
    if (name.empty() || !create) return;
    ObjectTypes()[name] = create;
}

bool IsObjectTypeRegistered(const std::string& name) {
    EnsureRegistered();
    return ObjectTypes().count(name) != 0;
}

std::vector<std::string> RegisteredObjectTypes() {
    EnsureRegistered();
    std::vector<std::string> names;
    for (const auto& entry : ObjectTypes()) names.push_back(entry.first);
    return names;
}

TObject* MakeObjectByType(const std::string& type) {
    EnsureRegistered();
    if (type.empty()) return CreateZeroFilled<TObject>();
    auto it = ObjectTypes().find(type);
    return it == ObjectTypes().end() ? nullptr : it->second();
}

void RegisterFrameworkObjects() {
    RegisterObjectClass<TSwitcherObject>("switcher");
    RegisterObjectClass<THiddenObject>("hidden");
    RegisterObjectClass<TDoubleScoreObject>("doublescore");
    RegisterObjectClass<TSoundObject>("sound_obj");
    RegisterObjectClass<TDialogObject>("dialog_obj");
    RegisterObjectClass<TTransparentObject>("transp");
}
