// The space's effectors: making them from the `effector` elements, giving every object that
// names one an effector of its own, binding each effector to its object, and each
// effector's part of the saved state.
#include <tinyxml.h>

#include <cstdio>

#include "core/Xml.h"
#include "scene/Effector.h"
#include "scene/Factories.h"
#include "scene/GameSpace.h"
#include "scene/Object.h"

void TGameSpace::LoadEffectors(const TiXmlElement* element) {
    if (!element) return;
    for (const TiXmlElement* e = element->FirstChildElement("effector"); e; e = e->NextSiblingElement("effector")) {
        const std::string type = GetXmlString(e, "type", "");
        // Without a factory only the basic kinds are made; the pocket effector comes from
        // the factory alone.
        TEffector* effector = nullptr;
        if (gEffectorsFactory)
            effector = gEffectorsFactory->Create(type);
        else if (type != "showpocket")
            effector = TEffectorsFactory::CreateEffector(type);
        if (!effector) continue;
        effector->Load(e);
        const std::string& name = effector->GetName();
        int32_t named = 0;
        for (const std::string* ref : mEffectorRefs)
            if (ref && *ref == name) ++named;
        // Every object but the last in load order that names this effector gets a copy of
        // its own, named name_n down to name_2; the last one keeps the original.
        while (named > 1) {
            for (std::string* ref : mEffectorRefs) {
                if (!ref || *ref != name) continue;
                TEffector* copy = effector->Clone();
                char suffix[16];
                std::snprintf(suffix, sizeof suffix, "_%d", static_cast<int>(named));
                copy->SetName(name + suffix);
                *ref = copy->GetName();
                mEffectors.push_back(copy);
                break;
            }
            --named;
        }
        mEffectors.push_back(effector);
    }
}

void TGameSpace::BindEffectors() {
    if (mEffectors.empty()) return;
    for (TObject* object : mObjects)
        for (TEffector* effector : mEffectors) object->BindEffector(effector);
}

void TGameSpace::SaveEffectorState(TEffector& effector, TBaseBuffer& buffer) { effector.SaveState(buffer); }

void TGameSpace::LoadEffectorState(TEffector& effector, TBaseBuffer& buffer) { effector.LoadState(buffer); }
