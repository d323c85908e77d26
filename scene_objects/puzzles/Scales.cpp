/*
 * Tilts a beam by the weights on two pans and lets tools put weights on them. A placed weight
 * moves from its holder to a pan, and a posted message then leads to Balance, which compares the
 * totals and starts the tilt. Update advances the tilt, works out both beam ends from the angle
 * and carries the pans there, while a pan carries its children by the offsets Arrange computed.
 * LoadTextures must run before the pans take part, since it finds them among the children by id.
 */
#include "scene_objects/puzzles/Scales.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/Xml.h"
#include "scene/GameSpace.h"
#include "scene/Tool.h"
#include "scene_objects/puzzles/ContainerRect.h"

const char* const kWeightNeedBalance = "WeightNeedBalance";

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kHalfTurn = 3.1415927f;
// A beam swings from level to fully down in this time when only one pan is loaded.
constexpr float kOneSidedSwingTime = 0.3f;

// A description value that divides the beam's motion: 0 would divide by zero.
float NonZero(float value, const char* attribute, const std::string& id) {
    if (value != 0.0f) return value;
    GetLog()->Write("weight_system %s: %s 0 cannot scale the beam, 1 is used", id.c_str(), attribute);
    return 1.0f;
}

}  // namespace

// --- TWeightSystemObject ----------------------------------------------------------------

TWeightSystemObject::TWeightSystemObject() {
    mTilt.mFinishWhenEqual = 1;
    GetMessageManager()->Subscribe(this, kWeightNeedBalance);
}

void TWeightSystemObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mKeepOrder = GetXmlBool(e, "keeporder", false) ? 1 : 0;
    mCheckCoords = GetXmlBool(e, "checkcoords", true) ? 1 : 0;
    mGroup = GetXmlBool(e, "group", false) ? 1 : 0;
    // The default 45 degrees becomes about 0.785 rad. Neither this nor the weight difference may
    // be 0, because Balance divides by both.
    mMaxAngle = NonZero(GetXmlFloat(e, "maxangle", 45.0f), "maxangle", GetName()) * kDegreesToRadians;
    mMaxWeightDiff = NonZero(GetXmlFloat(e, "maxweightdif", 45.0f), "maxweightdif", GetName());
    mArmLength = static_cast<float>(GetXmlInt(e, "sholder", 45));
    mCompleteValue = GetXmlFloat(e, "completevalue", 0.0f);
}

void TWeightSystemObject::LoadTextures() {
    TObject::LoadTextures();
    mArrow = FindChildById("arrow");
    // A child of another type under this id gives null, and a null pan counts as one with no
    // weight throughout the scale.
    mLeft = dynamic_cast<TWeightPartObject*>(FindChildById("left"));
    if (mLeft) mLeft->mCover = FindChildById("coverleft");
    mRight = dynamic_cast<TWeightPartObject*>(FindChildById("right"));
    if (mRight) mRight->mCover = FindChildById("coverright");
    mCover = FindChildById("cover");
    // Balancing waits until both pans are looked up, as an unknown pan would count as 0 and tip
    // the beam.
    Balance();
}

void TWeightSystemObject::OnMessage(SharedPtr<TMyMessage> message) {
    if (message && message->GetName() == kWeightNeedBalance) Balance();
}

void TWeightSystemObject::Balance() {
    const float left = mLeft ? mLeft->Total() : 0.0f;
    const float right = mRight ? mRight->Total() : 0.0f;
    const float angle = mTilt.GetValue();
    float target = 0.0f, time = 0.0f;
    // A total of exactly 0 counts as an empty pan, and the beam then goes to its full angle
    // however light the other side is. Positive angles increase y at the right end, and y grows
    // downward, so a heavier right side is positive and a heavier left side negative.
    if (left == 0.0f && right != 0.0f) {
        target = mMaxAngle;
        time = kOneSidedSwingTime;
    } else if (right == 0.0f && left != 0.0f) {
        target = -mMaxAngle;
        time = kOneSidedSwingTime;
    } else {
        // Limited from above only: a right side heavier by more than the maximum
        // difference tilts the beam past the maximum angle.
        const float difference = std::min(left - right, mMaxWeightDiff);
        // With both maximums at 45, left 30 and right 15 differ by 15, so the target is -15
        // degrees. Two empty pans give a difference of 0 and a level beam.
        target = -(difference / mMaxWeightDiff) * mMaxAngle;
        if (angle == target) return;
        // The time grows with the distance, 1 for the full angle, so the average speed is the same
        // for small and large corrections. From level to -15 degrees of 45 it is about 0.33.
        time = std::fabs(angle - target) / mMaxAngle;
    }
    mTilt.Start(angle, target, time);
}

