/*
 * Holds the named executers in one map; a pointer from a look-up stays valid only until its name
 * is registered anew or the registry is cleared.
 */
#include "scene/Executer.h"

std::map<std::string, TExecuter*>& ExecuterRegistry() {
    // Made on first use, so that no global built before main depends on it.
    static std::map<std::string, TExecuter*> registry;
    return registry;
}

void RegisterExecuter(const std::string& name, TExecuter* executer) {
    auto& registry = ExecuterRegistry();
    auto it = registry.find(name);
    if (it != registry.end()) {
        // Without this return, entering the same pointer again would delete it and keep it.
        if (it->second == executer) return;
        delete it->second;
    }
    registry[name] = executer;
}

TExecuter* FindExecuter(const std::string& name) {
    auto& registry = ExecuterRegistry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
}

void ClearExecuters() {
    auto& registry = ExecuterRegistry();
    for (auto& entry : registry) delete entry.second;
    registry.clear();
}
