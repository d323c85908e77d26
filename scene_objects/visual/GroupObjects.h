// Containers whose children take mouse events themselves. The group acts as one object for
// activation, locking and visibility and hands its hint lists and cursor to its members;
// the founded group runs its event lists once every member is used up; the events group
// gives every event to all its children; the animation-file holder lets the first child
// that wants an event have it. None keeps state of its own beyond the scene object's.
#pragma once

#include "scene/SimpleObjects.h"

class TGroupObject : public TTransparentObject {
public:
    ~TGroupObject() override = default;
    void SetVisible(bool visible) override;
    int32_t GetType() const override { return 42; }
    bool OnMouseDown(const SceneMouseEvent& event) override;
    void OnLoaded() override;
    void Activate(int32_t step, int32_t x, int32_t y) override;
    void Unlock() override;
    void Lock() override;
    // Offers its first child in its place while the group is a hint target.
    void CollectHintObjects(std::vector<TObject*>& out) override;
};

// A group that is complete when each member has used up its clicks (or tool uses): every
// mouse-down that reaches it then runs its event lists of index 0 again.
class TFoudedGroupObject : public TGroupObject {
public:
    ~TFoudedGroupObject() override = default;
    bool OnMouseDown(const SceneMouseEvent& event) override;

    bool AllMembersUsedUp() const;
};

// Gives each mouse event to itself and to every child in document order, whether or not
// one took it, hidden or not.
class TMouseEventsGroup : public TObject {
public:
    ~TMouseEventsGroup() override = default;
    int32_t GetType() const override { return 55; }
    bool OnMouseDown(const SceneMouseEvent& event) override;
    bool OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) override;
    bool OnMouseUp(const SceneMouseEvent& event) override;
    bool OnMouseDrag(const SceneMouseEvent& event) override;
};

// Holds the room's animation-file objects: never handles an event itself, offers it to its
// children in document order until one takes it, hidden or not.
class TAnimFileObject : public TObject {
public:
    ~TAnimFileObject() override = default;
    int32_t GetType() const override { return 39; }
    bool OnMouseDown(const SceneMouseEvent& event) override;
    bool OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) override;
    bool OnMouseUp(const SceneMouseEvent& event) override;
    bool OnMouseDrag(const SceneMouseEvent& event) override;
};