bool TWeightSystemObject::Update(float dt) {
    // The tilt advances before anything is placed, so that the beam ends and pans below use this
    // update's angle.
    mTilt.Update(dt);
    mAngle = mTilt.GetValue();
    for (TObject* fixed : {mArrow, mCover}) {
        if (fixed) {
            fixed->SetPosition(mX - static_cast<float>(fixed->mPivotX), mY - static_cast<float>(fixed->mPivotY), true);
        }
    }
    const double arm = mArmLength;
    const double rx = mX + std::cos(static_cast<double>(mAngle)) * arm;
    const double ry = mY + std::sin(static_cast<double>(mAngle)) * arm;
    // The left end lies half a turn further round the same circle. For a level beam at x 100 with
    // an arm of 45, the ends are at about 145 and 55.
    const double lx = mX + std::cos(static_cast<double>(mAngle + kHalfTurn)) * arm;
    const double ly = mY + std::sin(static_cast<double>(mAngle + kHalfTurn)) * arm;
    // The stored ends are cut to whole pixels, but the pans below are placed from the uncut values
    // and keep the fractions.
    mRightEnd = IntPoint{TruncToInt32(rx), TruncToInt32(ry)};
    mLeftEnd = IntPoint{TruncToInt32(lx), TruncToInt32(ly)};
    if (mRight) {
        mRight->SetPosition(static_cast<float>(rx) - static_cast<float>(mRight->mPivotX),
                            static_cast<float>(ry) - static_cast<float>(mRight->mPivotY), true);
    }
    if (mLeft) {
        mLeft->SetPosition(static_cast<float>(lx) - static_cast<float>(mLeft->mPivotX),
                           static_cast<float>(ly) - static_cast<float>(mLeft->mPivotY), true);
    }
    TObject::Update(dt);
    const float total = (mLeft ? mLeft->Total() : 0.0f) + (mRight ? mRight->Total() : 0.0f);
    // The sum of both pans counts, however it is split: 10 and 20 meet a value of 30 just as 15
    // and 15 do. The comparison is exact, and a value of 0 turns completion off. mInPlace, set
    // here, keeps later updates from completing the scale again.
    if (!mInPlace && mTilt.IsFinished() && mCompleteValue != 0.0f && total == mCompleteValue) {
        mInPlace = 1;
        AdvanceStep(mToolStep, mMaxClicksTool);
        ToolAction(SceneMouseEvent());
    }
    return true;
}

bool TWeightSystemObject::HitTest(int32_t x, int32_t y, bool respectLock) {
    // Cleared first, so that a hit on the scale itself leaves no child from an earlier test.
    mHitChild = nullptr;
    if (TObject::HitTest(x, y, respectLock)) return true;
    // Going from the last child back lets the later one win where children overlap.
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        if ((*it)->HitTest(x, y, respectLock)) {
            mHitChild = *it;
            return true;
        }
    }
    return false;
}

bool TWeightSystemObject::AcceptsTools() const {
    if (TObject::AcceptsTools()) return true;
    for (const TObject* child : mChildren) {
        if (child->AcceptsTools()) return true;
    }
    return false;
}

bool TWeightSystemObject::AcceptsTool(TTool* tool) {
    if (TObject::AcceptsTool(tool)) return true;
    // Children are asked in list order, which is therefore the order that mKeepOrder enforces.
    for (TObject* child : mChildren) {
        if (child->AcceptsTool(tool)) return true;
        // Keeping order, a pan still waiting for its weight blocks the ones after it.
        if (mKeepOrder && child->AcceptsTools() && !child->mUsedWithTool) return false;
    }
    return false;
}

void TWeightSystemObject::GetRect(float& x, float& y, float& w, float& h) const {
    ContainerRect(*this, false, x, y, w, h);
}

