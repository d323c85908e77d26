// Looking up the named children that a screen's description is expected to hold. An edited
// "ui/*.xml" may lack one or give it another kind: the screen then goes on without it, and
// the log says so once per description and name rather than every time the screen opens.
#pragma once

#include <string>

#include "ui/Window.h"

// Logs "missing child <name> in <description>" the first time that pair is reported.
void ReportMissingChild(const std::string& description, const std::string& name);

// The direct child of that name when it is a T; null (reported once) otherwise.
template <class T>
T* FindDescribedChild(TMyWindow* window, const std::string& name, const std::string& description) {
    T* child = window ? dynamic_cast<T*>(window->FindChildByName(name)) : nullptr;
    if (!child) ReportMissingChild(description, name);
    return child;
}
