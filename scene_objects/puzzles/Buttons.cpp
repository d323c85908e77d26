/*
 * Each button keeps its state in one byte, mPushed or mPressed, and CurrentPicture turns that byte
 * into the picture that is drawn and hit tested. The panel offers a press to its children in list
 * order, locks the child that takes it and appends that child's name to the entered sequence, so a
 * child's lock marks it as used. When a press leaves every child locked without a solution, the
 * release timer starts, and Update frees the buttons when it runs out. Textures are fetched in
 * LoadTextures by the names the pictures already hold, so Load has to come first.
 */
#include "scene_objects/puzzles/Buttons.h"

#include <tinyxml.h>

#include "core/BaseUserInfo.h"
#include "core/sound/SoundManager.h"
#include "core/Xml.h"
#include "graphics/StaticImageXml.h"
#include "scene/HintEffects.h"

namespace {

// The picture's rectangle: its position and its source size (else its texture's); left
// and top edges inside, right and bottom edges outside.
bool InsidePicture(const StaticImage& picture, int32_t x, int32_t y) {
    const float left = picture.GetX(), top = picture.GetY();
    const float px = static_cast<float>(x), py = static_cast<float>(y);
    return left <= px && px < left + picture.GetWidth() && top <= py && py < top + picture.GetHeight();
}

}  // namespace

// --- TLightCheckButtonObject ------------------------------------------------------------

void TLightCheckButtonObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    if (!e) return;
    LoadStaticImageFromXml(mNormalImage, e->FirstChildElement("normal_image"), folder);
    LoadStaticImageFromXml(mPushedImage, e->FirstChildElement("pushed_image"), folder);
    mPushed = GetXmlBool(e, "pushed", false) ? 1 : 0;
    mPopOutTime = GetXmlFloat(e, "unpushtime", 0.0f);
}

bool TLightCheckButtonObject::OnMouseDown(const SceneMouseEvent& event) {
    // The press is judged by the picture's own HitTest, while PointInside answers for its whole
    // rectangle, so the two areas can differ. The visible flag is not looked at.
    if (mLocked || !CurrentPicture().HitTest(event.mX, event.mY)) return false;
    const bool goingIn = !mPushed;
    mPushed = goingIn ? 1 : 0;
    // Only pushing in counts as a click of the object; the click itself plays the sound.
    const int32_t stepBefore = mClickStep;
    if (goingIn) TObject::OnMouseDown(event);
    // An unchanged click step after the base press means the click was not counted there, so the
    // sound is played here instead; popping out by hand plays it here too.
    if (!goingIn || mClickStep == stepBefore) PlaySoundThroughSpace(mSound);
    if (mPushed && mPopOutTime > 0.0f) mPopOutTimer.Start(0.0f, 1.0f, mPopOutTime);
    return true;
}

bool TLightCheckButtonObject::Update(float dt) {
    if (mPopOutTimer.IsRunning() && mPopOutTimer.Update(dt)) {
        // The button is popped out before list 0 runs, so its steps already find it in the normal
        // state.
        Init();
        RunEventStepLists(0);
    }
    TObject::Update(dt);
    return false;
}

bool TLightCheckButtonObject::PointInside(int32_t x, int32_t y) { return InsidePicture(CurrentPicture(), x, y); }

void TLightCheckButtonObject::DrawTree() {
    TObject::DrawTree();
    CurrentPicture().Draw(1.0f);
}

void TLightCheckButtonObject::LoadTextures() {
    TObject::LoadTextures();
    mNormalImage.Load(mNormalImage.GetTextureName());
    mPushedImage.Load(mPushedImage.GetTextureName());
}

void TLightCheckButtonObject::UnloadTextures() {
    TObject::UnloadTextures();
    mNormalImage.UnloadTexture();
    mPushedImage.UnloadTexture();
}

// A panel's ResetSequence reaches this override through the virtual Unlock, so buttons of this
// kind come up again when the panel releases them.
void TLCBResetOnUnlockObject::Unlock() {
    mLocked = 0;
    Init();
}

// --- TClickButtonObject -----------------------------------------------------------------

void TClickButtonObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    const TiXmlElement* first = e ? e->FirstChildElement("img") : nullptr;
    LoadStaticImageFromXml(mNormalImage, first, folder);
    LoadStaticImageFromXml(mPressedImage, first ? first->NextSiblingElement("img") : nullptr, folder);
}

bool TClickButtonObject::OnMouseDown(const SceneMouseEvent& event) {
    // Cleared before the base handler runs, so a hit test made there uses the normal picture, and
    // a refused press leaves the button up.
    mPressed = 0;
    const bool taken = TObject::OnMouseDown(event);
    if (taken) mPressed = 1;
    return taken;
}

