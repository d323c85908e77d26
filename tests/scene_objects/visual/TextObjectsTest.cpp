// Text objects: the label laid out by the embedded description and its place, the info
// text, and the switchable picture that is hit-tested even while hidden.
#include <gtest/gtest.h>

#include "SceneObjectFixture.h"
#include "core/BufferBin.h"
#include "scene_objects/visual/TextObjects.h"
#include "ui/SimpleTextImage.h"

using namespace testsupport;

namespace {

class TextObjectsTest : public SceneObjectTest {};

TEST_F(TextObjectsTest, TheLabelDescriptionPlacesTheObject) {
    Load("<object type=\"text_obj\" id=\"t\" x=\"7\" y=\"8\">"
         "<object name=\"text\" type=\"text\" x=\"100\" y=\"50\" w=\"200\" h=\"30\" text=\"caption\"/></object>");
    auto* t = Get<TTextObject>("t");
    EXPECT_FLOAT_EQ(t->mX, 100.0f);
    EXPECT_FLOAT_EQ(t->mY, 50.0f);
    EXPECT_EQ(t->GetLabel()->mTermKey, "caption");
    t->SetPosition(10.7f, 20.2f, true);
    EXPECT_EQ(t->GetLabel()->GetX(), 10);
    EXPECT_EQ(t->GetLabel()->GetY(), 20);
    t->SetText("3/7");
    EXPECT_EQ(t->GetLabel()->mText, u"3/7");

    // Without a "text" description: an empty label at 0, 0.
    Load("<object type=\"text_obj\" id=\"t\" x=\"7\" y=\"8\"/>");
    t = Get<TTextObject>("t");
    EXPECT_FLOAT_EQ(t->mX, 0.0f);
    EXPECT_TRUE(t->GetLabel()->mText.empty());
}

TEST_F(TextObjectsTest, InfoSwitchShowsAndHitTestsItsCurrentPicture) {
    Solid("rooms/test/on.png", 20, 20, Rgba{220, 200, 40, 255});
    Solid("rooms/test/off.png", 20, 20, Rgba{40, 40, 40, 255});
    Load("<object type=\"textinfoswitch\" id=\"s\" text=\"a key\" preview=\"on\" previewx=\"3\">"
         "<image_switcher flag=\"1\"><image filename=\"off\" x=\"0\" y=\"0\"/>"
         "<image filename=\"on\" x=\"100\" y=\"0\"/></image_switcher></object>");
    space->LoadTextures();
    auto* s = Get<TTextInfoSwitchImageObject>("s");
    EXPECT_EQ(s->mInfoText, "a key");
    EXPECT_EQ(s->mPreview.GetTextureName(), "rooms/test/on");
    EXPECT_TRUE(s->PointInside(110, 10));
    EXPECT_FALSE(s->PointInside(10, 10));
    s->DrawTree();
    ExpectBounds(100, 0, 119, 19);
    // Hidden switcher: nothing drawn, still hit.
    s->mSwitcher.SetShown(false);
    canvas.Clear(kClear);
    s->DrawTree();
    ExpectNothingDrawn();
    EXPECT_TRUE(s->PointInside(110, 10));
    // Its two bytes follow the object's record.
    s->mSwitcher.Toggle();
    TBufferBin buffer;
    s->SaveState(buffer);
    TTextInfoSwitchImageObject back;
    back.LoadState(buffer);
    EXPECT_EQ(back.mSwitcher.mIndex, 0);
    EXPECT_FALSE(back.mSwitcher.IsShown());
    EXPECT_TRUE(buffer.AtEnd());

    // An empty room folder puts the preview under "textures/".
    TTextInfoSwitchImageObject bare;
    XmlElement e("<object preview=\"n\"/>");
    bare.Load(e.get(), "");
    EXPECT_EQ(bare.mPreview.GetTextureName(), "textures/n");
}

}  // namespace
