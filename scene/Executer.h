// Executers: shared strategies a scene object may carry to change what a click or a tool
// use does. One instance of each kind lives in a registry keyed by name; objects hold
// pointers into it and never own them.
#pragma once

#include <map>
#include <string>

class TObject;
struct SceneMouseEvent;

class TExecuter {
public:
    virtual ~TExecuter() = default;
    // False refuses the tool.
    virtual bool AcceptsTool(TObject* object, const std::string& toolId) { return true; }
    // False refuses the press.
    virtual bool OnMouseDown(TObject* object, const SceneMouseEvent& event) { return true; }
    virtual bool OnClick(TObject* object, const SceneMouseEvent& event) { return false; }
    virtual bool OnToolApplied(TObject* object, const SceneMouseEvent& event) { return false; }
    virtual bool Reserved(TObject* object, const SceneMouseEvent& event) { return false; }
    virtual bool OnMouseMove(TObject* object, const SceneMouseEvent& event) { return false; }
    virtual bool OnMouseUp(TObject* object, const SceneMouseEvent& event) { return false; }
    virtual void Update(TObject* object, float dt) {}
};

// The executer that picks an object's hint text.
class THintExecuter : public TExecuter {
public:
    virtual void GetHintText(TObject* object, std::string& out, const SceneMouseEvent& event);
};

// The registry: name -> executer, owned by the registry.
std::map<std::string, TExecuter*>& ExecuterRegistry();
// Enters an executer under a name; the registry owns it and replaces (deletes) an older
// one of the same name.
void RegisterExecuter(const std::string& name, TExecuter* executer);
// The executer registered under the name, or null.
TExecuter* FindExecuter(const std::string& name);
// Deletes every registered executer and empties the registry.
void ClearExecuters();
