// The table of scene-object classes by type name. Each class is entered once with its
// name (or names): RegisterObjectClass<TFooObject>("foo"). The framework's own classes are
// entered by RegisterFrameworkObjects, the puzzle classes by RegisterPuzzleObjects
// (scene_objects/puzzles/) and the visual and media classes by RegisterVisualObjects
// (scene_objects/visual/); the factory runs all three on first use.
#pragma once

#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

class TObject;

using ObjectCreator = TObject* (*)();

// Enters a creator under a type name; a second entry of the same name replaces the first.
void RegisterObjectType(const std::string& name, ObjectCreator create);

// Objects made by the factory start zero-filled before their constructor runs, so a member
// that no constructor sets reads 0, false or null.
template <typename T>
TObject* CreateZeroFilled() {
    void* memory = ::operator new(sizeof(T));
    std::memset(memory, 0, sizeof(T));
    return new (memory) T();
}

template <typename T>
void RegisterObjectClass(std::initializer_list<const char*> names) {
    for (const char* name : names) RegisterObjectType(name, &CreateZeroFilled<T>);
}

template <typename T>
void RegisterObjectClass(const char* name) {
    RegisterObjectClass<T>({name});
}

// A new object of the registered type, a plain TObject for the empty name, null for a name
// nobody registered. Names are compared whole and case-sensitive. Fills the table first
// when it is still empty.
TObject* MakeObjectByType(const std::string& type);
// Whether a class is entered under the name.
bool IsObjectTypeRegistered(const std::string& name);
// Every name a class is entered under, sorted. Fills the table first when it is still empty.
std::vector<std::string> RegisteredObjectTypes();

void RegisterFrameworkObjects();
void RegisterPuzzleObjects();
void RegisterVisualObjects();