bool TWeightSystemObject::OnMouseDown(const SceneMouseEvent& event) {
    // While a weight is carried the pans are hit anywhere in their rectangles.
    for (TWeightPartObject* pan : {mLeft, mRight}) {
        if (pan) pan->mCheckOnlyBounds = event.mTool ? 1 : 0;
    }
    bool result = HitTest(event.mX, event.mY, true);
    if (!result) return false;
    if (!event.mTool) {
        TObject* target = FindChildAt(event.mX, event.mY, true);
        // With no child under the point the scale itself is the target. The action runs only if
        // the target's own click step advances.
        if (!target) target = this;
        if (AdvanceStep(target->mClickStep, target->mMaxClicks)) target->ClickAction(event);
    } else if (AcceptsTools()) {
        // A refused or incomplete tool still uses up the press, as result stays true.
        if (!AcceptsTool(event.mTool) || !event.mTool->IsComplete()) {
            mWrongClick = 1;
            // Widened before adding 1, so that the largest step cannot overflow. Step -1 picks
            // message 0; a step past the end picks the last message, and so does one below -1,
            // because the negative sum becomes a huge size_t.
            const size_t next = static_cast<size_t>(static_cast<int64_t>(mToolStep) + 1);
            if (!mStepMessages.empty() && mListener) {
                mListener->OnStepMessage(next < mStepMessages.size() ? mStepMessages[next] : mStepMessages.back(), this);
            }
        } else {
            result = PlaceWeight(event);
        }
    }
    if (mGroup) {
        // A group also offers the press to its children, last one first, until one takes it. Their
        // answers do not change the result.
        for (size_t i = mChildren.size(); i-- > 0;) {
            if (mChildren[i]->OnMouseDown(event)) break;
        }
    }
    return result;
}

bool TWeightSystemObject::PlaceWeight(const SceneMouseEvent& event) {
    TObject* target = nullptr;
    // Without checkcoords the first child is taken wherever the press fell. If the child found is
    // not a pan, the weight is refused below.
    for (TObject* child : mChildren) {
        if (!mCheckCoords || child->PointInside(event.mX, event.mY)) {
            target = child;
            break;
        }
    }
    auto* pan = dynamic_cast<TWeightPartObject*>(target);
    if (!pan) return false;
    // When the pan's step does not advance, the press counts as used although no weight moves.
    if (!AdvanceStep(pan->mToolStep, pan->mMaxClicksTool)) return true;
    TGameSpace* space = mOwnerSpace;
    // Each lookup gives null when the one before it did, so the single holder test below covers a
    // missing room, an unknown weight and a weight without a parent.
    TObject* weight = space ? space->FindObjectByName(event.mTool->GetId()) : nullptr;
    TObject* holder = weight && space ? space->FindParentOf(weight) : nullptr;
    // The weight must be an object of the room held by another object, and must not hold
    // the pan itself; anything else would put a null or a loose object on the pan.
    if (!holder || weight == pan || weight->ContainsDescendant(pan)) {
        GetLog()->Write("weight_system %s: tool %s names no weight an object holds, refused", GetName().c_str(),
                        event.mTool->GetId().c_str());
        return false;
    }
    if (!pan->HasRoom()) return false;
    PlaySoundThroughSpace(mSoundTool);
    // The weight leaves its old holder before the pan takes it, so that it is not in two child
    // lists at once.
    holder->RemoveChild(weight);
    pan->AddChild(weight);
    // Sent through the hub instead of calling Balance directly, because the weight may have come
    // off another scale's pan and that beam has to move too.
    GetMessageManager()->Post(kWeightNeedBalance);
    return true;
}

// --- TWeightPartObject ------------------------------------------------------------------

void TWeightPartObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mCapacity = GetXmlInt(e, "maxobj", 2);
    mPlateX = GetXmlInt(e, "platex", 0);
    mPlateY = GetXmlInt(e, "platey", 0);
    mPlateW = GetXmlInt(e, "platew", 0);
}

float TWeightPartObject::Total() const {
    float total = 0.0f;
    for (const TObject* child : mChildren) {
        // Hiding a weight takes it out of the total, but the beam reacts only at the next Balance.
        if (child->IsVisible()) total += child->mTag;
    }
    return total;
}

bool TWeightPartObject::HasRoom() const {
    if (mCapacity < 0) return false;
    // Hidden children take up room here although they weigh nothing in Total.
    return mCapacity == 0 || static_cast<int64_t>(mChildren.size()) < mCapacity;
}

