/*
 * Shows got rewards at their spots on the map and flies a newly granted one there first.
 * AddRewardPlaces rebuilds one child widget per listed reward and works out the delays; Setup then
 * creates a FlyingReward for a reward both got and new. The place's Update drives that picture
 * through its states and, on arrival, drops it and clears the reward's mNew, which lets DrawSelf
 * show the resting picture.
 */
#include "screens/RewardPlace.h"

#include <cmath>

#include "core/sound/SoundManager.h"
#include "render/Display.h"
#include "graphics/particles/MoveObj.h"
#include "graphics/particles/SplinePath.h"
#include "progress/Rewards.h"

namespace {

constexpr float kRewardStagger = 4.0f;

// Cuts the drawn size to whole units, so 63.9 gives 63; a size of zero or less gives 0.
int SideOf(const StaticImage& image, bool width) {
    const float drawn = width ? image.GetWidth() : image.GetHeight();
    if (drawn > 0.0f) return static_cast<int>(drawn);
    return 0;
}

}  // namespace

FlyingReward::FlyingReward(const StaticImage& picture, int fromX, int fromY, int toX, int toY, float delay)
    : mDelay(delay), mToX(toX), mToY(toY) {
    ShareTexture(picture);
    SetPosition(static_cast<float>(fromX), static_cast<float>(fromY), true);
    // A delayed picture stays hidden and silent until Update has counted the delay down. Without a
    // delay the sound must play here, since Update's delay branch is then skipped.
    if (delay > 0.0f)
        SetVisible(false);
    else
        PlaySoundByName("getreward");
    mPulse.Start(1.5f, 1.0f, 0.3f);
    const float dx = static_cast<float>(toX - fromX), dy = static_cast<float>(toY - fromY);
    const float distance = std::sqrt(dx * dx + dy * dy);
    mPath = SplinePath::CreateArc(fromX, fromY, toX, toY, distance / 3.0f);
    // The speed is twice the path's length, so long and short flights take the same time: a path
    // of 300 is flown at 600. The mover gets a raw pointer to the path; mPath is declared before
    // mMove and so is destroyed after it.
    mMove = std::make_unique<MoveObj_t>(mPath->mLength * 2.0f, mPath.get());
}

// Defined here because the header only forward-declares the path and mover types, and unique_ptr
// needs them complete to delete them.
FlyingReward::~FlyingReward() = default;

bool FlyingReward::Update(float dt) {
    if (mDelay > 0.0f) {
        mDelay -= dt;
        if (mDelay > 0.0f) return false;
        PlaySoundByName("getreward");
        SetVisible(true);
        mDelay = 0.0f;
    }
    switch (mState) {
        case kShrinking:
            SetScale(mPulse.GetValue());
            if (mPulse.Update(dt)) {
                SetScale(1.0f);
                mState = kPausing;
                // Serves purely as a timer: the pausing state never reads the value, so the
                // picture rests at full size.
                mPulse.Start(0.0f, 1.0f, 0.3f);
            }
            break;
        case kPausing:
            if (mPulse.Update(dt)) {
                mState = kFlying;
                mMove->Restart();
            }
            break;
        case kFlying:
            // A place at the very centre gives a path of length 0, which the mover never
            // finishes: that flight has arrived already.
            if (!(mPath->mLength > 0.0f) || mMove->Update(dt)) {
                SetPosition(static_cast<float>(mToX), static_cast<float>(mToY), true);
                mArrived = true;
                mState = kArrived;
            } else {
                SetPosition(mMove->GetX(), mMove->GetY(), true);
            }
            break;
        default: break;
    }
    return mArrived;
}

TRewardPlace::~TRewardPlace() = default;

void TRewardPlace::Setup(TReward* reward, float delay) {
    mReward = reward;
    if (!reward) return;
    SetRect(reward->mX, reward->mY, SideOf(reward->mImage, true), SideOf(reward->mImage, false));
    mFlying.reset();
    // The flight aims at the middle of the rectangle, so SetRect has to come first.
    if (reward->mGot && reward->mNew)
        mFlying = std::make_unique<FlyingReward>(reward->mImage, gVirtualWidth / 2, gVirtualHeight / 2,
                                                 mX + mW / 2, mY + mH / 2, delay);
}

bool TRewardPlace::Update(float dt) {
    if (mFlying && mFlying->Update(dt)) {
        mFlying.reset();
        if (mReward) mReward->mNew = false;
    }
    return TMyWindow::Update(dt);
}

void TRewardPlace::DrawSelf() {
    if (mReward && mReward->mGot && !mReward->mNew) {
        mReward->mImage.SetPosition(static_cast<float>(mX + mDrawOffsetX), static_cast<float>(mY + mDrawOffsetY),
                                    false);
        mReward->mImage.Draw(1.0f);
    }
    if (mFlying) mFlying->Draw(1.0f);
}

void TRewardPlace::DrawAfterChildren() {
    if (mFlying) mFlying->Draw(1.0f);
}

void AddRewardPlaces(TMyWindow* map, TMyWindowListener* listener) {
    if (!map || gRewardList.empty()) return;
    // Places of an earlier showing go: each showing lays out the list afresh.
    for (size_t i = map->mChildren.size(); i-- > 0;) {
        TMyWindow* child = map->mChildren[i];
        if (child->GetKind() != kWindowRewardPlace) continue;
        map->mChildren.erase(map->mChildren.begin() + static_cast<std::ptrdiff_t>(i));
        delete child;
    }
    int newCount = 0;
    for (const TReward* reward : gRewardList)
        if (reward->mNew) ++newCount;
    int k = newCount;
    for (TReward* reward : gRewardList) {
        auto* place = new TRewardPlace();
        map->AddChild(place);
        place->SetListener(listener);
        float delay = 0.0f;
        // Counts down, so the last new reward in the list flies first: three new ones get delays
        // of 8, 4 and 0.
        if (reward->mNew) delay = static_cast<float>(--k) * kRewardStagger;
        place->Setup(reward, delay);
    }
}

// A picture still waiting out its delay counts as flying too, because it exists from Setup on.
bool IsRewardFlying(const TMyWindow* map) {
    if (!map) return false;
    for (const TMyWindow* child : map->mChildren)
        if (child->GetKind() == kWindowRewardPlace && static_cast<const TRewardPlace*>(child)->IsFlying()) return true;
    return false;
}
