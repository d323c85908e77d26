/*
 * Gives effectors a small description or plain field values, hands them a target, steps them by
 * chosen times and reads the result back from the target, its parent or a listener. An effector
 * that has a description is loaded before it gets its target, because SetTarget is the moment the
 * loaded values reach a frame strip. The fakes record callbacks, so a missing or doubled call
 * shows as a wrong list or count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "XmlFixture.h"
#include "graphics/CadrImage.h"
#include "scene/Object.h"
#include "scene/SpecialEffectors.h"

using testsupport::XmlElement;

namespace {

struct RecordingObject : TObject {
    void OnEffectorFinished(int32_t channel) override { mEnds.push_back(channel); }
    std::vector<int32_t> mEnds;
};

// A scene object with a frame strip, as the frame-animation objects have.
struct StripObject : TObject, TFrameStripOwner {
    TCadrImage* GetFrameStrip() override { return &mStrip; }
    TCadrImage mStrip;
};

struct DoneCounter : TShowPocketEffectorListener {
    void OnShowPocketEffectorListenerDone(TShowPocketEffector*) override { ++mCalls; }
    int mCalls = 0;
};

// Both keys drive one channel and the last stands at 0.5, so a single Update(0.5f) completes the
// only loop and gives exactly one channel end.
const char* const kOnePass =
    R"(<effector loop="1"><key id="o" time="0" value="0"/><key id="o" time="0.5" value="1"/></effector>)";

}  // namespace

TEST(ParentSignalEffector, ChannelEndsReachTheParentOnly) {
    RecordingObject parent;
    auto* child = new RecordingObject();
    parent.AddChild(child);
    child->mParent = &parent;
    RecordingObject topLevel;
    for (RecordingObject* target : {child, &topLevel}) {
        TParentSignalEffector effector;
        XmlElement element(kOnePass);
        effector.Load(element.get());
        effector.SetTarget(target);
        effector.Update(0.5f);
        EXPECT_TRUE(target->mEnds.empty());
    }
    // One entry after both runs: the child's end arrived once, and the run on topLevel, which has
    // no parent, added nothing.
    EXPECT_EQ(parent.mEnds, (std::vector<int32_t>{TEffector::kAlpha}));
    EXPECT_TRUE(topLevel.mEnds.empty());
}

TEST(CadrEffector, SetsUpTheStripOfAFrameObjectOnly) {
    XmlElement element(R"(<effector cadr_width="32" cadr_height="16" frames="4" tw="128" th="16" speed="0.1"/>)");
    TCadrEffector effector;
    effector.Load(element.get());
    StripObject strip;
    // The scale is set before SetTarget, which passes it on to the strip's image.
    strip.SetScale(2.0f);
    effector.SetTarget(&strip);
    EXPECT_EQ(strip.mStrip.mFrameWidth, 32);
    EXPECT_EQ(strip.mStrip.mFrameHeight, 16);
    EXPECT_EQ(strip.mStrip.GetFrameCount(), 4);
    EXPECT_EQ(strip.mStrip.mSheetWidth, 128);
    EXPECT_FLOAT_EQ(strip.mStrip.mFrameDelay, 0.1f);
    EXPECT_FLOAT_EQ(strip.mStrip.mImage.mImageScaleX, 2.0f);

    // Without attributes: -1 for the sizes and the count, no delay; a clone keeps them.
    TCadrEffector bare;
    bare.Load(XmlElement("<effector/>").get());
    std::unique_ptr<TEffector> copy(bare.Clone());
    auto* cadr = dynamic_cast<TCadrEffector*>(copy.get());
    ASSERT_TRUE(cadr);
    EXPECT_EQ(cadr->mFrameWidth, -1);
    EXPECT_EQ(cadr->mFrameCount, -1);
    EXPECT_EQ(cadr->mFrameDelay, 0.0f);

    // Any other target is only stored.
    TObject plain;
    plain.SetScale(3.0f);
    effector.SetTarget(&plain);
    EXPECT_EQ(effector.GetTarget(), &plain);
    EXPECT_FLOAT_EQ(plain.GetScaleX(), 3.0f);
}

TEST(ShowPocketEffector, ZoomsAboutTheAnchorAndReportsDone) {
    TShowPocketEffector zoom;
    DoneCounter listener;
    zoom.mStartX = 100;
    zoom.mStartY = 50;
    zoom.mEndX = 100;
    zoom.mEndY = 50;
    zoom.mDuration = 1.0f;
    zoom.mListener = &listener;
    DrawObject pocket;
    zoom.Start();
    // The time is not counted either: if it were, the next half second would complete the duration
    // of 1 and the scale would not be 0.6.
    zoom.Update(0.5f);  // no target: nothing happens
    EXPECT_EQ(listener.mCalls, 0);
    zoom.SetTarget(&pocket);
    zoom.Update(0.5f);
    EXPECT_NEAR(pocket.GetScaleX(), 0.6f, 1e-5f);
    // The anchor stays still when the position is (1 - scale) * anchor: 40 and 20 at scale 0.6,
    // and 0 at scale 1.
    EXPECT_NEAR(pocket.GetX(), 0.4f * 100, 1e-3f);
    EXPECT_NEAR(pocket.GetY(), 0.4f * 50, 1e-3f);
    EXPECT_FALSE(zoom.mDone);
    zoom.Update(0.5f);
    EXPECT_FLOAT_EQ(pocket.GetScaleY(), 1.0f);
    EXPECT_NEAR(pocket.GetX(), 0.0f, 1e-4f);
    EXPECT_TRUE(zoom.mDone);
    zoom.Update(0.1f);  // told at every update while done
    EXPECT_EQ(listener.mCalls, 2);

    // Disappearing: stopped half way, it jumps to the end and reports done.
    zoom.mMode = 1;
    zoom.mStartScaleX = zoom.mStartScaleY = 1.0f;
    zoom.mEndScaleX = zoom.mEndScaleY = 0.2f;
    // Start makes the finished effector run again. The quarter step adds no call, so the count
    // rises from 2 to 3 only once it is stopped.
    zoom.Start();
    zoom.Update(0.25f);
    zoom.Stop();
    zoom.Update(0.1f);
    EXPECT_FLOAT_EQ(pocket.GetScaleX(), 0.2f);
    EXPECT_NEAR(pocket.GetX(), 0.8f * 100, 1e-3f);
    EXPECT_EQ(listener.mCalls, 3);

    // Equal vertical scales are done at the first update.
    zoom.mMode = 0;
    // Only the vertical pair is equal. The horizontal one still runs from 1 to 0.2, so the
    // vertical scale decides the end.
    zoom.mStartScaleY = zoom.mEndScaleY = 1.0f;
    zoom.Start();
    zoom.Update(0.01f);
    EXPECT_TRUE(zoom.mDone);
    std::unique_ptr<TEffector> copy(zoom.Clone());
    auto* clone = dynamic_cast<TShowPocketEffector*>(copy.get());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->mListener, &listener);
    EXPECT_FLOAT_EQ(clone->mEndScaleX, 0.2f);
}
