/*
 * Moves bolts and a tile picture along arcs and lets them shed short-lived sprites. Each effect
 * owns its particles through raw pointers: a spawn method appends them, UpdateParticles deletes
 * those whose Update returns true, and the destructor deletes what is left. Update steps the
 * movers first, reports arrivals, and returns true once nothing is under way and the particle list
 * has drained. Spawning stops on arrival, and without that the list would never empty.
 */
#include "board/FlightEffects.h"

#include <cmath>

#include "core/Random.h"
#include "board/BoardListeners.h"

void DrawParticleSprites(const std::vector<Particle*>& particles) {
    for (Particle* p : particles) p->DrawSprite();
}

void UpdateParticles(std::vector<Particle*>& particles, float dt) {
    // The index moves on only when nothing was erased: after an erase the next particle has slid
    // into slot i and still needs its update.
    for (size_t i = 0; i < particles.size();) {
        if (particles[i]->Update(dt)) {
            delete particles[i];
            particles.erase(particles.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

namespace {

float Distance(float x1, float y1, float x2, float y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

// A mover covers its path in `seconds`. A path of no length would never count as arrived
// (the mover needs to pass its length), so it gets a speed that ends it at the first step.
float SpeedFor(const SplinePath& path, float seconds) {
    return path.mLength > 0.0f ? path.mLength / seconds : 1.0f;
}

}  // namespace

// --- EffectRemover

const uint32_t EffectRemover::kBoltColors[5] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFF00FFu, 0xFF00FFFFu};

EffectRemover::EffectRemover(float startX, float startY, const std::vector<IntPoint>& targets,
                             EffectRemoverListener* listener, void* tag)
    : mTag(tag), mListener(listener), mArrived(targets.size(), false), mTargets(targets) {
    // The arc runs between whole pixels, while the distance that sets its bend uses the unrounded
    // start point.
    const int32_t sx = static_cast<int32_t>(startX), sy = static_cast<int32_t>(startY);
    for (size_t i = 0; i < targets.size(); ++i) {
        const IntPoint& t = targets[i];
        const float d = Distance(startX, startY, static_cast<float>(t.x), static_cast<float>(t.y));
        // Even targets bend to one side, odd ones to the other, so the bolts fan out.
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        // The bend grows with the distance: at 600 pixels target 0 gets -100 and target 1 gets
        // 100.
        mArcs.push_back(SplinePath::CreateArc(sx, sy, t.x, t.y, side * d / 6.0f));
        // A path of 500 gets speed 400, so near and far bolts all land after about 1.25 seconds.
        // The mover borrows the raw arc pointer; mArcs must keep the arc alive as long as the
        // flight.
        auto* flight = new MoveObj_t(SpeedFor(*mArcs.back(), 1.25f), mArcs.back().get());
        flight->Restart();
        mFlights.push_back(flight);
    }
}

EffectRemover::~EffectRemover() {
    // The flights go in this body, before the member mArcs is destroyed, so no mover outlives its
    // path.
    for (Particle* p : mParticles) delete p;
    for (MoveObj_t* f : mFlights) delete f;
}

void EffectRemover::SpawnBolt(const MoveObj_t& flight, size_t index) {
    // Gives 0 to 0.02 in steps of 0.0002. About half the bolts are then white, and the rest take
    // their target's colour, for example index 7 takes colour 2.
    const float speed = static_cast<float>(Rand() % 101) / 5000.0f;
    auto* bolt = new Particle(static_cast<float>(static_cast<int32_t>(flight.GetX())),
                              static_cast<float>(static_cast<int32_t>(flight.GetY())), speed,
                              "textures/effect/particle_lightning", 0, 0, 20, 20);
    bolt->mFrameCount = 19;
    bolt->mFramePeriod = 2;
    bolt->mCentred = 1;
    bolt->mAlphaStep = 0.03f;
    bolt->mAdditive = 1;
    // A remover may take more tiles than there are colours: the list repeats.
    bolt->mColor = Rand() % 2 == 0 ? 0xFFFFFFFFu : kBoltColors[index % 5];
    mParticles.push_back(bolt);
}

bool EffectRemover::Update(float dt) {
    if (mFinished) return true;
    for (MoveObj_t* f : mFlights) f->Update(dt);
    if (!mAllArrived) {
        // Flights that have landed go on spawning bolts here until the last one lands, so an early
        // target keeps flashing meanwhile.
        for (size_t i = 0; i < mFlights.size(); ++i) SpawnBolt(*mFlights[i], i);
        bool all = true;
        for (size_t i = 0; i < mFlights.size(); ++i) {
            if (!mFlights[i]->IsArrived()) {
                all = false;
                continue;
            }
            // IsArrived stays true on later updates; this flag keeps each target from being
            // reported twice.
            if (mArrived[i]) continue;
            mArrived[i] = true;
            if (mListener) mListener->OnTargetReached(this, static_cast<int32_t>(i), mTag);
        }
        if (all) mAllArrived = true;
    }
    UpdateParticles(mParticles, dt);
    // With no targets at all, the first update gets here with an empty list and reports the finish
    // at once.
    if (mAllArrived && mParticles.empty()) {
        mFinished = 1;
        if (mListener) mListener->OnRemoverFinished(this, mTag);
    }
    return mFinished != 0;
}

void EffectRemover::Draw(float /*alphaFactor*/) { DrawParticleSprites(mParticles); }

// --- EffectSinus

EffectSinus::EffectSinus(int32_t, void* tag, SwapListener* listener, float fromX, float fromY, float toX, float toY)
    : mTag(tag), mListener(listener) {
    // This leaves mMover null, which Update and Draw both test; OnSwapFinished is not called for
    // such a swap.
    if (fromX == toX && fromY == toY) {
        mFinished = 1;
        return;
    }
    const float d = Distance(fromX, fromY, toX, toY);
    mArc = SplinePath::CreateArc(static_cast<int32_t>(fromX), static_cast<int32_t>(fromY), static_cast<int32_t>(toX),
                                 static_cast<int32_t>(toY), d / 3.0f);
    mMover.reset(new MoveObj_t(SpeedFor(*mArc, 0.5f), mArc.get()));
    mMover->Restart();
}

EffectSinus::~EffectSinus() {
    for (Particle* p : mParticles) delete p;
}

void EffectSinus::SpawnSparkle() {
    // Scatters sparkles up to 40 pixels to either side of the mover on both axes.
    const float x = mMover->GetX() - 40.0f + static_cast<float>(Rand() % 81);
    const float y = mMover->GetY() - 40.0f + static_cast<float>(Rand() % 81);
    const float speed = static_cast<float>(Rand() % 101) / 2000.0f;
    auto* sparkle = new Particle(x, y, speed, "textures/effect/sparkle", 0, 0, 10, 10);
    sparkle->mFrameCount = 14;
    sparkle->mFramePeriod = 1;
    sparkle->mAlphaStep = 0.03f;
    sparkle->mAdditive = 1;
    mParticles.push_back(sparkle);
}

bool EffectSinus::Update(float dt) {
    if (mFinished || !mMover) return true;
    mMover->Update(dt);
    const bool arrived = mMover->IsArrived();
    // Setting the flag also makes Draw drop the flying picture, so it disappears in the same step
    // in which the listener hears of the swap.
    if (arrived && !mNotified) {
        mNotified = true;
        if (mListener) mListener->OnSwapFinished(mTag);
    }
    ++mFrameCount;
    UpdateParticles(mParticles, dt);
    // Every second update adds one sparkle, counted in updates and not in seconds. It comes after
    // UpdateParticles, so a new sparkle is first drawn unaged.
    if (!arrived && mFrameCount % 2 == 0) SpawnSparkle();
    if (arrived && mParticles.empty()) mFinished = 1;
    return mFinished != 0;
}

void EffectSinus::Draw(float /*alphaFactor*/) {
    if (!mMover) return;
    if (!mNotified) {
        mImage.SetPosition(mMover->GetX(), mMover->GetY(), true);
        mImage.Draw(1.0f);
    }
    DrawParticleSprites(mParticles);
}
