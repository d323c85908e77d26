// The executers a scene object can name with "exe" and "hintexe": finding hidden items,
// handing out tools, counting interactions and picking hint texts.
#pragma once

#include <string>

#include "scene/Executer.h"

class ItemsList;
class SpaceListener;

// What the hidden-object executers need of the room that owns an object. A space that
// answers kind 1 (a room) and implements this is treated as one.
class TExecuterRoom {
public:
    virtual ~TExecuterRoom() = default;
    // The current item list, or null when there is none.
    virtual ItemsList* GetCurrentItemList() = 0;
    virtual SpaceListener* GetSpaceListener() = 0;
    // Deletes the room's hint pointer when it is aimed at the object.
    virtual void DropHintOn(TObject* object) = 0;
};

// Finds the object in the current item list; a marked item is found, anything else missed.
class TXOExecuter : public TExecuter {
public:
    bool OnClick(TObject* object, const SceneMouseEvent& event) override;
};

// Every click is a miss.
class TXOMissExecuter : public TExecuter {
public:
    bool OnClick(TObject* object, const SceneMouseEvent& event) override;
};

// The object is found on a click whatever the item list holds.
class TXODoubleScoresExecuter : public TExecuter {
public:
    bool OnClick(TObject* object, const SceneMouseEvent& event) override;
};

// Hands out the tool record of the click step.
class TGiveTool : public TExecuter {
public:
    bool OnClick(TObject* object, const SceneMouseEvent& event) override;
};

// Hands out the tool record of the tool step, the step held below "freezetoolclicks".
class TGiveToolAfterTool : public TExecuter {
public:
    bool OnToolApplied(TObject* object, const SceneMouseEvent& event) override;
};

// Hands out a tool record on clicks and on tool uses alike.
class TToolToolExecuter : public TExecuter {
public:
    bool OnClick(TObject* object, const SceneMouseEvent& event) override;
    bool OnToolApplied(TObject* object, const SceneMouseEvent& event) override;
};

// A click on an object of the current item list counts as an interaction.
class TIteractionExecuter : public TExecuter {
public:
    bool OnClick(TObject* object, const SceneMouseEvent& event) override;
};

// Fills the registry with one executer of each kind ("xo", "xomiss", "xodouble", "tool",
// "toolaftertool", "tooltool", "hint", "iteraction").
void RegisterExecuters();
