/*
 * Covers one tool from its description to its saved state: attributes, picture names, parts and
 * subtools, collecting, power, effects, sounds and the picture shown for it. Most tests load a
 * tool from a short XML text, change a few fields by hand and read the answers. Effects come from
 * the global registry gToolEffects, which the fixture fills with one fake that writes its life
 * into a log. The log's order shows when a tool starts, draws and deletes its effects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawingTest.h"
#include "FakeSoundBackend.h"
#include "XmlFixture.h"
#include "core/BufferBin.h"
#include "core/sound/SoundManager.h"
#include "graphics/Texture.h"
#include "scene/Tool.h"

namespace {

using testsupport::XmlElement;
using Names = std::vector<std::string>;

// An effect that counts down its own lifetime and notes its deletion.
struct CountdownEffect : TToolEffect {
    // The constructor writes nothing to the log. "started" therefore means that Init was called,
    // not just that the object was made.
    explicit CountdownEffect(std::vector<std::string>* log) : log(log) {}
    ~CountdownEffect() override { log->push_back("deleted"); }
    void Init() override { log->push_back("started"); }
    bool Update(float dt) override {
        left -= dt;
        // Once set, the flag stays, so further updates keep returning true. With the initial 1.0,
        // two steps of 0.6 finish the effect and one does not.
        if (left <= 0.0f) mFinished = 1;
        return mFinished != 0;
    }
    void DrawBack(float x, float, float, float) override { log->push_back("back " + std::to_string(int(x))); }
    void DrawFront(float x, float, float, float) override { log->push_back("front " + std::to_string(int(x))); }
    float left = 1.0f;
    std::vector<std::string>* log;
};

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory captures the fixture and hands its log to each effect. TearDown clears the
        // registry because the fixture, and the log with it, is gone after the test.
        gToolEffects["glow"] = [this] { return new CountdownEffect(&effects); };
    }
    void TearDown() override { gToolEffects.clear(); }
    void Load(TTool& tool, const char* xml) {
        XmlElement element(xml);
        tool.Load(element.get());
    }
    std::vector<std::string> effects;
};

}  // namespace

TEST_F(ToolTest, AToolWithoutAttributesTakesTheDefaults) {
    TTool tool;
    Load(tool, "<tool/>");
    EXPECT_EQ(tool.mId, "");
    // A missing imginv still gives one entry with an empty name and one image for it, while a
    // missing imgfly gives no entry at all.
    EXPECT_EQ(tool.mInvImageNames, Names{""});
    EXPECT_EQ(tool.mInvImages.size(), 1u);
    // The default window name is the folder followed by "/wnd", and here the folder is empty.
    EXPECT_EQ(tool.mWindowImageName, "/wnd");
    EXPECT_TRUE(tool.mFlyImageNames.empty());
    EXPECT_TRUE(tool.mFlyImages.empty());
    EXPECT_EQ(tool.GetHotPoint(), (ToolPoint{0, 0}));
    EXPECT_EQ(tool.GetHandPoint(), (ToolPoint{0, 0}));
    EXPECT_EQ(tool.mPartsNeeded, 1);
    EXPECT_FLOAT_EQ(tool.GetPower(), 1.0f);
    EXPECT_TRUE(tool.mPower.IsFinished());
    EXPECT_EQ(tool.mMaxClicks, 1);
    EXPECT_EQ(tool.mHideConnected, 1);
    EXPECT_EQ(tool.mScaling, 1);
    EXPECT_EQ(tool.mMinY, -10000);
    // A lower bound only: -20000 is raised to the default minimum. With miny 40 in the next test,
    // 10 becomes 40 and 50 stays.
    EXPECT_EQ(tool.ClampY(-20000), -10000);
    EXPECT_EQ(tool.GetType(), TTool::kPlainTool);
}

TEST_F(ToolTest, EveryAttributeIsRead) {
    TTool tool;
    Load(tool,
         "<tool id='lamp' maxclicks='4' alwaysvisibleconnected='1' hideconnected='0' parts='3' scaling='false'"
         " power='0.25' powertime='2.5' effect='glow' effectapply='flash' releasetime='1.5' special='true'"
         " param1='p1' param2='p2' param3='p3' weight='7' miny='40' loadonstart='1' sound='use' soundtake='take'"
         " rtaa='a,b' aoar='c' hx='5' hy='6' handx='-7' handy='8' room='hall' tool='x,y' subpurtsdraw='2'/>");
    EXPECT_EQ(tool.mId, "lamp");
    EXPECT_EQ(tool.mMaxClicks, 4);
    EXPECT_EQ(tool.mAlwaysVisibleConnected, 1);
    EXPECT_EQ(tool.mHideConnected, 0);
    EXPECT_EQ(tool.mPartsNeeded, 3);
    // Flags are accepted as words as well as digits: scaling is given as 'false' and special as
    // 'true', the others as 0 or 1.
    EXPECT_EQ(tool.mScaling, 0);
    EXPECT_FLOAT_EQ(tool.GetPower(), 0.25f);
    EXPECT_FLOAT_EQ(tool.mPowerTime, 2.5f);
    EXPECT_EQ(tool.mEffectName, "glow");
    EXPECT_EQ(tool.mApplyEffectName, "flash");
    EXPECT_FLOAT_EQ(tool.mReleaseTime, 1.5f);
    EXPECT_EQ(tool.mSpecial, 1);
    // The attributes count from 1 and the array from 0, so param3 is found at index 2.
    EXPECT_EQ(tool.mOwnPart.mParams[0], "p1");
    EXPECT_EQ(tool.mOwnPart.mParams[2], "p3");
    EXPECT_EQ(tool.mWeight, 7);
    EXPECT_EQ(tool.ClampY(10), 40);
    EXPECT_EQ(tool.ClampY(50), 50);
    EXPECT_EQ(tool.mLoadOnStart, 1);
    EXPECT_EQ(tool.mSound, "use");
    EXPECT_EQ(tool.mSoundTake, "take");
    EXPECT_EQ(tool.mRtaa, (Names{"a", "b"}));
    EXPECT_EQ(tool.mAoar, Names{"c"});
    EXPECT_EQ(tool.GetHotPoint(), (ToolPoint{5, 6}));
    EXPECT_EQ(tool.GetHandPoint(), (ToolPoint{-7, 8}));
    EXPECT_EQ(tool.mRoom, "hall");
    EXPECT_EQ(tool.mToolNames, (Names{"x", "y"}));
    // One value for each tool name, zero at the start. The two lists are matched by index.
    EXPECT_EQ(tool.mToolValues, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(tool.mSubPartsDraw, 2);
}

TEST_F(ToolTest, ImageNamesFollowTheFolderRules) {
    // A name with a leading slash is placed in the tool's folder: "/big" becomes
    // "textures/tools/lamp/big". Without the slash, a fly name gets "textures/" in front, but the
    // tool's own inventory name stays as written. A blank inventory entry falls back to the
    // folder's "inv", while a blank fly entry stays empty.
    struct Case {
        const char* xml;
        const char* window;
        Names inventory;
        Names fly;
    } cases[] = {
        {"<tool folder='lamp'/>", "textures/tools/lamp/wnd", {"textures/tools/lamp/inv"}, {}},
        {"<tool folder='lamp' img='/big' imgfly='/a, ,/b'/>", "textures/tools/lamp/big", {"textures/tools/lamp/inv"},
         {"textures/tools/lamp/a", "", "textures/tools/lamp/b"}},
        {"<tool imgfly='a' imginv='a'/>", "/wnd", {"a"}, {"textures/a"}},
        {"<tool folder='lamp' imginv='/x,,/y'/>", "textures/tools/lamp/wnd",
         {"textures/tools/lamp/x", "textures/tools/lamp/inv", "textures/tools/lamp/y"}, {}},
        // Parts take their pictures from "textures/", after the tool's own names.
        {"<tool folder='lamp' imginv='/own'><tool id='p' imginv='p/i' imgfly='p/f'/></tool>", "textures/tools/lamp/wnd",
         {"textures/tools/lamp/own", "textures/p/i"}, {"textures/p/f"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        TTool tool;
        Load(tool, c.xml);
        EXPECT_EQ(tool.mWindowImageName, c.window);
        EXPECT_EQ(tool.mInvImageNames, c.inventory);
        EXPECT_EQ(tool.mFlyImageNames, c.fly);
        // Names and images are parallel lists, so a blank name still has its image and the indices
        // of later pictures do not shift.
        EXPECT_EQ(tool.mInvImages.size(), c.inventory.size());
        EXPECT_EQ(tool.mFlyImages.size(), c.fly.size());
    }
}

// A folder longer than any picture name names no picture: the names built from it are left
// empty instead of each copying the folder (a long list times a long folder would cost the
// square of the description's size).
TEST_F(ToolTest, AFolderLongerThanAnyPictureNameNamesNoPicture) {
    std::string list;
    for (int i = 0; i < 20000; ++i) list += i ? ",/i" : "/i";
    // The folder name alone already has the full permitted length, so every name built from it
    // would be too long.
    const std::string xml = "<tool id='lamp' folder='" + std::string(kLongestPictureName, 'f') + "' imginv='" + list +
                            "' imgfly='" + list + "'/>";
    TTool tool;
    Load(tool, xml.c_str());
    EXPECT_EQ(tool.mWindowImageName, "");
    // The entries are kept and only their names are emptied, so the number of pictures still
    // follows the description.
    ASSERT_EQ(tool.mInvImageNames.size(), 20000u);
    ASSERT_EQ(tool.mFlyImageNames.size(), 20000u);
    // The assertions in this loop stop at the first wrong name, which keeps a failure from
    // printing up to 40000 messages.
    for (size_t i = 0; i < tool.mInvImageNames.size(); ++i) {
        ASSERT_EQ(tool.mInvImageNames[i], "") << i;
        ASSERT_EQ(tool.mFlyImageNames[i], "") << i;
    }
}

TEST_F(ToolTest, PartsAndSubtoolsComeFromTheirOwnElementsAndEntries) {
    TTool tool;
    Load(tool,
         "<tool id='whole' hx='1' hy='2' imgfly='f0' subtools='a,x,y;b,x;c,u,v,w'>"
         "<tool id='first' img='p/one' hx='3' hy='4' handx='5' handy='6' param2='q'/>"
         "<tool id='second' imgfly='f1'/></tool>");
    ASSERT_EQ(tool.mParts.size(), 2u);
    EXPECT_EQ(tool.mParts[0].mId, "first");
    EXPECT_EQ(tool.mParts[0].mImageName, "textures/p/one");
    EXPECT_EQ(tool.mParts[0].mParams[1], "q");
    EXPECT_EQ(tool.mParts[1].mImageName, "");
    // Index 0 is the tool's own point and the parts follow in order. The second part gives no
    // coordinates and still takes a place with (0, 0), which keeps part n at index n + 1.
    EXPECT_EQ(tool.mHotPoints, (std::vector<ToolPoint>{{1, 2}, {3, 4}, {0, 0}}));
    EXPECT_EQ(tool.mHandPoints, (std::vector<ToolPoint>{{0, 0}, {5, 6}, {0, 0}}));
    // Only the entry with exactly three fields makes a subtool.
    ASSERT_EQ(tool.mSubTools.size(), 1u);
    EXPECT_EQ(tool.mSubTools[0].mName, "a");
    EXPECT_EQ(tool.mSubTools[0].mFirstImage.GetTextureName(), "textures/x");
    EXPECT_EQ(tool.mSubTools[0].mSecondImage.GetTextureName(), "textures/y");

    // The current id is the current part's while the tool is in parts.
    EXPECT_EQ(tool.GetCurrentId(), "first");
    // The part index chooses the id and the fly index chooses the points. They are separate: with
    // part 1 and fly index 0, the id is "second" but the hot point is the tool's own.
    tool.mPartIndex = 1;
    EXPECT_EQ(tool.GetCurrentId(), "second");
    EXPECT_EQ(tool.GetHotPoint(), (ToolPoint{1, 2}));  // fly index 0
    tool.mFlyIndex = 1;
    EXPECT_EQ(tool.GetHotPoint(), (ToolPoint{3, 4}));
    EXPECT_EQ(tool.GetHandPoint(), (ToolPoint{5, 6}));
    tool.mFlyIndex = 7;  // no such point: the tool's own
    EXPECT_EQ(tool.GetHotPoint(), (ToolPoint{1, 2}));
    // An assembled tool ignores both indices: fly index 1 gave (3, 4) a moment ago and now gives
    // the tool's own (1, 2).
    tool.mAssembled = 1;
    tool.mFlyIndex = 1;
    EXPECT_EQ(tool.GetCurrentId(), "whole");
    EXPECT_EQ(tool.GetHotPoint(), (ToolPoint{1, 2}));
}

TEST_F(ToolTest, CompletenessCountsPartsOrSubtools) {
    TTool counted;
    // Without subtools only the count matters, and names are not looked at: two of three collected
    // is incomplete, and one more would do.
    Load(counted, "<tool parts='3'/>");
    counted.CollectSubtool("");
    counted.CollectSubtool("");
    EXPECT_FALSE(counted.IsComplete());
    EXPECT_TRUE(counted.IsCompleteAfterOneMore());
    counted.Complete();
    EXPECT_EQ(counted.mCollected, 3);
    EXPECT_TRUE(counted.IsComplete());

    // With subtools the parts number no longer decides: two collections of "a" pass parts='1', yet
    // the tool waits until "b" has been collected too.
    TTool split;
    Load(split, "<tool parts='1' subtools='a,x,y;b,x,y'/>");
    split.CollectSubtool("a");
    split.CollectSubtool("a");
    EXPECT_EQ(split.mCollected, 2);
    EXPECT_FALSE(split.IsComplete());
    EXPECT_FALSE(split.IsCompleteAfterOneMore());
    split.CollectSubtool("b");
    EXPECT_TRUE(split.IsComplete());
    split.UncollectSubtool("b");
    EXPECT_FALSE(split.IsComplete());
    // Uncollecting takes back the subtool's own mark, but the total keeps its 3.
    EXPECT_EQ(split.mCollected, 3);

    TTool roomTool;
    Load(roomTool, "<tool parts='5'/>");
    // A room tool is complete from the start, even with none of its five parts collected.
    roomTool.mRoomTool = 1;
    EXPECT_TRUE(roomTool.IsComplete());
}

TEST_F(ToolTest, PowerRunsDownOverThePowerTimeAndEndsTheTakeEffect) {
    TTool timed;
    Load(timed, "<tool powertime='2' effect='glow'/>");
    // Setting the power also starts the take effect. The power then falls in a straight line to 0
    // over the power time: from 0.5 over 2, it is 0.25 after 1.
    EXPECT_FLOAT_EQ(timed.SetPower(0.5f), 0.5f);
    ASSERT_NE(timed.GetTakeEffect(), nullptr);
    // The long lifetime keeps the effect from ending by itself, so its removal at time 2 can only
    // come from the power reaching 0. The cast holds because the "glow" factory makes this class.
    static_cast<CountdownEffect*>(timed.GetTakeEffect())->left = 100.0f;
    timed.Update(1.0f);
    EXPECT_FLOAT_EQ(timed.GetPower(), 0.25f);
    EXPECT_NE(timed.GetTakeEffect(), nullptr);
    timed.Update(1.0f);
    EXPECT_FLOAT_EQ(timed.GetPower(), 0.0f);
    EXPECT_EQ(timed.GetTakeEffect(), nullptr);

    // Without a power time the power never moves; the effect ends by itself.
    TTool untimed;
    Load(untimed, "<tool effect='glow'/>");
    untimed.SetPower(0.5f);
    untimed.Update(0.6f);
    EXPECT_FLOAT_EQ(untimed.GetPower(), 0.5f);
    EXPECT_NE(untimed.GetTakeEffect(), nullptr);
    untimed.Update(0.6f);
    EXPECT_EQ(untimed.GetTakeEffect(), nullptr);

    // Zero and negative powers start from 0.
    EXPECT_FLOAT_EQ(untimed.SetPower(0.0f), 0.0f);
    EXPECT_TRUE(untimed.mPower.IsFinished());
    // A negative power also reads as 0 but, unlike zero, leaves the power unfinished. Callers
    // can't tell the two apart by the value alone.
    EXPECT_FLOAT_EQ(untimed.SetPower(-1.0f), 0.0f);
    EXPECT_FALSE(untimed.mPower.IsFinished());
    untimed.Reset();
    EXPECT_FLOAT_EQ(untimed.GetPower(), 0.0f);
    EXPECT_EQ(untimed.GetTakeEffect(), nullptr);
}

TEST_F(ToolTest, TakeAndApplyPlayTheirSoundsAndRunTheirEffects) {
    testsupport::ScopedWorkDir dir;
    testsupport::FakeSoundBackend sound;
    // The file has to exist before LoadSounds reads it. Each sound is then played under its name
    // with ".ogg" added.
    dir.Write("assets/sounds.xml", "<sounds><sound id='pick' name='pick'/><sound id='use' name='use'/></sounds>");
    GetSoundManager()->LoadSounds("sounds.xml");
    {
        // The inner block ends the tool's life before the log is checked, so the deletions made by
        // its destructor can be counted.
        TTool tool;
        Load(tool, "<tool soundtake='pick' sound='use' effect='glow' effectapply='glow'/>");
        tool.OnTake();
        EXPECT_EQ(tool.mUseState, 2);
        EXPECT_EQ(sound.PlaysOf("pick.ogg").size(), 1u);
        EXPECT_EQ(sound.PlaysOf("use.ogg").size(), 0u);
        tool.OnApply(10, 20, 0);
        EXPECT_EQ(tool.mUseState, 0);
        EXPECT_EQ(sound.PlaysOf("use.ogg").size(), 1u);
        ASSERT_NE(tool.GetTakeEffect(), nullptr);
        ASSERT_NE(tool.GetApplyEffect(), nullptr);
        // Drops the "started" entries of both effects, leaving only what drawing adds.
        effects.clear();
        tool.DrawBack(1, 0, 0, 0);
        tool.DrawFront(2, 0, 0, 0);
        // Both effects run at once, so each draw call reaches two of them, and the x passed in
        // arrives unchanged.
        EXPECT_EQ(effects, (Names{"back 1", "back 1", "front 2", "front 2"}));
        effects.clear();
        tool.OnApply(0, 0, 1);  // a new apply replaces the running apply effect
        // The old effect is deleted before the new one is initialised. The take effect is not
        // touched, as there is only one deletion.
        EXPECT_EQ(effects, (Names{"deleted", "started"}));
        effects.clear();
    }
    EXPECT_EQ(effects, (Names{"deleted", "deleted"}));  // the tool owns its effects

    // Names no registry holds start nothing.
    TTool plain;
    Load(plain, "<tool effect='smoke' effectapply='spark'/>");
    plain.OnTake();
    plain.OnApply(0, 0, 0);
    EXPECT_EQ(plain.GetTakeEffect(), nullptr);
    EXPECT_EQ(plain.GetApplyEffect(), nullptr);
    // Runs while the fake backend is still alive, since that local is destroyed only when the test
    // returns.
    DestroySoundManager();
}

TEST_F(ToolTest, InventoryImageFollowsTheCollectedParts) {
    TTool tool;
    Load(tool, "<tool imginv='i1,i2,i3'/>");
    // The picture index is the collected count less one: 2 gives index 1. Counts outside 1 to 3
    // give the first picture, so 0, 4 and -1 never index past the list.
    struct Case {
        int collected;
        int expectedIndex;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 0}, {-1, 0}};
    for (const Case& c : cases) {
        tool.mCollected = c.collected;
        EXPECT_EQ(tool.GetInventoryImage(""), &tool.mInvImages[size_t(c.expectedIndex)]) << c.collected;
    }

    TTool subtools;
    Load(subtools, "<tool imginv='i1' subtools='a,a1,a2;b,b1,b2'/>");
    // A subtool's name picks its second image. A name that is not found falls back to the
    // inventory picture.
    EXPECT_EQ(subtools.GetInventoryImage("b"), &subtools.mSubTools[1].mSecondImage);
    EXPECT_EQ(subtools.GetInventoryImage("zzz"), &subtools.mInvImages[0]);
    // In this mode the count picks the subtool and no name is needed: 2 collected gives the one at
    // index 1.
    subtools.mSubPartsDraw = 1;
    subtools.mCollected = 2;
    EXPECT_EQ(subtools.GetInventoryImage(""), &subtools.mSubTools[1].mSecondImage);
    subtools.mCollected = 3;  // past the subtools: the inventory picture
    EXPECT_EQ(subtools.GetInventoryImage(""), &subtools.mInvImages[0]);
    // With no fly image the cursor shows the inventory picture.
    EXPECT_EQ(subtools.GetFlyImage(), &subtools.mInvImages[0]);

    // A tool that was never loaded has no images at all, so callers must be ready for a null
    // pointer here.
    TTool unloaded;
    EXPECT_EQ(unloaded.GetInventoryImage(""), nullptr);
    EXPECT_EQ(unloaded.GetFlyImage(), nullptr);
}

TEST_F(ToolTest, StateRecordRoundTripsAndABadPartIndexFallsBackToTheFirstPart) {
    TTool saved;
    Load(saved, "<tool id='t' maxclicks='3' subtools='a,x,y;b,x,y;c,x,y'><tool id='p0'/><tool id='p1'/></tool>");
    saved.mAssembled = 1;
    saved.mPartIndex = 1;
    saved.mCollected = 2;
    saved.mSubTools[1].mCollected = 1;
    TBufferBin buffer;
    saved.SaveState(buffer);
    // The exact bytes are compared, so any change to the order or width of a saved field fails
    // here, even if saving and loading still agree with each other.
    const std::vector<uint8_t> expected = {1, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(buffer.Bytes(), expected);

    TTool restored;
    // This description leaves out maxclicks, whose default is 1. The 3 seen after loading
    // therefore comes from the record.
    Load(restored, "<tool id='t' subtools='a,x,y;b,x,y;c,x,y'><tool id='p0'/><tool id='p1'/></tool>");
    restored.LoadState(buffer);
    EXPECT_EQ(restored.mAssembled, 1);
    EXPECT_EQ(restored.mPartIndex, 1);
    EXPECT_EQ(restored.mCollected, 2);
    EXPECT_EQ(restored.mMaxClicks, 3);
    EXPECT_EQ(restored.mSubTools[1].mCollected, 1);
    TBufferBin again;
    restored.SaveState(again);
    // Saving again must give the same bytes, which also covers the fields that are not compared
    // one by one above.
    EXPECT_EQ(again.Bytes(), expected);

    // With two parts the valid indices are 0 and 1. The cases are the first one past the end, a
    // negative one and the largest int.
    for (int32_t index : {2, -1, 0x7FFFFFFF}) {
        TBufferBin bad;
        // A record begins with the assembled byte, then the part index. The zero leaves the tool
        // in parts, so GetCurrentId goes through the index and would show a bad one.
        bad.PutByte(0);
        bad.WriteInt(index);
        restored.LoadState(bad);  // short as well: the rest reads as zeros
        EXPECT_EQ(restored.mPartIndex, 0) << index;
        EXPECT_EQ(restored.GetCurrentId(), "p0");
        // The count was 2 after the full record, so the 0 shows that missing fields overwrite old
        // values instead of keeping them.
        EXPECT_EQ(restored.mCollected, 0);
    }
}
