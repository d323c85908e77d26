// What a plain window gives the player through the window manager: its enter, down and
// leave sounds, and the hand cursor while the pointer is over a window that asks for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawingTest.h"
#include "FakeSoundBackend.h"
#include "core/InputEvent.h"
#include "core/sound/SoundManager.h"
#include "graphics/GameCursors.h"
#include "ui/Window.h"
#include "ui/WindowManager.h"

namespace {

// Drives one plain window with synthetic pointer events and checks which sound files get played
// and which cursor is current. SetUp writes small cursor and sound definitions to the test
// directory and loads them. Send feeds the window manager, and the results are read back through
// the fake backend's play list and the cursor's name. The play list is shared by all steps, so it
// has to be emptied between them.
class WindowFeedbackTest : public testsupport::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        Solid("ui/arrow.png", 4, 4, testsupport::kWhite);
        dir.Write("assets/cursors.xml",
                  "<root><cursors><cursor name='default' filename='ui/arrow'/>"
                  "<cursor name='hand' filename='ui/arrow'/></cursors></root>");
        LoadCursors("cursors.xml");
        dir.Write("assets/sounds.xml",
                  "<sounds><sound id='in' name='in'/><sound id='out' name='out'/><sound id='press' name='press'/>"
                  "</sounds>");
        GetSoundManager()->LoadSounds("sounds.xml");
    }
    void TearDown() override {
        testsupport::DestroyWindowManagerAndTestWindows();
        DestroyGameCursors();
        DestroySoundManager();
    }
    void Send(int type, int x, int y) {
        InputEvent e;
        e.type = type;
        // A move carries 0, meaning no button is held; for the left button events sent here the 1
        // is the button.
        e.param = type == kEventMove ? 0 : 1;
        e.x = x;
        e.y = y;
        GetWindowManager()->HandleEvent(e);
    }
    // Empties the list as it reads, so each check sees only the sounds played since the previous
    // call.
    std::vector<std::string> TakePlays() {
        std::vector<std::string> out;
        for (const auto& play : sound.mPlays) out.push_back(play.path);
        sound.mPlays.clear();
        return out;
    }
    std::string Cursor() const {
        TGameCursors* cursors = FindGameCursors();
        return cursors && cursors->GetCurrent() ? cursors->GetCurrent()->mName : "<none>";
    }

    // As a fixture member it also outlives TearDown, where the sound manager is destroyed.
    testsupport::FakeSoundBackend sound;  // before the sound manager exists
};

}  // namespace

TEST_F(WindowFeedbackTest, SoundsAndHandCursorFollowThePointer) {
    for (bool hand : {true, false}) {
        SCOPED_TRACE(hand ? "hand cursor" : "no hand cursor");
        auto* window = new TMyWindow();
        window->SetRect(100, 100, 50, 50);
        window->mEnterSound = "in";
        window->mLeaveSound = "out";
        window->mDownSound = "press";
        window->mHandCursor = hand;
        GetWindowManager()->PushWindow(window, true, 0);
        GetGameCursors()->SetDefault();
        // Drops anything played during setup, so the first check covers the move alone.
        TakePlays();

        // The window spans 100 to 150 on both axes, so 120,120 is inside and 300,300 below is
        // outside.
        Send(kEventMove, 120, 120);
        EXPECT_EQ(TakePlays(), std::vector<std::string>{"assets/in.ogg"});
        EXPECT_EQ(Cursor(), hand ? "hand" : "default");
        Send(kEventLeftDown, 120, 120);
        EXPECT_EQ(TakePlays(), std::vector<std::string>{"assets/press.ogg"});
        Send(kEventLeftUp, 120, 120);
        EXPECT_EQ(TakePlays(), std::vector<std::string>{});
        Send(kEventMove, 300, 300);
        EXPECT_EQ(TakePlays(), std::vector<std::string>{"assets/out.ogg"});
        EXPECT_EQ(Cursor(), "default");
        // The second pass starts with a new manager that has no hover left from this one.
        testsupport::DestroyWindowManagerAndTestWindows();
    }
}
