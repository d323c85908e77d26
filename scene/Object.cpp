/*
 * Gives scene objects their tree, step counters, tool queries and ties to the owning space. Many
 * operations deal with the object itself and then recurse into mChildren, so the tree must hold no
 * loops and no null entries; AddChild refuses both. Sounds are played through the topmost owning
 * space, and an object without one plays none. Clicks and tool uses advance separate counters that
 * start at -1, and whether mNeededTools is empty decides which of them measures the object's
 * progress.
 */
#include "scene/Object.h"

#include <SDL.h>

#include <algorithm>

#include "core/Random.h"
#include "core/sound/SoundManager.h"
#include "render/Display.h"
#include "graphics/StaticImage.h"
#include "graphics/Texture.h"
#include "scene/Effector.h"
#include "scene/Executer.h"
#include "scene/GameSpace.h"
#include "scene/HopaProfile.h"
#include "scene/Tool.h"
#include "scene/ToolList.h"

TObject::TObject() = default;

TObject::~TObject() {
    // Subclass parts are already destroyed here, so only this class's Clear can run; a subclass
    // frees its own data in its own destructor.
    TObject::Clear();
    ForgetToolSource(this);
}

// --- Tree -----------------------------------------------------------------------------

void TObject::Clear() {
    // Each pointer is nulled after its delete because Clear may run more than once: an explicit
    // call is followed by the destructor's.
    delete mXoHint;
    mXoHint = nullptr;
    delete mImage;
    mImage = nullptr;
    // Taken out first: a child's destructor must not find itself in a list being emptied.
    std::vector<TObject*> children;
    children.swap(mChildren);
    for (TObject* child : children) delete child;
}

bool TObject::ContainsDescendant(const TObject* object) const {
    for (const TObject* child : mChildren) {
        if (child == object || child->ContainsDescendant(object)) return true;
    }
    return false;
}

// An accepted child is owned from here on, since Clear deletes it. A refused one stays with the
// caller, who gets no sign of the refusal. The child must not remain in another object's list, or
// both would delete it.
void TObject::AddChild(TObject* child) {
    // An ancestor taken in as a child would make the tree a loop that every walk follows
    // for ever.
    if (!child || child == this || ContainsDescendant(child) || child->ContainsDescendant(this)) return;
    mChildren.push_back(child);
}

// Unlinks the child at whatever depth it is found, without deleting it, so the caller takes over
// ownership.
bool TObject::RemoveChild(TObject* child) {
    for (auto it = mChildren.begin(); it != mChildren.end(); ++it) {
        if (*it == child) {
            mChildren.erase(it);
            return true;
        }
        if ((*it)->RemoveChild(child)) return true;
    }
    return false;
}

TObject* TObject::FindParentOf(const TObject* object) {
    for (TObject* child : mChildren) {
        if (child == object) return this;
    }
    for (TObject* child : mChildren) {
        if (TObject* parent = child->FindParentOf(object)) return parent;
    }
    return nullptr;
}

// Searches depth first in description order and skips this object itself. Where ids repeat, the
// first match on that path wins, even if a later one lies nearer the top.
TObject* TObject::FindChildById(const std::string& id) {
    for (TObject* child : mChildren) {
        if (child->GetName() == id) return child;
        if (TObject* found = child->FindChildById(id)) return found;
    }
    return nullptr;
}

void TObject::SetListenerTree(TObjectListener* listener) {
    mListener = listener;
    for (TObject* child : mChildren) child->SetListenerTree(listener);
}

void TObject::BindEffector(TEffector* effector) {
    if (!effector) return;
    // A match ends the descent, so objects below it are not bound. Its siblings are still visited
    // and may bind to the same effector.
    if (mEffectorName == effector->GetName()) {
        mEffector = effector;
        effector->SetTarget(this);
        return;
    }
    for (TObject* child : mChildren) child->BindEffector(effector);
}

// The base class makes no use of the value and just hands it on. An override of any of these four
// has to call the base version if the children are to receive it.
void TObject::PassDownA(int32_t value) {
    for (TObject* child : mChildren) child->PassDownA(value);
}

void TObject::PassDownB(int32_t value) {
    for (TObject* child : mChildren) child->PassDownB(value);
}

