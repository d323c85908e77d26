/*
 * Plays small generated Theora clips through video objects and checks what each step leaves
 * behind: posted events, listener calls, drawn pixels, hit tests and saved bytes. A typical test
 * loads attributes, loads textures or activates at once, then feeds updates of fixed length until
 * "hideframe" shows that the clip has ended. Three logs collect the results, one for scene events,
 * one for object callbacks and one for video callbacks. The later tests put a video under a
 * wrapper that turns its end into object activations. Timing is counted in updates, so clip
 * length, frame rate and step length have to agree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DrawingTest.h"
#include "TheoraWriter.h"
#include "XmlFixture.h"
#include "core/BufferBin.h"
#include "core/Log.h"
#include "scene/ObjectFactory.h"
#include "scene/ObjectListener.h"
#include "scene/SceneEvents.h"
#include "scene_objects/puzzles/GhostHunt.h"
#include "scene_objects/visual/VideoObject.h"

using namespace testsupport;

namespace {

// Flattens each event to one string, so a whole sequence can be compared with a vector. Only the
// first parameter is kept: a "play_sound" with parameter "s" becomes "play_sound:s", while an
// event whose first parameter is empty is logged by its bare name.
struct EventLog : SceneEventListener {
    void OnEvent(const std::string& name, const EventRecord& record) override {
        events.push_back(record.mParams[0].empty() ? name : name + ":" + record.mParams[0]);
    }
    std::vector<std::string> events;
};

// Counts clicks and keeps the activated names in order, so a test can tell a clip's click-like end
// from the activations a wrapper asks for.
struct ObjectLog : TObjectListener {
    bool OnObjectClicked(TObject*) override {
        ++clicks;
        return true;
    }
    void ActivateObjects(const std::vector<ObjectRef>& refs) override {
        for (const ObjectRef& r : refs) activated.push_back(r.mObject);
    }
    int clicks = 0;
    std::vector<std::string> activated;
};

// Keeps the pass number of each loop report as well as the count of ends, since a clip with
// several passes can report a loop without finishing.
struct VideoLog : TVideoObjectListener {
    void OnVideoFinished() override { ++finished; }
    void OnVideoLoopDone(int32_t passes) override { loops.push_back(passes); }
    int finished = 0;
    std::vector<int32_t> loops;
};

// One frame's worth of update time at the clips' 8 frames per second.
constexpr float kFrame = 0.125f;

// Gives each test two one-second clips on disk, an event log and the canvas of the drawing
// fixture.
class VideoObjectTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // The global holds a pointer to the fixture's own member, so the log outlives the objects
        // that a test body creates on its stack.
        gEventListener = &events;
        TheoraClipParams clip;
        clip.frames = 8;  // one second
        clip.fpsNum = 8;
        ASSERT_TRUE(WriteFile(Asset("clip.ogv"), MakeFlatTheora(clip, YCbCr{128, 128, 128})));
        // The second picture function supplies the alpha as luma: 235 is video white and so
        // opaque, 16 is video black and so clear. The border at column 16 is what the hit tests
        // probe on both sides.
        ASSERT_TRUE(WriteFile(Asset("alpha.ogv"),
                              MakeAlphaTheora(
                                  clip, [](int, int, int) { return YCbCr{128, 128, 128}; },
                                  [](int, int x, int) { return static_cast<uint8_t>(x < 16 ? 235 : 16); })));
    }
    void TearDown() override {
        DestroyEventQueue();
        DestroyLog();
    }

    // Loads a video object from its element's attributes.
    static void LoadVideo(TVideoObject& video, const std::string& attributes) {
        XmlElement e(("<object type=\"video\" " + attributes + "/>").c_str());
        ASSERT_NE(e.get(), nullptr);
        video.Load(e.get(), "");
    }
    // Updates frame by frame until the clip ends (its "hideframe" is posted); the number of
    // updates it took, -1 when it did not end within the limit.
    int PlayToEnd(TVideoObject& video, int limit = 200) {
        const int before = Count("hideframe");
        for (int i = 1; i <= limit; ++i) {
            video.Update(kFrame);
            if (Count("hideframe") > before) return i;
        }
        return -1;
    }
    // Matches the whole string, so an event with a parameter must be asked for with it, as in
    // "play_sound:s"; plain "play_sound" would not count it.
    int Count(const std::string& name) const {
        int n = 0;
        for (const std::string& e : events.events) n += e == name ? 1 : 0;
        return n;
    }

    EventLog events;
};

}  // namespace

// Names and times are trimmed of blanks. An item with one part, with three parts or with a time
// that is no number still takes its place in the list as an empty cue, so the five items give five
// entries. An empty string gives no entry.
TEST(VideoCues, ItemsGiveNameAndTimeOrAnEmptyEntry) {
    std::vector<VideoCue> cues = ParseVideoCues("a,0.5; b , 2;c;d,1,2;e,x");
    ASSERT_EQ(cues.size(), 5u);
    EXPECT_EQ(cues[0].mName, "a");
    EXPECT_FLOAT_EQ(cues[0].mTime, 0.5f);
    EXPECT_EQ(cues[1].mName, "b");
    EXPECT_FLOAT_EQ(cues[1].mTime, 2.0f);
    for (size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(cues[i].mName, "") << i;
        EXPECT_FLOAT_EQ(cues[i].mTime, 0.0f) << i;
    }
    EXPECT_TRUE(ParseVideoCues("").empty());
}

TEST_F(VideoObjectTest, LoadReadsTheAttributesAndTheirDefaults) {
    TVideoObject plain;
    // The limit is 1 on a new object but -1 once an element without "maxcountactive" has been
    // loaded, so the default depends on Load having run.
    EXPECT_EQ(plain.mMaxCountActive, 1);
    LoadVideo(plain, "name=\"clip.ogv\"");
    EXPECT_EQ(plain.GetType(), 10);
    EXPECT_EQ(plain.GetClipName(), "clip.ogv");
    EXPECT_EQ(plain.mMaxCountActive, -1);
    EXPECT_EQ(plain.mLoops, 1);
    EXPECT_EQ(plain.mShowFrame, 0);
    EXPECT_EQ(plain.mHideFrame, 1);
    EXPECT_EQ(plain.mRestoreInterf, 1);
    EXPECT_EQ(plain.mCheckCoords, 0);
    EXPECT_EQ(plain.mTestAlpha, 0);  // no "testalpha": no alpha test
    TVideoObject set;
    LoadVideo(set, "name=\"clip.ogv\" hideinterf=\"1\" loop=\"-1\" testalpha=\"25\" fps=\"12.5\" maxcountactive=\"3\"");
    EXPECT_EQ(set.mShowFrame, 1);  // follows "hideinterf"
    EXPECT_EQ(set.mLoops, -1);
    EXPECT_EQ(set.mCheckCoords, 1);  // implied by "testalpha"
    // The attribute is a percentage and the field a byte: 25 percent of 255 is 63.75, cut to 63.
    EXPECT_EQ(set.mTestAlpha, 63);
    EXPECT_FLOAT_EQ(set.mFps, 12.5f);
    EXPECT_EQ(set.mMaxCountActive, 3);
    // A rate from the description replaces the stream's 8 frames per second.
    set.LoadTextures();
    // The interval is the inverse of the rate: 1 / 12.5 = 0.08 seconds, against 1 / 8 = 0.125 for
    // the clip's own rate below.
    EXPECT_FLOAT_EQ(set.mFrameInterval, 0.08f);
    plain.LoadTextures();
    EXPECT_FLOAT_EQ(plain.mFrameInterval, 0.125f);
}

TEST_F(VideoObjectTest, PlaysDrawsAndEndsLikeAClick) {
    TVideoObject video;
    ObjectLog objectLog;
    VideoLog videoLog;
    video.mListener = &objectLog;
    video.mVideoListener = &videoLog;
    LoadVideo(video, "name=\"clip.ogv\" x=\"100\" y=\"50\" hideinterf=\"1\" locklocation=\"1\"");
    video.LoadTextures();
    ASSERT_TRUE(video.mTexture.IsValid());
    EXPECT_FLOAT_EQ(video.mFrameInterval, kFrame);
    EXPECT_FLOAT_EQ(video.mWidth, 32.0f);  // taken from the clip
    EXPECT_EQ(video.mEnded, 0);
    // The texture is already valid here, so an empty canvas shows that activation, not loading,
    // makes the clip visible.
    video.DrawTree();
    ExpectNothingDrawn();  // not active yet
    video.Activate(0, 0, 0);
    // The order is part of the check: activation posts these three and nothing else. "showframe"
    // comes along because "hideinterf" also sets the frame flag when the element gives none of its
    // own.
    EXPECT_EQ(events.events, (std::vector<std::string>{"hideinterf", "locklocation", "showframe"}));
    video.Update(kFrame);
    EXPECT_EQ(video.mFrameShown, 1);
    canvas.Clear(kClear);
    video.DrawTree();
    ExpectBounds(100, 50, 131, 81);
    // Luma 128 lies in the video range of 16 to 235, so it widens to (128 - 16) * 255 / 219, about
    // 130.4, and the canvas holds 131. Neutral chroma keeps the three channels equal.
    EXPECT_EQ(canvas.At(110, 60), (Rgba{131, 131, 131, 255}));
    // Drops the events of the activation and the first update, so the counts below cover only the
    // seven updates that follow.
    events.events.clear();
    const int updates = PlayToEnd(video);
    // The first frame came with the textures and the second with the first update: six
    // more, then the decode that finds the end.
    EXPECT_EQ(updates, 7);
    EXPECT_EQ(video.mPlayer, nullptr);
    EXPECT_FALSE(video.mTexture.IsValid());
    EXPECT_EQ(video.mFrameShown, 0);
    EXPECT_EQ(video.mPlayed, 1);
    EXPECT_FALSE(video.IsActive());
    EXPECT_EQ(video.mClickStep, 1);  // moved on twice, as a click does
    EXPECT_EQ(objectLog.clicks, 1);
    EXPECT_EQ(videoLog.finished, 1);
    EXPECT_EQ(videoLog.loops, (std::vector<int32_t>{1}));
    EXPECT_EQ(Count("locklocation"), 7);  // after every decode
    // Undoes the activation's three events: interface and location come back first and "hideframe"
    // is last, which is why PlayToEnd can take it as the sign that the end has been handled.
    const std::vector<std::string> tail(events.events.end() - 3, events.events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"showinterf", "unlocklocation", "hideframe"}));
    canvas.Clear(kClear);
    video.DrawTree();
    ExpectNothingDrawn();
}

// Sounds and monologs are separate lists, and each fires at most one cue per update. A late cue is
// therefore delayed, not lost.
TEST_F(VideoObjectTest, CuesFireOncePerUpdateFromActivation) {
    TVideoObject video;
    LoadVideo(video, "name=\"clip.ogv\" loop=\"2\" sounds=\"a,0.15;b,0.2\" monologs=\"m,0.25\"");
    video.Activate(0, 0, 0);
    std::vector<std::string> fired;
    // Eighteen updates of 0.1 make 1.8 seconds, well into the second one-second pass but short of
    // its end. An end would add a "hideframe" to the exact list compared below.
    for (int i = 0; i < 18; ++i) {  // through both passes
        events.events.clear();
        video.Update(0.1f);
        // The update's index goes in front of the event, so the comparison fixes when each cue
        // fires as well as the order.
        for (const std::string& e : events.events) fired.push_back(std::to_string(i) + " " + e);
    }
    // a and b are both due at 0.2 s; b waits for the next update, when the monolog list
    // fires its own cue. The rewind for the second pass restarts the clip time, but not the
    // cues.
    EXPECT_EQ(fired, (std::vector<std::string>{"1 play_sound:a", "2 play_sound:b", "2 videomonolog:m"}));
}

// With a limit of 0 the first activation still plays and raises the count to 1. The second finds
// the count above the limit: the object becomes active, but the count stays and no clip is opened.
TEST_F(VideoObjectTest, PlaysLimitAllowsOneMorePlayThanItsValue) {
    TVideoObject video;
    LoadVideo(video, "name=\"clip.ogv\" maxcountactive=\"0\" getfirstframeonload=\"0\"");
    video.Activate(0, 0, 0);
    ASSERT_GT(PlayToEnd(video), 0);
    EXPECT_EQ(video.mActivations, 1);
    events.events.clear();
    video.Activate(0, 0, 0);
    EXPECT_TRUE(video.IsActive());
    EXPECT_EQ(video.mActivations, 1);
    EXPECT_FALSE(video.mTexture.IsValid());
    // Twenty updates are far more than the eight-frame clip needs, so -1 means that nothing is
    // playing, not that the wait was too short.
    EXPECT_EQ(PlayToEnd(video, 20), -1);  // nothing plays
}

TEST_F(VideoObjectTest, ReplaysAfterItsPause) {
    TVideoObject video;
    LoadVideo(video, "name=\"clip.ogv\" repeattime=\"0.5\" sounds=\"s,0\"");
    video.Activate(0, 0, 0);
    ASSERT_GT(PlayToEnd(video), 0);
    EXPECT_EQ(Count("play_sound:s"), 1);
    // Three updates make 0.375 seconds, still inside the pause; the fourth reaches 0.5 exactly, as
    // eighths add up without rounding in a float.
    for (int i = 0; i < 3; ++i) video.Update(kFrame);
    EXPECT_FALSE(video.IsActive());
    video.Update(kFrame);  // the pause of 0.5 s has run out
    EXPECT_TRUE(video.IsActive());
    // The replay counts as an activation of its own, so replays use up "maxcountactive" too. Here
    // the default of -1 lets it through.
    EXPECT_EQ(video.mActivations, 2);
    EXPECT_TRUE(video.mTexture.IsValid());
    video.Update(kFrame);  // each play starts its cues again
    EXPECT_EQ(Count("play_sound:s"), 2);
}

// Activation is accepted even when the clip cannot be opened, but no end is ever posted. Whatever
// waits for "hideframe" from such a clip waits until something stops it.
TEST_F(VideoObjectTest, ClipThatCannotPlayShowsNothingAndNeverEnds) {
    ASSERT_TRUE(WriteFile(Asset("junk.ogv"), std::string(5000, 'j')));
    struct Case {
        const char* attributes;
    };
    const Case cases[] = {
        {"name=\"missing.ogv\""},
        {"name=\"junk.ogv\""},
        {"name=\"junk.ogv\" fps=\"12\""},  // a rate from the description does not open it
        {"name=\"../../clip.ogv\""},        // names stay under assets/
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        TVideoObject video;
        LoadVideo(video, c.attributes);
        video.LoadTextures();
        video.Activate(0, 0, 0);
        EXPECT_FALSE(video.mTexture.IsValid());
        EXPECT_EQ(PlayToEnd(video, 20), -1);
        canvas.Clear(kClear);
        video.DrawTree();
        ExpectNothingDrawn();
    }
}

TEST_F(VideoObjectTest, ClipWithoutADecodablePictureLoadsAndShowsNothing) {
    // Clips that open (their headers are whole) but hold no picture: cut right after the
    // headers, and cut inside the page of the first picture.
    TheoraClipParams clip;
    clip.frames = 8;
    clip.fpsNum = 8;
    const std::string whole = MakeFlatTheora(clip, YCbCr{128, 128, 128});
    clip.headersOnly = true;
    const std::string headers = MakeFlatTheora(clip, YCbCr{128, 128, 128});
    ASSERT_FALSE(headers.empty());
    // Both checks guard the cut below: the clip must be longer than the cut, and the header-only
    // clip must be its exact beginning, or its size would not mark where the pictures start.
    ASSERT_GT(whole.size(), headers.size() + 40);
    ASSERT_EQ(whole.compare(0, headers.size(), headers), 0);  // the headers lead the clip
    ASSERT_TRUE(WriteFile(Asset("headers.ogv"), headers));
    ASSERT_TRUE(WriteFile(Asset("cut.ogv"), whole.substr(0, headers.size() + 40)));
    const struct {
        bool ghost;
        const char* attributes;
    } cases[] = {
        {false, "name=\"headers.ogv\" x=\"10\" y=\"10\""},
        {false, "name=\"cut.ogv\" x=\"10\" y=\"10\""},
        {false, "name=\"headers.ogv\" withalpha=\"1\" testalpha=\"10\" x=\"10\" y=\"10\""},
        {true, "name=\"cut.ogv\" tool=\"catcher\" x=\"10\" y=\"10\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        // The ghost is run through the same checks as the plain video, held by its base class.
        std::unique_ptr<TVideoObject> video(c.ghost ? new TGhostObject() : new TVideoObject());
        LoadVideo(*video, c.attributes);
        video->LoadTextures();  // asks for the first picture
        // A player without a ready frame is the state under test: the clip did open, unlike a
        // missing or junk file, so drawing and hit tests have to cope with a player that has no
        // picture to give.
        ASSERT_NE(video->mPlayer, nullptr);
        EXPECT_FALSE(video->mPlayer->mFrameReady);
        video->Activate(0, 0, 0);
        EXPECT_EQ(PlayToEnd(*video, 20), -1);
        // The point lies just inside the object's place at 10, 10. In the case with "testalpha"
        // the test must answer without a frame to read.
        EXPECT_FALSE(video->PointInside(12, 12));
        canvas.Clear(kClear);
        video->DrawTree();
        ExpectNothingDrawn();
    }
}

// The clip is never activated here: the first frame, fetched with the textures, is enough for the
// hit test.
TEST_F(VideoObjectTest, AlphaHitTestFollowsTheFrame) {
    struct Case {
        const char* attributes;
        bool opaqueHit, clearHit, outsideHit;
    };
    const Case cases[] = {
        {"checkcoords=\"1\" testalpha=\"25\"", true, false, false},
        {"testalpha=\"25\"", true, false, false},  // "testalpha" implies "checkcoords"
        {"checkcoords=\"1\"", true, true, false},  // the rectangle only
        {"", false, false, false},                 // takes no hits at all
        // Stretched to 64 wide: frame column 20 lies at 40 on screen.
        {"checkcoords=\"1\" testalpha=\"25\" stretch=\"1\" width=\"64\" height=\"32\"", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        TVideoObject video;
        LoadVideo(video, std::string("name=\"alpha.ogv\" withalpha=\"1\" x=\"10\" y=\"10\" ") + c.attributes);
        video.LoadTextures();
        // Probes columns 5, 20 and 32 of the frame, opaque, clear and just past the right edge.
        // Doubling the offsets keeps the same frame columns under the probes when the clip is
        // stretched from 32 to 64.
        const int scale = video.mStretch ? 2 : 1;
        EXPECT_EQ(video.PointInside(10 + 5 * scale, 15), c.opaqueHit);
        EXPECT_EQ(video.PointInside(10 + 20 * scale, 15), c.clearHit);
        EXPECT_EQ(video.PointInside(10 + 32 * scale, 15), c.outsideHit);
    }
}

// What a tool that plays a clip sees of it: the shown size (half the frame's width when the
// alpha rides in the right half) and a stop that ends it as its end would.
TEST_F(VideoObjectTest, ClipControlShowsTheClipSizeAndStopsLikeTheEnd) {
    const struct {
        const char* attributes;
        float width, height;
    } cases[] = {
        {"name=\"clip.ogv\"", 32.0f, 32.0f},
        {"name=\"alpha.ogv\" withalpha=\"1\"", 16.0f, 32.0f},  // a 32-wide frame, half of it alpha
        {"name=\"missing.ogv\"", 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        TVideoObject video;
        VideoLog videoLog;
        video.mVideoListener = &videoLog;
        LoadVideo(video, c.attributes);
        video.Activate(0, 0, 0);
        // Reads the size through the interface, as a tool that knows nothing of the video class
        // would.
        const TClipControl& clip = video;
        EXPECT_FLOAT_EQ(clip.GetShownClipWidth(), c.width);
        EXPECT_FLOAT_EQ(clip.GetShownClipHeight(), c.height);
        // Stopping works for the missing clip too: it is reported as finished once, although it
        // would never have ended by itself.
        video.StopClip();
        EXPECT_FALSE(video.IsActive());
        EXPECT_EQ(video.mEnded, 1);
        EXPECT_EQ(videoLog.finished, 1);
    }
}

TEST_F(VideoObjectTest, SavedRecordFollowsTheBaseRecord) {
    TVideoObject video;
    LoadVideo(video, "name=\"clip.ogv\" repeattime=\"2\"");
    video.mSavedFlag = 1;
    video.mActivations = 3;
    video.mMonologIndex = 1;
    video.mSoundIndex = 2;
    video.mClipTime = 1.25f;
    video.mDecodeTimer = 0.0625f;
    video.mFrameInterval = 0.125f;
    video.mPlayed = 1;
    // The timer is set running so that its state has to survive the record as well; it lies behind
    // the 21 bytes compared below.
    video.mRepeatTimer.Start(0.0f, 1.0f, 2.5f);
    TBaseBuffer base, full;
    // The base part is saved alone just to learn its length, which is where the video's own fields
    // begin in the full record.
    video.TObject::SaveState(base);
    video.SaveState(full);
    ASSERT_GT(full.Size(), base.Size());
    const std::vector<uint8_t> tail(full.Bytes().begin() + static_cast<long>(base.Size()),
                                    full.Bytes().begin() + static_cast<long>(base.Size()) + 21);
    // Three flag bytes come first, then the counts 3, 1 and 2 as 16-bit values, low byte first,
    // then three times as 32-bit milliseconds. 0x04E2 is 1250 for 1.25 s, and 62.5 is cut to 62.
    // That makes 3 + 6 + 12 = 21 bytes, and any change here alters the layout of saved games.
    const std::vector<uint8_t> expected = {1, 1, 1,  3, 0, 1, 0, 2, 0,  0xE2, 0x04, 0, 0,
                                           62, 0, 0, 0,  125, 0, 0, 0};
    EXPECT_EQ(tail, expected);
    TVideoObject copy;
    LoadVideo(copy, "name=\"clip.ogv\" repeattime=\"2\"");
    copy.LoadState(full);
    EXPECT_FALSE(full.ReadFailed());
    // Loading must use up exactly what saving wrote; a field read but not written, or the reverse,
    // would leave the position elsewhere.
    EXPECT_TRUE(full.AtEnd());
    EXPECT_EQ(copy.mSavedFlag, 1);
    EXPECT_EQ(copy.mEnded, 1);
    EXPECT_EQ(copy.mPlayed, 1);
    EXPECT_EQ(copy.mActivations, 3);
    EXPECT_EQ(copy.mMonologIndex, 1);
    EXPECT_EQ(copy.mSoundIndex, 2);
    EXPECT_FLOAT_EQ(copy.mClipTime, 1.25f);
    // Comes back as 0.062, not 0.0625, because the record holds whole milliseconds.
    EXPECT_FLOAT_EQ(copy.mDecodeTimer, 0.062f);
    EXPECT_FLOAT_EQ(copy.mFrameInterval, 0.125f);
    EXPECT_TRUE(copy.mRepeatTimer.IsRunning());
    EXPECT_FLOAT_EQ(copy.mRepeatTimer.mDuration, 2.5f);
}

// The end is handled in two steps: the video's callback sets the finished flag and disarms the
// wrapper, and the wrapper's next update runs the lists and clears the flag.
TEST_F(VideoObjectTest, WrapperRunsItsEventListsWhenItsVideoFinishes) {
    ObjectLog objectLog;
    TFinishVideoWrapperObject wrapper;
    XmlElement e("<object type=\"finish_video_wrapper\" aae=\"door\"/>");
    wrapper.Load(e.get(), "");
    wrapper.mListener = &objectLog;
    auto* video = new TVideoObject();
    LoadVideo(*video, "name=\"clip.ogv\"");
    wrapper.AddChild(video);
    // Has to come after AddChild, since this is where the wrapper makes itself the listener of its
    // first child.
    wrapper.OnLoaded();
    EXPECT_EQ(wrapper.GetType(), 78);
    EXPECT_EQ(video->mVideoListener, &wrapper);
    video->Activate(0, 0, 0);
    ASSERT_GT(PlayToEnd(*video), 0);
    wrapper.Update(kFrame);
    EXPECT_TRUE(objectLog.activated.empty());  // not armed: the end goes unheard
    wrapper.Activate(0, 0, 0);
    EXPECT_EQ(wrapper.mArmed, 1);
    video->Activate(0, 0, 0);
    ASSERT_GT(PlayToEnd(*video), 0);
    EXPECT_EQ(wrapper.mFinished, 1);
    EXPECT_EQ(wrapper.mArmed, 0);
    TBaseBuffer state;
    // Saved between the video's end and the wrapper's update, the gap in which the activation is
    // still owed. The restored wrapper below must carry the flag, or a load at this moment would
    // lose the event.
    wrapper.SaveState(state);
    wrapper.Update(kFrame);
    EXPECT_EQ(objectLog.activated, (std::vector<std::string>{"door"}));
    EXPECT_EQ(wrapper.mFinished, 0);
    TFinishVideoWrapperObject restored;
    restored.AddChild(new TVideoObject());
    restored.LoadState(state);
    EXPECT_EQ(restored.mFinished, 1);
    EXPECT_EQ(restored.mArmed, 0);
}

// Only the first child is considered: with a plain object in front, the video in second place gets
// no listener. Activating and updating such a wrapper must still work and report nothing.
TEST_F(VideoObjectTest, WrapperWithoutAVideoFirstIsIgnored) {
    TFinishVideoWrapperObject empty;
    empty.OnLoaded();
    TFinishVideoWrapperObject other;
    other.AddChild(new TObject());
    auto* video = new TVideoObject();
    other.AddChild(video);
    other.OnLoaded();
    EXPECT_EQ(video->mVideoListener, nullptr);
    other.Activate(0, 0, 0);
    other.Update(kFrame);
    EXPECT_EQ(other.mFinished, 0);
}

// The numbers are the same ones GetType gives for objects built directly. The factory hands over
// ownership, so each object is deleted here through its base class.
TEST(VideoObjectFactory, TypeNamesMakeTheVideoClasses) {
    struct Case {
        const char* type;
        int32_t kind;
    };
    for (const Case& c : {Case{"video", 10}, Case{"finish_video_wrapper", 78}}) {
        SCOPED_TRACE(c.type);
        TObject* object = MakeObjectByType(c.type);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetType(), c.kind);
        delete object;
    }
    TObject* video = MakeObjectByType("video");
    EXPECT_NE(dynamic_cast<TVideoObject*>(video), nullptr);
    delete video;
}
