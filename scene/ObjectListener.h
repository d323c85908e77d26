// The interface a scene object reports everything it does through: clicks, tool uses, the
// lists of its steps and the mouse passing over it. The owning game space implements it and
// sets it for the whole object tree; every report is skipped while no listener is set. The
// defaults answer false and do nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/StepValues.h"

class TObject;
class TTool;
struct SceneMouseEvent;
struct ToolUseRecord;

class TObjectListener {
public:
    virtual ~TObjectListener() = default;

    // A puzzle reached a step that carries a message name.
    virtual bool OnStepMessage(std::string text, TObject* object) { return false; }
    // Tools found in the object are handed to the player after delay seconds.
    virtual bool OnToolsGiven(const std::vector<ToolUseRecord>& tools, TObject* object, float delay) { return false; }
    virtual bool OnToolApplied(TObject* object, TTool* tool, bool applied) { return false; }
    virtual bool OnObjectClicked(TObject* object) { return false; }
    virtual bool OnFlagRaised(const FlagRecord& flag, TObject* object) { return false; }
    // A scene event of that name, delayed by delayMs milliseconds.
    virtual bool OnPostEvent(const std::string& name, int32_t delayMs, TObject* owner) { return false; }
    // After the flags of one step were raised.
    virtual bool OnFlagsChanged() { return false; }

    virtual void UnlockObjects(const std::vector<ObjectRef>& refs) {}
    virtual void LockObjects(const std::vector<ObjectRef>& refs) {}
    virtual void ActivateObjects(const std::vector<ObjectRef>& refs) {}
    virtual void DeactivateObjects(const std::vector<ObjectRef>& refs) {}
    virtual void ShowObjects(const std::vector<ObjectRef>& refs) {}
    virtual void HideObjects(const std::vector<ObjectRef>& refs) {}
    virtual void RunEffects(const std::vector<ObjectRef>& refs, TObject* object) {}
    virtual void RunEffectSets(const std::vector<ObjectRef>& refs, TObject* object) {}
    virtual void OnSignal() {}
    virtual void AddTasks(const std::vector<std::string>& tasks, TObject* object) {}
    virtual void RemoveTasks(const std::vector<std::string>& tasks, TObject* object) {}
    virtual void OnAObjList(const std::vector<std::string>& names, TObject* object) {}
    virtual void OnRObjList(const std::vector<std::string>& names, TObject* object) {}
    virtual void OnCObjList(const std::vector<std::string>& names, TObject* object) {}
    virtual void OnObjectSignal(int32_t value) {}
    virtual void OnObjectEnter(TObject* object, const SceneMouseEvent& event) {}
    virtual void OnObjectLeave(TObject* object, const SceneMouseEvent& event) {}
    virtual void OnObjectHovered(TObject* object, const SceneMouseEvent& event) {}
    virtual void OnObjectMouseDown(TObject* object, const SceneMouseEvent& event) {}
    virtual void OnObjectMouseUp(TObject* object, const SceneMouseEvent& event) {}
    virtual void OnObjectSignal2(int32_t value) {}
};