void TObject::PassDownC(int32_t value) {
    for (TObject* child : mChildren) child->PassDownC(value);
}

void TObject::PassDownD(int32_t value) {
    for (TObject* child : mChildren) child->PassDownD(value);
}

TObject* TObject::GetHitTarget() { return mHitChild ? mHitChild->GetHitTarget() : this; }

// Locked objects are found too, unlike in CollectNeededTools with skipLocked.
TObject* TObject::FindObjectNeedingTool(const std::string& toolId) {
    if (std::find(mNeededTools.begin(), mNeededTools.end(), toolId) != mNeededTools.end()) return this;
    for (TObject* child : mChildren) {
        if (TObject* found = child->FindObjectNeedingTool(toolId)) return found;
    }
    return nullptr;
}

// --- Spaces, names and sounds -----------------------------------------------------------

float TObject::GetSpaceOffsetX() const {
    if (!mOwnerSpace || mSkipOwnerOffset) return 0.0f;
    return mOwnerSpace->GetObjectsOffsetX();
}

float TObject::GetSpaceOffsetY() const {
    if (!mOwnerSpace || mSkipOwnerOffset) return 0.0f;
    return mOwnerSpace->GetObjectsOffsetY();
}

TGameSpace* TObject::GetRootSpace() const {
    TGameSpace* space = mOwnerSpace;
    // Bounded walk: a damaged chain that loops must not hang the frame.
    for (int depth = 0; space && space->mParentSpace && depth < 64; ++depth) space = space->mParentSpace;
    return space;
}

std::string TObject::GetFullName() const {
    std::vector<const TGameSpace*> spaces;
    for (const TGameSpace* s = mOwnerSpace; s && spaces.size() < 64; s = s->mParentSpace) spaces.push_back(s);
    std::string name;
    // The spaces were gathered from the inside out, hence the reverse walk: object "key" in space
    // "box", whose parent is "hall", becomes "hall.box.key".
    for (auto it = spaces.rbegin(); it != spaces.rend(); ++it) name += (*it)->GetSpaceName() + ".";
    return name + GetName();
}

void TObject::PlaySoundThroughSpace(const std::string& name) const {
    if (name.empty()) return;
    if (TGameSpace* root = GetRootSpace()) root->PlaySound(name);
}

void TObject::OnMouseEnter(int32_t, int32_t) { PlaySoundThroughSpace(mSoundMouseEnter); }

void TObject::OnMouseLeave(int32_t, int32_t) { PlaySoundThroughSpace(mSoundMouseLeave); }

// --- Activity, locks, steps -------------------------------------------------------------

void TObject::Activate(int32_t, int32_t, int32_t) {
    mActive = 1;
    for (const std::string& sound : mActivateSounds) PlaySoundThroughSpace(sound);
}

void TObject::Deactivate(int32_t, int32_t, int32_t) {
    mActive = 0;
    // Stopping goes straight to the sound manager by name, so it needs no owner space, whereas
    // playing does.
    for (const std::string& sound : mActivateSounds) GetSoundManager()->StopSound(sound);
}

void TObject::Lock() {
    // Locking removes the hint effect, and Unlock only clears the flag without bringing it back.
    delete mXoHint;
    mXoHint = nullptr;
    mLocked = 1;
}

// Also shows the object again, but leaves its lock, its active flag and the used marks of its
// tools as they are.
void TObject::ResetSteps() {
    mVisible = 1;
    mClickStep = -1;
    mToolStep = -1;
}

// With a limit of 3, a step of -1 moves to 0, 1 and 2, and the fourth call returns false. With a
// limit of 0 or less it never leaves -1.
bool AdvanceStep(int32_t& step, int32_t limit) {
    // Compared in 64 bits: a limit of INT32_MIN from a description must not wrap.
    if (static_cast<int64_t>(step) < static_cast<int64_t>(limit) - 1) {
        ++step;
        return true;
    }
    return false;
}

// Applies the same bound as AdvanceStep: a maximum of 3 is exhausted at step 2, and a maximum of 0
// from the start.
bool TObject::IsStepExhausted() const {
    if (mNeededTools.empty()) return static_cast<int64_t>(mClickStep) >= static_cast<int64_t>(mMaxClicks) - 1;
    return static_cast<int64_t>(mToolStep) >= static_cast<int64_t>(mMaxClicksTool) - 1;
}

