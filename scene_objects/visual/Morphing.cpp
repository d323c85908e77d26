/*
 * Blends pictures into one another over time, in objects that differ in what is faded. One fades a
 * second picture over its own between two alpha limits, with a pause after each fade, and a
 * derived kind fades its own picture the opposite way. Another hands over between two pictures of
 * equal standing. The last swings the alpha of the whole object and then runs its event lists.
 * Load reads the timing, Fade or Activate sets a change going, and Update carries it on, so
 * nothing moves without regular updates.
 */
#include "scene_objects/visual/Morphing.h"

#include <algorithm>

#include "core/ValueTypes.h"
#include "core/Xml.h"
#include "graphics/Texture.h"

namespace {

// Left and top inclusive, right and bottom exclusive, in 64 bits.
struct Box {
    int64_t left, top, right, bottom;
    bool Contains(int32_t x, int32_t y) const { return left <= x && x < right && top <= y && y < bottom; }
};

// The corner is widened to 64 bits before the size is added: 2147483000 plus a width of 1000 gives
// 2147484000, which does not fit in 32 bits.
Box BoxOf(float x, float y, float w, float h) {
    const int64_t l = TruncToInt32(x), t = TruncToInt32(y);
    return Box{l, t, l + TruncToInt32(w), t + TruncToInt32(h)};
}

Box BoxOf(const StaticImage& image) { return BoxOf(image.GetX(), image.GetY(), image.GetWidth(), image.GetHeight()); }

// The result also covers the gap between the two boxes: spans of 0 to 10 and 30 to 40 give 0 to
// 40, so a point at 20 counts as inside.
Box Union(const Box& a, const Box& b) {
    return Box{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
               std::max(a.bottom, b.bottom)};
}

// A picture position from two keys; -1 in either takes the fallback.
void PlacePicture(StaticImage& image, const TiXmlElement* e, const char* xKey, const char* yKey, float fx, float fy) {
    // The fallback replaces both coordinates together: with 50 for x and no y, the 50 is dropped
    // too. As -1 is the mark for a missing key, a picture cannot be placed at -1 in either
    // direction.
    const int32_t x = GetXmlInt(e, xKey, -1), y = GetXmlInt(e, yKey, -1);
    if (x == -1 || y == -1)
        image.SetPosition(static_cast<float>(TruncToInt32(fx)), static_cast<float>(TruncToInt32(fy)), false);
    else
        image.SetPosition(static_cast<float>(x), static_cast<float>(y), false);
}

void LoadPicture(StaticImage& image, bool keepAlphaMap) {
    BuildAlphaMaps = keepAlphaMap;
    image.Load(image.GetTextureName());
    BuildAlphaMaps = true;
}

}  // namespace

// --- TMorphingObject --------------------------------------------------------------------

void TMorphingObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    const std::string name = GetXmlString(e, "mname");
    // An empty name stays empty; joined to the folder it would become a path that names no
    // picture.
    mMorph.mTextureName = name.empty() ? std::string() : folder + name;
    mFadeTime = GetXmlFloat(e, "time", 2.0f);
    mMinAlpha = GetXmlFloat(e, "min_alpha", 0.0f);
    mMaxAlpha = GetXmlFloat(e, "max_alpha", 1.0f);
    mPauses[0] = GetXmlFloat(e, "pause", 0.0f);
    mPauses[1] = GetXmlFloat(e, "pause2", mPauses[0]);
    mNextPause = 0;
    PlacePicture(mMorph, e, "mx", "my", GetX(), GetY());
    mScore = GetXmlInt(e, "score", 0);
    // Comes after the alpha limits have been read, because the reset takes its value from them.
    ResetAlpha();
}

void TMorphingObject::ResetAlpha() { mMorph.SetAlpha(mMinAlpha); }

void TMorphingObject::Fade(bool fromMin) {
    if (fromMin)
        mMorph.StartFade(mMinAlpha, mMaxAlpha, mFadeTime);
    else
        mMorph.StartFade(mMaxAlpha, mMinAlpha, mFadeTime);
}

bool TMorphingObject::Update(float dt) {
    TObject::Update(dt);
    if (!mActive) return false;
    if (mPauseTimer.mActive) {
        if (mPauseTimer.Update(dt)) StartNextFade();
        return false;
    }
    if (mMorph.Update(dt)) {
        // The two pauses take turns, beginning with the first: with "pause" 1 and "pause2" 3 the
        // waits after successive fades are 1, 3, 1, 3 seconds. A pause of 0 or less goes straight
        // on to the next fade.
        const float pause = mPauses[mNextPause];
        mNextPause = 1 - mNextPause;
        if (pause > 0.0f)
            mPauseTimer.Start(pause);
        else
            StartNextFade();
    }
    return false;
}

void TMorphingObject::Activate(int32_t step, int32_t x, int32_t y) { TObject::Activate(step, x, y); }

bool TMorphingObject::PointInside(int32_t x, int32_t y) {
    return Union(BoxOf(mX, mY, mWidth, mHeight), BoxOf(mMorph)).Contains(x, y);
}

void TMorphingObject::DrawTree() {
    TObject::DrawTree();
    if (mVisible) mMorph.Draw(1.0f);
}

void TMorphingObject::LoadTextures() {
    TObject::LoadTextures();
    LoadPicture(mMorph, mCheckOnlyBounds == 0);
}

void TMorphingObject::UnloadTextures() {
    TObject::UnloadTextures();
    mMorph.UnloadTexture();
}

// --- TDoubleMorphingObject --------------------------------------------------------------

void TDoubleMorphingObject::ResetAlpha() {
    TMorphingObject::ResetAlpha();
    mOwnFade.Set(mMaxAlpha);
    if (mImage) mImage->SetAlpha(mMaxAlpha);
}

