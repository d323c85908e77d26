/*
 * Checks how XML interface text turns into typed description objects and styles inside a
 * TUIInfoHolder, and how a style's values are merged into the objects that name it. The XML is
 * mostly written inline and goes through LoadText into a holder, and the test then looks objects
 * up by name and compares their fields, often from a table of cases. A dynamic_cast, or typeid
 * where the exact class matters, checks what was created. Holders are local, so cases do not see
 * one another's objects, except for the global gUIInfoHolder, which serves as the fallback for
 * styles that a screen lacks.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <typeinfo>

#include "core/Log.h"
#include "core/Xml.h"
#include "TestSupport.h"
#include "ui/UIExtraBoxes.h"
#include "ui/UIInfoHolder.h"

using namespace testsupport;

namespace {

// Loads a description text (the root element's children) into the holder.
void LoadText(TUIInfoHolder& holder, const std::string& xml) {
    // The document lives only until this function returns, while callers read the holder
    // afterwards, so whatever the holder keeps must not point into the XML tree.
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    // A fatal assertion leaves only this function, not the calling test. After a parse error the
    // holder stays as it was, and the caller's own null or size checks have to stop the test.
    ASSERT_FALSE(doc.Error()) << doc.ErrorDesc() << "\n" << xml;
    holder.Load(doc.RootElement());
}

// One object of the given attributes, read through a fresh holder.
template <class T>
const T* ReadOne(TUIInfoHolder& holder, const std::string& attributes, const std::string& styles = "") {
    // Styles go in front of the object and the object is named 'it', the name looked up below.
    // FindInfo gives the first object of a name, so a holder can serve just one ReadOne call; a
    // second call would return the object of the first.
    LoadText(holder, "<ui>" + styles + "<object name='it' " + attributes + "/></ui>");
    const T* info = dynamic_cast<const T*>(holder.FindInfo("it"));
    // ASSERT_NE cannot be used here because it returns without a value. The failure is recorded
    // and null goes back, both when nothing was created and when the object is not a T, so callers
    // check the pointer before using it.
    EXPECT_NE(info, nullptr) << attributes;
    return info;
}

::testing::AssertionResult ColorIs(const ColorF& c, float r, float g, float b, float a) {
    // One step of a colour byte is 1/255, about 0.0039, so this tolerance absorbs float rounding
    // and still tells neighbouring byte values apart.
    const float tol = 1e-4f;
    if (std::abs(c.r - r) < tol && std::abs(c.g - g) < tol && std::abs(c.b - b) < tol && std::abs(c.a - a) < tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour " << c.r << "," << c.g << "," << c.b << "," << c.a << " expected "
                                         << r << "," << g << "," << b << "," << a;
}

std::string ReadLog() {
    // The log is closed down before its file is read, so call this once, after the last action
    // whose message the test looks for.
    DestroyLog();
    return ReadFile(UserFolder() + "/log.txt");
}

}  // namespace

// Maps the type attribute to a class and a kind number. The two are checked separately because a
// kind does not identify a class: hintbox, backbox, taskbox and rect all have kind 17, and
// regenervideobutton2 shares kind 0 with button.
TEST(UIInfoHolder, ObjectTypeTable) {
    struct Case {
        const char* attributes;
        bool selectUser;
        int kind;  // -1: nothing created
        const std::type_info* cls;
    };
    // An absent type and an empty one both give a plain TUIBaseBox, but an unknown one such as
    // 'sprite' gives nothing at all. Names must match exactly, so 'Button' with a capital and
    // 'button ' with a trailing space are unknown too. The type 'textselectuser' is known only to
    // the SelectUser holder, which still handles ordinary types such as 'image'.
    const Case cases[] = {
        {"type='button'", false, 0, &typeid(TUIMyButton)},
        {"type='regenervideobutton2'", false, 0, &typeid(TRegenerateVideoButton2Info)},
        {"type='listbox'", false, 4, &typeid(TUIListBox)},
        {"type='toolholder'", false, 5, &typeid(TUIToolHolder)},
        {"type='regenerbutton2'", false, 6, &typeid(TUIRegenerateButton2Info)},
        {"type='textselectuser'", false, -1, nullptr},
        {"type='textselectuser'", true, 7, &typeid(TUITextSelected)},
        {"type='text'", false, 8, &typeid(TUIText)},
        {"type='imagetext'", false, 9, &typeid(TUIImageText)},
        {"type='tutorialwindow'", false, 10, &typeid(TUITutorialWindow)},
        {"type='tutorial'", false, 11, &typeid(TUITutorial)},
        {"type='window'", false, 12, &typeid(TUIClassicWindow)},
        {"type='flywindow'", false, 13, &typeid(TUIFlyWindow)},
        {"type='slider'", false, 14, &typeid(TUIBaseSlider)},
        {"type='edit'", false, 15, &typeid(TUIEdit)},
        {"type='image'", true, 16, &typeid(TUIMyImage)},
        {"type='hintbox'", false, 17, &typeid(TUIHintBox)},
        {"type='backbox'", false, 17, &typeid(TUIBackBox)},
        {"type='taskbox'", false, 17, &typeid(TUITaskBox)},
        {"type='rect'", false, 17, &typeid(TUIBaseBox)},
        {"type=''", false, 17, &typeid(TUIBaseBox)},
        {"", false, 17, &typeid(TUIBaseBox)},
        {"type='lockinterfbtn'", false, 18, &typeid(TUILockInterfButton)},
        {"type='Button'", false, -1, nullptr},
        {"type='button '", false, -1, nullptr},
        {"type='sprite'", true, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        TUIInfoHolder plain;
        TUIInfoHolderSelectUser selectUser;
        // Both holders are built anew for each case and the reference picks one, so the emptiness
        // check below sees only this case's object.
        TUIInfoHolder& holder = c.selectUser ? selectUser : plain;
        LoadText(holder, std::string("<ui><object name='it' ") + c.attributes + "/></ui>");
        const TUIBaseBox* info = holder.FindInfo("it");
        // A rejected object must be missing from the list as well as from the name lookup. The
        // case ends here because its cls is null and must not be dereferenced.
        if (c.kind < 0) {
            EXPECT_EQ(info, nullptr);
            EXPECT_TRUE(holder.GetInfos().empty());
            continue;
        }
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->mKind, c.kind);
        // typeid on the dereferenced pointer compares the exact dynamic class, where a
        // dynamic_cast would also accept a class derived from the expected one.
        EXPECT_EQ(typeid(*info), *c.cls);
    }
}

TEST(UIInfoHolder, StyleTypeTable) {
    struct Case {
        const char* type;
        bool selectUser;
        const std::type_info* cls;  // null: nothing created
    };
    // Style types form a smaller set than object types: 'image' is a valid object type but creates
    // no style. The null entry stands for a style without a type attribute and the empty string
    // for type='', and both give the base TUIStyle.
    const Case cases[] = {
        {"", false, &typeid(TUIStyle)},
        {nullptr, false, &typeid(TUIStyle)},
        {"text", false, &typeid(TUITextStyle)},
        {"button", false, &typeid(TUIButtonStyle)},
        {"slider", true, &typeid(TUISliderStyle)},
        {"textselectuser", false, nullptr},
        {"textselectuser", true, &typeid(TUISelectedTextStyle)},
        {"Text", false, nullptr},
        {"image", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type ? c.type : "(no type)");
        TUIInfoHolder plain;
        TUIInfoHolderSelectUser selectUser;
        TUIInfoHolder& holder = c.selectUser ? selectUser : plain;
        // The null case must be tested before a string is built from it, since constructing
        // std::string from a null pointer is undefined.
        std::string type = c.type ? std::string(" type='") + c.type + "'" : "";
        LoadText(holder, "<ui><style name='s'" + type + "/></ui>");
        const TUIStyle* style = holder.FindStyle("s");
        if (!c.cls) {
            EXPECT_EQ(style, nullptr);
            // The count shows that a style of unknown type is not stored at all, rather than
            // stored under a name that cannot be found.
            EXPECT_EQ(holder.GetStyleCount(), 0u);
            continue;
        }
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(typeid(*style), *c.cls);
    }
}

// The root's own name does not matter: 'screen', 'ui' and 'interface' are all used as roots in
// these tests.
TEST(UIInfoHolder, ListOrderNamesAndOnlyDirectStyleAndObjectChildren) {
    TUIInfoHolder holder;
    LoadText(holder,
             "<screen name='ignored'>text"
             "<object name='a' id='1'/><item name='x'/><object id='2'/>"
             "<group><object name='nested'/></group>"
             "<object name='a' id='3'><object name='child'/></object>"
             "</screen>");
    // Of the five objects written, 'nested' sits in a group and 'child' inside another object, so
    // three remain, in document order. The text and the item element are passed over. The check is
    // fatal because the lines below index the list.
    ASSERT_EQ(holder.GetInfos().size(), 3u);
    EXPECT_EQ(holder.GetInfos()[0]->mId, 1);
    EXPECT_EQ(holder.GetInfos()[1]->mId, 2);
    EXPECT_EQ(holder.GetInfos()[2]->mId, 3);
    // Two of one name: both stay, the first is found.
    EXPECT_EQ(holder.FindInfo("a")->mId, 1);
    // The empty name finds the first object without one.
    EXPECT_EQ(holder.FindInfo("")->mId, 2);
    EXPECT_EQ(holder.FindInfo("nested"), nullptr);
    EXPECT_EQ(holder.FindInfo("child"), nullptr);
    // Name lookup is case sensitive, so 'A' does not find the objects named 'a'.
    EXPECT_EQ(holder.FindInfo("A"), nullptr);

    // Loading is additive: descriptions append, only new style names are added.
    LoadText(holder, "<ui><style name='s' w='5'/><object name='b' id='4'/></ui>");
    LoadText(holder, "<ui><style name='s' w='9'/><object name='c' style='s'/></ui>");
    // Three objects from the first load plus 'b' and 'c' make five.
    ASSERT_EQ(holder.GetInfos().size(), 5u);
    EXPECT_EQ(holder.GetInfos()[3]->mName, "b");
    // Styles last from one load to the next. Object 'c' names 's', which was first loaded with w 5
    // by the call before; the w 9 given beside 'c' comes under a name already taken and is
    // dropped.
    EXPECT_EQ(holder.FindInfo("c")->mW, 5);
}

TEST(UIInfoHolder, EmptyMissingAndNullDescriptions) {
    ScopedWorkDir dir;
    dir.Write("assets/ui/empty.xml", "<ui><!-- nothing --><thing/></ui>");
    TUIInfoHolder empty;
    // LoadXml takes a path relative to the assets folder, so the file written as
    // assets/ui/empty.xml is asked for as ui/empty.xml.
    empty.Load(LoadXml("ui/empty.xml"));
    // The shared document is released before the holder is examined, so the holder has to answer
    // without it.
    ReleaseSharedXml();
    EXPECT_TRUE(empty.GetInfos().empty());
    EXPECT_EQ(empty.FindInfo("window"), nullptr);

    TUIInfoHolder missing;
    EXPECT_EQ(LoadXml("ui/missing.xml"), nullptr);
    // A missing file gives a null root, and Load has to accept that, so callers can pass the
    // result of LoadXml straight on. A null root adds nothing and returns 0.
    missing.Load(LoadXml("ui/missing.xml"));
    EXPECT_EQ(missing.Load(nullptr), 0);
    EXPECT_TRUE(missing.GetInfos().empty());
    // The empty name matches an object without a name, as the list-order test shows, so on an
    // empty holder it has to give null.
    EXPECT_EQ(missing.FindInfo(""), nullptr);
}

TEST(UIInfoHolder, StylePrecedenceOrderAndGlobalFallback) {
    // This fills the global holder, and nothing in the test empties it again. The styles 'shared'
    // and 'global' therefore remain as fallbacks for tests that run later in the same process,
    // which should not use these names for a style they expect to be unknown.
    LoadText(gUIInfoHolder,
             "<interface><style name='shared' w='11' h='12'/><style name='global' w='21'/>"
             "<object name='g' style='shared'/></interface>");
    EXPECT_EQ(gUIInfoHolder.FindInfo("g")->mW, 11);

    TUIInfoHolder screen;
    LoadText(screen,
             "<screen>"
             "<object name='early' style='later'/>"
             "<object name='fromGlobal' style='global'/>"
             "<object name='hidden' style='shared'/>"
             "<object name='unknown' style='nowhere' w='3'/>"
             "<style name='later' w='31'/>"
             "<style name='shared' w='41'/>"
             "<style name='shared' w='51' h='52'/>"
             "</screen>");
    // A style written after the object still applies.
    EXPECT_EQ(screen.FindInfo("early")->mW, 31);
    // The screen has no style named 'global', so the width 21 can only come from the global
    // holder.
    EXPECT_EQ(screen.FindInfo("fromGlobal")->mW, 21);
    // The screen's own style hides the global one, and the first of a name stays.
    EXPECT_EQ(screen.FindInfo("hidden")->mW, 41);
    // Styles of one name are not combined. The style that applies is the screen's first 'shared',
    // which has no height, so neither the 52 of the second one nor the 12 of the global one shows
    // through.
    EXPECT_EQ(screen.FindInfo("hidden")->mH, 0);
    // A style name found nowhere is not an error: the object keeps its own values, and mStyle
    // keeps the name as written.
    EXPECT_EQ(screen.FindInfo("unknown")->mW, 3);
    EXPECT_EQ(screen.FindInfo("unknown")->mStyle, "nowhere");
    // The fallback works in one direction. Loading a screen must not add its styles to the global
    // holder.
    EXPECT_EQ(gUIInfoHolder.FindStyle("later"), nullptr);
}

TEST(UIBaseBox, PositionRuleAndDefaults) {
    struct Case {
        const char* attributes;
        int x, y, w, h;
    };
    // A rect of four numbers separated by dots wins over x, y, w and h. With commas, or with fewer
    // than four numbers, the whole rect is dropped and the single attributes count: '10.20.30'
    // with x='5' gives x 5 and y 0, not 10 and 20. Single numbers are read up to the first
    // character that does not fit, so '12abc' is 12, while an empty or non-numeric value is 0.
    const Case cases[] = {
        {"rect='10.20.300.40' x='1' y='2' w='3' h='4'", 10, 20, 300, 40},
        {"rect='10,20,300,40'", 0, 0, 0, 0},
        {"rect='10,20,300,40' x='1' y='2' w='3' h='4'", 1, 2, 3, 4},
        {"rect='10.20.30' x='5'", 5, 0, 0, 0},
        {"rect='' x='-7' h='8'", -7, 0, 0, 8},
        {"x='12abc' y='' w='x'", 12, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        TUIInfoHolder holder;
        const TUIBaseBox* box = ReadOne<TUIBaseBox>(holder, c.attributes);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->mX, c.x);
        EXPECT_EQ(box->mY, c.y);
        EXPECT_EQ(box->mW, c.w);
        EXPECT_EQ(box->mH, c.h);
    }

    TUIInfoHolder holder;
    const TUIBaseBox* box = ReadOne<TUIBaseBox>(holder, "type='rect'");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->mParam, "");
    EXPECT_EQ(box->mFloatParam, 0.0f);
    EXPECT_EQ(box->mId, 0);
    EXPECT_TRUE(ColorIs(box->mColor, 0, 0, 0, 0));
    // The anchors default to -1 because 0 and 1 are real settings, as in the second box below.
    EXPECT_EQ(box->mVAlign, -1);
    EXPECT_EQ(box->mHAlign, -1);
    EXPECT_EQ(box->mSoundMouseEnter, "btnmouseenter");
    EXPECT_EQ(box->mSoundMouseLeave, "");
    EXPECT_EQ(box->mSoundMouseDown, "btnmousedown");
    EXPECT_TRUE(box->mCreate);

    // A new holder is needed here: with the old one, ReadOne would find the first 'it' again and
    // return the box of defaults.
    TUIInfoHolder given;
    box = ReadOne<TUIBaseBox>(given,
                              "param='tiles/a' float_param='2.5' id='7' color='255.0.0.128' valign='0' halign='1' "
                              "soundmouseenter='' soundmouseleave='out' soundmousedown='' create='0'");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->mParam, "tiles/a");
    EXPECT_FLOAT_EQ(box->mFloatParam, 2.5f);
    EXPECT_EQ(box->mId, 7);
    // Colours are written as four bytes, red, green, blue and alpha, and stored as fractions of
    // 255, so alpha 128 becomes about 0.502.
    EXPECT_TRUE(ColorIs(box->mColor, 1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(box->mVAlign, 0);
    EXPECT_EQ(box->mHAlign, 1);
    // Present but empty sound names stay empty.
    EXPECT_EQ(box->mSoundMouseEnter, "");
    EXPECT_EQ(box->mSoundMouseLeave, "out");
    EXPECT_EQ(box->mSoundMouseDown, "");
    EXPECT_FALSE(box->mCreate);
}

TEST(UIMyButtonInfo, StateRuleAndDefaults) {
    struct Case {
        const char* attributes;
        int states;
        TUIRect normal, over, disabled;
    };
    const Case cases[] = {
        {"", 3, {}, {}, {}},
        {"states='2'", 2, {}, {}, {}},
        {"states='0'", 0, {}, {}, {}},
        {"normalrect='0.0.40.20' overrect='0.20.40.20' states='2'", 4, {0, 0, 40, 20}, {0, 20, 40, 20}, {}},
        {"normalrect='0.0.40.20' disabledrect='0.60.-1.20' states='9'", 3, {0, 0, 40, 20}, {}, {0, 60, -1, 20}},
        {"normalrect='0.0.100' overrect='1.2.3.4' states='5'", 5, {0, 0, 100, 0}, {}, {}},
        {"normalrect='0,0,40,20' overrect='1.2.3.4'", 3, {0, 0, 0, 0}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        TUIInfoHolder holder;
        const TUIMyButton* b = ReadOne<TUIMyButton>(holder, std::string("type='button' ") + c.attributes);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->mStates, c.states);
        EXPECT_EQ(b->mNormalRect.x, c.normal.x);
        EXPECT_EQ(b->mNormalRect.w, c.normal.w);
        EXPECT_EQ(b->mNormalRect.h, c.normal.h);
        EXPECT_EQ(b->mOverRect.y, c.over.y);
        EXPECT_EQ(b->mOverRect.w, c.over.w);
        EXPECT_EQ(b->mDisabledRect.y, c.disabled.y);
        EXPECT_EQ(b->mDisabledRect.w, c.disabled.w);
    }

    TUIInfoHolder holder;
    const TUIMyButton* b = ReadOne<TUIMyButton>(holder, "type='button'");
    ASSERT_NE(b, nullptr);
    // These defaults matter to the style merge too, where a zero or empty field of the object is
    // often what lets the style's value in.
    EXPECT_FALSE(b->mDisabled);
    EXPECT_TRUE(b->mVisible);
    EXPECT_EQ(b->mDownTextOff, 2);
    EXPECT_FLOAT_EQ(b->mScale, 1.0f);
    EXPECT_FLOAT_EQ(b->mMinAlpha, 0.0f);
    EXPECT_FALSE(b->mCheckbox);
    EXPECT_EQ(b->mFlags, 0);

    TUIInfoHolder given;
    b = ReadOne<TUIMyButton>(given,
                             "type='button' image='ui/btn' disabled='true' visible='0' text='ok' font='big' "
                             "downtextoff='3' checkbox='1' textrect='1.2.30.40' textashint='1' hintx='4' hinty='5' "
                             "captionoffx='6' captionoffy='7' minalpha='0.5' vh='60' vw='70' flags='-1' wrapped='1' "
                             "scale='1.5'");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->mImage, "ui/btn");
    // A switch may be written 'true' or '1', as disabled and checkbox are here, and '0' turns it
    // off.
    EXPECT_TRUE(b->mDisabled);
    EXPECT_FALSE(b->mVisible);
    EXPECT_EQ(b->mText, "ok");
    EXPECT_EQ(b->mFont, "big");
    EXPECT_EQ(b->mDownTextOff, 3);
    EXPECT_TRUE(b->mCheckbox);
    EXPECT_EQ(b->mTextRect.w, 30);
    EXPECT_TRUE(b->mTextAsHint);
    EXPECT_EQ(b->mHintY, 5);
    EXPECT_EQ(b->mCaptionOffX, 6);
    EXPECT_FLOAT_EQ(b->mMinAlpha, 0.5f);
    EXPECT_EQ(b->mVH, 60);
    EXPECT_EQ(b->mVW, 70);
    EXPECT_EQ(b->mFlags, -1);
    EXPECT_TRUE(b->mWrapped);
    EXPECT_FLOAT_EQ(b->mScale, 1.5f);
}

TEST(UIElementInfo, DefaultsOfTheWidgetDescriptions) {
    TUIInfoHolder holder;
    LoadText(holder,
             "<ui>"
             "<object name='img' type='image'/>"
             "<object name='it' type='imagetext' color='10.20.30.40'/>"
             "<object name='it2' type='imagetext' color='10.20.30.40' overcolor='255.255.255.255' wrapped='1'/>"
             "<object name='ed' type='edit' color='0.0.255.255'/>"
             "<object name='fly' type='flywindow' y='7'/>"
             "<object name='win' type='window' image='bg' fade='1' alphatime='0.5'/>"
             "<object name='sl' type='slider' image='track' tumb='thumb' value='1.5' tumbw='9'/>"
             "</ui>");
    auto* img = dynamic_cast<TUIMyImage*>(holder.FindInfo("img"));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->mCursorOver, "handspot");
    EXPECT_FLOAT_EQ(img->mA, 1.0f);
    EXPECT_EQ(img->mDrawMode, 0);
    EXPECT_FALSE(img->mChecked);

    auto* it = dynamic_cast<TUIImageText*>(holder.FindInfo("it"));
    ASSERT_NE(it, nullptr);
    // An image text without its own over and selected colours takes them from color, so it looks
    // the same in all three conditions. Object 'it2' shows that a given overcolor replaces this.
    EXPECT_TRUE(ColorIs(it->mOverColor, 10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 40 / 255.0f));
    EXPECT_TRUE(ColorIs(it->mSelectedColor, 10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 40 / 255.0f));
    EXPECT_FALSE(it->mWrapped);
    auto* it2 = dynamic_cast<TUIImageText*>(holder.FindInfo("it2"));
    ASSERT_NE(it2, nullptr);
    EXPECT_TRUE(ColorIs(it2->mOverColor, 1, 1, 1, 1));
    EXPECT_TRUE(it2->mWrapped);

    auto* ed = dynamic_cast<TUIEdit*>(holder.FindInfo("ed"));
    ASSERT_NE(ed, nullptr);
    // For an edit field the common color attribute supplies the text colour, while the outline
    // colour is independent and stays zero.
    EXPECT_TRUE(ColorIs(ed->mTextColor, 0, 0, 1, 1));
    EXPECT_TRUE(ColorIs(ed->mOutlineColor, 0, 0, 0, 0));
    EXPECT_TRUE(ed->mDrawOutline);

    auto* fly = dynamic_cast<TUIFlyWindow*>(holder.FindInfo("fly"));
    ASSERT_NE(fly, nullptr);
    // The ordinary x reads 0 when the attribute is absent, but the fly coordinate reads -1, so an
    // absent place can be told from a real 0. A given y of 7 reaches both fields.
    EXPECT_EQ(fly->mX, 0);
    EXPECT_EQ(fly->mFlyX, -1);
    EXPECT_EQ(fly->mY, 7);
    EXPECT_EQ(fly->mFlyY, 7);
    EXPECT_EQ(fly->mFlyInSound, "flywindow");
    EXPECT_EQ(fly->mFlyOutSound, "flywindow");
    EXPECT_FLOAT_EQ(fly->mTime, 0.0f);

    auto* win = dynamic_cast<TUIClassicWindow*>(holder.FindInfo("win"));
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->mImage, "bg");
    EXPECT_TRUE(win->mFade);
    EXPECT_FLOAT_EQ(win->mAlphaTime, 0.5f);

    auto* sl = dynamic_cast<TUIBaseSlider*>(holder.FindInfo("sl"));
    ASSERT_NE(sl, nullptr);
    EXPECT_EQ(sl->mThumb, "thumb");
    // The value is stored as written, without being limited to the range 0 to 1.
    EXPECT_FLOAT_EQ(sl->mValue, 1.5f);
    EXPECT_EQ(sl->mThumbW, 9);
}

TEST(UIElementInfo, TextSelectReadsItsColoursTwice) {
    TUIInfoHolderSelectUser holder;
    LoadText(holder,
             "<ui><object name='a' type='textselectuser' color='0.0.255.255'/>"
             "<object name='b' type='textselectuser' color='0.0.255.255' overcolor='255.0.0.255' "
             "backcolor='0.255.0.255' framecolor='1.1.1.1'/></ui>");
    auto* a = dynamic_cast<TUITextSelected*>(holder.FindInfo("a"));
    ASSERT_NE(a, nullptr);
    // The same attribute feeds two fields with different defaults. Without overcolor, mOverColor
    // falls back to the text colour, as for an image text, but mLineOverColor stays zero. With
    // overcolor given, as in object 'b', both hold it.
    EXPECT_TRUE(ColorIs(a->mOverColor, 0, 0, 1, 1));
    EXPECT_TRUE(ColorIs(a->mLineOverColor, 0, 0, 0, 0));
    EXPECT_TRUE(ColorIs(a->mNormalColor, 0, 0, 1, 1));
    auto* b = dynamic_cast<TUITextSelected*>(holder.FindInfo("b"));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(ColorIs(b->mOverColor, 1, 0, 0, 1));
    EXPECT_TRUE(ColorIs(b->mLineOverColor, 1, 0, 0, 1));
    EXPECT_TRUE(ColorIs(b->mBackColor, 0, 1, 0, 1));
    // Bytes of 1 give about 0.0039, well outside the tolerance of ColorIs, so this cannot pass for
    // a colour that was never read.
    EXPECT_TRUE(ColorIs(b->mFrameColor, 1 / 255.0f, 1 / 255.0f, 1 / 255.0f, 1 / 255.0f));
}

TEST(UIStyle, ReadDefaultsAndButtonStyleStates) {
    TUIInfoHolder holder;
    LoadText(holder,
             "<ui><style name='plain'/>"
             "<style name='text' type='text' color='0.255.0.255'/>"
             "<style name='btn' type='button' normalrect='0.0.10.10'/>"
             "<style name='btn2' type='button' states='2' overrect='1.1.1.1'/></ui>");
    const TUIStyle* plain = holder.FindStyle("plain");
    ASSERT_NE(plain, nullptr);
    // A style read from a file has width and height 0; only the anchors stay "not set".
    EXPECT_EQ(plain->mW, 0);
    EXPECT_EQ(plain->mH, 0);
    // The merge must tell an anchor that the style gives from one it leaves out, and -1, 0 and 1
    // are all usable anchors, so an absent one needs a value outside them.
    EXPECT_EQ(plain->mVAlign, TUIStyle::kNotSet);
    EXPECT_EQ(plain->mHAlign, 2147483647);
    // A box would get the default sound name here, but a style stays empty. Otherwise any style
    // would overwrite the sound of the objects using it.
    EXPECT_EQ(plain->mSoundMouseEnter, "");

    auto* text = dynamic_cast<const TUITextStyle*>(holder.FindStyle("text"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(ColorIs(text->mOverColor, 0, 1, 0, 1));
    EXPECT_TRUE(ColorIs(text->mSelectedColor, 0, 1, 0, 1));

    auto* btn = dynamic_cast<const TUIButtonStyle*>(holder.FindStyle("btn"));
    ASSERT_NE(btn, nullptr);
    // Button styles follow the state rule of button objects: a usable normalrect alone gives 4
    // states. Style 'btn2' has no normalrect, so its states='2' holds and its overrect is not
    // read.
    EXPECT_EQ(btn->mStates, 4);
    EXPECT_EQ(btn->mDownTextOff, 2);
    EXPECT_FLOAT_EQ(btn->mScale, 1.0f);
    auto* btn2 = dynamic_cast<const TUIButtonStyle*>(holder.FindStyle("btn2"));
    ASSERT_NE(btn2, nullptr);
    EXPECT_EQ(btn2->mStates, 2);
    EXPECT_EQ(btn2->mOverRect.w, 0);
}

TEST(UIStyle, CommonMergeRules) {
    struct Case {
        const char* style;
        const char* object;
        int w, h, valign, halign;
        ColorF color;
        const char* enter;
    };
    const ColorF red{1, 0, 0, 1};
    // Precedence differs by field. For width and height the object's non-zero value wins and the
    // style only fills a 0, so 50 beats the style's 100. For anchors and sounds the style wins if
    // it sets them: valign 0 replaces the object's 1, and 'chime' replaces an empty sound. An
    // empty style sound or an unset anchor changes nothing.
    const Case cases[] = {
        {"w='100'", "", 100, 0, -1, -1, kNoColor, "btnmouseenter"},
        {"w='100'", "w='50'", 50, 0, -1, -1, kNoColor, "btnmouseenter"},
        {"h='9'", "valign='1'", 0, 9, 1, -1, kNoColor, "btnmouseenter"},
        {"valign='0' halign='1'", "valign='1'", 0, 0, 0, 1, kNoColor, "btnmouseenter"},
        {"color='0.0.0.0'", "color='255.0.0.255'", 0, 0, -1, -1, red, "btnmouseenter"},
        {"color='0.0.0.255'", "color='255.0.0.255'", 0, 0, -1, -1, ColorF{0, 0, 0, 1}, "btnmouseenter"},
        {"soundmouseenter=''", "", 0, 0, -1, -1, kNoColor, "btnmouseenter"},
        {"soundmouseenter='chime'", "soundmouseenter=''", 0, 0, -1, -1, kNoColor, "chime"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.style) + " | " + c.object);
        TUIInfoHolder holder;
        const TUIBaseBox* box = ReadOne<TUIBaseBox>(holder, std::string("type='rect' style='s' ") + c.object,
                                                    std::string("<style name='s' ") + c.style + "/>");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->mW, c.w);
        EXPECT_EQ(box->mH, c.h);
        EXPECT_EQ(box->mVAlign, c.valign);
        EXPECT_EQ(box->mHAlign, c.halign);
        EXPECT_TRUE(ColorIs(box->mColor, c.color.r, c.color.g, c.color.b, c.color.a));
        EXPECT_EQ(box->mSoundMouseEnter, c.enter);
    }
}

TEST(UIStyle, TextAndImageTextMerges) {
    TUIInfoHolder holder;
    LoadText(holder,
             "<ui><style name='t1' type='text' flags='1' font='big' dofinger='1' color='0.0.255.255'/>"
             "<style name='t2' type='text' font='' wrapped='0' overcolor='0.0.0.0'/>"
             "<object name='flags2' type='text' style='t1' flags='2' font='small'/>"
             "<object name='flags0' type='text' style='t1'/>"
             "<object name='wrap' type='imagetext' style='t2' wrapped='1' font='keep' "
             "overcolor='255.0.0.255'/>"
             "<object name='over' type='imagetext' style='t1' color='255.0.0.255'/>"
             "<object name='edit' type='edit' style='t1' flags='3'/></ui>");
    auto* flags2 = dynamic_cast<TUIText*>(holder.FindInfo("flags2"));
    ASSERT_NE(flags2, nullptr);
    // Flags and fonts go opposite ways. The object's non-zero flags 2 beat the style's 1, but the
    // style's font 'big' beats the object's 'small'. Object 'flags0' has no flags, so it takes the
    // 1.
    EXPECT_EQ(flags2->mFlags, 2);
    EXPECT_EQ(flags2->mFont, "big");
    EXPECT_TRUE(flags2->mDoFinger);
    EXPECT_EQ(dynamic_cast<TUIText*>(holder.FindInfo("flags0"))->mFlags, 1);

    auto* wrap = dynamic_cast<TUIImageText*>(holder.FindInfo("wrap"));
    ASSERT_NE(wrap, nullptr);
    // A style's wrapped='0' is a value like any other and switches off the object's wrapped='1'.
    // Its empty font and its all-zero overcolor count as not given, so the object keeps those two.
    EXPECT_FALSE(wrap->mWrapped);
    EXPECT_EQ(wrap->mFont, "keep");
    EXPECT_TRUE(ColorIs(wrap->mOverColor, 1, 0, 0, 1));

    // A text style's colour is its over colour too, and that is merged.
    auto* over = dynamic_cast<TUIImageText*>(holder.FindInfo("over"));
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(ColorIs(over->mColor, 0, 0, 1, 1));
    EXPECT_TRUE(ColorIs(over->mOverColor, 0, 0, 1, 1));

    auto* edit = dynamic_cast<TUIEdit*>(holder.FindInfo("edit"));
    ASSERT_NE(edit, nullptr);
    // An edit field accepts a text style by the same rules: its own flags 3 stay and the font
    // comes from the style.
    EXPECT_EQ(edit->mFlags, 3);
    EXPECT_EQ(edit->mFont, "big");
}

TEST(UIStyle, ButtonMerge) {
    TUIInfoHolder holder;
    LoadText(holder,
             "<ui><style name='plain' type='button'/>"
             "<style name='full' type='button' image='ui/strip' font='f' downtextoff='5' normalrect='0.0.40.20' "
             "overrect='0.20.40.20' downrect='0.40.40.20' captionoffx='5' minalpha='0.25' vh='30' vw='80' "
             "checkbox='1' flags='1' wrapped='1' scale='2' textrect='1.1.1.1' soundmousedown='press'/>"
             "<style name='nocells' type='button' normalrect='0.0.0.20' overrect='0.20.40.20'/>"
             "<object name='three' type='button' style='plain' states='4' captionoffx='7' captionoffy='8' "
             "image='own' font='own' vw='5' scale='3'/>"
             "<object name='full' type='button' style='full' captionoffy='8' vh='10' textrect='2.2.2.2'/>"
             "<object name='keep' type='button' style='nocells' normalrect='1.1.10.10'/></ui>");
    auto* three = dynamic_cast<TUIMyButton*>(holder.FindInfo("three"));
    ASSERT_NE(three, nullptr);
    // Even a style that sets nothing changes some fields, because its defaults are merged like
    // given values: states 3 replaces the object's 4, and further down scale 1 replaces 3. Empty
    // strings and zeros in the style leave the object's image, font, caption offsets and vw as
    // they are.
    EXPECT_EQ(three->mStates, 3);
    EXPECT_EQ(three->mCaptionOffX, 7);
    EXPECT_EQ(three->mCaptionOffY, 8);
    EXPECT_EQ(three->mImage, "own");
    EXPECT_EQ(three->mFont, "own");
    EXPECT_EQ(three->mVW, 5);
    EXPECT_FLOAT_EQ(three->mScale, 1.0f);

    auto* full = dynamic_cast<TUIMyButton*>(holder.FindInfo("full"));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->mImage, "ui/strip");
    EXPECT_EQ(full->mFont, "f");
    EXPECT_EQ(full->mDownTextOff, 5);
    EXPECT_EQ(full->mStates, 4);
    EXPECT_EQ(full->mDownRect.y, 40);
    // The caption offsets merge one by one: x is 0 in the object and takes the style's 5, while y
    // keeps its own 8. In the same way vh keeps 10 and vw takes 80.
    EXPECT_EQ(full->mCaptionOffX, 5);
    EXPECT_EQ(full->mCaptionOffY, 8);
    EXPECT_FLOAT_EQ(full->mMinAlpha, 0.25f);
    EXPECT_EQ(full->mVH, 10);
    EXPECT_EQ(full->mVW, 80);
    EXPECT_TRUE(full->mCheckbox);
    EXPECT_EQ(full->mFlags, 1);
    EXPECT_TRUE(full->mWrapped);
    EXPECT_FLOAT_EQ(full->mScale, 2.0f);
    EXPECT_EQ(full->mSoundMouseDown, "press");
    // The text rectangle of a style is never merged.
    EXPECT_EQ(full->mTextRect.x, 2);

    auto* keep = dynamic_cast<TUIMyButton*>(holder.FindInfo("keep"));
    ASSERT_NE(keep, nullptr);
    // The cell rectangles merge only with a usable normalrect. The one in 'nocells' has width 0,
    // so the object keeps its own normal rectangle and gets no over rectangle either.
    EXPECT_EQ(keep->mNormalRect.x, 1);
    EXPECT_EQ(keep->mOverRect.w, 0);
}

TEST(UIStyle, ButtonGivenAnotherStyleClassIsLoggedAndKeepsItsValues) {
    DestroyLog();  // the log of an earlier test of the process may write to another folder
    UseGameIdentity();
    TUIInfoHolder holder;
    LoadText(holder,
             "<ui><style name='t' type='text' w='99' font='big' color='255.255.255.255'/>"
             "<object name='b' type='button' style='t' font='mine'/></ui>");
    auto* b = dynamic_cast<TUIMyButton*>(holder.FindInfo("b"));
    ASSERT_NE(b, nullptr);
    // A button given a style of another class takes nothing from it, not even the common fields:
    // the style's width 99, its font and its colour all stay out.
    EXPECT_EQ(b->mW, 0);
    EXPECT_EQ(b->mFont, "mine");
    EXPECT_TRUE(ColorIs(b->mColor, 0, 0, 0, 0));
    // The message is matched exactly, with two spaces after the class name and the line feed.
    // ReadLog closes the log, so this check comes last.
    EXPECT_NE(ReadLog().find("TUIMyButton  wrong style conversion\n"), std::string::npos);
}

TEST(UIStyle, DescriptionsGivenAStyleOfAnotherClassMergeOnlyWhatItHolds) {
    TUIInfoHolderSelectUser holder;
    LoadText(holder,
             "<ui><style name='btn' type='button' w='70' font='bf' flags='1' image='strip' wrapped='1' "
             "states='1'/>"
             "<style name='txt' type='text' w='60' font='tf' overcolor='255.0.0.255'/>"
             "<style name='line' type='textselectuser' backcolor='0.255.0.255' image='x'/>"
             "<style name='sld' type='slider' w='5' image='track' yoffset='3'/>"
             "<object name='it' type='imagetext' style='btn' overcolor='0.0.255.255'/>"
             "<object name='sel' type='textselectuser' style='txt' backcolor='0.0.255.255'/>"
             "<object name='sl' type='slider' style='btn' image='own' yoffset='9'/>"
             "<object name='sl2' type='slider' style='line' image='own'/>"
             "<object name='it2' type='imagetext' style='sld' wrapped='1'/>"
             "<object name='okSel' type='textselectuser' style='line'/>"
             "<object name='okSl' type='slider' style='sld' w='1'/></ui>");
    // The parts every style class has are merged; the image-text part is left alone.
    auto* it = dynamic_cast<TUIImageText*>(holder.FindInfo("it"));
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->mW, 70);
    EXPECT_EQ(it->mFont, "bf");
    EXPECT_EQ(it->mFlags, 1);
    // The button style also says wrapped='1', but that belongs to the button part of the style and
    // must not reach the image text.
    EXPECT_FALSE(it->mWrapped);
    EXPECT_TRUE(ColorIs(it->mOverColor, 0, 0, 1, 1));
    auto* it2 = dynamic_cast<TUIImageText*>(holder.FindInfo("it2"));
    ASSERT_NE(it2, nullptr);
    // A slider style reaches an image text through the common fields alone: the width 5 arrives,
    // and the object's own wrapped is not reset.
    EXPECT_TRUE(it2->mWrapped);
    EXPECT_EQ(it2->mW, 5);

    auto* sel = dynamic_cast<TUITextSelected*>(holder.FindInfo("sel"));
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->mW, 60);
    EXPECT_EQ(sel->mFont, "tf");
    EXPECT_TRUE(ColorIs(sel->mBackColor, 0, 0, 1, 1));
    // The text style's overcolor is a text field, not a line colour, so the line's over colour
    // stays zero although the style holds red.
    EXPECT_TRUE(ColorIs(sel->mLineOverColor, 0, 0, 0, 0));

    // A slider takes nothing from a style that is not a slider style.
    for (const char* name : {"sl", "sl2"}) {
        auto* sl = dynamic_cast<TUIBaseSlider*>(holder.FindInfo(name));
        ASSERT_NE(sl, nullptr);
        EXPECT_EQ(sl->mImage, "own");
        // The button style 'btn' has width 70, so a 0 here proves that not even the common fields
        // were merged.
        EXPECT_EQ(sl->mW, 0);
    }
    EXPECT_EQ(dynamic_cast<TUIBaseSlider*>(holder.FindInfo("sl"))->mYOffset, 9);

    auto* okSel = dynamic_cast<TUITextSelected*>(holder.FindInfo("okSel"));
    ASSERT_NE(okSel, nullptr);
    EXPECT_TRUE(ColorIs(okSel->mBackColor, 0, 1, 0, 1));
    // The slider merge has no common part: w stays as the description gave it.
    auto* okSl = dynamic_cast<TUIBaseSlider*>(holder.FindInfo("okSl"));
    ASSERT_NE(okSl, nullptr);
    EXPECT_EQ(okSl->mImage, "track");
    EXPECT_EQ(okSl->mYOffset, 3);
    EXPECT_EQ(okSl->mW, 1);
}

TEST(UIStyle, TextSelectMergeTakesColoursWithAlpha) {
    TUIInfoHolderSelectUser holder;
    LoadText(holder,
             "<ui><style name='line' type='textselectuser' color='0.0.255.255' overcolor='255.0.0.255' "
             "selectedcolor='255.255.0.0' framecolor='9.9.9.9'/>"
             "<object name='a' type='textselectuser' style='line' selectedcolor='1.2.3.4' "
             "color='255.255.255.255'/></ui>");
    auto* a = dynamic_cast<TUITextSelected*>(holder.FindInfo("a"));
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(ColorIs(a->mLineOverColor, 1, 0, 0, 1));
    EXPECT_TRUE(ColorIs(a->mFrameColor, 9 / 255.0f, 9 / 255.0f, 9 / 255.0f, 9 / 255.0f));
    // The object writes white, but the style's blue replaces it both in the common colour and in
    // the line's normal colour, so the two stay equal.
    EXPECT_TRUE(ColorIs(a->mNormalColor, 0, 0, 1, 1));
    EXPECT_TRUE(ColorIs(a->mColor, 0, 0, 1, 1));
    // Alpha 0 in the style: the description's own line colour stays.
    EXPECT_TRUE(ColorIs(a->mLineSelectedColor, 1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 4 / 255.0f));
}

TEST(UIExtraBoxes, TutorialListToolHolderAndButtons) {
    TUIInfoHolder holder;
    LoadText(holder,
             "<ui><object name='tut' type='tutorial' scale='1' hide_fast='true'>"
             "<arrow x='1' cx='5' image='a1'/><note/><arrow x='2' scalemin='0.5'/><arrow x='3'/></object>"
             "<object name='list' type='listbox' rows='3'/>"
             "<object name='tools' type='toolholder' activebox='1.2.3' slotcount='6'/>"
             "<object name='tw' type='tutorialwindow' w2='30' h2='40'/>"
             "<object name='tw1' type='tutorialwindow' w1='10' w2='30' h2='40'/>"
             "<object name='regen' type='regenerbutton2' time1='7'/>"
             "<object name='regen0' type='regenerbutton2'/>"
             "<object name='video' type='regenervideobutton2' fill='f' over2x='4' blockedy='6' image='strip'/>"
             "<object name='lock' type='lockinterfbtn' states='2'/>"
             "<object name='hint' type='hintbox' tx='3' font='small'/></ui>");
    auto* tut = dynamic_cast<TUITutorial*>(holder.FindInfo("tut"));
    ASSERT_NE(tut, nullptr);
    // The note element between the arrows is skipped and the arrows keep their document order. The
    // check is fatal because the arrows are indexed next.
    ASSERT_EQ(tut->mArrows.size(), 3u);
    EXPECT_EQ(tut->mArrows[0].mX, 1);
    EXPECT_EQ(tut->mArrows[0].mCX, 5);
    EXPECT_EQ(tut->mArrows[0].mImage, "a1");
    EXPECT_EQ(tut->mArrows[1].mX, 2);
    // Each arrow starts from its own defaults. The cx 5 of the first must not carry over into the
    // second.
    EXPECT_EQ(tut->mArrows[1].mCX, 0);
    EXPECT_EQ(tut->mArrows[1].mCY, 0);
    EXPECT_FLOAT_EQ(tut->mArrows[1].mScaleMin, 0.5f);
    EXPECT_FLOAT_EQ(tut->mArrows[2].mScaleTime, 0.2f);
    EXPECT_FLOAT_EQ(tut->mArrows[2].mAlphaMax, -1.0f);
    EXPECT_TRUE(tut->mClickToContinue);
    EXPECT_TRUE(tut->mShowSkipBtn);
    EXPECT_FALSE(tut->mFinalize);
    EXPECT_TRUE(tut->mHideFast);
    // Here scale is a switch, not the factor that a button's scale is.
    EXPECT_TRUE(tut->mScale);

    auto* list = dynamic_cast<TUIListBox*>(holder.FindInfo("list"));
    ASSERT_NE(list, nullptr);
    EXPECT_FLOAT_EQ(list->mTime, 1.0f);
    EXPECT_EQ(list->mRows, 3);
    auto* tools = dynamic_cast<TUIToolHolder*>(holder.FindInfo("tools"));
    ASSERT_NE(tools, nullptr);
    EXPECT_FLOAT_EQ(tools->mUpTime, 0.25f);
    EXPECT_FLOAT_EQ(tools->mHideTime, 1.5f);
    // A short rectangle keeps the numbers it gave.
    EXPECT_EQ(tools->mActiveBox.x, 1);
    EXPECT_EQ(tools->mActiveBox.y, 2);
    EXPECT_EQ(tools->mActiveBox.w, 3);
    EXPECT_EQ(tools->mActiveBox.h, 0);
    EXPECT_EQ(tools->mSlotCount, 6);

    // Older files share the second rectangle's size with the first, and one time for both.
    auto* tw = dynamic_cast<TUITutorialWindow*>(holder.FindInfo("tw"));
    ASSERT_NE(tw, nullptr);
    EXPECT_EQ(tw->mW1, 30);
    EXPECT_EQ(tw->mH1, 40);
    EXPECT_EQ(tw->mW2, 30);
    // A given w1 is kept; the size is borrowed from the second rectangle only where the first has
    // none.
    EXPECT_EQ(dynamic_cast<TUITutorialWindow*>(holder.FindInfo("tw1"))->mW1, 10);
    auto* regen = dynamic_cast<TUIRegenerateButton2Info*>(holder.FindInfo("regen"));
    ASSERT_NE(regen, nullptr);
    EXPECT_FLOAT_EQ(regen->mTime1, 7.0f);
    // A given time1 also serves as the default of time2. The separate default of 30, checked on
    // 'regen0' below, applies when neither is written.
    EXPECT_FLOAT_EQ(regen->mTime2, 7.0f);
    auto* regen0 = dynamic_cast<TUIRegenerateButton2Info*>(holder.FindInfo("regen0"));
    ASSERT_NE(regen0, nullptr);
    EXPECT_FLOAT_EQ(regen0->mTime1, 5.0f);
    EXPECT_FLOAT_EQ(regen0->mTime2, 30.0f);
    EXPECT_EQ(regen0->mStates, 3);

    auto* video = dynamic_cast<TRegenerateVideoButton2Info*>(holder.FindInfo("video"));
    ASSERT_NE(video, nullptr);
    // The video button has its own class but reports the kind of an ordinary button, so code that
    // needs its extra fields has to check the class, not the kind.
    EXPECT_EQ(video->mKind, kUIButton);
    EXPECT_EQ(video->mImage, "strip");
    EXPECT_EQ(video->mFill, "f");
    EXPECT_EQ(video->mOver2X, 4);
    EXPECT_EQ(video->mBlockedY, 6);
    EXPECT_FLOAT_EQ(video->mFillAlpha, 1.0f);
    auto* lock = dynamic_cast<TUILockInterfButton*>(holder.FindInfo("lock"));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->mKind, kUILockInterfButton);
    EXPECT_EQ(lock->mStates, 2);
    auto* hint = dynamic_cast<TUIHintBox*>(holder.FindInfo("hint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->mTX, 3);
    EXPECT_EQ(hint->mFont, "small");
}
