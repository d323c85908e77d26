// Fly windows and message boxes from description files written by the tests: the flight
// in (first along x, then along y), the stay, the flight out by itself, on a button or on
// Close, the fade that holds the close back, the listener's calls in order, and the sounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DrawingTest.h"
#include "FakeSoundBackend.h"
#include "core/InputEvent.h"
#include "core/Termins.h"
#include "core/Xml.h"
#include "core/sound/SoundManager.h"
#include "render/Display.h"
#include "graphics/GameCursors.h"
#include "ui/Button.h"
#include "ui/FlyWindow.h"
#include "ui/MessageBox.h"
#include "ui/SimpleTextImage.h"
#include "ui/UIBaseBox.h"
#include "ui/WindowManager.h"

using testsupport::kGreen;

namespace {

// Writes down every call of the fly listener as "<call> <id> [<more>]".
struct FlyRecorder : TFlyWindowListener {
    std::vector<std::string> log;
    void Note(const std::string& what) { log.push_back(what); }
    void OnFlyInStart(TMyWindow*, int id) override { Note("instart " + std::to_string(id)); }
    void OnFlyInEnd(TMyWindow*, int id) override { Note("inend " + std::to_string(id)); }
    void OnFlyWindowClosed(TMyWindow*, int id, int result) override {
        Note("closed " + std::to_string(id) + " " + std::to_string(result));
    }
    void OnFlyButtonClick(int parentId, TMyWindow*, int buttonId, TMyButton*) override {
        Note("button " + std::to_string(parentId) + " " + std::to_string(buttonId));
    }
    void OnFlyOutStart(TMyWindow*, int id) override { Note("outstart " + std::to_string(id)); }
    void OnFlyWindowShow(TMyWindow*, int id) override { Note("show " + std::to_string(id)); }
    void OnFlyWindowHide(TMyWindow*, int id) override { Note("hide " + std::to_string(id)); }
};

// Notes when the window manager takes it out and when it is deleted.
struct WatchedBox : TMessageBoxOkCancelWindow, TMyWindowListener {
    explicit WatchedBox(FlyRecorder* recorder)
        : TMessageBoxOkCancelWindow(recorder, "quit", "sureexit", 20), recorder(recorder) {
        SetListener(this);
    }
    ~WatchedBox() override { recorder->Note("deleted"); }
    void OnWindowClosed(TMyWindow*) override { recorder->Note("removed"); }
    FlyRecorder* recorder;
};

class FlyWindowTest : public testsupport::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        gVirtualWidth = 1360;
        gVirtualHeight = 768;
        dir.Write("assets/sounds.xml",
                  "<sounds><sound id='flywindow' name='fly'/><sound id='in' name='in'/>"
                  "<sound id='out' name='out'/></sounds>");
        GetSoundManager()->LoadSounds("sounds.xml");
    }
    void TearDown() override {
        DestroyWindowManager();
        DestroyGameCursors();
        DestroySoundManager();
        DestroyTermins();
    }
    // A fly window file: the "window" object with the given attributes, then more objects.
    std::string Describe(const std::string& windowAttributes, const std::string& more = "") {
        dir.Write("assets/ui/fly.xml",
                  "<ui><object name='window' type='flywindow' w='200' h='100' " + windowAttributes + "/>" + more +
                      "</ui>");
        return "ui/fly.xml";
    }
    static int CentreX(const TMyWindow& w) { return w.GetX() + w.GetWidth() / 2; }
    static int CentreY(const TMyWindow& w) { return w.GetY() + w.GetHeight() / 2; }
    void Click(int x, int y) {
        TMyWindowManager* manager = GetWindowManager();
        for (int type : {kEventMove, kEventLeftDown, kEventLeftUp}) {
            InputEvent e;
            e.type = type;
            e.param = type == kEventMove ? 0 : 1;
            e.x = x;
            e.y = y;
            manager->HandleEvent(e);
        }
    }
    // Updates the window manager in 10 ms steps for the given time.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 100.0f + 0.5f); ++i) GetWindowManager()->Update(0.01f);
    }

    testsupport::FakeSoundBackend sound;  // before the manager exists
    FlyRecorder recorder;
};

}  // namespace