bool TClickButtonObject::OnMouseUp(const SceneMouseEvent& event) {
    // Any release brings the normal picture back, whatever the base handler answers.
    mPressed = 0;
    return TObject::OnMouseUp(event);
}

bool TClickButtonObject::PointInside(int32_t x, int32_t y) {
    // The picture part follows mPressed, so the area may change while the button is held.
    return TObject::PointInside(x, y) || CurrentPicture().HitTest(x, y);
}

void TClickButtonObject::DrawTree() {
    TObject::DrawTree();
    CurrentPicture().Draw(1.0f);
}

void TClickButtonObject::LoadTextures() {
    TObject::LoadTextures();
    mNormalImage.Load(mNormalImage.GetTextureName());
    mPressedImage.Load(mPressedImage.GetTextureName());
}

void TClickButtonObject::UnloadTextures() {
    TObject::UnloadTextures();
    mNormalImage.UnloadTexture();
    mPressedImage.UnloadTexture();
}

// --- TButtonSequenceControlObject -------------------------------------------------------

void TButtonSequenceControlObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mRightSequence.clear();
    GetXmlList(e, "right_seq", ',', mRightSequence);
    mReleaseDelay = GetXmlFloat(e, "unlock_time", 0.5f);
    mWrongHint = GetXmlString(e, "ehint");
    mWrongSound = GetXmlString(e, "wrongsound");
    mStateFlag = GetXmlString(e, "hasgamestate");
}

bool TButtonSequenceControlObject::IsSolved() const {
    // Without a state flag the names must agree in order and number: a,b against a,b,c is not
    // solved yet. With a flag the order does not matter here: there must be as many presses as
    // children, and the profile must hold the flag as "true". A missing profile counts as
    // unsolved.
    if (mStateFlag.empty()) return mEnteredSequence == mRightSequence;
    if (mEnteredSequence.size() != mChildren.size()) return false;
    const TBaseUserInfo* profile = GetProfile();
    return profile && profile->HasPair(mStateFlag, "true");
}

bool TButtonSequenceControlObject::OnMouseDown(const SceneMouseEvent& event) {
    if (mLocked || !mVisible) return false;
    TObject::OnMouseDown(event);
    TObject* pressed = nullptr;
    for (TObject* child : mChildren) {
        if (child->OnMouseDown(event)) {
            pressed = child;
            break;
        }
    }
    if (!pressed) return false;
    // A pressed button is locked so that it counts once until the panel is released.
    mEnteredSequence.push_back(pressed->GetName());
    pressed->Lock();
    if (IsSolved()) {
        RunEventStepLists(0);
        return true;
    }
    // One unlocked child means more presses can come, so a wrong order stays unreported until the
    // end. With a,b,c as the right sequence, pressing b and a passes silently, and c then brings
    // the hint and sound.
    for (const TObject* child : mChildren) {
        if (!child->IsLocked()) return true;
    }
    if (gHintLine) gHintLine->Show(mWrongHint, 0.0f);
    if (!mWrongSound.empty()) GetSoundManager()->PlaySound(mWrongSound);
    // With a delay of 0 or less no timer runs, and the buttons stay locked until something else
    // unlocks them.
    if (mReleaseDelay > 0.0f) mReleaseTimer.Start(mReleaseDelay);
    return true;
}

bool TButtonSequenceControlObject::Update(float dt) {
    TObject::Update(dt);
    if (mReleaseTimer.mActive && mReleaseTimer.Update(dt)) {
        ResetSequence();
        mClickStep = 0;
        // No press causes this action, so it gets a default-made event.
        ClickAction(SceneMouseEvent());
    }
    return false;
}

void TButtonSequenceControlObject::ResetSequence() {
    for (TObject* child : mChildren) child->Unlock();
    mEnteredSequence.clear();
}

void TButtonSequenceControlObject::Unlock() {
    mLocked = 0;
    ResetSequence();
}

bool TButtonSequenceControlObject::OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) {
    mHitChild = nullptr;
    for (TObject* child : mChildren) {
        // Each child works on a copy of the flag, so a hovered child does not alter what the base
        // handler below receives.
        bool childHovered = hoveredAlready;
        if (child->OnMouseMove(event, childHovered)) {
            mHitChild = child;
            break;
        }
    }
    TObject* hitChild = mHitChild;
    // The common hover handling runs its own hit test, which renews the remembered child.
    const bool self = TObject::OnMouseMove(event, hoveredAlready);
    if (hitChild) mHitChild = hitChild;
    return self || hitChild != nullptr;
}

bool TButtonSequenceControlObject::PointInside(int32_t x, int32_t y) {
    for (TObject* child : mChildren) {
        if (child->PointInside(x, y)) return true;
    }
    return TObject::PointInside(x, y);
}

void TButtonSequenceControlObject::DrawTree() {
    if (mVisible) TObject::DrawTree();
}