void TObject::ExhaustSteps() {
    // The counter is set one past the last regular step, which IsStepExhausted accepts because it
    // tests with >=.
    if (mNeededTools.empty())
        mClickStep = mMaxClicks;
    else
        mToolStep = mMaxClicksTool;
}

// --- Tools ------------------------------------------------------------------------------

bool TObject::AcceptsTools() const {
    return !mNeededTools.empty() || !mToolsToOpenPocket.empty() || !mToolsToOpenMinigame.empty();
}

void TObject::CollectNeededTools(std::vector<std::string>& out, bool skipLocked) const {
    // The lock hides only this object's own tools; unlocked children of a locked object still add
    // theirs. Duplicates are kept.
    if (!(skipLocked && mLocked)) out.insert(out.end(), mNeededTools.begin(), mNeededTools.end());
    for (const TObject* child : mChildren) child->CollectNeededTools(out, skipLocked);
}

bool TObject::WasToolUsed(const std::string& toolId) const {
    for (const ToolUseRecord& r : mTools) {
        // An unused record does not end the search, since the same tool may be listed again
        // further on or in a child.
        if (r.mToolId == toolId && r.mUsed) return true;
    }
    for (const ToolUseRecord& r : mToolsAE) {
        if (r.mToolId == toolId && r.mUsed) return true;
    }
    for (const TObject* child : mChildren) {
        if (child->WasToolUsed(toolId)) return true;
    }
    return false;
}

// An object without records or children answers true, so it never holds back its parent's answer.
bool TObject::AllToolsUsed() const {
    for (const ToolUseRecord& r : mTools) {
        if (!r.mUsed) return false;
    }
    for (const ToolUseRecord& r : mToolsAE) {
        if (!r.mUsed) return false;
    }
    for (const TObject* child : mChildren) {
        if (!child->AllToolsUsed()) return false;
    }
    return true;
}

// --- Effector ---------------------------------------------------------------------------

void TObject::StartEffector() {
    if (mEffector) mEffector->Start();
}

void TObject::StopEffector() {
    if (mEffector) mEffector->Stop();
}

// --- Sizes ------------------------------------------------------------------------------

int32_t TObject::GetWidth() const { return TruncToInt32(mWidth); }

int32_t TObject::GetHeight() const { return TruncToInt32(mHeight); }

int32_t TObject::GetCenterX() const {
    if (mDrawType == kDrawCentred) return TruncToInt32(mX);
    // For a top-left anchor, mX = 100 and a width of 50 give 125; a centred object's mX already is
    // the centre.
    return TruncToInt32(static_cast<double>(mX) + mWidth * 0.5);
}

int32_t TObject::GetCenterY() const {
    if (mDrawType == kDrawCentred) return TruncToInt32(mY);
    return TruncToInt32(static_cast<double>(mY) + mHeight * 0.5);
}

void TObject::GetRect(float& x, float& y, float& w, float& h) const {
    // Takes the drawn corner from GetX and GetY, not the stored mX and mY, which may name the
    // centre.
    x = GetX();
    y = GetY();
    w = mWidth;
    h = mHeight;
}

// The hint offsets count from the centre, so a centre of 125 with mHintPointX at -10 gives 115.
void TObject::GetHintPoint(int32_t& x, int32_t& y) const {
    x = GetCenterX() + mHintPointX;
    y = GetCenterY() + mHintPointY;
}

// A single target, dummy flag or "tools" entry is enough to disqualify; mRoomTarget and mToolsAE
// are not consulted.
bool TObject::IsPlainObject() const {
    return GetType() == 0 && !mDummy && mMinigameTarget.empty() && mPocketTarget.empty() && mDialogTarget.empty() &&
           mDialog2Target.empty() && mRoomXoTarget.empty() && mTools.empty();
}

void TObject::ParseHintMode(const std::string& text) {
    if (text == "show_hint")
        mHintMode = kHintModeShowHint;
    else if (text == "no_hint")
        mHintMode = kHintModeNoHint;
    else if (text == "default")
        mHintMode = kHintModeDefault;
}
