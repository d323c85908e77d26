// One emitter of a particle system: its description read from an "Item" section, the live
// particles it emits and ages, their motion and their drawing with one texture. Motion is
// counted per update (the fixed 16 ms step), ages and the emitter clock in seconds. Every
// random value comes from the process-wide generator of core/Random.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/RefPtr.h"
#include "graphics/Texture.h"
#include "graphics/particles/ParticleGraph.h"

class IniSection_t;
class LineBase;

// Emission areas of the "Shape" key.
enum ParticleShape : int32_t {
    kShapeRectArea = 0,
    kShapeTexture = 1,
    kShapeRectOutline = 2,
    kShapeEllipseOutline = 3,
};

struct ParticleEmitterDesc {
    // Reads every key of an "Item" section (an integer "boolean" is true when it is 1).
    void Read(const IniSection_t& section);

    RefPtr<TTexture> texture;       // from "Image", set by the particle system
    RefPtr<TTexture> shapeTexture;  // never loaded
    int32_t rectX = 0, rectY = 0, rectW = 0, rectH = 0;
    int32_t shape = kShapeRectArea;
    ColorGraph color;
    bool startAll = false, intense = false, neverEnding = false, useDeltaAngle = false, randomFrame = false;
    int32_t startFrame = 0, frameDelay = 0, framesCount = 1, pivotX = 0, pivotY = 0;
    bool drawAdditive = false, fixSize = true;
    std::string imageName, shapeName;
    // Emitter graphs are looked up at the emitter's progress, particle graphs at the
    // particle's age / life.
    ValueGraph life, number, size, velocity, weight, spin, motionRand, tangentAccel;
    ValueGraph lifeVar, numberVar, sizeVar, velocityVar, weightVar, spinVar, motionRandVar;
    ValueGraph startSpread, startDirection, width, height, alpha, trajectorySpeed, emissionRange;
    bool flipX = false, flipY = false;
    float angle = 0.0f;  // radians
    int32_t angleType = 0;
    bool drawReverse = false;
};

struct FxParticle {
    float x = 0.0f, y = 0.0f;  // canvas pixels
    float dirX = 0.0f, dirY = 0.0f;
    float age = 0.0f, life = 1.0f;  // seconds
    float size = 1.0f;
    float angle = 0.0f;  // radians
    uint32_t colour = 0;  // 0xAARRGGBB
};

class ParticleSystemListener {
public:
    virtual ~ParticleSystemListener() = default;
    virtual void OnEmitterProgress(int32_t id, float progress) = 0;
};

class ParticlesFX {
public:
    // The seed every emitter restarts the shared generator with, and the draws after it.
    static constexpr uint32_t kSeed = 548485;
    static constexpr int kSeedDraws = 1023;
    // The most live particles an emitter keeps: a population limit ("NUMBER") above it is
    // bad data, and every particle is an allocation. The particle system holds all its
    // emitters together to the same number (mRoom): each particle costs a dozen graph
    // lookups every update, and a file of hundreds of emitters asked for millions.
    static constexpr int32_t kMaxParticles = 10000;
    // What one particle may cost to draw: it is drawn at most kMaxDrawnSide pixels across,
    // and from kQuadFromSide on as a textured quad (the renderer's turned or stretched copy
    // first makes the whole picture, which made a size graph scaling a sprite thousands of
    // pixels wide take minutes a frame). The shipped effects stay below both.
    static constexpr float kMaxDrawnSide = 512.0f;
    static constexpr float kQuadFromSide = 128.0f;
    // What all the particles of one emitter may cost to draw in one frame: the pixels they
    // cover, about eight full canvases. Ten thousand particles at the largest side cover
    // three thousand canvases, seconds a frame on the software renderer; the particles
    // past the bound are not drawn that frame. The shipped effects cover a few per cent of
    // one canvas.
    static constexpr double kMostDrawnArea = 8.0 * 1024 * 1024;

    ParticlesFX();
    virtual ~ParticlesFX() = default;
    ParticlesFX(const ParticlesFX&) = delete;
    ParticlesFX& operator=(const ParticlesFX&) = delete;

    // Emission (while the clock is within the duration), ageing and culling; dt in seconds.
    virtual void Update(float dt);
    // One update's displacement of every particle; the step is not used.
    virtual void Motion(float step);
    // Draws the particles in their order until they have covered kMostDrawnArea; returns
    // how many were drawn.
    virtual int32_t Draw();

    // Reseeds the shared generator, which restarts every later random sequence.
    static void SeedRandom();
    // Position (x, y), clock 0, not finished, no particle.
    void Restart(float x, float y);
    // Moves the emitter; with moveParticles its live particles are carried along.
    void MoveTo(float x, float y, bool moveParticles);
    void SetListener(ParticleSystemListener* listener, int32_t id) {
        mListener = listener;
        mListenerId = id;
    }

    ParticleEmitterDesc mDesc;
    float mElapsed = 0.0f;
    float mDuration = 1.0f;
    float mX = 0.0f, mY = 0.0f;
    std::vector<FxParticle> mParticles;  // oldest first
    bool mFinished = false;
    int32_t mOutlineSide = 0;
    float mAngleStep = 0.0f;
    LineBase* mPath = nullptr;  // owned by the particle system
    bool mMovesParticles = false;
    // The most live particles this emitter may have after its next update's emission: what
    // its effect's other emitters leave of kMaxParticles (all of it when alone).
    int32_t mRoom = kMaxParticles;

private:
    void SpawnParticle(FxParticle& p);
    // The pixels the particle covered (its intense pass included).
    double DrawParticle(const FxParticle& p);

    ParticleSystemListener* mListener = nullptr;
    int32_t mListenerId = 0;
};
