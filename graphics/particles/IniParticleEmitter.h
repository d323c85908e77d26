// The simple particle emitter of an INI "Default" section: up to 500 particles in fixed
// slots, born from ranges drawn out of a start-up table of the shared generator's values,
// changed with the frame time, moved by their whole velocity every update and drawn with
// one texture. Independent of the particle system (ParticlesFX); the owner places it and
// runs Spawn, Update and Draw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/RefPtr.h"
#include "core/ValueTypes.h"
#include "graphics/Texture.h"

class IniFile_t;

// 65,536 successive values of the shared generator, taken at start-up before anything
// reseeds it (so its first values from state 1), read in turn through a process-wide cursor
// by every emitter.
constexpr int32_t kParticleRandomTableSize = 65536;
extern int32_t ParticleRandomTable[kParticleRandomTableSize];
extern uint16_t ParticleRandomCursor;
// The turn of the next in-turn texture rectangle, shared by all emitters.
extern int32_t ParticleRectCounter;
// Fills the table with the next 65,536 values of the shared generator, which goes on from
// there. Start-up calls it once; the first emitter does when nothing has filled it yet.
void FillParticleRandomTable();

struct IniEmitterInfo {
    RefPtr<TTexture> mTexture;
    RefPtr<TTexture> mMaskTexture;  // area type 3
    std::string mImageName;
    int32_t nEmission = 0;  // particles per second
    float fLifetime = 0.0f;
    float fParticleLifeMin = 0.0f, fParticleLifeMax = 0.0f;
    float fDirection = 0.0f;  // radians, 0 up, clockwise
    float fSpread = 0.0f;
    bool bRelative = false;
    float fSpeedMin = 0.0f, fSpeedMax = 0.0f;  // pixels per update
    float fGravityMin = 0.0f, fGravityMax = 0.0f;
    float fRadialAccelMin = 0.0f, fRadialAccelMax = 0.0f;
    float fTangentialAccelMin = 0.0f, fTangentialAccelMax = 0.0f;
    float fSizeStart = 0.0f, fSizeEnd = 0.0f, fSizeVar = 0.0f;
    float fSpinStart = 0.0f, fSpinEnd = 0.0f, fSpinVar = 0.0f;
    ColorF mColorStart{0.0f, 0.0f, 0.0f, 0.0f};
    ColorF mColorEnd{0.0f, 0.0f, 0.0f, 0.0f};
    float fColorVar = 0.0f, fAlphaVar = 0.0f;
    int32_t mBlend = kBlendAlpha;
    std::vector<RectI> mTextureRects;
    bool bUseRandomRect = true;
};

struct IniParticle {
    float x, y;
    float vx, vy;
    float gravity;
    float radialAccel;
    float tangentialAccel;
    float spin, spinDelta;
    float size, sizeDelta;
    float r, g, b, a;
    float dr, dg, db, da;
    float age;
    float life;
    RectI rect;
    int32_t centreX, centreY;  // -1: none

    void Reset();
};

class IniParticleEmitter {
public:
    static constexpr int32_t kMaxParticles = 500;
    enum AreaType : int32_t { kAreaPoint = 0, kAreaRect = 1, kAreaEllipse = 2, kAreaMask = 3, kAreaPolygon = 4 };

    // Reads the "Default" section of the file; image is the mask of area type 3.
    IniParticleEmitter(const std::string& iniPath, const RefPtr<TTexture>& image);

    void SetDefaults();
    // False, with nothing read, when the section is absent.
    bool Load(IniFile_t& ini, const std::string& sectionName);
    // Checks "x,y,w,h" against the texture; a rejected rectangle is not added.
    bool AddTextureRect(const std::string& text);
    // Area type 4: the points, moved so that their bounding box starts at (0, 0).
    void SetPolygonArea(const std::vector<IntPoint>& points);
    // Places the emitter and starts emitting (for ever when the lifetime is -1).
    void Start(float x, float y);

    // Ages the emitter and its particles, retires the dead and emits the new.
    void Spawn(float dt);
    // Moves and changes the live particles.
    void Update(float dt);
    // Draws the live particles until they have covered ParticlesFX::kMostDrawnArea pixels;
    // returns how many were drawn.
    int32_t Draw(float offsetX, float offsetY);

    bool PointInPolygon(int32_t x, int32_t y) const;
    int32_t GetAlive() const { return mAlive; }
    const IniParticle& GetParticle(int32_t i) const { return mParticles[i]; }

    bool mStopped = true;
    IniEmitterInfo mInfo;
    int32_t mAreaType = kAreaPoint;
    float mAreaWidth = 0.0f;
    float mAreaHeight = 0.0f;
    std::vector<IntPoint> mPolygon;
    float mAge = 0.0f;
    float mResidue = 0.0f;
    float mPrevX = 0.0f, mPrevY = 0.0f;
    float mLocX = 0.0f, mLocY = 0.0f;
    float mDrawOffsetX = 0.0f, mDrawOffsetY = 0.0f;

private:
    void CreateParticle();
    PointF PickAreaOffset();
    PointF PickMaskPoint();
    PointF PickPolygonPoint();

    int32_t mAlive = 0;
    IniParticle mParticles[kMaxParticles];
};
