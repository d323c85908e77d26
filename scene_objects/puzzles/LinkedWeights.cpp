/*
 * Moves weights back and forth along their lists of positions, and lets a parent decide when all
 * of them stand at the same required index. A press steps the weight itself and then the weights
 * linked to it, while Update carries out the slide. Links are names until OnShow turns them into
 * pointers, so a press before that moves only the weight pressed. The parent collects its weights
 * in OnLoaded and compares their indices in its own Update.
 */
#include "scene_objects/puzzles/LinkedWeights.h"

#include "core/Log.h"
#include "core/Xml.h"
#include "scene/GameSpace.h"

// --- TConjunctWeightObject --------------------------------------------------------------

void TConjunctWeightObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mMoveTime = GetXmlFloat(e, "mov_time", 0.2f);
    mForward = GetXmlBool(e, "inc", true) ? 1 : 0;
    GetXmlPoints(e, "ppos", mPositions);
    GetXmlList(e, "objs", ',', mLinkedNames);
    mCurrent = GetXmlInt(e, "cpos", 0);
    // A weight needs two positions to move between, and must start on one of them.
    if (mPositions.size() < 2) {
        GetLog()->Write("conjunct_weight %s: %d positions, it needs two to move", GetName().c_str(),
                        static_cast<int>(mPositions.size()));
    }
    // The negative case is tested first, because the cast would turn it into a huge unsigned
    // number.
    if (mCurrent < 0 || static_cast<size_t>(mCurrent) >= mPositions.size()) {
        if (!mPositions.empty()) {
            GetLog()->Write("conjunct_weight %s: position %d of %d does not exist, it starts at the first",
                            GetName().c_str(), mCurrent, static_cast<int>(mPositions.size()));
        }
        mCurrent = 0;
    }
}

void TConjunctWeightObject::LoadTextures() {
    TObject::LoadTextures();
    // Without positions the weight stays where it was.
    if (mCurrent < static_cast<int32_t>(mPositions.size())) {
        const IntPoint& p = mPositions[static_cast<size_t>(mCurrent)];
        SetPosition(static_cast<float>(p.x), static_cast<float>(p.y), true);
    }
}

void TConjunctWeightObject::OnShow() {
    // Emptied first, so that showing the room again does not add each link twice. Links go one
    // way: the named weight steps this one only if it lists it too.
    mLinked.clear();
    TGameSpace* room = GetRootSpace();
    for (const std::string& name : mLinkedNames) {
        auto* weight = dynamic_cast<TConjunctWeightObject*>(room ? room->FindObjectByName(name) : nullptr);
        if (weight) {
            mLinked.push_back(weight);
        } else {
            GetLog()->Write("conjunct_weight %s: %s is no linked weight of the room, ignored", GetName().c_str(),
                            name.c_str());
        }
    }
}

bool TConjunctWeightObject::PointInside(int32_t x, int32_t y) { return TObject::PointInside(x, y) && !IsSliding(); }

void TConjunctWeightObject::StepOn() {
    // With fewer than two positions the turning points below would give an index outside the list.
    if (IsSliding() || mPositions.size() < 2) return;
    const int32_t last = static_cast<int32_t>(mPositions.size()) - 1;
    const int32_t from = mCurrent;
    // The direction flips at either end: with three positions, starting forward from 0, the
    // indices run 0, 1, 2, 1, 0.
    if (mForward) {
        if (from + 1 > last) {
            mCurrent = from - 1;
            mForward = 0;
        } else {
            mCurrent = from + 1;
        }
    } else if (from == 0) {
        mCurrent = 1;
        mForward = 1;
    } else {
        mCurrent = from - 1;
    }
    const IntPoint& a = mPositions[static_cast<size_t>(from)];
    const IntPoint& b = mPositions[static_cast<size_t>(mCurrent)];
    // mCurrent already holds the target while the slide runs.
    mMotion.Start(a.x, a.y, b.x, b.y, mMoveTime);
}

bool TConjunctWeightObject::OnMouseDown(const SceneMouseEvent& event) {
    if (!TObject::OnMouseDown(event)) return false;
    StepOn();
    for (TConjunctWeightObject* linked : mLinked) {
        // StepOn is called rather than OnMouseDown, so links of links are not followed and two
        // weights naming each other cannot loop. A linked weight still sliding misses this step.
        if (!linked->IsSliding()) linked->StepOn();
    }
    return true;
}

bool TConjunctWeightObject::Update(float dt) {
    TObject::Update(dt);
    if (mMotion.IsRunning()) {
        mMotion.Update(dt);
        SetPosition(mMotion.mCurrentX, mMotion.mCurrentY, true);
    }
    return false;
}

// --- TConjunctWeightParentObject --------------------------------------------------------

void TConjunctWeightParentObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mCorrectIndex = GetXmlInt(e, "cor_pos", 0);
}

void TConjunctWeightParentObject::OnLoaded() {
    mWeights.clear();
    // Only direct children are collected, not weights deeper in the tree.
    for (TObject* child : mChildren) {
        if (auto* weight = dynamic_cast<TConjunctWeightObject*>(child)) mWeights.push_back(weight);
    }
}

bool TConjunctWeightParentObject::IsSolved() const {
    for (const TConjunctWeightObject* weight : mWeights) {
        // The index changes when a slide starts, so a weight counts as placed before it has come
        // to rest. With no weights the answer is true.
        if (weight->mCurrent != mCorrectIndex) return false;
    }
    return true;
}

bool TConjunctWeightParentObject::Update(float dt) {
    TTransparentObject::Update(dt);
    if (!mLocked && IsSolved()) {
        RunEventStepLists(0);
        // Locking keeps the event lists from running again on the next update. A weight's Update
        // does not test the lock, so a slide under way can still finish.
        Lock();
        for (TConjunctWeightObject* weight : mWeights) weight->Lock();
    }
    return false;
}
