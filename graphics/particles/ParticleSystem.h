// A particle effect described by an INI particle file under "particles/": a shared effect
// time and start position ("Main"), one emitter per "Item" section and one motion path per
// "Line" section. Its owner loads it, places it with SetPosition, then calls Update and
// DrawParticles every frame until Update reports that every emitter has finished.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/RefPtr.h"
#include "graphics/DrawObject.h"
#include "graphics/Texture.h"

class LineBase;
class ParticlesFX;

struct ParticleShapeEntry {
    bool flag = true;
    RefPtr<TTexture> texture;  // nothing fills it
};

class ParticleSystem : public DrawObject {
public:
    static constexpr float kDefaultTime = 2.0f;

    ParticleSystem() = default;
    ~ParticleSystem() override;
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // Reads a particle file (a path the INI reader takes). A file that yields no section
    // leaves the system as it was and answers false. A second load replaces the emitters
    // and paths.
    bool Load(const std::string& path);
    // Restarts every emitter at (x, y).
    using DrawObject::SetPosition;
    void SetPosition(float x, float y);
    // Advances the effect by dt seconds; true when every emitter has finished.
    bool Update(float dt) override;
    // Moves the emitters along their paths, then their particles by one update's motion.
    virtual void Move(float step);
    // The effect draws here, not through Draw.
    virtual void DrawParticles();

    const std::vector<ParticlesFX*>& GetEmitters() const { return mEmitters; }
    const std::vector<LineBase*>& GetPaths() const { return mPaths; }
    const std::map<std::string, ParticleShapeEntry>& GetShapes() const { return mShapes; }
    float GetTime() const { return mTime; }
    float GetStartX() const { return mStartX; }
    float GetStartY() const { return mStartY; }

private:
    void ClearEmitters();
    void ClearPaths();

    float mStartX = 0.0f;
    float mStartY = 0.0f;
    std::vector<ParticlesFX*> mEmitters;
    std::map<std::string, ParticleShapeEntry> mShapes;
    float mTime = 0.0f;
    std::vector<LineBase*> mPaths;
};