TEST_F(FlyWindowTest, FliesAlongXThenAlongYToItsPlace) {
    struct Step {
        float dt;
        int x, y, state;
    };
    struct Case {
        const char* attributes;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        // Only vertical: arrives after half the time.
        {"x1='680' y1='-200' x='680' y='384' time='1'",
         {{0.01f, 680, -200, 1}, {0.25f, 680, 92, 1}, {0.24f, 680, 372, 1}, {0.01f, 680, 384, 2}}},
        // 0.5 s along x, then 0.5 s along y (the update in which x arrives moves y too); -1 is
        // the middle of the canvas.
        {"x1='0' y1='0' x='-1' y='-1' time='1'",
         {{0.01f, 0, 0, 1},
          {0.25f, 340, 0, 1},
          {0.24f, 666, 0, 1},
          {0.01f, 680, 7, 1},
          {0.24f, 680, 192, 1},
          {0.25f, 680, 384, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        recorder.log.clear();
        TFlyWindow window(&recorder, true, Describe(std::string(c.attributes) + " stay='-1'"));
        EXPECT_EQ(window.GetState(), TFlyWindow::kSetUp);
        EXPECT_EQ(recorder.log, std::vector<std::string>{"instart 0"});
        EXPECT_EQ(window.GetResult(), 0);
        for (const Step& s : c.steps) {
            window.Update(s.dt);
            EXPECT_EQ(CentreX(window), s.x);
            EXPECT_EQ(CentreY(window), s.y);
            EXPECT_EQ(window.GetState(), s.state);
            EXPECT_EQ(window.IsInteractive(), s.state == TFlyWindow::kShown);
        }
        EXPECT_EQ(recorder.log, (std::vector<std::string>{"instart 0", "inend 0"}));
        // Stays for good with a stay of -1.
        window.Update(100.0f);
        EXPECT_EQ(window.GetState(), TFlyWindow::kShown);
        EXPECT_FALSE(window.mFinished);
    }
}

TEST_F(FlyWindowTest, FliesOutByItselfAfterTheStayWithResultZero) {
    TFlyWindow window(&recorder, true, Describe("x1='680' y1='384' x='680' y='384' x2='680' y2='1000' "
                                                "time='1' stay='2'"));
    window.Update(0.01f);
    window.Update(0.01f);
    ASSERT_EQ(window.GetState(), TFlyWindow::kShown);
    window.Update(1.9f);
    EXPECT_EQ(window.GetState(), TFlyWindow::kShown);
    EXPECT_FALSE(window.Update(0.1f));
    EXPECT_EQ(window.GetState(), TFlyWindow::kFlyingOut);
    EXPECT_FALSE(window.Update(0.25f));
    EXPECT_EQ(CentreY(window), 692);
    EXPECT_TRUE(window.Update(0.25f));
    EXPECT_EQ(window.GetState(), TFlyWindow::kClosed);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"instart 0", "inend 0", "outstart 0", "closed 0 0"}));
}

TEST_F(FlyWindowTest, FadingFlyOutClosesOnlyWhenTransparent) {
    TFlyWindow window(&recorder, true, Describe("x1='680' y1='384' x='680' y='384' x2='0' y2='384' time='0.5' "
                                                "stay='-1' fade='1' alphatime='0.5'"));
    window.Update(0.01f);
    window.Update(0.01f);
    ASSERT_EQ(window.GetState(), TFlyWindow::kShown);
    window.Close(7);
    EXPECT_EQ(window.GetResult(), 7);
    EXPECT_FALSE(window.Update(0.25f));
    EXPECT_EQ(CentreX(window), 0);
    EXPECT_NEAR(window.mAlpha, 0.5f, 1e-5f);
    EXPECT_EQ(window.GetState(), TFlyWindow::kFlyingOut);
    EXPECT_TRUE(window.Update(0.25f));
    EXPECT_EQ(window.mAlpha, 0.0f);
    EXPECT_EQ(recorder.log.back(), "closed 0 7");
}

