// The positional state record of a scene object: what play changes, then its children's.
#include "core/BufferBin.h"
#include "scene/Object.h"
#include "scene/TrajectoryEffector.h"

namespace {
// Every integer goes byte by byte, lowest first (the buffer's WriteInt and WriteShort).
constexpr int32_t kUnlimitedMark = 9999;

void PutStep(TBaseBuffer& b, int32_t step, int32_t limit) {
    b.WriteShort(step == limit && limit == kUnlimitedSteps ? kUnlimitedMark : step);
}

int32_t GetStep(TBaseBuffer& b) {
    const int32_t v = b.ReadShort();
    return v == kUnlimitedMark ? kUnlimitedSteps : v;
}

int32_t Thousandths(float v) { return TruncToInt32(static_cast<double>(v) * 1000.0); }
}  // namespace

void TObject::SaveState(TBaseBuffer& buffer) {
    if (mFullName.empty()) mFullName = GetFullName();
    if (IsMovable()) {
        buffer.WriteInt(Thousandths(mX));
        buffer.WriteInt(Thousandths(mY));
    }
    // An object that its trajectory hides at the end is stored hidden, even while it still
    // moves on screen: it comes back where the trajectory leaves it.
    const auto* trajectory = dynamic_cast<const TTrajectoryEffector*>(mEffector);
    buffer.PutByte(mVisible && !(trajectory && trajectory->mHide) ? 1 : 0);
    buffer.WriteInt(Thousandths(mAlpha));
    buffer.PutByte(mLocked ? 1 : 0);
    buffer.PutByte(mInPlace ? 1 : 0);
    buffer.PutByte(mUsedWithTool ? 1 : 0);
    buffer.WriteInt(mDrawType);
    PutStep(buffer, mClickStep, mMaxClicks);
    PutStep(buffer, mToolStep, mMaxClicksTool);
    buffer.PutByte(mActive ? 1 : 0);
    buffer.WriteShort(mHintTextIndex);
    buffer.WriteShort(mSpareCounter);
    for (const ToolUseRecord& r : mTools) buffer.PutByte(r.mUsed ? 1 : 0);
    for (const ToolUseRecord& r : mToolsAE) buffer.PutByte(r.mUsed ? 1 : 0);
    for (TObject* child : mChildren) child->SaveState(buffer);
}

void TObject::LoadState(TBaseBuffer& buffer) {
    if (mFullName.empty()) mFullName = GetFullName();
    // Past the end the buffer gives 0 bytes, so a short record loads zeros.
    if (IsMovable()) {
        mX = static_cast<float>(buffer.ReadInt() / 1000.0);
        mY = static_cast<float>(buffer.ReadInt() / 1000.0);
    }
    mVisible = buffer.GetByte() != 0 ? 1 : 0;
    mAlpha = static_cast<float>(buffer.ReadInt() / 1000.0);
    mLocked = buffer.GetByte() != 0 ? 1 : 0;
    mInPlace = buffer.GetByte() != 0 ? 1 : 0;
    mUsedWithTool = buffer.GetByte() != 0 ? 1 : 0;
    mDrawType = buffer.ReadInt();
    mClickStep = GetStep(buffer);
    mToolStep = GetStep(buffer);
    mActive = buffer.GetByte() != 0 ? 1 : 0;
    mHintTextIndex = buffer.ReadShort();
    mSpareCounter = buffer.ReadShort();
    for (ToolUseRecord& r : mTools) r.mUsed = buffer.GetByte() != 0 ? 1 : 0;
    for (ToolUseRecord& r : mToolsAE) r.mUsed = buffer.GetByte() != 0 ? 1 : 0;
    for (TObject* child : mChildren) child->LoadState(buffer);
}
