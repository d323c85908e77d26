// The way-in screens on the shipped demo assets: a software canvas as the renderer, the
// shared UI styles, fonts, terms, rule presets and stages loaded from the build's assets,
// a fresh player list in the test's own user folder, and the window manager and the fonts
// released after each test, before the canvas their pictures were drawn on. Helpers drive
// windows through the window manager's input routing.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "SoftwareCanvas.h"
#include "TestSupport.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "ui/Window.h"

class TFlyWindow;
class TMyButton;

namespace testsupport {

class WayInFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TMySettings& Settings() { return *static_cast<TMySettings*>(gAppState.mSettings); }
    // Players added straight through the settings object (each becomes current and saved).
    void AddPlayers(std::initializer_list<const char*> names);
    // Runs the window manager until the condition holds or about ten seconds of game
    // time have passed; the condition's last answer.
    template <class Condition>
    bool RunUntil(Condition done, float step = 0.05f) {
        for (int i = 0; i < 200; ++i) {
            if (done()) return true;
            Step(step);
        }
        return done();
    }
    void Step(float dt);
    // A left click at canvas coordinates through the manager's routing.
    void Click(int x, int y);
    void ClickWindow(TMyWindow* window);
    // Steps until the fly window rests at its place and takes input.
    bool WaitShown(TFlyWindow* window);
    // The top-most popup of that window id, or null.
    TMyWindow* FindPopup(int id);

    SoftwareCanvas canvas;
};

}  // namespace testsupport
