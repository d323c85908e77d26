/*
 * Feeds effectors and their repeaters fixed time steps and compares what reaches the target
 * object. A typical test builds an effector from an XML string, binds it with SetTarget, calls
 * Update with a number of seconds and reads the object's fields. Loading starts the channels
 * unless play is 0 or a repeater holds the start back. State tests save one effector and load the
 * record into another one built from the same XML.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "XmlFixture.h"
#include "core/BufferBin.h"
#include "core/Random.h"
#include "core/Xml.h"
#include "scene/Effector.h"
#include "scene/Factories.h"
#include "scene/Object.h"
#include "scene/Repeater.h"

using testsupport::XmlElement;

namespace {

// A scene object that remembers which channel ends it was told, in order.
struct RecordingObject : TObject {
    void OnEffectorFinished(int32_t channel) override { mEnds.push_back(channel); }
    std::vector<int32_t> mEnds;
};

// The parsed element is destroyed on return, so Load has to take over what the effector needs
// later. A missing type attribute still gives an effector, while an unknown type gives null and
// skips Load.
std::unique_ptr<TEffector> LoadEffector(const char* xml) {
    XmlElement element(xml);
    std::unique_ptr<TEffector> effector(TEffectorsFactory::CreateEffector(GetXmlString(element.get(), "type")));
    if (effector) effector->Load(element.get());
    return effector;
}

}  // namespace

TEST(Effector, FactoryMakesTheNamedTypesOnly) {
    // Names are matched exactly, so the capital in "Random" and the trailing blank in "trajectory
    // " both yield null, while the empty name is a valid type.
    const struct {
        const char* type;
        bool made;
    } cases[] = {{"", true},          {"cadr", true},       {"parent_signal", true}, {"random", true},
                 {"randomsv", true},  {"trajectory", true}, {"showpocket", true},    {"Random", false},
                 {"trajectory ", false}, {"wave", false}};
    for (const auto& c : cases) {
        std::unique_ptr<TEffector> effector(TEffectorsFactory::CreateEffector(c.type));
        EXPECT_EQ(effector != nullptr, c.made) << c.type;
        if (!effector) continue;
        // Every class clones into its own class.
        std::unique_ptr<TEffector> copy(effector->Clone());
        // Through a reference to a polymorphic object typeid reads the dynamic class, so a derived
        // effector whose Clone made a base object would show up here.
        const TEffector& made = *copy;
        const TEffector& original = *effector;
        EXPECT_EQ(typeid(made), typeid(original)) << c.type;
    }
}

TEST(Effector, OnePassMovesTheTargetAndReportsEachChannelEndInOrder) {
    auto effector = LoadEffector(
        R"(<effector name="slide" loop="1"><key id="x" time="0" value="0"/><key id="x" time="1" value="100"/>
           <key id="y" time="0" value="0"/><key id="y" time="1" value="100"/><key id="z" time="0" value="7"/></effector>)");
    ASSERT_TRUE(effector);
    EXPECT_EQ(effector->GetName(), "slide");
    EXPECT_FALSE(effector->mChannels[TEffector::kAngle].mUsed);
    RecordingObject object;
    effector->SetTarget(&object);
    // The x channel writes the value of the previous update: it lags one behind.
    const float expectX[] = {0, 50, 50, 50};
    // Over one second from 0 to 100, y reads 50 at 0.5 s and 100 at 1 s. The second update also
    // ends the single pass, so x stops with the 50 of the first update and does not reach 100.
    const float expectY[] = {50, 100, 100, 100};
    for (int i = 0; i < 4; ++i) {
        effector->Update(0.5f);
        EXPECT_FLOAT_EQ(object.mX, expectX[i]) << i;
        EXPECT_FLOAT_EQ(object.mY, expectY[i]) << i;
    }
    // Both tracks end in the second update: x is channel 0, y is channel 1, and the two further
    // updates add no second report.
    EXPECT_EQ(object.mEnds, (std::vector<int32_t>{0, 1}));
}

TEST(Effector, ChannelsWriteAngleAlphaAndScales) {
    auto effector = LoadEffector(
        R"(<effector><key id="a" time="0" value="1"/><key id="a" time="1" value="2"/>
           <key id="o" time="0" value="1"/><key id="o" time="1" value="0"/>
           <key id="sx" time="0" value="1"/><key id="sx" time="1" value="3"/></effector>)");
    TObject object;
    object.SetScale(1.0f, 0.5f);
    effector->SetTarget(&object);
    effector->Update(0.5f);
    // Halfway through the one-second tracks, 1 to 2 gives 1.5, 1 to 0 gives 0.5 and 1 to 3 gives
    // 2.
    EXPECT_FLOAT_EQ(object.mAngle, 1.5f);
    EXPECT_FLOAT_EQ(object.mAlpha, 0.5f);
    EXPECT_FLOAT_EQ(object.GetScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(object.GetScaleY(), 0.5f);  // the other axis is kept
    // Without "loop" the keys repeat endlessly: the wrap reports the first key again.
    effector->Update(0.5f);
    EXPECT_FLOAT_EQ(object.mAngle, 1.0f);
    EXPECT_TRUE(effector->mChannels[TEffector::kAngle].mActive);
}

TEST(Effector, PlayFalseWaitsForStartAndStopFreezes) {
    auto effector = LoadEffector(
        R"(<effector play="0"><key id="y" time="0" value="0"/><key id="y" time="1" value="10"/></effector>)");
    TObject object;
    // A start value away from the keys makes an unwanted write visible: y must stay 4 and not jump
    // to 0 or 5.
    object.SetPosition(3, 4, true);
    effector->SetTarget(&object);
    effector->Update(0.5f);
    EXPECT_FLOAT_EQ(object.mY, 4.0f);
    effector->Start();
    effector->Update(0.5f);
    EXPECT_FLOAT_EQ(object.mY, 5.0f);
    effector->Stop();
    EXPECT_FALSE(effector->IsPlaying());
    effector->Update(0.5f);
    EXPECT_FLOAT_EQ(object.mY, 5.0f);
    effector->Start();  // from the first key again
    effector->Update(0.25f);
    // A quarter second from the first key gives 2.5; going on from the stop at 0.5 s would give
    // 7.5.
    EXPECT_FLOAT_EQ(object.mY, 2.5f);
}

TEST(Effector, TheCoordinateNotAnimatedKeepsItsStoredValue) {
    // A pivot makes the drawn position differ from the stored one; passing the drawn
    // coordinate back through SetPosition would push the object 20 pixels at every update.
    for (const char* channel : {"x", "y"}) {
        const std::string keys = std::string("<effector><key id=\"") + channel + "\" time=\"0\" value=\"0\"/><key id=\"" +
                                 channel + "\" time=\"1\" value=\"10\"/></effector>";
        auto effector = LoadEffector(keys.c_str());
        TObject object;
        object.mPivotX = 20;
        object.mPivotY = 20;
        object.SetPosition(100, 100, true);
        effector->SetTarget(&object);
        for (int i = 0; i < 10; ++i) effector->Update(0.1f);
        const bool animatesX = channel[0] == 'x';
        EXPECT_FLOAT_EQ(animatesX ? object.mY : object.mX, 100.0f) << channel;
        EXPECT_FLOAT_EQ(animatesX ? object.GetY() : object.GetX(), 120.0f) << channel;
    }
}

TEST(Effector, SavedStateResumesEveryChannelMidPass) {
    const char* xml =
        R"(<effector loop="3"><key id="x" time="0" value="0"/><key id="x" time="1" value="100"/><key id="x" time="3" value="40"/>
           <key id="s" time="0" value="1"/><key id="s" time="2" value="2"/></effector>)";
    auto original = LoadEffector(xml);
    TObject a;
    original->SetTarget(&a);
    // Seven steps of 0.3 s reach 2.1 s. The x track is then between its keys at 1 and 3, while the
    // shorter scale track has wrapped once and is 0.1 s into its second pass, so the channels are
    // saved at different stages.
    for (int i = 0; i < 7; ++i) original->Update(0.3f);
    TBaseBuffer stream;
    original->SaveState(stream);

    auto restored = LoadEffector(xml);
    TObject b;
    restored->SetTarget(&b);
    restored->LoadState(stream);
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_FALSE(stream.ReadFailed());
    // Another 2.4 s lead to 4.5 s in total, past the end of the first x pass at 3 s and of the
    // second scale pass at 4 s.
    for (int i = 0; i < 12; ++i) {
        original->Update(0.2f);
        restored->Update(0.2f);
        EXPECT_NEAR(b.mX, a.mX, 0.01f) << i;
        EXPECT_NEAR(b.GetScaleX(), a.GetScaleX(), 0.001f) << i;
        EXPECT_EQ(restored->mChannels[0].mTrack.mSegment, original->mChannels[0].mTrack.mSegment);
    }
}

TEST(Effector, TruncatedStateLeavesTheChannelsIdle) {
    auto effector = LoadEffector(R"(<effector><key id="x" time="0" value="0"/><key id="x" time="1" value="9"/></effector>)");
    TBaseBuffer whole;
    effector->SaveState(whole);
    for (size_t cut : {size_t{1}, size_t{9}, whole.Size() / 2, whole.Size() - 1}) {
        TBaseBuffer part;
        for (size_t i = 0; i < cut; ++i) part.PutByte(whole.Bytes()[i]);
        auto loaded = LoadEffector(R"(<effector><key id="x" time="0" value="0"/><key id="x" time="1" value="9"/></effector>)");
        loaded->LoadState(part);
        TObject object;
        loaded->SetTarget(&object);
        for (int i = 0; i < 3; ++i) loaded->Update(0.5f);  // no crash, nothing runs away
        // A channel that still runs must hold both of its keys, since a running track with a
        // damaged list could read outside it.
        for (const EffectorChannel& channel : loaded->mChannels)
            EXPECT_TRUE(!channel.mActive || channel.mTrack.mValues.size() == 2) << cut;
        EXPECT_GE(object.mX, 0.0f);
        EXPECT_LE(object.mX, 9.0f);
    }
}

TEST(Repeater, StartsAfterTheStartDelayThenEveryRepeatTime) {
    // Counts the starts the repeater makes, by update number.
    struct CountingEffector : TEffector {
        // The repeater has to start the effector through this virtual call to be counted. The base
        // Start is still called so that the track really runs.
        void Start() override {
            mStarts.push_back(mStep);
            TEffector::Start();
        }
        std::vector<int> mStarts;
        int mStep = 0;
    } effector;
    XmlElement element(
        R"(<effector loop="1"><key id="y" time="0" value="0"/><key id="y" time="1" value="10"/>
           <repeater stime="2" time="5"/></effector>)");
    effector.Load(element.get());
    ASSERT_TRUE(effector.GetRepeater());
    EXPECT_TRUE(effector.mStarts.empty());  // not started at load
    TObject object;
    effector.SetTarget(&object);
    // The member is the loop counter, so Start sees the number of the running update. The first
    // start falls on 2 / 0.25 = 8, later ones come 5 / 0.25 = 20 updates apart, and the 52 updates
    // end before the one due at 68.
    for (effector.mStep = 1; effector.mStep <= 52; ++effector.mStep) effector.Update(0.25f);
    // 2 s after the first update, then every 5 s whether or not the track has ended.
    EXPECT_EQ(effector.mStarts, (std::vector<int>{8, 28, 48}));
}

TEST(Repeater, IntervalsAndTypesAndState) {
    SRand(1);
    // "soffset" 1 around "stime" 2: at most 1 + 0.32767 x 2.
    for (int i = 0; i < 50; ++i) {
        XmlElement element(R"(<repeater stime="2" soffset="1"/>)");
        std::unique_ptr<TRepeater> repeater(CreateRepeater(element.get(), nullptr));
        auto* timed = static_cast<TVariousTimeRepeater*>(repeater.get());
        EXPECT_GE(timed->mTimer.mInterval, 1.0f);
        EXPECT_LE(timed->mTimer.mInterval, 1.0f + 0.32767f * 2.0f + 1e-5f);
    }
    XmlElement other(R"(<repeater type="fixed" stime="2"/>)");
    EXPECT_EQ(CreateRepeater(other.get(), nullptr), nullptr);
    // Without a repeater a playing effector starts at load.
    auto effector = LoadEffector(
        R"(<effector><key id="y" time="0" value="0"/><key id="y" time="1" value="1"/><repeater type="x"/></effector>)");
    // An unknown repeater type counts as no repeater, so the effector must not wait for a start
    // that would not come.
    EXPECT_FALSE(effector->GetRepeater());
    EXPECT_TRUE(effector->mChannels[1].mActive);

    // The interval and the armed flag are saved; elapsed stays what it was.
    XmlElement element(R"(<repeater stime="3"/>)");
    TVariousTimeRepeater saved(element.get(), nullptr);
    TBaseBuffer stream;
    saved.SaveState(stream);
    TVariousTimeRepeater loaded(XmlElement(R"(<repeater stime="7"/>)").get(), nullptr);
    loaded.mTimer.mElapsed = 1.5f;
    loaded.LoadState(stream);
    EXPECT_FLOAT_EQ(loaded.mTimer.mInterval, 3.0f);
    EXPECT_TRUE(loaded.mTimer.mActive);
    EXPECT_FLOAT_EQ(loaded.mTimer.mElapsed, 1.5f);
}

TEST(Repeater, PlayFalseNeverAdvancesIt) {
    auto effector = LoadEffector(
        R"(<effector play="0"><key id="y" time="0" value="0"/><key id="y" time="1" value="1"/><repeater stime="0.1"/></effector>)");
    TObject object;
    effector->SetTarget(&object);
    for (int i = 0; i < 20; ++i) effector->Update(0.1f);
    EXPECT_FALSE(effector->mChannels[1].mActive);
    EXPECT_FALSE(effector->IsPlaying());
}

TEST(Effector, ClonesKeepTheSettingsAndRepeatThemselves) {
    auto effector = LoadEffector(
        R"(<effector name="blink" loop="1"><key id="o" time="0" value="0"/><key id="o" time="1" value="1"/>
           <repeater stime="0.5" time="100"/></effector>)");
    std::unique_ptr<TEffector> copy(effector->Clone());
    EXPECT_EQ(copy->GetName(), "blink");
    EXPECT_EQ(copy->mLoops, 1);
    EXPECT_EQ(copy->mChannels[TEffector::kAlpha].mTrack.mValues, (std::vector<float>{0, 1}));
    ASSERT_TRUE(copy->GetRepeater());
    EXPECT_NE(copy->GetRepeater(), effector->GetRepeater());
    TObject first, second;
    first.mAlpha = second.mAlpha = 1.0f;
    effector->SetTarget(&first);
    copy->SetTarget(&second);
    // The fourth update of 0.125 s completes the 0.5 s delay and starts the fade; the four that
    // follow take alpha from 0 to 0.5. The step is exact in binary, so the sums do not drift, and
    // the repeat time of 100 s keeps a second start away.
    for (int i = 0; i < 8; ++i) {
        effector->Update(0.125f);
        copy->Update(0.125f);
    }
    // Both started after half a second and fade in on their own.
    EXPECT_NEAR(first.mAlpha, 0.5f, 0.001f);
    EXPECT_NEAR(second.mAlpha, 0.5f, 0.001f);
}