IntPoint TWeightPartObject::OffsetOf(const TObject* child) const {
    for (const auto& entry : mOffsets) {
        if (entry.first == child) return entry.second;
    }
    // A child that has joined since the last Arrange has no entry and gets a zero offset.
    return IntPoint{};
}

void TWeightPartObject::Arrange() {
    // A plate 100 wide at x 10 with children 20 and 40 wide leaves 40 free, so they start at 10 +
    // 20 = 30 and the second sits at 50. A row wider than the plate sticks out equally on both
    // sides.
    double sum = 0.0;
    for (const TObject* child : mChildren) sum += child->mWidth;
    mOffsets.clear();
    // Summed wide: plate values and sizes come from the description.
    int32_t x = TruncToInt32(static_cast<double>(TruncToInt32((mPlateW - sum) * 0.5)) + mPlateX);
    for (const TObject* child : mChildren) {
        mOffsets.emplace_back(child, IntPoint{x, TruncToInt32(mPlateY - static_cast<double>(child->mHeight))});
        x = TruncToInt32(static_cast<double>(x) + child->mWidth);
    }
}

void TWeightPartObject::Place() {
    const float left = mX - static_cast<float>(mPivotX);
    for (TObject* child : mChildren) {
        const IntPoint offset = OffsetOf(child);
        child->SetPosition(left + static_cast<float>(offset.x), mY + static_cast<float>(offset.y), false);
    }
}

void TWeightPartObject::SetPosition(float x, float y, bool moveChildren) {
    TObject::SetPosition(x, y, moveChildren);
    // Comes after the base call because Place reads the pan's new mX and mY.
    Place();
    if (mCover) {
        // Keeps the cover's pivot on the pan's pivot as the pan swings.
        mCover->SetPosition(static_cast<float>(mPivotX) + x - static_cast<float>(mCover->mPivotX),
                            static_cast<float>(mPivotY) + y - static_cast<float>(mCover->mPivotY), true);
    }
}

void TWeightPartObject::OnShow() {
    TObject::OnFirstShow();
    Arrange();
}

bool TWeightPartObject::PointInside(int32_t x, int32_t y) {
    if (!mVisible || mAlpha <= 0.0f) return false;
    const float px = static_cast<float>(x), py = static_cast<float>(y);
    // The left and top edges are inside, the right and bottom ones outside: a pan at x 10 that is
    // 50 wide takes 10 to 59.
    return mX <= px && px < mX + mWidth && mY <= py && py < mY + mHeight;
}

bool TWeightPartObject::HitTest(int32_t x, int32_t y, bool respectLock) {
    mHitChild = nullptr;
    // Children are tried before the pan's own rectangle, so mHitChild stays null when only the
    // plate is hit.
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        if ((*it)->HitTest(x, y, respectLock)) {
            mHitChild = *it;
            return true;
        }
    }
    const float px = static_cast<float>(x), py = static_cast<float>(y);
    return mX <= px && px < mX + mWidth && mY <= py && py < mY + mHeight;
}

bool TWeightPartObject::AcceptsTool(TTool* tool) {
    if (TObject::AcceptsTool(tool)) return true;
    for (TObject* child : mChildren) {
        if (child->AcceptsTool(tool)) return true;
    }
    return false;
}

void TWeightPartObject::AddChild(TObject* child) {
    // A null, or an object already somewhere below the pan, is not added, yet the layout is
    // renewed either way. Arrange must come before Place, which uses its offsets.
    if (child && !ContainsDescendant(child)) TObject::AddChild(child);
    Arrange();
    Place();
}

bool TWeightPartObject::RemoveChild(TObject* child) {
    // The child's offset entry goes too, so that mOffsets keeps no pointer to an object the pan no
    // longer holds.
    TObject::RemoveChild(child);
    // The others keep their places until the next arrange.
    mOffsets.erase(std::remove_if(mOffsets.begin(), mOffsets.end(),
                                  [child](const std::pair<const TObject*, IntPoint>& e) { return e.first == child; }),
                   mOffsets.end());
    return true;
}

void TWeightPartObject::GetRect(float& x, float& y, float& w, float& h) const {
    ContainerRect(*this, false, x, y, w, h);
}
