/*
 * Checks the saved form of an object tree byte for byte and the values that come back from it. One
 * test builds the same tree twice: the first is saved and compared with a golden hex record, the
 * second is loaded from that record. The others save and reload single objects to pin how click
 * steps are packed, and load a record that breaks off early. A change to the saved layout also
 * needs a new golden file.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "TestSupport.h"
#include "XmlFixture.h"
#include "core/BufferBin.h"
#include "scene/Object.h"

using testsupport::XmlElement;

namespace {
// Bytes from a hex text file: pairs of hex digits, '#' to the end of a line is a comment.
std::vector<uint8_t> ReadHex(const std::string& path) {
    std::istringstream in(testsupport::ReadFile(path));
    std::vector<uint8_t> bytes;
    std::string line;
    while (std::getline(in, line)) {
        // Without a '#', find gives npos and substr keeps the whole line. Each space-separated
        // word becomes one byte: "0A 1B" gives two, while "0A1B" would give only its low byte 1B.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word;
        while (words >> word) bytes.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
    }
    return bytes;
}

TBufferBin FromBytes(const std::vector<uint8_t>& bytes) {
    TBufferBin buffer;
    for (uint8_t b : bytes) buffer.PutByte(b);
    return buffer;
}

// The object the golden record was written for, in the state it records.
struct GoldenTree {
    GoldenTree() : element("<object id='p' moveable='1' tools='a;b' toolsae='c,true'/>") {
        parent.Load(element.get(), "");
        parent.mX = 12.3456f;
        parent.mY = -7.0f;
        parent.mAlpha = 0.5f;
        parent.mLocked = 1;
        parent.mUsedWithTool = 1;
        parent.mDrawType = 2;
        // With the limit left at 2, the unlimited click step below would not come back as
        // unlimited; the steps test shows this for a limit of 5.
        parent.mMaxClicks = kUnlimitedSteps;  // the two tools made it 2
        parent.mClickStep = kUnlimitedSteps;
        parent.mActive = 1;
        parent.mHintTextIndex = 3;
        parent.mSpareCounter = -2;
        parent.mTools[0].mUsed = 1;
        parent.mToolsAE[0].mUsed = 1;
        child = new TObject();
        child->mVisible = 0;
        child->mClickStep = 4;
        parent.AddChild(child);
    }
    XmlElement element;
    TObject parent;
    TObject* child;
};
}  // namespace

TEST(ObjectState, MatchesTheHandWrittenRecordAndReadsItBack) {
    const std::vector<uint8_t> golden = ReadHex(testsupport::SourceDir() + "/tests/scene/golden/object_state.hex");
    ASSERT_FALSE(golden.empty());
    GoldenTree saved;
    TBufferBin buffer;
    saved.parent.SaveState(buffer);
    EXPECT_EQ(buffer.Bytes(), golden);

    GoldenTree loaded;
    // The new tree already equals the recorded one, so these fields are moved off their values
    // first; otherwise their checks below would pass without a load.
    loaded.parent.mX = loaded.parent.mY = 0;
    loaded.parent.mTools[0].mUsed = loaded.parent.mToolsAE[0].mUsed = 0;
    loaded.child->mVisible = 1;
    TBufferBin in = FromBytes(golden);
    loaded.parent.LoadState(in);
    // 12.3456 is stored in whole thousandths and cut, not rounded, to 12345.
    EXPECT_FLOAT_EQ(loaded.parent.mX, 12.345f);
    EXPECT_FLOAT_EQ(loaded.parent.mY, -7.0f);
    EXPECT_FLOAT_EQ(loaded.parent.mAlpha, 0.5f);
    EXPECT_EQ(loaded.parent.mClickStep, kUnlimitedSteps);
    EXPECT_EQ(loaded.parent.mToolStep, -1);
    EXPECT_EQ(loaded.parent.mSpareCounter, -2);
    EXPECT_EQ(loaded.parent.mTools[0].mUsed, 1);
    EXPECT_EQ(loaded.parent.mTools[1].mUsed, 0);
    EXPECT_EQ(loaded.parent.mToolsAE[0].mUsed, 1);
    EXPECT_FALSE(loaded.child->IsVisible());
    EXPECT_EQ(loaded.child->mClickStep, 4);
    EXPECT_TRUE(in.AtEnd());

    // Saving what was loaded gives the same bytes (x reads back as 12.345).
    TBufferBin again;
    loaded.parent.SaveState(again);
    EXPECT_EQ(again.Bytes(), golden);
}

// The step is stored in 16 bits, with 9999 as the mark for unlimited. kUnlimitedSteps is 99999999,
// or 0x5F5E0FF; its low half 0xE0FF is 57599, which reads as 57599 - 65536 = -7937 when signed.
TEST(ObjectState, StepsAndTheUnlimitedMark) {
    struct Case {
        int32_t step;
        int32_t limit;
        int32_t loadedBack;
    } cases[] = {
        {-1, kUnlimitedSteps, -1},
        {kUnlimitedSteps, kUnlimitedSteps, kUnlimitedSteps},
        {9999, 20000, kUnlimitedSteps},  // a stored 9999 always reads as unlimited
        {kUnlimitedSteps, 5, -7937},    // only the low 16 bits survive otherwise
        {7, 5, 7},
        {5, 5, 5},  // the mark is for the unlimited count only
    };
    for (const Case& c : cases) {
        TObject o;
        o.mClickStep = c.step;
        o.mMaxClicks = c.limit;
        TBufferBin buffer;
        o.SaveState(buffer);
        TObject back;
        back.LoadState(buffer);
        EXPECT_EQ(back.mClickStep, c.loadedBack) << c.step << " of " << c.limit;
    }
}

TEST(ObjectState, ShortRecordLoadsZeros) {
    XmlElement e("<object moveable='1' tools='a'/>");
    TObject o;
    o.Load(e.get(), "");
    o.mX = 5;
    o.mTools[0].mUsed = 1;
    // Low byte first, 10 00 is 16 thousandths, hence 0.016. The missing bytes read as zero and
    // replace even non-zero construction values such as visibility and alpha.
    TBufferBin buffer = FromBytes({0x10, 0x00});  // two bytes of the first field only
    o.LoadState(buffer);
    EXPECT_FLOAT_EQ(o.mX, 0.016f);
    EXPECT_FLOAT_EQ(o.mY, 0.0f);
    EXPECT_FALSE(o.IsVisible());
    EXPECT_FLOAT_EQ(o.mAlpha, 0.0f);
    EXPECT_EQ(o.mClickStep, 0);
    EXPECT_EQ(o.mTools[0].mUsed, 0);
}
