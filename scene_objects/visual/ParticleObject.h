// The particle scene object: runs the emitter of an INI particle file ("Default" section)
// once activated, from its rectangle, from a polygon the room file gives, or from the
// emitter's own source area. An emitter with a finite life is dropped, with the particles
// it still has, as soon as that life ends. The board also holds one as the animated
// background of its screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ValueTypes.h"
#include "graphics/particles/IniParticleEmitter.h"
#include "scene/Object.h"

// "x.y;x.y;...": one point per item; an item that does not split into exactly two parts
// at '.' is skipped.
std::vector<IntPoint> ParseParticlePoints(const std::string& text);

class TParticleObject : public TObject {
public:
    TParticleObject();
    ~TParticleObject() override;

    bool Update(float dt) override;
    int32_t GetType() const override { return 47; }
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void OnShow() override { TObject::OnShow(); }
    // Starts the effect afresh at the next update. Only the emission flag changes: the
    // object's own active flag and its activation sounds are left alone.
    void Activate(int32_t step, int32_t x, int32_t y) override;
    // A click does nothing.
    void OnClicked(int32_t step, int32_t x, int32_t y) override {}
    // Stops making new emitters; a running one goes on until its life ends.
    void ResetState() override;
    void DrawTree() override;

    std::unique_ptr<IniParticleEmitter> mEmitter;
    std::string mEffectFile;
    int32_t mAreaType = IniParticleEmitter::kAreaMask;
    std::vector<IntPoint> mPoints;
    // Emission is wanted. Deliberately a flag of its own, hiding the scene object's: the
    // "active" attribute does not start the effect; only an activation does.
    uint8_t mActive = 0;

private:
    void CreateEmitter();
};
