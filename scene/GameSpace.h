// The container of one scene: its top-level objects, effectors, scripts, sounds and clip.
// Rooms and pockets derive from it. Only what the scene objects rely on is here so far:
// the kind, the parent chain, the name and the drawing offset of the objects.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/DrawObject.h"
#include "scene/GameSoundPlayer.h"
#include "scene/ObjectListener.h"

class TGameSpace : public TGameSoundPlayer, public DrawObject, public TObjectListener {
public:
    TGameSpace() = default;
    ~TGameSpace() override = default;

    // Kind bits: 0 for a bare space; rooms answer 1, pockets 8.
    virtual int32_t GetKind() const { return 0; }
    virtual bool IsKind(int32_t mask) const { return (mask & GetKind()) > 0; }

    // The objects are drawn shifted by the space's position (its drawable's base position,
    // which follows the space's position animators).
    float GetObjectsOffsetX() const { return DrawObject::GetX(); }
    float GetObjectsOffsetY() const { return DrawObject::GetY(); }
    const std::string& GetSpaceName() const { return mSpaceName; }

    std::string mSpaceName;  // "name" of the description; the state key and sound group use it
    TGameSpace* mParentSpace = nullptr;  // a pocket's room; null for a top-level room
};
