/*
 * Compares the symbols on a set of wheels with a stored combination. OnLoaded makes the lock the
 * listener of its wheels, whose OnRotated calls lead to Matches; a match runs list 0 and starts
 * the timer that Update counts down to list 1. Wheels and values are paired by child order, so
 * reordering the wheels changes the solution.
 */
#include "scene_objects/puzzles/CaseLock.h"

#include <cstdlib>

#include "core/Log.h"
#include "core/Xml.h"

void TCaseLockObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mDelay = GetXmlFloat(e, "delay", 1.0f);
    mCombination.clear();
    const std::string text = GetXmlString(e, "combination");
    if (text.empty()) return;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // After the last comma the count is huge and substr stops at the end of the text: "3,1,4"
        // gives 3, 1 and 4. A piece that is not a number becomes 0.
        mCombination.push_back(static_cast<int32_t>(std::atoi(text.substr(start, comma - start).c_str())));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

void TCaseLockObject::OnLoaded() {
    TTransparentObject::OnLoaded();
    size_t wheels = 0;
    for (TObject* child : mChildren) {
        if (auto* wheel = dynamic_cast<TSlideImageRotator*>(child)) {
            wheel->mListener = this;
            ++wheels;
        }
    }
    if (mCombination.size() < wheels)
        GetLog()->Write("case_lock %s: %d combination values for %d wheels, it cannot be opened", GetName().c_str(),
                        static_cast<int>(mCombination.size()), static_cast<int>(wheels));
}

bool TCaseLockObject::Matches() const {
    size_t i = 0;
    for (const TObject* child : mChildren) {
        const auto* wheel = dynamic_cast<const TSlideImageRotator*>(child);
        if (!wheel) continue;
        // The index counts wheels only, so other children in between do not shift the pairing, and
        // surplus values are ignored.
        if (i >= mCombination.size() || wheel->GetSymbol() != mCombination[i]) return false;
        ++i;
    }
    return true;
}

void TCaseLockObject::OnRotated() {
    if (!Matches()) return;
    RunEventStepLists(0);
    if (mDelay > 0.0f) mDelayTimer.Start(mDelay);
}

bool TCaseLockObject::Update(float dt) {
    TTransparentObject::Update(dt);
    if (mDelayTimer.mActive && mDelayTimer.Update(dt)) RunEventStepLists(1);
    return false;
}

void TCaseLockObject::Lock() {
    TObject::Lock();
    for (TObject* child : mChildren) child->Lock();
}

void TCaseLockObject::Unlock() {
    mLocked = 0;
    for (TObject* child : mChildren) child->Unlock();
}
