// Mouse routing to the top-level objects, hit tests and cursors, the frame update and the
// drawing of the objects by layer.
#include <SDL.h>

#include <algorithm>

#include "render/Display.h"
#include "graphics/StaticImage.h"
#include "scene/Effector.h"
#include "scene/GameSpace.h"
#include "scene/Object.h"
#include "scene/Tool.h"
#include "scene/ToolList.h"
#include "scene/ToolPanel.h"

// Offers the press to the top-level objects from the top down and stops at the first that takes
// it. The taker is cleared first, so after a press nobody took, mMouseDownTaker is null rather
// than the object of an earlier press. The event's tool is kept in mHeldTool because
// HitTestObjects later tests by that tool's picture.
bool TGameSpace::OnMouseDown(const SceneMouseEvent& event) {
    mMouseDownTaker = nullptr;
    mHeldTool = event.mTool;
    // The last object is the topmost; objects whose clicks are used up are passed over.
    for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
        TObject* object = *it;
        if (object->IsStepExhausted()) continue;
        if (object->OnMouseDown(event)) {
            mMouseDownTaker = object;
            return true;
        }
    }
    return false;
}

// Unlike the press and the release, a move goes to every top-level object, even after one has
// returned true. hoveredAlready is declared outside the loop so that one variable serves the whole
// pass.
bool TGameSpace::OnMouseMove(const SceneMouseEvent& event) {
    mHeldTool = event.mTool;
    bool hoveredAlready = false;
    bool any = false;
    for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
        if ((*it)->OnMouseMove(event, hoveredAlready)) any = true;
    }
    return any;
}

bool TGameSpace::OnMouseUp(const SceneMouseEvent& event) {
    for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
        if ((*it)->OnMouseUp(event)) return true;
    }
    return false;
}

// Finds the topmost object at a point, or null. With a held tool that has a fly image, the x and y
// passed in are replaced by that image's position.
TObject* TGameSpace::HitTestObjects(bool respectLock, int32_t x, int32_t y) {
    // The held tool's picture follows the pointer; its position is what is tested.
    if (mHeldTool) {
        if (StaticImage* image = mHeldTool->GetFlyImage()) {
            x = static_cast<int32_t>(image->GetX());
            y = static_cast<int32_t>(image->GetY());
        }
    }
    for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
        TObject* object = *it;
        if (!object->HitTest(x, y, respectLock)) continue;
        // The answer is the child that was hit, unless the object is set to ignore its sub-objects
        // and stands for its whole tree.
        if (object->mHitChild && !object->mIgnoreSubObjects) return object->mHitChild;
        return object;
    }
    return nullptr;
}

TObject* TGameSpace::GetHoveredObject() {
    for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
        if ((*it)->mMouseOver) return *it;
    }
    return nullptr;
}

// Chooses the cursor for the object at the point. True means that a visible, unlocked object is
// there, not that it has a cursor: name may still come back empty.
bool TGameSpace::GetCursorName(int32_t x, int32_t y, std::string& name) {
    TObject* object = FindObjectAt(x, y);
    if (!object || !object->IsVisible() || object->mLocked) {
        name.clear();
        return false;
    }
    // An object's own cursor wins over the choices below, even when its steps are used up.
    if (!object->mCursor.empty()) {
        name = object->mCursor;
        return true;
    }
    // Used-up steps rule out only "active" and "tool". An exhausted object with tools and a dialog
    // target still gets "glass".
    const bool stepsLeft = !object->IsStepExhausted();
    if (stepsLeft && !object->mTools.empty())
        name = "active";
    else if (stepsLeft && !object->mNeededTools.empty())
        name = "tool";
    else if (!object->mRoomXoTarget.empty() || !object->mPocketTarget.empty() || !object->mMinigameTarget.empty() ||
             !object->mDialogTarget.empty())
        name = "glass";
    else
        name.clear();
    return true;
}

bool TGameSpace::UpdateSpace(float dt) {
    mPosX.Update(dt);
    mPosY.Update(dt);
    // The base position is copied after both updates, so it holds this frame's values.
    mBaseX = mPosX.GetValue();
    mBaseY = mPosY.GetValue();
    if (mPocketEffect) mPocketEffect->Update(dt);
    // Inactive objects stand still, while the position, the pocket effect and the transient
    // effects go on.
    if (mObjectsActive) {
        for (TObject* top : mObjects) top->Update(dt);
    }
    // The loop takes each pointer by reference, so that clearing it empties the slot itself and
    // DrawTopImage does not meet a deleted effect.
    for (DrawObject*& effect : mTransientEffects) {
        if (!effect) continue;
        effect->Update(dt);
        if (effect->IsFinished()) {
            delete effect;
            effect = nullptr;
        }
    }
    return false;
}

