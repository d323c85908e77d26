// The positional state record of a scene object: what play changes, then its children's.
#include "core/BufferBin.h"
#include "scene/Object.h"

namespace {
// Every integer goes byte by byte, lowest first.
void PutInt32(TBaseBuffer& b, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) b.PutByte(static_cast<uint8_t>(u >> (8 * i)));
}

void PutInt16(TBaseBuffer& b, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    b.PutByte(static_cast<uint8_t>(u));
    b.PutByte(static_cast<uint8_t>(u >> 8));
}

int32_t GetInt32(TBaseBuffer& b) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(b.GetByte()) << (8 * i);
    return static_cast<int32_t>(u);
}

int32_t GetInt16(TBaseBuffer& b) {
    uint32_t u = b.GetByte();
    u |= static_cast<uint32_t>(b.GetByte()) << 8;
    return static_cast<int16_t>(static_cast<uint16_t>(u));
}

constexpr int32_t kUnlimitedMark = 9999;

void PutStep(TBaseBuffer& b, int32_t step, int32_t limit) {
    PutInt16(b, step == limit && limit == kUnlimitedSteps ? kUnlimitedMark : step);
}

int32_t GetStep(TBaseBuffer& b) {
    const int32_t v = GetInt16(b);
    return v == kUnlimitedMark ? kUnlimitedSteps : v;
}

int32_t Thousandths(float v) { return TruncToInt32(static_cast<double>(v) * 1000.0); }
}  // namespace

void TObject::SaveState(TBaseBuffer& buffer) {
    if (mFullName.empty()) mFullName = GetFullName();
    if (IsMovable()) {
        PutInt32(buffer, Thousandths(mX));
        PutInt32(buffer, Thousandths(mY));
    }
    // TODO(scenebase): 0 also while a trajectory effector that hides its target is bound.
    buffer.PutByte(mVisible ? 1 : 0);
    PutInt32(buffer, Thousandths(mAlpha));
    buffer.PutByte(mLocked ? 1 : 0);
    buffer.PutByte(mInPlace ? 1 : 0);
    buffer.PutByte(mUsedWithTool ? 1 : 0);
    PutInt32(buffer, mDrawType);
    PutStep(buffer, mClickStep, mMaxClicks);
    PutStep(buffer, mToolStep, mMaxClicksTool);
    buffer.PutByte(mActive ? 1 : 0);
    PutInt16(buffer, mHintTextIndex);
    PutInt16(buffer, mSpareCounter);
    for (const ToolUseRecord& r : mTools) buffer.PutByte(r.mUsed ? 1 : 0);
    for (const ToolUseRecord& r : mToolsAE) buffer.PutByte(r.mUsed ? 1 : 0);
    for (TObject* child : mChildren) child->SaveState(buffer);
}

void TObject::LoadState(TBaseBuffer& buffer) {
    if (mFullName.empty()) mFullName = GetFullName();
    // Past the end the buffer gives 0 bytes, so a short record loads zeros.
    if (IsMovable()) {
        mX = static_cast<float>(GetInt32(buffer) / 1000.0);
        mY = static_cast<float>(GetInt32(buffer) / 1000.0);
    }
    mVisible = buffer.GetByte() != 0 ? 1 : 0;
    mAlpha = static_cast<float>(GetInt32(buffer) / 1000.0);
    mLocked = buffer.GetByte() != 0 ? 1 : 0;
    mInPlace = buffer.GetByte() != 0 ? 1 : 0;
    mUsedWithTool = buffer.GetByte() != 0 ? 1 : 0;
    mDrawType = GetInt32(buffer);
    mClickStep = GetStep(buffer);
    mToolStep = GetStep(buffer);
    mActive = buffer.GetByte() != 0 ? 1 : 0;
    mHintTextIndex = GetInt16(buffer);
    mSpareCounter = GetInt16(buffer);
    for (ToolUseRecord& r : mTools) r.mUsed = buffer.GetByte() != 0 ? 1 : 0;
    for (ToolUseRecord& r : mToolsAE) r.mUsed = buffer.GetByte() != 0 ? 1 : 0;
    for (TObject* child : mChildren) child->LoadState(buffer);
}
