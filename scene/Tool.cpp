/*
 * Turns one `tool` element into a usable item, then carries it through taking, applying,
 * collecting and saving. Load must come first: it settles the names, points and list lengths that
 * the picture loaders, the state record and the image lookups rely on. Inventory, cursor and part
 * pictures are fetched later by LoadImages, under the names built in Load. Taking, applying and
 * power changes create effects through one shared registry; the tool owns them, and Update deletes
 * them once they finish. The collected count and the subtool flags decide both completeness and
 * which inventory picture is shown.
 */
#include "scene/Tool.h"

#include <cmath>

#include <tinyxml.h>

#include "core/BufferBin.h"
#include "core/Log.h"
#include "core/TextUtils.h"
#include "core/Xml.h"
#include "core/sound/SoundManager.h"
#include "graphics/Texture.h"

std::map<std::string, ToolEffectMaker> gToolEffects;

namespace {

// Tool image lists keep their empty entries: an empty "imgfly" entry is a place with no
// cursor image, and an empty "imginv" entry stands for the folder's default picture.
std::vector<std::string> SplitKeepingEmpty(const std::string& text, char sep) {
    // "a, ,b" gives "a", "" and "b", and "a," gives "a" and ""; an empty text gives no entries at
    // all, not one empty entry.
    std::vector<std::string> out;
    if (text.empty()) return out;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(sep, start);
        std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t first = piece.find_first_not_of(' ');
        piece = first == std::string::npos ? std::string() : piece.substr(first, piece.find_last_not_of(' ') - first + 1);
        out.push_back(piece);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

std::vector<std::string> ReadList(const TiXmlElement* element, const char* name) {
    return SplitKeepingEmpty(GetXmlString(element, name), ',');
}

ToolPoint ReadPoint(const TiXmlElement* element, const char* xName, const char* yName) {
    return ToolPoint{GetXmlInt(element, xName, 0), GetXmlInt(element, yName, 0)};
}

void PlayIfNamed(const std::string& sound) {
    if (!sound.empty()) GetSoundManager()->PlaySound(sound);
}

void LoadIfNamed(StaticImage& image, const std::string& name) {
    if (!name.empty()) image.Load(name);
}

}  // namespace

TTool::TTool() = default;

TTool::~TTool() {
    DeleteTakeEffect();
    DeleteApplyEffect();
}

void TTool::Load(const TiXmlElement* element) {
    mId = GetXmlString(element, "id");
    mMaxClicks = GetXmlInt(element, "maxclicks", 1);
    mAlwaysVisibleConnected = GetXmlBool(element, "alwaysvisibleconnected", false) ? 1 : 0;
    mHideConnected = GetXmlBool(element, "hideconnected", true) ? 1 : 0;
    mPartsNeeded = GetXmlInt(element, "parts", 1);
    mScaling = GetXmlBool(element, "scaling", true) ? 1 : 0;
    mPower.Set(GetXmlFloat(element, "power", 1.0f));
    mPowerTime = GetXmlFloat(element, "powertime", 0.0f);
    mEffectName = GetXmlString(element, "effect");
    mApplyEffectName = GetXmlString(element, "effectapply");
    mReleaseTime = GetXmlFloat(element, "releasetime", 0.0f);
    mSpecial = GetXmlBool(element, "special", false) ? 1 : 0;
    mOwnPart.mParams[0] = GetXmlString(element, "param1");
    mOwnPart.mParams[1] = GetXmlString(element, "param2");
    mOwnPart.mParams[2] = GetXmlString(element, "param3");
    mWeight = GetXmlInt(element, "weight", 0);
    mMinY = GetXmlInt(element, "miny", -10000);
    mLoadOnStart = GetXmlBool(element, "loadonstart", false) ? 1 : 0;
    mSound = GetXmlString(element, "sound");
    mSoundTake = GetXmlString(element, "soundtake");
    mRtaa = ReadList(element, "rtaa");
    mRtar = ReadList(element, "rtar");
    mRoaa = ReadList(element, "roaa");
    mRoar = ReadList(element, "roar");
    mAoaa = ReadList(element, "aoaa");
    mAoar = ReadList(element, "aoar");

    // Names are plain concatenations; the texture loader adds "assets/" and the extension.
    std::string folder = GetXmlString(element, "folder");
    if (!folder.empty()) folder = "textures/tools/" + folder;
    // Every picture name of the tool starts with its folder: a folder longer than any picture
    // name could be names no picture, and copying it into each name of a long list would cost
    // the square of the description's size. Such names are left empty (no picture).
    const bool folderNamesNothing = folder.size() > kLongestPictureName;
    if (folderNamesNothing)
        GetLog()->Write("tool %s: its folder name of %zu bytes names no picture", mId.substr(0, 64).c_str(),
                        folder.size());
    auto inFolder = [&](const std::string& name) { return folderNamesNothing ? std::string() : folder + name; };
    const std::string img = GetXmlString(element, "img");
    // No slash is added between folder and name, so `img` must bring its own: folder "key" with
    // "/big" gives "textures/tools/key/big", and no `img` gives "textures/tools/key/wnd".
    mWindowImageName = img.empty() ? inFolder("/wnd") : inFolder(img);
    const std::string defaultInventory = folder.empty() ? std::string() : inFolder("/inv");
    mInvImageNames = ReadList(element, "imginv");
    // At least one entry is kept even without `imginv`, so the first picture stands for the tool
    // itself and GetInventoryImage has something to answer after Load.
    if (mInvImageNames.empty()) mInvImageNames.push_back(std::string());
    for (std::string& name : mInvImageNames) name = name.empty() ? defaultInventory : inFolder(name);
    mFlyImageNames = ReadList(element, "imgfly");
    // Empty entries stay empty but keep their place, since mFlyIndex counts them too.
    for (std::string& name : mFlyImageNames)
        if (!name.empty()) name = folder.empty() ? std::string("textures/") + name : inFolder(name);

    // Index 0 holds the tool's own point and index i + 1 that of part i; PointFor falls back to
    // index 0, so the tool's point must go in first.
    mHotPoints.assign(1, ReadPoint(element, "hx", "hy"));
    mHandPoints.assign(1, ReadPoint(element, "handx", "handy"));
    mParts.clear();
    for (const TiXmlElement* child = element ? element->FirstChildElement("tool") : nullptr; child;
         child = child->NextSiblingElement("tool")) {
        ToolPart part;
        part.mId = GetXmlString(child, "id");
        part.mParams[0] = GetXmlString(child, "param1");
        part.mParams[1] = GetXmlString(child, "param2");
        part.mParams[2] = GetXmlString(child, "param3");
        const std::string partImage = GetXmlString(child, "img");
        if (!partImage.empty()) part.mImageName = "textures/" + partImage;
        // Parts take their pictures from "textures/", never from the tool's folder.
        const std::string partInventory = GetXmlString(child, "imginv");
        if (!partInventory.empty()) mInvImageNames.push_back("textures/" + partInventory);
        const std::string partFly = GetXmlString(child, "imgfly");
        if (!partFly.empty()) mFlyImageNames.push_back("textures/" + partFly);
        mHotPoints.push_back(ReadPoint(child, "hx", "hy"));
        mHandPoints.push_back(ReadPoint(child, "handx", "handy"));
        mParts.push_back(part);
    }

    mRoom = GetXmlString(element, "room");
    mToolNames = ReadList(element, "tool");
    mToolValues.assign(mToolNames.size(), 0);
    mSubPartsDraw = GetXmlInt(element, "subpurtsdraw", 0);

    mSubTools.clear();
    std::vector<std::string> entries;
    std::vector<std::string> fields;
    SplitString(GetXmlString(element, "subtools").c_str(), ';', entries);
    for (const std::string& entry : entries) {
        SplitString(entry.c_str(), ',', fields);
        // An entry needs exactly three fields: "lens,/a,/b" in folder "key" names the subtool lens
        // with pictures "textures/tools/key/a" and "textures/tools/key/b". An entry with another
        // count is skipped, so it takes no byte in the saved state either.
        if (fields.size() != 3) continue;
        SubTool sub;
        sub.mName = fields[0];
        const std::string base = folder.empty() ? std::string("textures/") : folder;
        sub.mFirstImage.Load(base + fields[1]);
        sub.mSecondImage.Load(base + fields[2]);
        mSubTools.push_back(sub);
    }

    // Sized only now, when the parts have added their names: image i belongs to name i, and
    // LoadImages fills them by that index.
    mFlyImages.assign(mFlyImageNames.size(), StaticImage());
    mInvImages.assign(mInvImageNames.size(), StaticImage());
    mFlyIndex = 0;
}

bool TTool::IsComplete() const {
    if (mRoomTool) return true;
    if (mSubTools.empty()) return mCollected >= mPartsNeeded;
    for (const SubTool& sub : mSubTools)
        if (!sub.mCollected) return false;
    return true;
}

// With three parts needed, two collected already answers true; a tool with subtools is judged by
// its flags as they stand now.
bool TTool::IsCompleteAfterOneMore() const {
    if (mRoomTool) return true;
    // Widened: a collected count from a save may sit at the top of the 32-bit range.
    if (mSubTools.empty()) return int64_t(mCollected) + 1 >= int64_t(mPartsNeeded);
    for (const SubTool& sub : mSubTools)
        if (!sub.mCollected) return false;
    return true;
}

void TTool::Reset() {
    StopEffects();
    mPower.Set(0.0f);
}

void TTool::OnTake(int32_t, int32_t) {
    PlayIfNamed(mSoundTake);
    // The old effect goes before the pointer is overwritten, or a second take would leak it.
    DeleteTakeEffect();
    mUseState = 2;
    mTakeEffect = StartEffect(mEffectName);
}

void TTool::OnApply(int32_t, int32_t, int32_t) {
    DeleteApplyEffect();
    mApplyEffect = StartEffect(mApplyEffectName);
    PlayIfNamed(mSound);
    mUseState = 0;
}

void TTool::CollectSubtool(const std::string& name) {
    if (!name.empty()) {
        for (SubTool& sub : mSubTools) {
            if (sub.mName == name) {
                sub.mCollected = 1;
                break;
            }
        }
    }
    // LoadState accepts any count, so it may already be at the maximum; one more would overflow a
    // signed integer, which is undefined.
    if (mCollected < INT32_MAX) ++mCollected;
}

void TTool::UncollectSubtool(const std::string& name) {
    if (name.empty()) return;
    for (SubTool& sub : mSubTools) {
        if (sub.mName == name) {
            sub.mCollected = 0;
            return;
        }
    }
}

// A positive power runs down to 0, so 0.8 with a `powertime` of 2 starts at 0.8 and reaches 0
// after 2 units of dt. The take effect is restarted to accompany the run, and Update removes it
// when the run ends.
float TTool::SetPower(float power) {
    mPower.mFinishWhenEqual = 1;
    if (power > 0.0f) {
        mPower.Start(power, 0.0f, mPowerTime);
    } else {
        mPower.Start(0.0f, power, mPowerTime);  // 0 finishes at once
    }
    if (!mEffectName.empty()) {
        DeleteTakeEffect();
        mTakeEffect = StartEffect(mEffectName);
    }
    return mPower.GetValue();
}

void TTool::Update(float dt) {
    // With a `powertime` of 0 the power is not advanced here. When a run ends, its effect is
    // deleted before the test below, which then sees null and does not touch it.
    if (mPowerTime != 0.0f && mPower.Update(dt)) DeleteTakeEffect();
    if (mTakeEffect) {
        mTakeEffect->Update(dt);
        if (mTakeEffect->IsFinished()) DeleteTakeEffect();
    }
    if (mApplyEffect) {
        mApplyEffect->Update(dt);
        if (mApplyEffect->IsFinished()) DeleteApplyEffect();
    }
}

void TTool::StopEffects() {
    DeleteTakeEffect();
    DeleteApplyEffect();
}

void TTool::DrawBack(float x, float y, float a, float b) {
    if (mTakeEffect) mTakeEffect->DrawBack(x, y, a, b);
    if (mApplyEffect) mApplyEffect->DrawBack(x, y, a, b);
}

void TTool::DrawFront(float x, float y, float a, float b) {
    if (mTakeEffect) mTakeEffect->DrawFront(x, y, a, b);
    if (mApplyEffect) mApplyEffect->DrawFront(x, y, a, b);
}

// LoadState must read these fields in the same order and widths. The number of subtools is not
// written, so a record fits only a tool loaded with as many subtools as the one that saved it.
void TTool::SaveState(TBaseBuffer& buffer) const {
    buffer.PutByte(mAssembled ? 1 : 0);
    buffer.WriteInt(mPartIndex);
    buffer.WriteInt(mCollected);
    buffer.WriteInt(mMaxClicks);
    buffer.WriteInt(mReserved[0]);
    buffer.WriteInt(mReserved[1]);
    for (const SubTool& sub : mSubTools) buffer.PutByte(sub.mCollected ? 1 : 0);
}

// Load has to run first: the parts list bounds the index below, and the subtool list tells how
// many flag bytes to read. Power and running effects are not part of the record.
void TTool::LoadState(TBaseBuffer& buffer) {
    mAssembled = buffer.GetByte() ? 1 : 0;
    mPartIndex = buffer.ReadInt();
    // The record comes from a file: a part index the parts list does not have would make
    // GetCurrentId read past the list, so it starts again at the first part.
    if (mPartIndex < 0 || size_t(mPartIndex) >= mParts.size()) mPartIndex = 0;
    mCollected = buffer.ReadInt();
    mMaxClicks = buffer.ReadInt();
    mReserved[0] = buffer.ReadInt();
    mReserved[1] = buffer.ReadInt();
    for (SubTool& sub : mSubTools) sub.mCollected = buffer.GetByte() ? 1 : 0;
}

void TTool::LoadImages() {
    if (mImagesLoaded) return;
    for (size_t i = 0; i < mFlyImages.size() && i < mFlyImageNames.size(); ++i) LoadIfNamed(mFlyImages[i], mFlyImageNames[i]);
    for (size_t i = 0; i < mInvImages.size() && i < mInvImageNames.size(); ++i) LoadIfNamed(mInvImages[i], mInvImageNames[i]);
    for (ToolPart& part : mParts) LoadIfNamed(part.mImage, part.mImageName);
    for (SubTool& sub : mSubTools) {
        // A subtool stores no separate picture names, so the image itself must still know its name
        // for a load after UnloadImages.
        LoadIfNamed(sub.mFirstImage, sub.mFirstImage.GetTextureName());
        LoadIfNamed(sub.mSecondImage, sub.mSecondImage.GetTextureName());
    }
    mImagesLoaded = 1;
}

void TTool::UnloadImages() {
    if (!mImagesLoaded) return;
    // StaticImage lets go only of a texture that it loaded by name.
    for (StaticImage& image : mFlyImages) image.UnloadTexture();
    for (StaticImage& image : mInvImages) image.UnloadTexture();
    for (ToolPart& part : mParts) part.mImage.UnloadTexture();
    for (SubTool& sub : mSubTools) {
        sub.mFirstImage.UnloadTexture();
        sub.mSecondImage.UnloadTexture();
    }
    mImagesLoaded = 0;
}

// The window picture is loaded and released apart from mImagesLoaded, so LoadImages and
// UnloadImages leave it alone.
void TTool::LoadWindowImage() {
    if (!mWindowImageName.empty()) mWindowImage.Load(mWindowImageName);
}

void TTool::UnloadWindowImage() {
    if (!mWindowImageName.empty()) mWindowImage.UnloadTexture();
}

// For parts "a" and "b" with mPartIndex 1 the answer is "b" until mAssembled is set, then the
// tool's own id. The reference points into the tool and must not outlive it.
const std::string& TTool::GetCurrentId() const {
    if (!mParts.empty() && !mAssembled && mPartIndex >= 0 && size_t(mPartIndex) < mParts.size())
        return mParts[size_t(mPartIndex)].mId;
    return mId;
}

StaticImage* TTool::GetFlyImage() {
    // An entry with an empty name still answers its image, one that LoadImages gives no texture;
    // the inventory picture steps in only when there are no cursor names or the index is out of
    // range.
    if (!mFlyImageNames.empty() && mFlyIndex >= 0 && size_t(mFlyIndex) < mFlyImages.size())
        return &mFlyImages[size_t(mFlyIndex)];
    return GetInventoryImage(std::string());
}

namespace {
// With 3 points and byFlyIndex set, index 2 picks the last one, while 3 or -1 falls back to the
// first; an empty list gives (0, 0).
ToolPoint PointFor(const std::vector<ToolPoint>& points, bool byFlyIndex, int32_t flyIndex) {
    if (byFlyIndex && flyIndex >= 0 && size_t(flyIndex) < points.size()) return points[size_t(flyIndex)];
    return points.empty() ? ToolPoint{} : points.front();
}
}  // namespace

ToolPoint TTool::GetHotPoint() const {
    return PointFor(mHotPoints, !mFlyImageNames.empty() && !mAssembled, mFlyIndex);
}

ToolPoint TTool::GetHandPoint() const {
    return PointFor(mHandPoints, !mFlyImageNames.empty() && !mAssembled, mFlyIndex);
}

// Subtools are tried first: by count when mSubPartsDraw is set, so 2 collected picks the second
// one's second image, otherwise by name. If none fits, the count picks from the inventory
// pictures.
StaticImage* TTool::GetInventoryImage(const std::string& name) {
    if (!name.empty() || !mSubTools.empty()) {
        if (mSubPartsDraw != 0) {
            if (mCollected >= 1 && size_t(mCollected) <= mSubTools.size()) return &mSubTools[size_t(mCollected) - 1].mSecondImage;
        } else {
            for (SubTool& sub : mSubTools)
                if (sub.mName == name) return &sub.mSecondImage;
        }
    }
    if (mInvImages.empty()) return nullptr;
    // Of 3 pictures, 2 collected gives index 1; 0 or 5 collected gives the first. Testing for at
    // least 1 first keeps a negative count from turning into a huge index.
    if (mCollected >= 1 && size_t(mCollected) <= mInvImages.size()) return &mInvImages[size_t(mCollected) - 1];
    return &mInvImages.front();
}

TToolEffect* TTool::StartEffect(const std::string& name) {
    if (name.empty()) return nullptr;
    // find leaves the map unchanged, where operator[] would add an empty maker for an unknown
    // name. Calling an empty maker throws, so that is tested as well.
    auto it = gToolEffects.find(name);
    if (it == gToolEffects.end() || !it->second) return nullptr;
    TToolEffect* effect = it->second();
    if (effect) effect->Init();
    return effect;
}

// Update and the draw calls test the pointer, so it must be null after the delete; a second call
// then deletes null, which does nothing.
void TTool::DeleteTakeEffect() {
    delete mTakeEffect;
    mTakeEffect = nullptr;
}

void TTool::DeleteApplyEffect() {
    delete mApplyEffect;
    mApplyEffect = nullptr;
}
