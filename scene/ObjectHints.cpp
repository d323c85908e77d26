// Hint targets and the hint effects over scene objects. The effects need a hidden-object
// profile; this game's profile is never one, so they are never made here.
#include "scene/Executer.h"
#include "scene/HopaProfile.h"
#include "scene/Object.h"
#include "scene/Tool.h"
#include "scene/ToolList.h"

bool TObject::CanShowXoHint() const {
    THopaBaseUserInfo* profile = GetHopaUserInfo();
    if (!profile || !profile->mHintOptions.mXoHint) return false;
    if (!mVisible || mLocked || mXoHint) return false;
    return !mRoomXoTarget.empty() || mCanRunXoEffect;
}

bool TObject::IsBlinkHintEnabled() const {
    THopaBaseUserInfo* profile = GetHopaUserInfo();
    return profile && profile->mHintOptions.mBlinkInterval > 0.0f;
}

void TObject::CreateXoHint() {
    delete mXoHint;
    mXoHint = nullptr;
    // TODO(scenebase): the room xo hint effect, once hint effects exist.
}

void TObject::DropXoHints() {
    delete mXoHint;
    mXoHint = nullptr;
    for (TObject* child : mChildren) child->DropXoHints();
}

bool TObject::IsHintable() {
    if (!mVisible || mLocked) return false;
    if (GetType() == 22) return false;  // ghosts: only for a hidden-object profile that asks for them
    if (mHintMode == kHintModeNoHint) return false;
    if (mHintMode == kHintModeShowHint) return true;
    if (!mNeededTools.empty()) {
        // A hint only once one of the needed tools is complete in the designated list.
        if (!gToolListPtr) return false;
        for (const std::string& id : mNeededTools) {
            const TTool* tool = gToolListPtr->FindById(id);
            if (tool && tool->IsComplete()) return true;
        }
        return false;
    }
    // TODO(scenebase): pocket and mini-game targets that have hints, once rooms exist.
    if (!mTools.empty()) return true;
    return !mRoomXoTarget.empty() || !mDialogTarget.empty() || !mDialog2Target.empty();
}

void TObject::CollectHintObjects(std::vector<TObject*>& out) {
    if (IsHintable()) out.push_back(this);
    for (TObject* child : mChildren) child->CollectHintObjects(out);
}

void TObject::GetHintText(std::string& out, const SceneMouseEvent& event) {
    out.clear();
    if (auto* hint = dynamic_cast<THintExecuter*>(mHintExecuter)) hint->GetHintText(this, out, event);
}
