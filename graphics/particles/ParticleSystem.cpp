/*
 * Builds an effect from an INI file and drives its emitters and paths together. Load creates the
 * emitters, then the paths, and finally links them by index; both lists own their objects through
 * raw pointers, while an emitter only borrows its path. Each Update lets the emitters emit and age
 * under a shared particle bound, and then Move places them on their paths and displaces the
 * particles.
 */
#include "graphics/particles/ParticleSystem.h"

#include <algorithm>

#include "core/IniFile.h"
#include "graphics/particles/LineBase.h"
#include "graphics/particles/ParticlesFX.h"

namespace {

// Section roles are substrings anywhere in the name, case-sensitive; a name may hold both.
bool IsEmitterSection(const char* name) { return std::string(name).find("Item") != std::string::npos; }
bool IsPathSection(const char* name) { return std::string(name).find("Line") != std::string::npos; }

}  // namespace

ParticleSystem::~ParticleSystem() {
    ClearEmitters();
    mShapes.clear();
    ClearPaths();
}

void ParticleSystem::ClearEmitters() {
    for (ParticlesFX* fx : mEmitters) delete fx;
    mEmitters.clear();
}

void ParticleSystem::ClearPaths() {
    // Emitters are unlinked before the paths are deleted, so none is left holding a dangling
    // pointer.
    for (ParticlesFX* fx : mEmitters) fx->mPath = nullptr;
    for (LineBase* path : mPaths) delete path;
    mPaths.clear();
}

bool ParticleSystem::Load(const std::string& path) {
    IniFile_t ini;
    ini.Load(path);
    if (ini.GetSectionCount() == 0) return false;

    IniSectionIter mainIt = ini.FindSection("Main");
    if (mainIt != ini.SectionsEnd()) {
        const IniSection_t& main = mainIt.Section();
        mStartX = main.GetFloat("X", 0.0f);
        mStartY = main.GetFloat("Y", 0.0f);
        mTime = main.GetFloat("Time", kDefaultTime);
    } else {
        mStartX = mStartY = 0.0f;
        mTime = kDefaultTime;
    }

    ClearEmitters();
    for (IniSectionIter it = ini.SectionsBegin(); it != ini.SectionsEnd(); ++it) {
        std::string shapeName;
        it.Section().GetString("ShapeName", "", shapeName);
        // Any section's ShapeName gets an entry, and entries from an earlier load stay in the map.
        if (!shapeName.empty() && mShapes.find(shapeName) == mShapes.end()) mShapes[shapeName] = ParticleShapeEntry();
    }

    // Sections come in byte order of their names, so emitters and paths are numbered that way.
    for (IniSectionIter it = ini.SectionsBegin(); it != ini.SectionsEnd(); ++it) {
        if (!IsEmitterSection(it.Name())) continue;
        // Each construction reseeds the shared generator, so this loop leaves it at the same point
        // for one emitter or fifty.
        ParticlesFX* fx = new ParticlesFX();
        fx->mDesc.Read(it.Section());
        fx->mDuration = mTime;
        fx->mX = mStartX;
        fx->mY = mStartY;
        mEmitters.push_back(fx);
    }

    for (ParticlesFX* fx : mEmitters) {
        ParticleEmitterDesc& desc = fx->mDesc;
        if (!desc.imageName.empty()) desc.texture = LoadTexture(desc.imageName);
        // A zero width selects the texture's full size and replaces the height as well, even if
        // one was given.
        if (desc.rectW == 0 && desc.texture) {
            desc.rectW = desc.texture->GetWidth();
            desc.rectH = desc.texture->GetHeight();
        }
        auto shape = mShapes.find(desc.shapeName);
        if (shape != mShapes.end()) desc.shapeTexture = shape->second.texture;
    }

    ClearPaths();
    for (IniSectionIter it = ini.SectionsBegin(); it != ini.SectionsEnd(); ++it) {
        if (!IsPathSection(it.Name())) continue;
        LineBase* line = LineBase::Create(it.Section().GetInt("Type", 0));
        if (!line) continue;  // an unknown kind takes no number
        std::string points;
        it.Section().GetString("Points", "", points);
        line->Parse(points);
        mPaths.push_back(line);
    }

    // k must follow the creation loop exactly, with the same order and the same name test, or
    // links would go to the wrong emitter. LineIndex counts created paths: with two of them, 1
    // picks the second and 2 leaves the emitter without a path.
    size_t k = 0;
    for (IniSectionIter it = ini.SectionsBegin(); it != ini.SectionsEnd(); ++it) {
        if (!IsEmitterSection(it.Name())) continue;
        const int32_t index = it.Section().GetInt("LineIndex", -1);
        if (index >= 0 && static_cast<size_t>(index) < mPaths.size()) {
            mEmitters[k]->mMovesParticles = it.Section().GetInt("TrMoveItems", 0) == 1;
            mEmitters[k]->mPath = mPaths[index];
        }
        ++k;
    }
    return true;
}

void ParticleSystem::SetPosition(float x, float y) {
    for (ParticlesFX* fx : mEmitters) fx->Restart(x, y);
}

bool ParticleSystem::Update(float dt) {
    bool finished = true;
    // The emitters share one bound of live particles: each may emit into what the others
    // leave of it.
    int64_t live = 0;
    for (const ParticlesFX* fx : mEmitters) live += static_cast<int64_t>(fx->mParticles.size());
    for (ParticlesFX* fx : mEmitters) {
        const int64_t others = live - static_cast<int64_t>(fx->mParticles.size());
        // With 4000, 3000 and 2000 live, the first emitter gets room for 5000. If it fills that,
        // live becomes 10000 and the second gets 10000 - 7000 = 3000, so earlier emitters have
        // first claim.
        fx->mRoom = static_cast<int32_t>(std::max<int64_t>(0, ParticlesFX::kMaxParticles - others));
        fx->Update(dt);
        live = others + static_cast<int64_t>(fx->mParticles.size());
        finished = finished && fx->mFinished;
    }
    // Runs after emission, so particles born in this update are displaced in it too.
    Move(1.0f);
    mFinished = finished ? 1 : 0;
    return finished;
}

void ParticleSystem::Move(float step) {
    for (ParticlesFX* fx : mEmitters) {
        if (LineBase* path = fx->mPath) {
            // Keeps growing past 1 while the last particles live out.
            const float p = fx->mElapsed / fx->mDuration;
            // Emitters with the same LineIndex share a path. If it already stands at p, its speed
            // and progress are left alone and the emitter just takes its position.
            if (path->mProgress != p) {
                path->mSpeed = fx->mDesc.trajectorySpeed.Lookup(p);
                path->SetProgress(p, true);
            }
            fx->MoveTo(static_cast<float>(path->mX), static_cast<float>(path->mY), fx->mMovesParticles);
        }
        // The emitter is moved first because the swirl in Motion is measured from its current
        // position.
        fx->Motion(step);
    }
}

void ParticleSystem::DrawParticles() {
    for (ParticlesFX* fx : mEmitters) fx->Draw();
}
