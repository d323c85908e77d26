// The step machine of a desktop driver: the game runs in real time in a window while a
// test script photographs it. Each step waits until its condition has held for a while;
// a shot step then prints "shown <name>" and waits for the script's go-ahead (the script
// creates the file named by an environment variable, the driver removes it) before it does
// what leads to the next step; an action step does it at once, without a word. After the
// last step the driver prints "done" and keeps running frames until the game is asked to
// quit, so that the script can stop it as a player would.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace drive {

// Prints a line of the driver's output and flushes it, for the script waiting on it.
void Say(const std::string& line);

// True once the file named by the environment variable exists; the file is removed.
bool NextRequested(const char* variable);

class StepScript {
public:
    using Condition = std::function<bool()>;
    using Action = std::function<void()>;

    // NEXT_FILE_VARIABLE: the environment variable naming the script's go-ahead file.
    explicit StepScript(const char* nextFileVariable);

    // A photograph: once READY has held for HOLD_MS, "shown NAME"; THEN after the go-ahead.
    StepScript& Shot(const std::string& name, Condition ready, uint32_t holdMs, Action then = {});
    // The same with the line made when it is due: "shown " followed by CAPTION().
    StepScript& Shot(std::function<std::string()> caption, Condition ready, uint32_t holdMs, Action then = {});
    // An action taken once READY has held for HOLD_MS.
    StepScript& Then(Condition ready, uint32_t holdMs, Action act);
    StepScript& Then(Action act) { return Then([] { return true; }, 0, std::move(act)); }

    // Runs the game's frames (each followed by EACH_FRAME) through the steps until the game
    // is asked to quit or LIMIT_MS have passed.
    void Run(const Action& eachFrame = {}, uint32_t limitMs = 600000);

private:
    struct Step {
        std::function<std::string()> caption;  // empty for an action step
        Condition ready;
        uint32_t holdMs = 0;
        Action then;
    };
    // One frame's worth of the current step.
    void Advance();
    void NextStep();

    const char* mNextFileVariable;
    std::vector<Step> mSteps;
    size_t mCurrent = 0;
    bool mHeld = false;  // the current step's condition holds, since mHeldSince
    uint32_t mHeldSince = 0;
    bool mWaiting = false;  // shown; waiting for the go-ahead
    bool mDone = false;
};

}  // namespace drive
