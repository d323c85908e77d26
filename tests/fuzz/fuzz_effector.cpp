// Effector descriptions: every `effector` element of the input (or the root itself when it
// is one) is made by the effector factory from its "type" and read, bound to a child
// object of a small tree, run for a few seconds of frames, restarted and stopped, cloned,
// and its state saved and read back into the clone, then read from the input's own bytes
// as a damaged save would give it.
// fuzz-dict: xml.dict
#include <tinyxml.h>

#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "core/BufferBin.h"
#include "core/Xml.h"
#include "scene/Effector.h"
#include "scene/Factories.h"
#include "scene/Object.h"

namespace {

void Use(TEffector& effector, const uint8_t* data, size_t size) {
    TObject parent;
    TObject* child = new TObject();
    parent.AddChild(child);
    child->SetPosition(10, 20, true);
    effector.SetTarget(child);
    for (int i = 0; i < 90; ++i) effector.Update(i % 7 == 0 ? 0.0f : 0.05f);
    effector.Stop();
    effector.Update(0.1f);
    effector.Start();
    effector.Update(0.1f);

    std::unique_ptr<TEffector> copy(effector.Clone());
    TBaseBuffer saved;
    effector.SaveState(saved);
    copy->LoadState(saved);
    for (int i = 0; i < 10; ++i) copy->Update(0.1f);
    TBaseBuffer damaged;
    for (size_t i = 0; i < size; ++i) damaged.PutByte(data[i]);
    copy->LoadState(damaged);
    for (int i = 0; i < 10; ++i) copy->Update(0.1f);
    copy->Clear();
    copy->Update(0.1f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Input input(data, size);
    TiXmlElement* root = LoadXml(input.Write("fuzz/room.xml"));
    if (root) {
        std::vector<TiXmlElement*> elements;
        if (root->ValueStr() == "effector") elements.push_back(root);
        GetXmlChildren(root, "effector", elements);
        for (size_t i = 0; i < elements.size() && i < 8; ++i) {
            std::unique_ptr<TEffector> effector(TEffectorsFactory::CreateEffector(GetXmlString(elements[i], "type")));
            if (!effector) continue;
            effector->Load(elements[i]);
            Use(*effector, data, size);
        }
    }
    ReleaseSharedXml();
    return 0;
}
