/*
 * Checks the shared interface description and its pictures by building real widgets from them and
 * reading pixels back from a software canvas. The fixture moves to the build folder and fills
 * gUIInfoHolder from ui/interface.xml; the tests then describe a small screen that names a shared
 * style, apply it to a widget and compare sizes and colours. The last test also loads the terms
 * and fonts, which its message boxes need before they are built. The expected sizes, sample points
 * and colour limits follow the artwork, so new pictures may need new numbers.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SoftwareCanvas.h"
#include "TestSupport.h"
#include "core/Termins.h"
#include "core/TextUtils.h"
#include "core/Xml.h"
#include "core/sound/SoundManager.h"
#include "render/Display.h"
#include "graphics/GameCursors.h"
#include "graphics/fonts/FontManager.h"
#include "ui/Button.h"
#include "ui/MessageBox.h"
#include "ui/ProgressBar.h"
#include "ui/SimpleTextImage.h"
#include "ui/Slider.h"
#include "ui/UIInfoHolder.h"

using testsupport::Rgba;

namespace {

// The shipped assets resolve against the build folder.
class DemoInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(canvas.Ok());
        char buffer[4096];
        ASSERT_NE(getcwd(buffer, sizeof(buffer)), nullptr);
        oldDir = buffer;
        ASSERT_EQ(chdir(testsupport::BuildDir().c_str()), 0);
        TiXmlElement* root = LoadXml("ui/interface.xml");
        ASSERT_NE(root, nullptr);
        gUIInfoHolder.Load(root);
        // The holder has read what it needs by now; root must not be used after this.
        ReleaseSharedXml();
    }
    // The working directory belongs to the whole process, so later tests would otherwise start in
    // the build folder.
    void TearDown() override { ASSERT_EQ(chdir(oldDir.c_str()), 0); }

    // The result belongs to the holder, which has to outlive its use; the parsed document is gone
    // on return. It is null if the object is not a button. The attributes are pasted into the XML
    // as they are, so they must be well formed.
    TUIMyButton* Describe(TUIInfoHolder& holder, const std::string& attributes) {
        TiXmlDocument doc;
        doc.Parse(("<screen><object name='b' type='button' " + attributes + "/></screen>").c_str());
        holder.Load(doc.RootElement());
        return dynamic_cast<TUIMyButton*>(holder.FindInfo("b"));
    }

    testsupport::SoftwareCanvas canvas;
    std::string oldDir;
};

}  // namespace

TEST_F(DemoInterfaceTest, SharedStylesLoad) {
    // The cast gives null both for a missing style and for one of another class, so one check
    // covers both.
    for (const char* name : {"button", "smallbutton", "checkbox"})
        EXPECT_NE(dynamic_cast<const TUIButtonStyle*>(gUIInfoHolder.FindStyle(name)), nullptr) << name;
    for (const char* name : {"text", "smalltext", "title", "link"})
        EXPECT_NE(dynamic_cast<const TUITextStyle*>(gUIInfoHolder.FindStyle(name)), nullptr) << name;
}

TEST_F(DemoInterfaceTest, ButtonStripsShowFourDifferentStates) {
    struct Case {
        const char* style;
        int w, h;
    };
    for (const Case& c : {Case{"button", 220, 60}, Case{"smallbutton", 140, 44}, Case{"checkbox", 40, 40}}) {
        SCOPED_TRACE(c.style);
        TUIInfoHolder screen;
        TMyButton button;
        button.ApplyInfo(Describe(screen, std::string("style='") + c.style + "' x='300' y='200'"));
        ASSERT_TRUE(button.GetImage().GetTexture().IsValid());
        EXPECT_EQ(button.GetWidth(), c.w);
        EXPECT_EQ(button.GetHeight(), c.h);
        std::vector<Rgba> seen;
        for (int state = 0; state < 4; ++state) {
            // The states lie below each other in one picture: state 2 of the 60-pixel button
            // starts at y = 120.
            EXPECT_EQ(button.GetCell(state).y, state * c.h);
            canvas.Clear({0, 0, 0, 0});
            // This call also draws the state, so the canvas can be read without a Draw.
            button.SelectStateImage(state, 0);
            // A point a third of the way down, inside the rim.
            const Rgba at = canvas.At(300 + c.w / 2 + c.w / 5, 200 + c.h / 3);
            // Each state is compared with all earlier ones, so no two of the four may look alike.
            for (const Rgba& other : seen) EXPECT_FALSE(at.Near(other, 12)) << testsupport::ToString(at);
            seen.push_back(at);
        }
    }
}

TEST_F(DemoInterfaceTest, CheckboxStyleToggles) {
    TUIInfoHolder screen;
    TMyButton box;
    box.ApplyInfo(Describe(screen, "style='checkbox' x='10' y='10'"));
    EXPECT_TRUE(box.mCheckbox);
    // The hit area is enlarged around the 40-pixel box.
    EXPECT_TRUE(box.ContainsPoint(6, 6));
    box.OnMouseDown(MouseInfo{5, 5, 1});
    box.OnMouseUp(MouseInfo{5, 5, 1});
    EXPECT_TRUE(box.mChecked);
}

TEST_F(DemoInterfaceTest, ProgressBarPictures) {
    const TUIBaseBox* info = gUIInfoHolder.FindInfo("progressbar");
    ASSERT_NE(info, nullptr);
    std::vector<std::string> names;
    // The description packs two picture names into one parameter, first the bar and then the
    // frame.
    SplitString(info->mParam.c_str(), ';', names);
    ASSERT_EQ(names.size(), 2u);
    TProgressBar bar;
    bar.mBarImage.Load(names[0]);
    bar.mFrameImage.Load(names[1]);
    ASSERT_TRUE(bar.mBarImage.GetTexture().IsValid());
    ASSERT_TRUE(bar.mFrameImage.GetTexture().IsValid());
    EXPECT_EQ(bar.mBarImage.GetTexture()->GetWidth(), info->mW);
    bar.SetPosition(info->mX, info->mY);
    bar.SetLayout(static_cast<int>(info->mFloatParam), -4, -4);
    EXPECT_EQ(bar.mLeftCap.w, 10);
    EXPECT_EQ(bar.mRightCap.x, 290);

    bar.mValue = 0.5f;
    canvas.Clear({0, 0, 0, 0});
    bar.Draw();
    const int y = info->mY + info->mH / 2;
    // Gold fill up to the middle's half, the right cap after it, the dark frame beyond.
    const Rgba fill = canvas.At(info->mX + 100, y), after = canvas.At(info->mX + 250, y);
    EXPECT_GT(fill.r, 150);
    EXPECT_LT(after.r, 60);
    EXPECT_GT(canvas.At(info->mX + 155, y).r, 150);
}

TEST_F(DemoInterfaceTest, SliderStyleGivesTrackAndKnob) {
    TUIInfoHolder screen;
    TiXmlDocument doc;
    doc.Parse("<screen><object name='music' type='slider' style='slider' x='400' y='300'/></screen>");
    screen.Load(doc.RootElement());
    TBaseSlider slider;
    slider.ApplyInfo(dynamic_cast<const TUIBaseSlider*>(screen.FindInfo("music")));
    EXPECT_EQ(slider.GetWidth(), 320);
    EXPECT_EQ(slider.GetHeight(), 40);
    EXPECT_EQ(slider.GetTravel(), 288);
    // At 1 the knob's left edge is at the full travel of 288. The knob takes the other 320 - 288 =
    // 32 pixels, so its middle is at 288 + 16 = 304, and the left part of the trough is uncovered.
    slider.SetValue(1.0f);
    canvas.Clear({0, 0, 0, 0});
    slider.Draw();
    // The gold knob at the right end, the dark trough at the left, clear above the trough.
    const Rgba knob = canvas.At(400 + 304, 320), trough = canvas.At(400 + 40, 320);
    EXPECT_GT(knob.r, 150);
    EXPECT_EQ(knob.a, 255);
    EXPECT_LT(trough.r, 60);
    EXPECT_EQ(trough.a, 255);
    EXPECT_EQ(canvas.At(400 + 40, 302).a, 0);
    EXPECT_NE(dynamic_cast<const TUITextStyle*>(gUIInfoHolder.FindStyle("edit")), nullptr);
}

// The shipped message boxes rest in the middle of the canvas on their gold-rimmed panels,
// with OK (id 1) and Cancel (id 2) captioned by their terms, and every message the game
// puts into them fits the message label.
TEST_F(DemoInterfaceTest, MessageBoxesShowTheirTermsOnTheirPanels) {
    gVirtualWidth = 1360;
    gVirtualHeight = 768;
    ASSERT_TRUE(GetTermins()->LoadXml("termins.xml"));
    TiXmlElement* fonts = LoadXml("fonts.xml");
    ASSERT_NE(fonts, nullptr);
    GetFontManager()->Load(fonts);
    ReleaseSharedXml();
    struct Case {
        bool cancel;
        int w, h;
    };
    for (const Case& c : {Case{false, 560, 260}, Case{true, 600, 300}}) {
        SCOPED_TRACE(c.cancel ? "mbokcancel" : "mbok");
        std::unique_ptr<TMessageBoxWindow> box;
        if (c.cancel)
            box = std::make_unique<TMessageBoxOkCancelWindow>(nullptr, "quit", "sureexit", 20);
        else
            box = std::make_unique<TMessageBoxOkWindow>(nullptr, "quit", "sureexit", 20);
        box->Show();
        // The box needs time to arrive. The limit of 100 steps, 2 seconds in all, makes a box that
        // never gets there fail the check below instead of hanging the test.
        for (int i = 0; i < 100 && box->GetState() != TFlyWindow::kShown; ++i) box->Update(0.02f);
        box->Update(0.5f);
        ASSERT_EQ(box->GetState(), TFlyWindow::kShown);
        EXPECT_EQ(box->GetWidth(), c.w);
        EXPECT_EQ(box->GetHeight(), c.h);
        // For the 560 x 260 box the corner is 680 - 280 = 400 and 384 - 130 = 254.
        EXPECT_EQ(box->GetX(), 680 - c.w / 2);
        EXPECT_EQ(box->GetY(), 384 - c.h / 2);
        auto* ok = dynamic_cast<TMyButton*>(box->FindChildById(1));
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(ok->GetCaption(), nullptr);
        EXPECT_EQ(ok->GetCaption()->mText, u"OK");
        auto* cancel = dynamic_cast<TMyButton*>(box->FindChildById(2));
        EXPECT_EQ(cancel != nullptr, c.cancel);
        if (cancel) {
            EXPECT_EQ(cancel->GetCaption()->mText, u"Cancel");
        }
        TSimpleTextImage* caption = box->GetCaptionLabel();
        TSimpleTextImage* message = box->GetMessageLabel();
        ASSERT_NE(caption, nullptr);
        ASSERT_NE(message, nullptr);
        ASSERT_NE(caption->mFont, nullptr);
        ASSERT_NE(message->mFont, nullptr);
        EXPECT_EQ(caption->mText, u"Quit");
        // The box shows only the first of these terms; the others are just measured, wrapped at
        // the label's width. A longer text in termins.xml can therefore fail here.
        for (const char* key : {"sureexit", "changedifficultytext", "wrongresolution", "NoMorePlayersAvalible",
                                "DeleteWarning", "EnterCorrectName"}) {
            EXPECT_LE(message->MeasureWrappedHeight(message->GetWidth(), GetTermins()->GetTermW(key)),
                      message->GetHeight())
                << key;
        }

        // Cleared to opaque black, so that the point outside the panel can be compared exactly.
        canvas.Clear({0, 0, 0, 255});
        box->Draw();
        // Night-blue inside, gold on the rim, nothing outside.
        const int left = box->GetX(), top = box->GetY();
        const Rgba body = canvas.At(left + 30, top + c.h / 2), rim = canvas.At(left + c.w / 2, top + 1);
        EXPECT_GT(body.b, body.r + 20) << testsupport::ToString(body);
        EXPECT_GT(rim.r, 150) << testsupport::ToString(rim);
        EXPECT_GT(rim.r, rim.b + 60) << testsupport::ToString(rim);
        EXPECT_EQ(canvas.At(left - 3, top + c.h / 2), (Rgba{0, 0, 0, 255}));
        // With this variable set to a folder, each box is also saved there as a picture to look
        // at.
        if (const char* out = std::getenv("KM_SAVE_SHOTS"))
            canvas.Capture().SavePng(std::string(out) + (c.cancel ? "/mbokcancel.png" : "/mbok.png"));
    }
    // The fixture's TearDown only restores the folder, so the shared objects made here are
    // released here. Each box died at the end of its loop pass, before the fonts and terms it
    // uses.
    TFontManager::Destroy();
    DestroyTermins();
    DestroySoundManager();
    DestroyGameCursors();
}
