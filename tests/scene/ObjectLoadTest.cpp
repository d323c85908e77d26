/*
 * Loads small XML elements into objects and checks the fields that result: defaults, second
 * attribute names, unit conversions, lists split into steps, tool records, frame cells and the
 * choice of executers. Loaded pairs an element with the object read from it, for tests that load
 * once. Tests of repeated loading call Load on one object directly, because some fields keep their
 * old value and others are rebuilt. Executers are looked up by name during loading, so they must
 * be registered before the object is loaded.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "XmlFixture.h"
#include "scene/Executer.h"
#include "scene/Object.h"

using testsupport::XmlElement;

namespace {
// Loads one object element with the given folder.
struct Loaded {
    // Members are built in declaration order and destroyed in reverse, so the element is ready
    // before the body loads from it and outlives the object.
    Loaded(const char* xml, const std::string& folder = "") : element(xml) { object.Load(element.get(), folder); }
    XmlElement element;
    TObject object;
};

struct ExecuterRegistryScope {
    // These three are the names that loading falls back to when the element names no executer of
    // its own. Clearing the registry in the destructor keeps it from holding pointers to members
    // that are gone.
    ExecuterRegistryScope() {
        RegisterExecuter("tool", &tool);
        RegisterExecuter("toolaftertool", &toolAfterTool);
        RegisterExecuter("hint", &hint);
    }
    ~ExecuterRegistryScope() { ExecuterRegistry().clear(); }  // the executers live here
    TExecuter tool, toolAfterTool;
    THintExecuter hint;
};
}  // namespace

TEST(ObjectLoad, ImagePathFollowsFolderAndUdf) {
    struct Case {
        const char* xml;
        const char* folder;
        const char* path;
    } cases[] = {
        {"<object id='a' name='door'/>", "rooms/hall/", "rooms/hall/door"},
        {"<object id='a' name='door' udf='0'/>", "rooms/hall/", "textures/door"},
        {"<object id='a' name='door'/>", "", "textures/door"},
        {"<object id='a' name='door' udf='yes'/>", "rooms/", "textures/door"},  // only "1"/"true" are true
        {"<object id='a'/>", "rooms/", ""},
    };
    // With a folder the name is appended to it; without one, or with udf off, the textures folder
    // is used. An object without a name gets an empty path, since the id never takes its place.
    for (const Case& c : cases) {
        Loaded l(c.xml, c.folder);
        EXPECT_EQ(l.object.mImageName, c.path) << c.xml;
        EXPECT_EQ(l.object.GetName(), "a");
    }
}

TEST(ObjectLoad, DefaultsOfAnEmptyElement) {
    Loaded l("<object/>");
    const TObject& o = l.object;
    EXPECT_EQ(o.mTestAlpha, 63);
    EXPECT_EQ(o.mSoundTool, "drop_tool");
    EXPECT_EQ(o.mSoundNeedTool, "need_tool");
    EXPECT_EQ(o.mMaxClicks, kUnlimitedSteps);
    EXPECT_EQ(o.mMaxClicksTool, kUnlimitedSteps);
    // An absent limit means unlimited steps, except for the tool freeze, which starts at 1.
    EXPECT_EQ(o.mFreezeClicks, kUnlimitedSteps);
    EXPECT_EQ(o.mFreezeToolClicks, 1);
    EXPECT_FLOAT_EQ(o.mToolPower, -1.0f);
    EXPECT_EQ(o.mOnClick, 1);
    EXPECT_TRUE(o.IsVisible());
    EXPECT_FLOAT_EQ(o.mScaleX, 1.0f);
    EXPECT_FLOAT_EQ(o.mAlpha, 1.0f);
    EXPECT_EQ(o.mBlendMode, kObjectBlendNormal);
    EXPECT_EQ(o.mExecuter, nullptr);
    EXPECT_TRUE(o.mFrameRects.empty());
    EXPECT_EQ(o.mClipRect.w, 0);
}

TEST(ObjectLoad, ValuesAliasesAndConversions) {
    Loaded l(
        "<object testalpha='50' scale='2' scalex='3' visible='0' c='' cursor='hand' angle='90' blendmode='additive'"
        " fc='4' ftc='2' l='true' cob='1' x='10.5' y='20' w='30' h='40' tag='1.5' drawz='2' cliprect='1.2.3.4'"
        " hpy='7' hpx='-3' bx='5' tcx='6' tcy='8' maxclicks='5' hint='h1, h2' sounda='s1,s2' hint_mod='show_hint'>"
        "<wrongtoolhint tool='key' hints='w1,w2'/><wrongtoolhint hints='w3'/></object>");
    const TObject& o = l.object;
    // The attribute is a percentage of 255: 50 gives 127.5, which is cut to 127.
    EXPECT_EQ(o.mTestAlpha, 127);
    // scale sets both axes first and scalex then replaces x alone, so y keeps 2.
    EXPECT_FLOAT_EQ(o.mScaleX, 3.0f);
    EXPECT_FLOAT_EQ(o.mScaleY, 2.0f);
    EXPECT_FALSE(o.IsVisible());
    EXPECT_EQ(o.mCursor, "hand");
    // Angles are written in degrees and stored in radians, so 90 becomes half of pi.
    EXPECT_NEAR(o.mAngle, 1.5707963f, 1e-5f);
    EXPECT_EQ(o.mBlendMode, kObjectBlendAdditive);
    EXPECT_EQ(o.mFreezeClicks, 4);
    EXPECT_EQ(o.mFreezeToolClicks, 2);
    EXPECT_EQ(o.mLocked, 1);
    EXPECT_EQ(o.mCheckOnlyBounds, 1);
    EXPECT_FLOAT_EQ(o.mX, 10.5f);
    EXPECT_FLOAT_EQ(o.mHeight, 40.0f);
    EXPECT_FLOAT_EQ(o.mTag, 1.5f);
    EXPECT_EQ(o.mDrawZ, 2);
    EXPECT_EQ(o.mClipRect.x, 1);
    EXPECT_EQ(o.mClipRect.h, 4);
    EXPECT_EQ(o.mHintPointY, 7);
    EXPECT_EQ(o.mHintPointX, -3);
    EXPECT_EQ(o.mBlinkOffsetX, 5);
    EXPECT_EQ(o.mPivotX, 6);
    EXPECT_EQ(o.mPivotY, 8);
    EXPECT_EQ(o.mMaxClicks, 5);
    EXPECT_EQ(o.mHints, (std::vector<std::string>{"h1", "h2"}));
    EXPECT_EQ(o.mActivateSounds, (std::vector<std::string>{"s1", "s2"}));
    EXPECT_EQ(o.mHintMode, kHintModeShowHint);
    ASSERT_EQ(o.mWrongToolHints.size(), 2u);
    EXPECT_EQ(o.mWrongToolHints[0].mToolId, "key");
    EXPECT_EQ(o.mWrongToolHints[0].mHints, (std::vector<std::string>{"w1", "w2"}));
    // A wrong-tool hint without a tool attribute is kept, with an empty id.
    EXPECT_EQ(o.mWrongToolHints[1].mToolId, "");
    // The load position is the drawn position taken right after x, y, w and h, before the
    // pivot is read.
    EXPECT_EQ(o.mLoadPosX, 10);
    EXPECT_EQ(o.mLoadPosY, 20);
}

TEST(ObjectLoad, SecondNamesAreReadOnlyWhenTheFirstIsAbsentOrEmpty) {
    struct Case {
        const char* xml;
        bool visible;
        const char* cursor;
        float scaleX;
        float scaleY;
    } cases[] = {
        {"<object visible='0'/>", false, "", 1, 1},
        {"<object v='1' visible='0'/>", true, "", 1, 1},
        {"<object v='' visible='0'/>", false, "", 1, 1},
        {"<object c='arrow' cursor='hand'/>", true, "arrow", 1, 1},
        {"<object scale='2' scalex='1'/>", true, "", 2, 2},  // a scalex of 1 cannot undo scale
        {"<object scaley='0.5'/>", true, "", 1, 0.5f},
    };
    // An empty first name counts as absent, so v='' lets visible decide, while a filled one wins
    // over the second name.
    for (const Case& c : cases) {
        Loaded l(c.xml);
        EXPECT_EQ(l.object.IsVisible(), c.visible) << c.xml;
        EXPECT_EQ(l.object.mCursor, c.cursor) << c.xml;
        EXPECT_FLOAT_EQ(l.object.mScaleX, c.scaleX) << c.xml;
        EXPECT_FLOAT_EQ(l.object.mScaleY, c.scaleY) << c.xml;
    }
}

TEST(ObjectLoad, ToolRecordsStepLimitsAndExecuters) {
    ExecuterRegistryScope executers;
    // Semicolons separate records and commas separate their fields, with surrounding spaces
    // removed. In tools a lone id has mode 0, "false" gives mode 1, and the entry with further
    // fields gets mode 2 with its third field as parameter. In toolsae the second field is read as
    // a plain truth value, so there mode 1 stands for true.
    Loaded l("<object tools='key; coin,false ; lamp,x,5,extra' toolsae='a,true;b;c,no;d,1,2'/>");
    const TObject& o = l.object;
    ASSERT_EQ(o.mTools.size(), 3u);
    EXPECT_EQ(o.mTools[0].mToolId, "key");
    EXPECT_EQ(o.mTools[0].mMode, 0);
    EXPECT_EQ(o.mTools[1].mMode, 1);
    EXPECT_EQ(o.mTools[2].mMode, 2);
    EXPECT_EQ(o.mTools[2].mParam, "5");
    EXPECT_EQ(o.mTools[2].mOwner, &o);
    // The entries b, with one field, and d, with three, are dropped, which leaves a and c.
    ASSERT_EQ(o.mToolsAE.size(), 2u);  // only entries of exactly two fields
    EXPECT_EQ(o.mToolsAE[0].mMode, 1);
    EXPECT_EQ(o.mToolsAE[1].mToolId, "c");
    EXPECT_EQ(o.mToolsAE[1].mMode, 0);
    EXPECT_EQ(o.mToolsAE[1].mOwner, nullptr);
    // Without maxclicks the limit follows the number of tool records, three here.
    EXPECT_EQ(o.mMaxClicks, 3);
    EXPECT_EQ(o.mExecuter, &executers.tool);
    EXPECT_EQ(o.mHintExecuter, &executers.hint);

    Loaded needs("<object tool='key' tools='gem' maxclicks='9'/>");
    // The needed tool gives one tool step, an explicit maxclicks wins over the single tool record,
    // and having both tool and tools selects the other default executer.
    EXPECT_EQ(needs.object.mMaxClicksTool, 1);
    EXPECT_EQ(needs.object.mMaxClicks, 9);
    EXPECT_EQ(needs.object.mExecuter, &executers.toolAfterTool);

    // An unregistered name gives null and does not fall back to the default that tools would
    // otherwise select.
    Loaded named("<object tools='gem' exe='nosuch' hintexe='nosuch'/>");
    EXPECT_EQ(named.object.mExecuter, nullptr);
    EXPECT_EQ(named.object.mHintExecuter, nullptr);
}

TEST(ObjectLoad, AfterListsTasksFlagsStatesAndNameLists) {
    Loaded l(
        "<object uac='a' unlockafterclick='b;c' vaccf='x' hat='r.o' tasks='t1,t2;t3' etasksr='e' flags='door.3'"
        " eflags='x.0' states='k.v' aobjafterclick='a, b' cobjafterevent='c'/>");
    const TObject& o = l.object;
    // The long name replaces the short one: the list holds the steps b and c, and the a from uac
    // is gone. The outer index is the step, the inner one the entry within it.
    ASSERT_EQ(o.mUnlockAfterClick.size(), 2u);
    EXPECT_EQ(o.mUnlockAfterClick[1][0].mObject, "c");
    ASSERT_EQ(o.mVisibleAfterClickCf.size(), 1u);
    // A dot separates the room from the object, so r.o means object o in room r.
    EXPECT_EQ(o.mHideAfterTool[0][0].mRoom, "r");
    EXPECT_EQ(o.mTasks.size(), 2u);
    EXPECT_EQ(o.mETasksR[0][0], "e");
    EXPECT_EQ(o.mFlags[0][0].mValue, 3);
    EXPECT_EQ(o.mEFlags[0][0].mText, "0");
    EXPECT_EQ(o.mStates[0][0].mValue, "v");
    // The aobj and cobj lists have no steps; they are one flat list split by commas.
    EXPECT_EQ(o.mAObjAfterClick, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(o.mCObjAfterEvent, (std::vector<std::string>{"c"}));
}

TEST(ObjectLoad, HintModeAndCurrentValuesKeepWhatTheyHadForOtherText) {
    XmlElement first("<object hint_mod='no_hint' active='1' drawtype='2'/>");
    XmlElement second("<object hint_mod='whatever'/>");
    TObject o;
    o.Load(first.get(), "");
    EXPECT_EQ(o.mHintMode, kHintModeNoHint);
    // The second element is loaded into the same object. Its unknown hint_mod text and its missing
    // active and drawtype leave the values from the first load in place.
    o.Load(second.get(), "");
    EXPECT_EQ(o.mHintMode, kHintModeNoHint);
    EXPECT_EQ(o.mActive, 1);   // "current" default
    EXPECT_EQ(o.mDrawType, 2);
}

TEST(ObjectLoad, FrameCellsFromTheSheet) {
    // Cells are 10 wide and 20 high, and a sheet 30 wide has three columns. Cell 2 starts at 20,
    // cell 3 wraps to the left edge of the second row, and cell 4 spans x 10 to 20 and y 20 to 40.
    Loaded l("<object texrects='0.0.10.20' frames='5' texw='30' startframe='1' framedelay='0.25' animmode='loop'/>");
    const TObject& o = l.object;
    ASSERT_EQ(o.mFrameRects.size(), 5u);
    EXPECT_EQ(o.mFrameRects[2].left, 20);
    EXPECT_EQ(o.mFrameRects[3].left, 0);
    EXPECT_EQ(o.mFrameRects[3].top, 20);
    EXPECT_EQ(o.mFrameRects[4].right, 20);
    EXPECT_EQ(o.mFrameRects[4].bottom, 40);
    EXPECT_EQ(o.mCurrentFrame, 1);
    EXPECT_FLOAT_EQ(o.mFrameDelay, 0.25f);
    EXPECT_EQ(o.mAnimMode, kAnimLoop);

    // Without texrects none of the frame keys is read.
    Loaded none("<object frames='5' texw='30' startframe='2' animmode='noloop'/>");
    EXPECT_TRUE(none.object.mFrameRects.empty());
    EXPECT_EQ(none.object.mCurrentFrame, 0);
    EXPECT_EQ(none.object.mAnimMode, kAnimNone);
}

TEST(ObjectLoad, SheetsWithoutColumnsGiveNoCells) {
    // The column count is the sheet width divided by the cell width. A zero or negative cell
    // width, a cell of 40 in a sheet of 30, and a missing texw all leave no usable column, so no
    // cells are made and nothing is divided by zero.
    for (const char* xml : {"<object texrects='0.0.0.20' frames='4' texw='30' animmode='loop'/>",
                            "<object texrects='0.0.40.20' frames='4' texw='30' animmode='loop'/>",
                            "<object texrects='0.0.-5.20' frames='4' texw='30' animmode='loop'/>",
                            "<object texrects='0.0.10.20' frames='4' animmode='loop'/>"}) {
        Loaded l(xml);
        EXPECT_TRUE(l.object.mFrameRects.empty()) << xml;
    }
    Loaded huge("<object texrects='0.0.1.1' frames='2000000000' texw='2000000000'/>");
    // The number of cells is capped, so a huge frame count in a description cannot ask for
    // billions of rectangles.
    EXPECT_LE(huge.object.mFrameRects.size(), 16384u);
}

TEST(ObjectLoad, ReloadStartsWithoutChildrenAndWithoutOldRecords) {
    XmlElement e("<object tools='a;b'><wrongtoolhint tool='x'/></object>");
    TObject o;
    // This child exists before loading, to show that Load discards it.
    o.AddChild(new TObject());
    o.Load(e.get(), "");
    EXPECT_TRUE(o.GetChildren().empty());
    // The second load must rebuild the lists. If it appended, there would be four tools and two
    // hints.
    o.Load(e.get(), "");
    EXPECT_EQ(o.mTools.size(), 2u);
    EXPECT_EQ(o.mWrongToolHints.size(), 1u);
}
