// The space's effectors: making them from the `effector` elements, giving every object that
// names one an effector of its own, binding each effector to its object, and each
// effector's part of the saved state.
//
// A room may hold a hundred thousand objects and as many effectors, so neither step
// compares every object with every effector: the copies find their objects through an
// index of the objects' effector names, and the binding walks each object tree once,
// looking each object's name up among the effectors'.
#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/Xml.h"
#include "scene/EffectorNameIndex.h"
#include "scene/Effector.h"
#include "scene/Factories.h"
#include "scene/GameSpace.h"
#include "scene/Object.h"

void TGameSpace::LoadEffectors(const TiXmlElement* element) { LoadEffectorsOf({element}); }

void TGameSpace::LoadEffectorsOf(const std::vector<const TiXmlElement*>& elements) {
    // Made with the first effector: most elements hold none.
    std::optional<TEffectorNameIndex> names;
    std::vector<size_t> entries;
    for (const TiXmlElement* element : elements) {
        if (!element) continue;
        for (const TiXmlElement* e = element->FirstChildElement("effector"); e;
             e = e->NextSiblingElement("effector")) {
            const std::string type = GetXmlString(e, "type", "");
            // Without a factory only the basic kinds are made; the pocket effector comes
            // from the factory alone.
            TEffector* effector = nullptr;
            if (gEffectorsFactory)
                effector = gEffectorsFactory->Create(type);
            else if (type != "showpocket")
                effector = TEffectorsFactory::CreateEffector(type);
            if (!effector) continue;
            effector->Load(e);
            const std::string name = effector->GetName();
            if (!names) names.emplace(mEffectorRefs);
            entries = names->EntriesNamed(name);
            // Every object but the last in load order that names this effector gets a copy
            // of its own, named name_n down to name_2; the last one keeps the original.
            for (size_t i = 0; i + 1 < entries.size(); ++i) {
                TEffector* copy = effector->Clone();
                char suffix[24];
                std::snprintf(suffix, sizeof suffix, "_%zu", entries.size() - i);
                copy->SetName(name + suffix);
                names->Rename(entries[i], copy->GetName());
                mEffectors.push_back(copy);
            }
            mEffectors.push_back(effector);
        }
    }
    if (names) mEffectorWork += names->GetWork();
}

namespace {

// One effector given to one object, in the order the binding met them.
struct EffectorBinding {
    size_t mEffector;  // index in the space's effectors
    TObject* mObject;
};

// The bindings of one object tree: an object whose effector name some effector carries is
// bound to every effector of that name, unless an object above it already took that name;
// the object's children are walked either way, for the other names.
class TreeBinder {
public:
    TreeBinder(const std::unordered_map<std::string, std::vector<size_t>>& effectorsByName, uint64_t& work)
        : mEffectorsByName(effectorsByName), mWork(work) {}

    void Walk(TObject* object) {
        if (!object) return;
        ++mWork;
        const std::string& name = object->mEffectorName;
        const auto found = mEffectorsByName.find(name);
        const bool binds = found != mEffectorsByName.end() && mTakenAbove.insert(name).second;
        if (binds) {
            for (size_t effector : found->second) mBindings.push_back({effector, object});
            mWork += found->second.size();
        }
        for (TObject* child : object->mChildren) Walk(child);
        if (binds) mTakenAbove.erase(name);
    }

    std::vector<EffectorBinding>& Bindings() { return mBindings; }

private:
    const std::unordered_map<std::string, std::vector<size_t>>& mEffectorsByName;
    uint64_t& mWork;
    std::unordered_set<std::string> mTakenAbove;  // names bound by an object above this one
    std::vector<EffectorBinding> mBindings;       // in tree order
};

}  // namespace

void TGameSpace::BindEffectors() {
    if (mEffectors.empty()) return;
    std::unordered_map<std::string, std::vector<size_t>> effectorsByName;
    for (size_t i = 0; i < mEffectors.size(); ++i) {
        if (mEffectors[i]) effectorsByName[mEffectors[i]->GetName()].push_back(i);
        ++mEffectorWork;
    }
    // Each tree's bindings are made effector by effector, each effector's objects in tree
    // order, as asking the tree for one effector after another would make them: the last
    // object bound is the effector's target, the last effector the object's own.
    for (TObject* object : mObjects) {
        TreeBinder binder(effectorsByName, mEffectorWork);
        binder.Walk(object);
        std::vector<EffectorBinding>& bindings = binder.Bindings();
        std::stable_sort(bindings.begin(), bindings.end(),
                         [](const EffectorBinding& a, const EffectorBinding& b) { return a.mEffector < b.mEffector; });
        for (const EffectorBinding& binding : bindings) {
            TEffector* effector = mEffectors[binding.mEffector];
            binding.mObject->mEffector = effector;
            effector->SetTarget(binding.mObject);
        }
    }
}

void TGameSpace::SaveEffectorState(TEffector& effector, TBaseBuffer& buffer) { effector.SaveState(buffer); }

void TGameSpace::LoadEffectorState(TEffector& effector, TBaseBuffer& buffer) { effector.LoadState(buffer); }
