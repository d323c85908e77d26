// The whole game on its shipped demo assets, started as the application starts it but on a
// software canvas (the start-up's loads, screens and popups, a fresh user folder), driven by
// the window manager's own input routing and drawn at scale 1 as the canvas texture is.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SoftwareCanvas.h"
#include "core/InputEvent.h"
#include "ui/WindowManager.h"

namespace testsupport {

class ShippedGameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // What a test puts into the emptied user folder before the game starts on it.
    virtual void PrepareUserFolder() {}
    // The game's start on the user folder as it is: texts, profile reader, settings, start-up.
    static void StartGame();
    // A normal exit, then the game started again on the same user folder as a new process
    // would start it. `exitLog`, when given, takes the exit's log (the next start empties it);
    // `afterExit`, when given, runs between the exit and the new start.
    static void ExitAndStartAgain(std::string* exitLog = nullptr, const std::function<void()>& afterExit = nullptr);

    static TMyWindowManager* Manager();
    static void Step(float dt = kStep);
    static void Run(float seconds);
    // Steps until the condition holds, at most 15 s of game time; its last answer.
    static bool RunUntil(const std::function<bool()>& done);
    // No fade between screens, every fly window at rest in its place, none waiting.
    static bool AtRest();
    // Runs until the screens rest, then a little longer for their own fades.
    static void Settle();
    // The top-most screen of that class on the stack (a tip bubble may lie over it).
    template <class T>
    static T* Screen() {
        const auto& stack = Manager()->Stack();
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            if (auto* screen = dynamic_cast<T*>(*it)) return screen;
        return nullptr;
    }
    // The screen of that class has taken the stack's top and the screens rest.
    template <class T>
    static bool Reached() {
        return RunUntil([] { return Screen<T>() != nullptr && AtRest(); });
    }
    static TMyWindow* TopPopup();
    // Every popup taken away, shown or waiting.
    static void RemovePopups();

    static void Send(int type, int x, int y);
    static void MoveTo(int x, int y) { Send(kEventMove, x, y); }
    static void ClickAt(int x, int y);
    static void Centre(const TMyWindow* window, int& x, int& y);
    static void Click(const TMyWindow* window);
    static void ClickChild(TMyWindow* parent, const char* name);
    static void Key(int32_t key);

    // A player who has chosen a difficulty and seen the tips, on the board of a level, its
    // first help page taken away: the board waits for the player.
    void PlayLevel(int stage, int level);
    // The window stack and popups drawn with that canvas offset (0 full screen, -168 the
    // 4:3 crop), on black.
    CanvasImage DrawAt(int offsetX);

    static constexpr float kStep = 0.02f;
    SoftwareCanvas canvas;
};

}  // namespace testsupport