TEST_F(FlyWindowTest, CloseWhileFlyingInFliesOutFromWhereItIs) {
    TFlyWindow window(&recorder, true, Describe("x1='0' y1='384' x='680' y='384' x2='0' y2='384' time='1'"));
    window.Update(0.01f);
    window.Update(0.25f);
    ASSERT_EQ(CentreX(window), 340);
    window.Close(1);
    window.Update(0.25f);
    EXPECT_EQ(CentreX(window), 170);
    window.Update(0.25f);
    EXPECT_EQ(window.GetState(), TFlyWindow::kClosed);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"instart 0", "outstart 0", "closed 0 1"}));
}

TEST_F(FlyWindowTest, ButtonClickReportsTheButtonAndClosesWithItsId) {
    Solid("btn.png", 40, 80, kGreen);
    auto* window = new TFlyWindow(
        &recorder, true,
        Describe("x1='680' y1='384' x='680' y='384' x2='680' y2='-300' time='0.5' stay='-1'",
                 "<object name='go' type='button' image='btn' states='4' x='20' y='30' id='9'/>"));
    TMyWindowManager* manager = GetWindowManager();
    manager->ShowPopup(window);
    Run(0.1f);
    ASSERT_EQ(window->GetState(), TFlyWindow::kShown);
    // The window's top-left corner is (580, 334).
    Click(580 + 25, 334 + 35);
    EXPECT_EQ(window->GetResult(), 9);
    Run(0.3f);
    EXPECT_TRUE(manager->Popups().empty());
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"instart 0", "show 0", "inend 0", "button 0 9", "outstart 0",
                                                      "closed 0 9", "hide 0"}));
}

TEST_F(FlyWindowTest, OkCancelBoxReportsTheCancelButtonAfterTheFlyOutStart) {
    Solid("btn.png", 40, 80, kGreen);
    dir.Write("assets/ui/mbokcancel.xml", R"(<ui>
        <object name='window' type='flywindow' w='300' h='200' x1='680' y1='-100' x='-1' y='-1' x2='680' y2='900'
                time='0.4' stay='-1'/>
        <object name='ok' type='button' image='btn' states='4' x='40' y='150' id='1'/>
        <object name='cancel' type='button' image='btn' states='4' x='220' y='150' id='2'/></ui>)");
    auto* box = new WatchedBox(&recorder);
    EXPECT_EQ(box->mId, 20);
    TMyWindowManager* manager = GetWindowManager();
    manager->ShowPopup(box);
    Run(0.5f);
    ASSERT_EQ(box->GetState(), TFlyWindow::kShown);
    // The box's top-left corner is (530, 284).
    Click(530 + 230, 284 + 160);
    EXPECT_EQ(box->GetResult(), 2);
    Run(0.3f);
    EXPECT_TRUE(manager->Popups().empty());
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"instart 0", "show 20", "inend 20", "outstart 20",
                                                      "closed 20 2", "removed", "hide 20", "deleted"}));
}

TEST_F(FlyWindowTest, MessageBoxLabelsShowTheLocalisedTerms) {
    dir.Write("assets/termins.xml", R"(<Workbook><Worksheet><Table>
        <Row><Cell><Data>quit</Data></Cell><Cell><Data>Leaving?</Data></Cell></Row>
        <Row><Cell><Data>sureexit</Data></Cell><Cell><Data>Really quit the game?</Data></Cell></Row>
        </Table></Worksheet></Workbook>)");
    ASSERT_TRUE(GetTermins()->LoadXml("termins.xml"));
    dir.Write("assets/ui/mbok.xml", R"(<ui><object name='window' type='flywindow' time='0'/>
        <object name='caption' type='imagetext' w='100' h='20'/>
        <object name='mess' type='imagetext' w='100' h='60'/></ui>)");
    TMessageBoxOkWindow box(nullptr, "quit", "sureexit", -1);
    ASSERT_NE(box.GetCaptionLabel(), nullptr);
    ASSERT_NE(box.GetMessageLabel(), nullptr);
    EXPECT_EQ(box.GetCaptionLabel()->mText, u"Leaving?");
    EXPECT_EQ(box.GetMessageLabel()->mText, u"Really quit the game?");
    // A key without a term shows itself.
    box.SetTexts("", "nosuchterm");
    EXPECT_EQ(box.GetCaptionLabel()->mText, u"");
    EXPECT_EQ(box.GetMessageLabel()->mText, u"nosuchterm");

    // A file without the labels skips the texts.
    dir.Write("assets/ui/mbok.xml", "<ui><object name='window' type='flywindow' time='0'/></ui>");
    TMessageBoxOkWindow bare(nullptr, "quit", "sureexit", -1);
    EXPECT_EQ(bare.GetCaptionLabel(), nullptr);
    bare.SetTexts("quit", "sureexit");
}