// The object's own picture runs against the morph over the same time: with limits 0.2 and 1, one
// goes from 0.2 to 1 while the other goes from 1 to 0.2.
void TDoubleMorphingObject::Fade(bool fromMin) {
    TMorphingObject::Fade(fromMin);
    if (fromMin)
        mOwnFade.Start(mMaxAlpha, mMinAlpha, mFadeTime);
    else
        mOwnFade.Start(mMinAlpha, mMaxAlpha, mFadeTime);
}

bool TDoubleMorphingObject::Update(float dt) {
    TMorphingObject::Update(dt);
    mOwnFade.Update(dt);
    // Written on every update, so an alpha given to mImage from elsewhere lasts until the next
    // one.
    if (mImage) mImage->SetAlpha(mOwnFade.GetValue());
    return false;
}

// --- TMorphingObject2 -------------------------------------------------------------------

void TMorphingObject2::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    for (int i = 0; i < 2; ++i) {
        const std::string name = GetXmlString(e, i == 0 ? "mname1" : "mname2");
        mPictures[i].mTextureName = name.empty() ? std::string() : folder + name;
    }
    mFadeTime = GetXmlFloat(e, "time", 2.0f);
    mPause = GetXmlFloat(e, "pause", 1.0f);
    mScore = GetXmlInt(e, "score", 0);
    mPictures[0].SetAlpha(1.0f);
    mPictures[1].SetAlpha(0.0f);
    mCurrent = 0;
    PlacePicture(mPictures[0], e, "x1", "y1", GetX(), GetY());
    PlacePicture(mPictures[1], e, "x2", "y2", GetX(), GetY());
    if (GetXmlBool(e, "active", true)) Fade(false);
}

// The pause is counted from the start of the fade-out, not from its end. With a time of 2 and a
// pause of 1, the other picture begins to appear one second after this one begins to go, and both
// are partly visible for a second. A pause of 3 leaves about a second with neither.
void TMorphingObject2::Fade(bool fadeIn) {
    AlphaStaticImage& current = mPictures[mCurrent];
    if (fadeIn) {
        current.StartFade(0.0f, 1.0f, mFadeTime);
    } else {
        current.StartFade(1.0f, 0.0f, mFadeTime);
        if (mPause > 0.0f) mPauseTimer.Start(mPause);
    }
}

bool TMorphingObject2::Update(float dt) {
    TObject::Update(dt);
    if (mPauseTimer.mActive && mPauseTimer.Update(dt)) {
        // The switch has to come first, because Fade works on the picture that mCurrent names.
        mCurrent = 1 - mCurrent;
        Fade(true);
    }
    for (AlphaStaticImage& picture : mPictures) {
        // A finished fade at alpha 1 is a fade-in, and it leads to the next fade-out. A fade-out
        // ends at 0 and is passed over here, since the pause timer brings in the other picture.
        if (picture.Update(dt) && picture.GetAlpha() == 1.0f) Fade(false);
    }
    return false;
}

void TMorphingObject2::Activate(int32_t step, int32_t x, int32_t y) {
    TObject::Activate(step, x, y);
    mStarted = 1;
    Fade(false);
}

bool TMorphingObject2::PointInside(int32_t x, int32_t y) {
    return Union(BoxOf(mPictures[0]), BoxOf(mPictures[1])).Contains(x, y);
}

void TMorphingObject2::DrawTree() {
    TObject::DrawTree();
    if (!mVisible) return;
    mPictures[0].Draw(1.0f);
    mPictures[1].Draw(1.0f);
}

void TMorphingObject2::LoadTextures() {
    TObject::LoadTextures();
    for (AlphaStaticImage& picture : mPictures) LoadPicture(picture, mCheckOnlyBounds == 0);
    // The object takes its place and size from the first picture, after the loads so that the
    // sizes are those of the loaded pictures. PointInside still covers both.
    mX = static_cast<float>(TruncToInt32(mPictures[0].GetX()));
    mY = static_cast<float>(TruncToInt32(mPictures[0].GetY()));
    mWidth = mPictures[0].GetWidth();
    mHeight = mPictures[0].GetHeight();
}

void TMorphingObject2::UnloadTextures() {
    TObject::UnloadTextures();
    for (AlphaStaticImage& picture : mPictures) picture.UnloadTexture();
}

// --- TBlendingObject --------------------------------------------------------------------

void TBlendingObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mOnShow = GetXmlBool(e, "onshow", false) ? 1 : 0;
    mFadeTime = GetXmlFloat(e, "time", 2.0f);
    // Needs mFadeTime, so it follows that read. The alpha is set to 0 afterwards, which keeps the
    // object unseen until Update applies the swing.
    if (GetXmlBool(e, "active", false)) Activate(0, 0, 0);
    TObject::SetAlpha(0.0f);
}

void TBlendingObject::Activate(int32_t step, int32_t x, int32_t y) {
    TObject::Activate(step, x, y);
    mSwing.Start(0.0f, 0.5f, 1.0f, mFadeTime);
}

bool TBlendingObject::Update(float dt) {
    TObject::Update(dt);
    // Leaving here once the swing is over makes the event lists run once per completed swing
    // instead of on each later update.
    if (mSwing.IsFinished()) return false;
    const bool finished = mSwing.Update(dt);
    TObject::SetAlpha(mSwing.GetValue());
    if (finished) RunEventStepLists(0);
    return false;
}

void TBlendingObject::OnShow() {
    TObject::OnShow();
    if (mOnShow) Activate(0, 0, 0);
}

void TBlendingObject::OnHide() {
    TObject::OnHide();
    // Clears the alpha reached on this show, so the next one does not begin with the object
    // already visible.
    if (mOnShow) TObject::SetAlpha(0.0f);
}