void TGameSpace::DrawObjectsOfLayer(int32_t layer) {
    const bool clip = mClipRect.w > 0 && gRenderer && gRenderer->GetRenderer();
    if (clip) {
        const SDL_Rect rect{mClipRect.x, mClipRect.y, mClipRect.w, mClipRect.h};
        gRenderer->SetCanvasClip(&rect);
    }
    for (TObject* top : mObjects) {
        if (top->mDrawZ == layer) top->DrawTree();
    }
    // The clip is lifted again so that it does not cut what is drawn after this layer.
    if (clip) gRenderer->SetCanvasClip(nullptr);
}

void TGameSpace::DrawTopImage() {
    if (mTransientEffects[2]) mTransientEffects[2]->Draw(1.0f);
}

void TGameSpace::LoadTextures(int32_t) {
    if (mTexturesLoaded) return;
    int32_t widest = 0;
    int32_t tallest = 0;
    for (TObject* top : mObjects) top->LoadTextures();
    for (TObject* top : mObjects) {
        widest = std::max(widest, top->GetWidth());
        tallest = std::max(tallest, top->GetHeight());
    }
    // A size given in the description wins. With w 0, h 600 and objects of 300x200 and 500x100,
    // the space becomes 500 wide and stays 600 high.
    if (mRectW == 0) mRectW = widest;
    if (mRectH == 0) mRectH = tallest;
    mTexturesLoaded = 1;
}

void TGameSpace::UnloadTextures() {
    for (TObject* top : mObjects) top->UnloadTextures();
    mTexturesLoaded = 0;
}

// --- Hint helpers --------------------------------------------------------------------------

void TGameSpace::CollectHintObjects(std::vector<TObject*>& out) {
    for (TObject* top : mObjects) top->CollectHintObjects(out);
}

// Fills targets in step with candidates: targets[i] is the object that accepts the first tool of
// candidates[i], or null. Objects are tried in load order, each before its children.
bool TGameSpace::FindToolTargets(const std::vector<TObject*>& candidates, std::vector<TObject*>& targets) {
    targets.clear();
    targets.resize(candidates.size(), nullptr);
    for (size_t i = 0; i < candidates.size(); ++i) {
        const TObject* candidate = candidates[i];
        if (!candidate || candidate->mTools.empty()) continue;
        TTool* tool = gToolList.FindById(candidate->mTools.front().mToolId);
        for (TObject* top : mObjects) {
            TObject* target = nullptr;
            if (top->AcceptsTools() && top->AcceptsTool(tool))
                target = top;
            else
                target = top->FindChildAcceptingTool(tool);
            if (target) {
                targets[i] = target;
                break;
            }
        }
    }
    return !targets.empty();
}

// Looks for the first complete tool in the panel's list that some target accepts. slot becomes its
// place in the shown row and target its index in targets. Both count only when the result is true,
// since target is written before the slot is known.
bool TGameSpace::FindPanelToolMove(const std::vector<TObject*>& targets, int32_t& slot, int32_t& target) {
    if (!gToolPanel || !gToolPanel->mToolList) return false;
    for (TTool* tool : *gToolPanel->mToolList) {
        if (!tool || !tool->IsComplete()) continue;
        for (size_t i = 0; i < targets.size(); ++i) {
            TObject* candidate = targets[i];
            if (!candidate || !candidate->AcceptsTools() || !candidate->AcceptsTool(tool)) continue;
            target = static_cast<int32_t>(i);
            if (!gToolPanel->FindSlot(tool)) {
                // A tool without a slot is scrolled to first, and the slot is what ScrollTo
                // returns.
                slot = gToolPanel->ScrollTo(tool);
                return true;
            }
            // A tool sitting in the row the panel does not show is no move.
            const std::vector<ToolSlot>& row = gToolPanel->ShownRow();
            for (size_t j = 0; j < row.size(); ++j) {
                if (row[j].mTool == tool) {
                    slot = static_cast<int32_t>(j);
                    return true;
                }
            }
            return false;
        }
    }
    return false;
}
