// The fixture of the menu tests: a work folder with the game's own descriptions copied
// in where a test asks for them, a software canvas, a recording sound back end with the
// sound ids the screens play, and the canvas of the game.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawingTest.h"
#include "FakeSoundBackend.h"
#include "TestSupport.h"
#include "core/Termins.h"
#include "core/sound/SoundManager.h"
#include "render/Display.h"
#include "graphics/GameCursors.h"
#include "ui/WindowManager.h"

namespace testsupport {

class MenuScreenTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        gVirtualWidth = 1360;
        gVirtualHeight = 768;
        std::string sounds = "<sounds>";
        for (const char* id : {"tipwindow", "flywindow", "gotstar", "newpair", "getreward", "mainmenu"})
            sounds += std::string("<sound id='") + id + "' name='" + id + "'/>";
        sounds += "<music id='mainmenu' name='music/mainmenu'/></sounds>";
        dir.Write("assets/sounds.xml", sounds);
        GetSoundManager()->LoadSounds("sounds.xml");
    }
    void TearDown() override {
        DestroyWindowManager();
        DestroyGameCursors();
        DestroySoundManager();
        DestroyTermins();
        // Every picture drawn on the canvas goes before it (WayInFixture.cpp says why).
        EXPECT_EQ(SoftwareCanvas::PicturesHoldingTextures(), std::vector<std::string>{})
            << "pictures that outlive the canvas";
    }
    // Copies a description the game ships ("ui/tip.xml") into the work folder.
    void Ship(const std::string& name) {
        const std::string text = ReadFile(SourceDir() + "/assets/" + name);
        ASSERT_FALSE(text.empty()) << name;
        dir.Write("assets/" + name, text);
    }
    // How often a sound id was played.
    size_t Plays(const std::string& id) const { return sound.PlaysOf("/" + id + ".ogg").size(); }

    FakeSoundBackend sound;  // before the manager exists
};

}  // namespace testsupport
