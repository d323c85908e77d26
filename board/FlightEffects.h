// The board's effects that fly: the lightning of a remover bonus, which fans out along arcs
// from the bonus tile to every tile it takes (EffectRemover), and the tile picture that
// swoops to its partner's place when two tiles swap (EffectSinus). Both trail sprite
// particles and report through the board's listeners; DrawParticleSprites draws such
// particles for them and for the recharge buttons' sparkles.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/ValueTypes.h"
#include "graphics/DrawObject.h"
#include "graphics/Particle.h"
#include "graphics/StaticImage.h"
#include "graphics/particles/MoveObj.h"
#include "graphics/particles/SplinePath.h"

class EffectRemoverListener;
class SwapListener;

// Every particle whose alpha is above 0, with its frame cell, blending, scale, colour and alpha.
void DrawParticleSprites(const std::vector<Particle*>& particles);
// Updates every particle once and deletes those that have faded out.
void UpdateParticles(std::vector<Particle*>& particles, float dt);

class EffectRemover : public DrawObject {
public:
    // One flight per target, in the order given; tag is handed back to the listener.
    EffectRemover(float startX, float startY, const std::vector<IntPoint>& targets, EffectRemoverListener* listener,
                  void* tag);
    ~EffectRemover() override;

    bool Update(float dt) override;
    // Only the bolts show; the flights themselves are invisible.
    void Draw(float alphaFactor) override;

    // The five bolt colours (opaque ARGB); target i takes colour i mod 5.
    static const uint32_t kBoltColors[5];

    void* mTag;
    EffectRemoverListener* mListener;
    bool mAllArrived = false;
    std::vector<Particle*> mParticles;              // owned
    std::vector<MoveObj_t*> mFlights;               // owned, one per target
    std::vector<std::unique_ptr<SplinePath>> mArcs;  // the flights' paths
    std::vector<bool> mArrived;
    std::vector<IntPoint> mTargets;

private:
    void SpawnBolt(const MoveObj_t& flight, size_t index);
};

class EffectSinus : public DrawObject {
public:
    // The first value is not used. From a point to itself the effect is finished at once.
    // The creator gives mImage its texture.
    EffectSinus(int32_t, void* tag, SwapListener* listener, float fromX, float fromY, float toX, float toY);
    ~EffectSinus() override;

    bool Update(float dt) override;
    void Draw(float alphaFactor) override;

    std::unique_ptr<SplinePath> mArc;
    std::unique_ptr<MoveObj_t> mMover;  // null when there is nowhere to go
    StaticImage mImage;
    void* mTag;
    SwapListener* mListener;
    int32_t mFrameCount = 0;
    std::vector<Particle*> mParticles;  // owned
    bool mNotified = false;

private:
    void SpawnSparkle();
};