TEST_F(FlyWindowTest, FlySoundsPlayAtTheStartOfEachFlight) {
    struct Case {
        const char* attributes;
        const char* inFile;
        const char* outFile;
    };
    const Case cases[] = {
        {"", "assets/fly.ogg", "assets/fly.ogg"},
        {"flyinsound='in' flyoutsound='out'", "assets/in.ogg", "assets/out.ogg"},
        {"flyinsound='' flyoutsound=''", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        sound.mPlays.clear();
        TFlyWindow window(nullptr, true, Describe(std::string("time='0.2' ") + c.attributes));
        ASSERT_EQ(sound.mPlays.size(), c.inFile ? 1u : 0u);
        if (c.inFile) {
            EXPECT_EQ(sound.mPlays[0].path, c.inFile);
        }
        window.Close(0);
        ASSERT_EQ(sound.mPlays.size(), c.outFile ? 2u : 0u);
        if (c.outFile) {
            EXPECT_EQ(sound.mPlays[1].path, c.outFile);
        }
    }
}

TEST_F(FlyWindowTest, WindowWithoutFlyParametersClosesAtOnceWhenAskedTo) {
    dir.Write("assets/ui/plain.xml", "<ui><object name='other' type='flywindow' time='1'/></ui>");
    auto* window = new TFlyWindow(&recorder, true, "ui/plain.xml");
    EXPECT_EQ(window->GetState(), TFlyWindow::kShown);
    TMyWindowManager* manager = GetWindowManager();
    manager->ShowPopup(window);
    manager->Update(0.01f);
    // Never moves by itself: centred on the canvas origin.
    EXPECT_EQ(CentreX(*window), 0);
    EXPECT_EQ(CentreY(*window), 0);
    window->Close(5);
    manager->Update(0.01f);
    EXPECT_TRUE(manager->Popups().empty());
    EXPECT_EQ(recorder.log,
              (std::vector<std::string>{"instart 0", "show 0", "outstart 0", "closed 0 5", "hide 0"}));
}

TEST_F(FlyWindowTest, FileLoadedAfterConstructionStillFliesIn) {
    const std::string path = Describe("x1='0' y1='384' x='680' y='384' time='1' stay='-1'");
    TFlyWindow window(&recorder, false, path);
    EXPECT_EQ(window.GetState(), TFlyWindow::kShown);
    EXPECT_TRUE(window.mChildren.empty());
    window.LoadDescription(path, true);
    EXPECT_EQ(window.GetState(), TFlyWindow::kSetUp);
    window.Update(0.01f);
    window.Update(0.5f);
    EXPECT_EQ(window.GetState(), TFlyWindow::kShown);
    EXPECT_EQ(CentreX(window), 680);
}

// The fly description belongs to the window's holder: a new holder (here through the
// described window's own loader, as a subclass may call it) must not leave the fly window
// reading the old one's freed description (AddressSanitizer stops the test otherwise).
TEST_F(FlyWindowTest, NewHolderDropsTheOldFlyDescription) {
    TFlyWindow window(nullptr, true, Describe("time='1' stay='0.5' fade='1' alphatime='0.2'"));
    ASSERT_NE(window.GetFlyInfo(), nullptr);
    dir.Write("assets/ui/other.xml", "<ui><object name='window' type='window' w='50' h='40'/></ui>");
    window.TClassicWindow::LoadDescription("ui/other.xml", true);
    EXPECT_EQ(window.GetFlyInfo(), nullptr);
    for (int i = 0; i < 200; ++i) window.Update(0.01f);
}

// A time that is not a finite number flies like a time of 0: shown at once, flying out
// after the stay and closing, where an infinite time never arrived and a NaN one gave the
// window a NaN position.
TEST_F(FlyWindowTest, NonFiniteTimeFliesLikeNoTime) {
    auto trace = [&](const std::string& time) {
        TFlyWindow window(nullptr, true,
                          Describe("x1='0' y1='384' x='680' y='384' x2='0' y2='100' stay='0.5' fade='1' alphatime='" +
                                   time + "' time='" + time + "'"));
        std::vector<std::string> steps;
        for (int i = 0; i < 6; ++i) {
            const bool done = window.Update(0.3f);
            steps.push_back(std::to_string(window.GetState()) + " " + std::to_string(CentreX(window)) + "," +
                            std::to_string(CentreY(window)) + (done ? " done" : ""));
            if (done) break;
        }
        return steps;
    };
    const std::vector<std::string> none = trace("0");
    ASSERT_NE(none.back().find("done"), std::string::npos);
    for (const char* time : {"inf", "-inf", "nan"}) {
        SCOPED_TRACE(time);
        EXPECT_EQ(trace(time), none);
    }
    // A start point at the int limit is cut to the farthest place a description may give,
    // and the window's corner lies half its width left of it, without overflowing.
    TFlyWindow edge(nullptr, true, Describe("x1='-2147483648' y1='384' x='680' y='384' time='1' stay='-1'"));
    edge.Update(0.01f);
    EXPECT_EQ(edge.GetX(), -kFarthestXmlPlace - edge.GetWidth() / 2);
}

// A listener that goes (a screen replaced while its popup was up, a popup closed while one
// it opened was still up) takes the fly windows reporting to it along: they leave the
// window manager's lists and are deleted, and no call reaches the deleted listener, also
// when it goes in the middle of one of those windows' own updates.
TEST_F(FlyWindowTest, ListenerThatGoesTakesItsFlyWindowsAlong) {
    // A fly window that is itself a listener (as a profiles window is for the name window
    // it opens) and notes its deletion.
    struct Popup : TFlyWindow, TFlyWindowListener {
        Popup(TFlyWindowListener* listener, const std::string& path, bool* deleted)
            : TFlyWindow(listener, true, path), deleted(deleted) {}
        ~Popup() override { *deleted = true; }
        bool* deleted;
    };
    // Deletes itself when its window has arrived.
    struct LeavingOwner final : FlyRecorder {
        void OnFlyInEnd(TMyWindow* window, int id) override {
            FlyRecorder::OnFlyInEnd(window, id);
            if (leaveOnArrival) delete this;
        }
        bool leaveOnArrival = false;
    };
    enum When { kBetweenUpdates, kDuringItsUpdate, kWhileDelayed };
    struct Case {
        const char* name;
        When when;
        bool nested;  // the window opened a popup of its own, which goes too
    } cases[] = {
        {"between updates", kBetweenUpdates, false},
        {"between updates, with a popup of its own", kBetweenUpdates, true},
        {"during the window's own update", kDuringItsUpdate, true},
        {"while the window waits for its delay", kWhileDelayed, false},
    };
    const std::string path = Describe("x1='0' y1='384' x='680' y='384' time='0.2' stay='-1'");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DestroyWindowManager();
        TMyWindowManager* manager = GetWindowManager();
        auto* owner = new LeavingOwner();
        bool deleted = false, innerDeleted = false, otherDeleted = false;
        auto* popup = new Popup(owner, path, &deleted);
        if (c.when == kWhileDelayed) popup->mShowDelay = 1.0f;
        manager->ShowPopup(popup);
        Popup* inner = nullptr;
        if (c.nested) {
            inner = new Popup(popup, path, &innerDeleted);
            manager->ShowPopup(inner);
        }
        // Someone else's popup stays.
        FlyRecorder otherOwner;
        auto* other = new Popup(&otherOwner, path, &otherDeleted);
        manager->ShowPopup(other);
        manager->Update(0.01f);
        if (c.when == kDuringItsUpdate) {
            owner->leaveOnArrival = true;
            Run(0.5f);
        } else {
            delete owner;
        }
        EXPECT_TRUE(deleted);
        EXPECT_EQ(innerDeleted, c.nested);
        EXPECT_FALSE(otherDeleted);
        EXPECT_EQ(manager->Popups(), std::vector<TMyWindow*>{other});
        EXPECT_TRUE(manager->DelayedPopups().empty());
        // Further updates and the shutdown touch nothing that went.
        Run(1.5f);
        DestroyWindowManager();
        EXPECT_TRUE(otherDeleted);
    }
}
