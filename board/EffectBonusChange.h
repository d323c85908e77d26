// The flashes over the tiles a change bonus gave new faces: two coloured particle bursts
// per tile. The board waits for the effect to be deleted before it looks for moves again,
// so the listener is told from the destructor.
#pragma once

#include <vector>

#include "graphics/DrawObject.h"
#include "graphics/particles/ParticleSystem.h"

class BonusChangeListener;
struct TileQuarter;

// One particle burst; its owner draws the particles.
class EffectParticle : public DrawObject {
public:
    EffectParticle(const std::string& file, float x, float y);

    // Finished when the burst is.
    bool Update(float dt) override;

    ParticleSystem mSystem;
};

class EffectBonusChange : public DrawObject {
public:
    // Tiles without a picture get no flash.
    EffectBonusChange(const std::vector<TileQuarter*>& tiles, void* tag, BonusChangeListener* listener);
    // Deletes the flashes, then tells the listener.
    ~EffectBonusChange() override;

    bool Update(float dt) override;
    void Draw(float alphaFactor) override;

    static const char* const kFlashFiles[4];

    void* mTag;
    BonusChangeListener* mListener;
    std::vector<EffectParticle*> mFlashes;  // owned
};
