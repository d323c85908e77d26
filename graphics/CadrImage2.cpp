/*
 * Turns a description into a list of items, then plays them by index. Reading only fills the list
 * and its placement; nothing is stepped or drawn until Restart sets mPlaying. After that Update
 * moves mCurrentItem on by time, and Draw shows the item it points to, joining the shared position
 * with that item's offset.
 */
#include "graphics/CadrImage2.h"

#include "core/Xml.h"

TCadrImage2::~TCadrImage2() {
    for (auto& item : mItems) item->mImage.UnloadTexture();
}

void TCadrImage2::Load(const std::string& path, bool loadImages) {
    TiXmlElement* root = LoadXml(path);
    if (!root) return;
    Read(root, loadImages);
    // The tree can go now: the items hold their own copies of what was read.
    ReleaseSharedXml();
}

void TCadrImage2::Read(const TiXmlElement* element, bool loadImages) {
    mTimePerItem = GetXmlFloat(element, "time", 0.2f);
    const float x = static_cast<float>(GetXmlInt(element, "x", 0));
    const float y = static_cast<float>(GetXmlInt(element, "y", 0));
    const float scaleX = GetXmlFloat(element, "scalex", 1.0f);
    const float scaleY = GetXmlFloat(element, "scaley", 1.0f);
    mAnimAlpha = GetXmlFloat(element, "a", 1.0f);
    std::vector<TiXmlElement*> children;
    GetXmlChildren(element, "item", children);
    for (const TiXmlElement* child : children) {
        auto item = std::make_unique<TCadrItem>();
        ReadItem(*item, child);
        mItems.push_back(std::move(item));
    }
    mItemCount = static_cast<int32_t>(mItems.size());
    if (loadImages) LoadImages();
    // Position, scale and blending are written into the items, so these calls must follow the loop
    // that creates them.
    SetPosition(x, y, false);
    SetScale(scaleX, scaleY);
    SetAdditive(GetXmlBool(element, "additive", false));
}

void TCadrImage2::ReadItem(TCadrItem& item, const TiXmlElement* element) {
    item.mName = GetXmlString(element, "name");
    item.mImage.SetName(item.mName);
    item.mOffsetX = GetXmlInt(element, "x", 0);
    item.mOffsetY = GetXmlInt(element, "y", 0);
}

void TCadrImage2::LoadImages() {
    for (auto& item : mItems) item->mImage.Load(item->mName);
}

void TCadrImage2::SetAdditive(bool on) {
    for (auto& item : mItems) item->mImage.mDrawParams.blend = on ? kBlendAdd : kBlendAlpha;
}

void TCadrImage2::SetPosition(float x, float y, bool centred) {
    mPosX = x;
    mPosY = y;
    for (auto& item : mItems) {
        item->mPosX = x;
        item->mPosY = y;
        item->mCentred = centred ? 1 : 0;
    }
}

void TCadrImage2::SetScale(float sx, float sy) {
    // The base keeps the pair for GetScaleX and GetScaleY; the images need their own copy to draw
    // with.
    DrawObject::SetScale(sx, sy);
    for (auto& item : mItems) item->mImage.SetScale(sx, sy);
}

void TCadrImage2::Restart() {
    mElapsed = 0.0f;
    mCurrentItem = 0;
    mPlaying = 1;
}

bool TCadrImage2::Update(float dt) {
    if (!mPlaying) return true;
    // An animation without items has no frame to step to.
    if (mItems.empty()) return false;
    mElapsed += dt;
    // At most one step per update, and the excess is dropped: at 0.2 per item, two updates of 0.15
    // reach 0.30, step once and restart from 0.
    if (mTimePerItem <= mElapsed) {
        mElapsed = 0.0f;
        // With three items, index 2 goes to 3 and becomes 0, or 2 again when mHoldLast is set.
        if (++mCurrentItem >= static_cast<int32_t>(mItems.size()))
            mCurrentItem = mHoldLast ? static_cast<int32_t>(mItems.size()) - 1 : 0;
    }
    if (mCurrentItem >= 0 && static_cast<size_t>(mCurrentItem) < mItems.size())
        mItems[static_cast<size_t>(mCurrentItem)]->mAngle = mAnimAngle;
    return false;
}

void TCadrImage2::Draw(float alphaFactor) {
    if (!mPlaying || mCurrentItem < 0 || static_cast<size_t>(mCurrentItem) >= mItems.size()) return;
    TCadrItem& item = *mItems[static_cast<size_t>(mCurrentItem)];
    item.mImage.SetAngle(item.mAngle);
    item.mImage.mDirty = 1;
    item.mImage.SetPosition(item.mPosX + static_cast<float>(item.mOffsetX),
                            item.mPosY + static_cast<float>(item.mOffsetY), item.mCentred != 0);
    item.mImage.Draw(mAnimAlpha * alphaFactor);
}
