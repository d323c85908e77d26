/*
 * Runs a particle effect from an emitter that exists only while it plays. Load settles the source
 * area, Activate just drops the old emitter and raises a flag, and the next Update builds the new
 * one, which then spawns, ages and is discarded when it stops. Drawing needs both a visible object
 * and a live emitter.
 */
#include "scene_objects/visual/ParticleObject.h"

#include <cstdlib>

#include "core/BufferBin.h"
#include "core/TextUtils.h"
#include "core/Xml.h"
#include "graphics/StaticImage.h"

// "3.4" becomes the point 3,4, while "3" and "1.2.3" are skipped. Parts that are not numbers count
// as 0, as atoi returns that for them.
std::vector<IntPoint> ParseParticlePoints(const std::string& text) {
    std::vector<IntPoint> points;
    std::vector<std::string> items;
    SplitString(text.c_str(), ';', items);
    for (const std::string& item : items) {
        const size_t dot = item.find('.');
        if (dot == std::string::npos || item.find('.', dot + 1) != std::string::npos) continue;
        IntPoint p;
        p.x = std::atoi(item.substr(0, dot).c_str());
        p.y = std::atoi(item.substr(dot + 1).c_str());
        points.push_back(p);
    }
    return points;
}

TParticleObject::TParticleObject() = default;
TParticleObject::~TParticleObject() = default;

void TParticleObject::Load(const TiXmlElement* element, const std::string& folder) {
    TObject::Load(element, folder);
    if (!element) return;
    mEffectFile = GetXmlString(element, "particle");
    mAreaType = GetXmlInt(element, "particletype", IniParticleEmitter::kAreaMask);
    const std::vector<IntPoint> points = ParseParticlePoints(GetXmlString(element, "points"));
    mPoints.insert(mPoints.end(), points.begin(), points.end());
    // A box takes at least two points; it then replaces the position and size the base has loaded.
    if (mPoints.size() >= 2) {
        int64_t minX = 10000, minY = 10000, maxX = -10000, maxY = -10000;
        for (const IntPoint& p : mPoints) {
            if (p.x < minX) minX = p.x;
            if (p.y < minY) minY = p.y;
            if (p.x > maxX) maxX = p.x;
            if (p.y > maxY) maxY = p.y;
        }
        mX = static_cast<float>(minX);
        mY = static_cast<float>(minY);
        // Both edge pixels belong to the box: x from 10 to 30 gives a width of 21.
        mWidth = static_cast<float>(maxX - minX + 1);
        mHeight = static_cast<float>(maxY - minY + 1);
        // A polygon is closed only when its ends differ in both coordinates.
        const IntPoint first = mPoints.front(), last = mPoints.back();
        if (first.x != last.x && first.y != last.y) mPoints.push_back(first);
    }
    // Points win over a size, and a size wins over the "particletype" attribute, which therefore
    // counts only when neither is present.
    if (!mPoints.empty())
        mAreaType = IniParticleEmitter::kAreaPolygon;
    else if (mWidth > 0.0f && mHeight > 0.0f)
        mAreaType = IniParticleEmitter::kAreaRect;
}

void TParticleObject::Activate(int32_t, int32_t, int32_t) {
    mEmitter.reset();
    mActive = 1;
}

void TParticleObject::ResetState() {
    TObject::ResetState();
    mActive = 0;
}

void TParticleObject::CreateEmitter() {
    StaticImage* picture = GetImage();
    mEmitter.reset(new IniParticleEmitter(mEffectFile, picture ? picture->GetTexture() : RefPtr<TTexture>()));
    // For any other area type nothing is set here and the emitter keeps its own source area.
    if (mAreaType == IniParticleEmitter::kAreaRect) {
        mEmitter->mAreaType = IniParticleEmitter::kAreaRect;
        mEmitter->mAreaWidth = mWidth;
        mEmitter->mAreaHeight = mHeight;
    } else if (mAreaType == IniParticleEmitter::kAreaPolygon) {
        mEmitter->SetPolygonArea(mPoints);
    }
    mEmitter->Start(GetX(), GetY());
}

bool TParticleObject::Update(float dt) {
    if (mActive && !mEmitter) CreateEmitter();
    if (mEmitter && dt != 0.0f) {
        mEmitter->Spawn(dt);
        mEmitter->Update(dt);
        // Clearing the flag together with the emitter ends the effect; with the flag still set,
        // the next update would build another.
        if (mEmitter->mStopped) {
            mEmitter.reset();
            mActive = 0;
        }
    }
    // A second spawn step: the emitter ages and emits at twice the nominal rate. An emitter
    // that ends here is replaced at the next update while the object stays active.
    if (mEmitter) {
        mEmitter->Spawn(dt);
        if (mEmitter->mStopped) mEmitter.reset();
    }
    return false;
}

// The base is not called, so the object's picture serves only as particle texture. No offset is
// passed, as the emitter was started at the object's position.
void TParticleObject::DrawTree() {
    if (!mVisible || !mEmitter) return;
    mEmitter->Draw(0.0f, 0.0f);
}

void TParticleObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    // Only the flag is saved, not the particles: a restored object without an emitter begins the
    // effect from the start at its next update.
    buffer.PutByte(mActive);
}

void TParticleObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mActive = buffer.GetByte() != 0 ? 1 : 0;
}
