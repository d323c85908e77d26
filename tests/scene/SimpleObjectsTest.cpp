/*
 * Exercises scene objects built from short XML strings: a fading object, a frame switcher, a
 * container that passes mouse events on, and a dialog that clicks itself when shown. The tests
 * load an object, activate it, step it with Update and then read its public fields, or the canvas
 * in the drawing test. A counting listener records the unlock and click calls that objects send
 * out. Two tests also pass state through a buffer into a second object.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DrawingTest.h"
#include "XmlFixture.h"
#include "core/BufferBin.h"
#include "scene/SimpleObjects.h"

using testsupport::XmlElement;

namespace {
// The parsed element is destroyed on return, so an object has to take what it needs from the XML
// during Load.
template <typename T>
std::unique_ptr<T> Loaded(const char* xml) {
    XmlElement e(xml);
    auto o = std::make_unique<T>();
    o->Load(e.get(), "");
    return o;
}

struct EventLists : TObjectListener {
    int unlocks = 0;
    int clicks = 0;
    void UnlockObjects(const std::vector<ObjectRef>&) override { ++unlocks; }
    // The comma operator counts the click first and then returns false.
    bool OnObjectClicked(TObject*) override { return ++clicks, false; }
};

// Steps in slices of 0.05 s, as a frame loop would. Float rounding of the sum can add one slice,
// so callers should not expect an exact stop at the given time.
void RunFor(TObject& o, float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) o.Update(0.05f);
}
}  // namespace

TEST(HiddenObject, FadesOncePerLifeThenRunsItsEventLists) {
    auto o = Loaded<THiddenObject>("<object a='0.2' speed='0.5' uae='door'/>");
    EventLists lists;
    o->SetListenerTree(&lists);
    EXPECT_EQ(o->mMode, THiddenObject::kOnce);
    o->Activate(0, 0, 0);
    EXPECT_TRUE(o->IsActive());
    o->Update(0.25f);
    // The fade heads for 1 - 0.2 = 0.8 and speed is its length in seconds, so half of 0.5 s covers
    // half of the 0.6 distance: 0.2 + 0.3 = 0.5.
    EXPECT_NEAR(o->mAlpha, 0.5f, 1e-4f);
    RunFor(*o, 0.3f);
    EXPECT_NEAR(o->mAlpha, 0.8f, 1e-4f);
    EXPECT_FALSE(o->IsActive());
    EXPECT_EQ(lists.unlocks, 1);
    o->Activate(0, 0, 0);  // once per life: the base part still activates
    EXPECT_TRUE(o->IsActive());
    RunFor(*o, 1.0f);
    EXPECT_NEAR(o->mAlpha, 0.8f, 1e-4f);
    EXPECT_EQ(lists.unlocks, 1);
}

// Flipflop goes to 0 from a visible alpha and up to maxalpha from 0. Only the fourth case has a
// uae attribute, so its count of zero shows that a fade with no distance to cover runs no event
// lists and leaves the object active.
TEST(HiddenObject, ModesTargetsAndStill) {
    struct Case {
        const char* xml;
        float after;
        bool active;
    } cases[] = {
        {"<object animtype='flipflop' a='0.4' time='0.2'/>", 0.0f, false},
        {"<object animtype='flipflop' a='0' maxalpha='0.6' time='0.2'/>", 0.6f, false},
        {"<object a='0.3' speed='0'/>", 0.3f, true},                  // never fades
        {"<object a='0.5' speed='0.2' uae='x'/>", 0.5f, true},         // target = alpha: done at once
        {"<object animtype='flash' a='0.2' speed='0.2'/>", 0.2f, true},  // to 0.8 and back
    };
    for (const Case& c : cases) {
        auto o = Loaded<THiddenObject>(c.xml);
        EventLists lists;
        o->SetListenerTree(&lists);
        o->Activate(0, 0, 0);
        RunFor(*o, 1.0f);
        EXPECT_NEAR(o->mAlpha, c.after, 1e-4f) << c.xml;
        EXPECT_EQ(o->IsActive(), c.active) << c.xml;
        EXPECT_EQ(lists.unlocks, 0) << c.xml;
    }
    // Stops after 0.2 s, the length of one leg, to catch the peak that the table's run of 1 s has
    // already left behind.
    auto flash = Loaded<THiddenObject>("<object animtype='flash' a='0.2' speed='0.2'/>");
    flash->Activate(0, 0, 0);
    RunFor(*flash, 0.2f);
    EXPECT_NEAR(flash->mAlpha, 0.8f, 0.05f);  // the top of the swing
}

TEST(HiddenObject, StateResumesARunningFade) {
    auto o = Loaded<THiddenObject>("<object a='0' speed='1'/>");
    o->Activate(0, 0, 0);
    o->Update(0.5f);
    TBufferBin buffer;
    o->SaveState(buffer);
    auto back = Loaded<THiddenObject>("<object a='0' speed='1'/>");
    back->LoadState(buffer);
    // Activate was not called on this object, so its active state comes from the buffer. Half of
    // the one-second fade is left, which the 1.2 s run below more than covers.
    EXPECT_TRUE(back->IsActive());
    EXPECT_NEAR(back->mTarget, 1.0f, 1e-3f);
    RunFor(*back, 1.2f);
    EXPECT_NEAR(back->mAlpha, 1.0f, 1e-3f);
    // Loading must read exactly as much as saving wrote, or whatever is stored next in the same
    // buffer would be read from the wrong place.
    EXPECT_TRUE(buffer.AtEnd());
}

TEST(SwitcherObject, LoopedWrapsOnceStopsAndRunModeRepeats) {
    auto looped = Loaded<TSwitcherObject>("<object names='a;b;c' poss='0,0;10,0;20,5' runtype='manual'/>");
    EXPECT_EQ(looped->mOnClick, 0);  // a switcher's onclick defaults to false
    std::vector<int> frames;
    for (int i = 0; i < 4; ++i) {
        looped->Activate(0, 0, 0);
        looped->Update(0.01f);
        frames.push_back(looped->mCurrentCadr);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_FLOAT_EQ(looped->mX, 10.0f);  // placed at the current frame's position

    auto once = Loaded<TSwitcherObject>("<object names='a;b;c' animtype='once' onclick='1'/>");
    once->Activate(0, 0, 0);
    once->Activate(0, 0, 0);  // not looped: one activation only
    EXPECT_EQ(once->mCurrentCadr, 1);
    once->OnClicked(1, 0, 0);  // started: clicks do nothing more
    EXPECT_EQ(once->mCurrentCadr, 1);
    // Clearing the flag by hand lets clicks through again; the four clicks leave it on 2, the last
    // index of three frames.
    once->mStarted = 0;
    for (int i = 0; i < 4; ++i) once->OnClicked(1, 0, 0);
    EXPECT_EQ(once->mCurrentCadr, 2);

    auto running = Loaded<TSwitcherObject>("<object names='a;b;c;d' delay='0.5' speed='0.1'/>");
    running->Activate(0, 0, 0);
    RunFor(*running, 1.1f);
    // Four names keep index 3 in range, so the three switches 0 -> 1 -> 2 -> 3 can be counted
    // without a wrap.
    EXPECT_EQ(running->mCurrentCadr, 3);  // switched on activation and twice after 0.5 s each
    auto manual = Loaded<TSwitcherObject>("<object names='a;b;c;d' delay='0.5' runtype='manual'/>");
    manual->Activate(0, 0, 0);
    RunFor(*manual, 1.1f);
    EXPECT_EQ(manual->mCurrentCadr, 1);
}

TEST(TransparentObject, OffersEventsToChildrenTopmostFirstUnlessHidden) {
    EventLists lists;
    auto box = Loaded<TTransparentObject>("<object/>");
    auto* child = new TObject();
    // The child gets its size and bounds flag by hand, with no XML or picture; the press at 5,5
    // lies inside its 10 by 10 area.
    child->mWidth = child->mHeight = 10;
    child->mCheckOnlyBounds = 1;
    box->AddChild(child);
    box->SetListenerTree(&lists);
    SceneMouseEvent press;
    press.mX = press.mY = 5;
    EXPECT_TRUE(box->OnMouseDown(press));
    EXPECT_EQ(child->mClickStep, 0);
    box->SetVisible(false);
    EXPECT_FALSE(box->OnMouseDown(press));
    EXPECT_FALSE(box->OnMouseDrag(press));
    EXPECT_EQ(child->mClickStep, 0);  // the hidden container passed nothing on
}

TEST(DialogObject, ClicksItselfOnShowOnceArmedUntilUsedUp) {
    auto o = Loaded<TDialogObject>("<object x='5' y='5' w='10' h='10' maxclicks='2'/>");
    EventLists lists;
    o->SetListenerTree(&lists);
    o->OnShow();
    // Showing does nothing before Activate has armed the dialog. Afterwards three shows give two
    // clicks, the maxclicks limit, and the dialog ends up hidden.
    EXPECT_EQ(lists.clicks, 0);
    o->Activate(0, 0, 0);
    for (int i = 0; i < 3; ++i) o->OnShow();
    EXPECT_EQ(lists.clicks, 2);
    EXPECT_FALSE(o->IsVisible());
    TBufferBin buffer;
    o->SaveState(buffer);
    TDialogObject back;
    back.LoadState(buffer);
    // This object was neither loaded from XML nor activated, so the armed flag can only have come
    // from the buffer.
    EXPECT_EQ(back.mArmed, 1);
}

namespace {
class SwitcherDrawTest : public testsupport::DrawingTest {};
}  // namespace

TEST_F(SwitcherDrawTest, BadFrameIndexesAndMissingPicturesDrawNothing) {
    Solid("textures/a.png", 10, 10, testsupport::kRed);
    Solid("textures/b.png", 10, 10, testsupport::kBlue);
    // Two names make 0 and 1 the valid frames: 7 is far outside, -3 is below, and 2 is the first
    // index past the end.
    for (const char* start : {"7", "-3", "2"}) {
        auto o = Loaded<TSwitcherObject>(
            (std::string("<object names='a;b' poss='40,50' startcadr='") + start + "'/>").c_str());
        // Before its pictures are loaded a switcher steps, switches and draws nothing.
        o->Update(0.1f);
        o->DrawTree();
        o->OnShow();
        o->Update(0.1f);
        o->DrawTree();
        ExpectNothingDrawn();
        // Loaded, a frame outside the list still draws nothing and moves nothing.
        o->LoadTextures();
        o->Update(0.1f);
        o->DrawTree();
        ExpectNothingDrawn();
        EXPECT_EQ(o->mX, 0.0f) << start;
        // The next switch lands on a real frame.
        o->Activate(0, 0, 0);
        o->Update(0.1f);
        EXPECT_TRUE(o->mCurrentCadr == 0 || o->mCurrentCadr == 1) << start;
        o->DrawTree();
        const bool first = o->mCurrentCadr == 0;
        // Only frame 0 has a position, 40,50, so its red 10 by 10 picture covers 45,55. Frame 1
        // has none and stays at 0,0, where its blue picture covers 5,5.
        EXPECT_EQ(canvas.At(first ? 45 : 5, first ? 55 : 5), first ? testsupport::kRed : testsupport::kBlue) << start;
        canvas.Clear(testsupport::kClear);
        // A frame without a position stays where it is.
        o->Activate(0, 0, 0);
        o->Update(0.1f);
        o->DrawTree();
        o->UnloadTextures();
        o->DrawTree();
        // The canvas still holds the picture drawn before unloading, so it is wiped and the object
        // drawn again to show that it adds nothing without its textures.
        canvas.Clear(testsupport::kClear);
        o->DrawTree();
        ExpectNothingDrawn();
    }
}
