/*
 * Takes a running game through a queue of steps, looking at the current one once after each frame.
 * Shot and Then only add to the queue; Run drives it through Advance, which tests the condition,
 * times the hold and hands over to NextStep. At most one step finishes per frame, so an action
 * gets a frame to take effect before the next condition is tested.
 */
#include "StepScript.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/GameApp.h"
#include "core/AppState.h"

namespace drive {

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// An unset variable counts as no request. Because the file is removed, one file releases one step.
bool NextRequested(const char* variable) {
    const char* path = std::getenv(variable);
    if (!path || access(path, F_OK) != 0) return false;
    unlink(path);
    return true;
}

StepScript::StepScript(const char* nextFileVariable) : mNextFileVariable(nextFileVariable) {}

StepScript& StepScript::Shot(const std::string& name, Condition ready, uint32_t holdMs, Action then) {
    return Shot([name] { return name; }, std::move(ready), holdMs, std::move(then));
}

StepScript& StepScript::Shot(std::function<std::string()> caption, Condition ready, uint32_t holdMs, Action then) {
    mSteps.push_back(Step{std::move(caption), std::move(ready), holdMs, std::move(then)});
    return *this;
}

StepScript& StepScript::Then(Condition ready, uint32_t holdMs, Action act) {
    mSteps.push_back(Step{{}, std::move(ready), holdMs, std::move(act)});
    return *this;
}

void StepScript::Run(const Action& eachFrame, uint32_t limitMs) {
    const uint32_t start = SDL_GetTicks();
    while (!gAppState.mQuit && SDL_GetTicks() - start < limitMs) {
        RunFrame();
        if (eachFrame) eachFrame();
        Advance();
    }
}

void StepScript::Advance() {
    if (mCurrent >= mSteps.size()) {
        if (!mDone) Say("done");
        mDone = true;
        return;
    }
    Step& step = mSteps[mCurrent];
    if (mWaiting) {
        if (NextRequested(mNextFileVariable)) NextStep();
        return;
    }
    if (!step.ready()) {
        // A single frame with the condition false restarts the hold from zero.
        mHeld = false;
        return;
    }
    const uint32_t now = SDL_GetTicks();
    if (!mHeld) mHeldSince = now;
    mHeld = true;
    // A few frames at rest, so that the last one drawn shows it.
    if (now - mHeldSince < step.holdMs) return;
    if (step.caption) {
        Say("shown " + step.caption());
        mWaiting = true;
    } else {
        NextStep();
    }
}

void StepScript::NextStep() {
    // Copied out first, since the action may queue more steps and so move the vector's storage;
    // mCurrent is already on the next step when it runs.
    Action then = mSteps[mCurrent].then;
    mHeld = mWaiting = false;
    ++mCurrent;
    if (then) then();
}

}  // namespace drive
