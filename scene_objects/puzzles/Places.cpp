/*
 * Runs puzzles in which pieces change places between slots under a common handle. A press with a
 * held tool whose source is another place of the same kind makes the two exchange pieces; the
 * picture kind has the handle check once the displaced piece has slid home, the item kind at once.
 * The check sets the places that match and runs the handle's step list when none is left over. The
 * handle must have been shown first, since its OnShow gives the places their mHandle pointer;
 * without it an exchange works but no check follows.
 */
#include "scene_objects/puzzles/Places.h"

#include <cmath>
#include <utility>

#include "core/BufferBin.h"
#include "core/Log.h"
#include "core/Xml.h"
#include "core/sound/SoundManager.h"
#include "graphics/StaticImageXml.h"
#include "graphics/Texture.h"
#include "scene/Tool.h"
#include "scene/ToolList.h"

namespace {

constexpr float kDefaultMovingTime = 0.001f;  // seconds per pixel

float Truncated(float v) { return static_cast<float>(TruncToInt32(v)); }

// A left press inside the place while a tool is held.
bool IsPieceDrop(TObject& place, const SceneMouseEvent& event) {
    // Both OnMouseDown methods dereference event.mTool right after this test, so the null check
    // has to stay here.
    return event.mButton == 1 && event.mTool && place.PointInside(event.mX, event.mY);
}

}  // namespace

// --- TPlaceBase -------------------------------------------------------------------------

void TPlaceBase::LoadSetImage(const TiXmlElement* element, const std::string& folder) {
    // Starts from a fresh picture so that nothing of an earlier load remains. It stays hidden
    // until SetPlace or ShowRestoredSet shows it.
    mSetImage = StaticImage();
    LoadStaticImageFromXml(mSetImage, element, folder);
    mSetImage.SetVisible(false);
}

void TPlaceBase::LoadTextures() {
    TObject::LoadTextures();
    mSetImage.Load(mSetImage.GetTextureName());
}

void TPlaceBase::UnloadTextures() {
    TObject::UnloadTextures();
    mSetImage.UnloadTexture();
}

void TPlaceBase::Unlock() {
    // The handle's Unlock goes through all its children, and this test is what keeps finished
    // places out of it.
    if (mSet && mLockAfterSet) return;
    TObject::Unlock();
}

void TPlaceBase::DrawTree() {
    TObject::DrawTree();
    if (mVisible) mSetImage.Draw(1.0f);
}

void TPlaceBase::SetPlace() {
    // CheckPlaces calls this for matching places on every check, so a repeat must not lock or
    // position anything again. Without lock after set only the flag changes.
    if (mSet) return;
    mSet = 1;
    if (!mLockAfterSet) return;
    Lock();
    float x = 0.0f, y = 0.0f;
    bool centred = false;
    SetImageAnchor(x, y, centred);
    mSetImage.SetVisible(true);
    mSetImage.SetPosition(Truncated(x), Truncated(y), centred);
}

void TPlaceBase::ShowRestoredSet() {
    Lock();
    // Where setting the place put it, so a reloaded place looks as it did when saved (a
    // picture centred on a top-left anchored place would jump by half its size).
    float x = 0.0f, y = 0.0f;
    bool centred = false;
    SetImageAnchor(x, y, centred);
    mSetImage.SetVisible(true);
    mSetImage.SetPosition(Truncated(x), Truncated(y), centred);
}

bool TPlaceBase::MarkToolUsed(int32_t index, std::vector<ToolUseRecord>& records) {
    // When the base call refuses, no sound plays and the place is not marked taken. The record is
    // read only after it has returned true.
    if (!TObject::MarkToolUsed(index, records)) return false;
    PlaySoundThroughSpace(mTakeSound);
    // The tool shows the piece it carries; a record naming no tool of the list still takes.
    const std::string& toolId = records[static_cast<size_t>(index)].mToolId;
    TTool* tool = gToolList.FindById(toolId);
    if (!tool) {
        GetLog()->Write("places %s: tool %s is not in the tool list, its picture stays", GetName().c_str(),
                        toolId.c_str());
    } else if (StaticImage* image = tool->GetFlyImage()) {
        const std::string piece = PieceImageName();
        if (!piece.empty()) image->Load(piece);
    }
    mTaken = 1;
    return true;
}

// --- TPlacesObject ----------------------------------------------------------------------

void TPlacesObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    const std::string needed = GetXmlString(e, "needed_image");
    // PieceMatches compares whole strings, so the folder is put in front here. A missing attribute
    // stays empty instead of becoming the bare folder name.
    mRequiredImage = needed.empty() ? std::string() : folder + needed;
    mLockAfterSet = GetXmlBool(e, "lock_after_set", false) ? 1 : 0;
    mTakeSound = GetXmlString(e, "soundtake");
    LoadSetImage(e, folder);
}

// Multiplied by the distance to give the slide's duration: 300 pixels at 0.001 take 0.3 seconds.
float TPlacesObject::MovingTime() const { return mHandle ? mHandle->mMovingTime : kDefaultMovingTime; }

void TPlacesObject::SetImageAnchor(float& x, float& y, bool& centred) const {
    x = mImage ? mImage->GetX() : mX;
    y = mImage ? mImage->GetY() : mY;
    centred = false;
}

bool TPlacesObject::OnMouseDown(const SceneMouseEvent& event) {
    if (mLocked) return false;
    if (IsPieceDrop(*this, event)) {
        GetSoundManager()->PlaySound(mSoundTool);
        auto* source = dynamic_cast<TPlacesObject*>(event.mTool->mSourceObject);
        if (source && source != this) {
            // Picture and name must move together: the picture is what is drawn, while
            // PieceMatches and SaveState read the name.
            std::swap(mImage, source->mImage);
            std::swap(mImageName, source->mImageName);
            if (mImage) mImage->SetPosition(Truncated(mX), Truncated(mY), false);
            // The other place's new piece flies home from where this one stood.
            const float fromX = source->mImage ? source->mImage->GetX() : mX;
            const float fromY = source->mImage ? source->mImage->GetY() : mY;
            const float distance = std::hypot(source->mX - fromX, source->mY - fromY);
            source->mSlide.Start(TruncToInt32(fromX), TruncToInt32(fromY), TruncToInt32(source->mX),
                                 TruncToInt32(source->mY), distance * source->MovingTime());
            // The piece in the hand is back on a place: the place it was taken from, hidden
            // while its piece was away, shows its new piece flying home.
            source->mTaken = 0;
            source->SetVisible(true);
        }
    }
    return TObject::OnMouseDown(event);
}

bool TPlacesObject::Update(float dt) {
    TObject::Update(dt);
    if (mSlide.IsRunning()) {
        const bool ended = mSlide.Update(dt);
        if (mImage) mImage->SetPosition(Truncated(mSlide.mCurrentX), Truncated(mSlide.mCurrentY), false);
        // The exchange itself triggers no check. It waits for the slide's end, so the completion
        // step cannot run while the last piece is still in flight.
        if (ended && mHandle) mHandle->CheckAndFire();
    }
    return false;
}

void TPlacesObject::SaveState(TBaseBuffer& buffer) {
    // LoadState reads the fields in this same order, so a change here needs the same change there.
    // A running slide is not saved.
    TObject::SaveState(buffer);
    buffer.WriteString(mImageName);
    buffer.WriteBool(mActivated != 0);
    buffer.WriteBool(mSet != 0);
    buffer.WriteBool(mVisible != 0);
    buffer.WriteBool(mTaken != 0);
}

void TPlacesObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    const std::string path = buffer.ReadString();
    const bool activated = buffer.ReadBool();
    const bool set = buffer.ReadBool();
    const bool visible = buffer.ReadBool();
    const bool taken = buffer.ReadBool();
    // All fields are read before the first is assigned, so a short buffer leaves this class's
    // members as they were; the base state has already been loaded by then.
    if (buffer.ReadFailed()) return;
    mImageName = path;  // the picture follows on the next texture load
    mActivated = activated ? 1 : 0;
    mSet = set ? 1 : 0;
    if (mSet && mLockAfterSet) ShowRestoredSet();
    mVisible = visible ? 1 : 0;
    // A piece saved while taken is back on its place.
    if (taken) mVisible = 1;
    mTaken = 0;
}

// --- TPlacesItemsObject -----------------------------------------------------------------

void TPlacesItemsObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mLockAfterSet = GetXmlBool(e, "lock_after_set", false) ? 1 : 0;
    mCorrectIndex = GetXmlInt(e, "correctindex", 0);
    // Only stored here; OnShow passes it to Select, which shows the child and takes over its
    // rectangle.
    mIndex = GetXmlInt(e, "index", 0);
    LoadSetImage(e, folder);
    mCheckOnlyBounds = 1;
    mTakeSound = GetXmlString(e, "soundtake");
}

TObject* TPlacesItemsObject::SelectedChild() const {
    // The negative test comes first because the cast would turn -1 into a huge index. With three
    // children, 0 to 2 are valid.
    if (mIndex < 0 || static_cast<size_t>(mIndex) >= mChildren.size()) return nullptr;
    return mChildren[static_cast<size_t>(mIndex)];
}

std::string TPlacesItemsObject::PieceImageName() const {
    const TObject* child = SelectedChild();
    return child ? child->mImageName : std::string();
}

// An index outside the children hides them all and keeps the previous rectangle. SetPlace comes
// last because SetImageAnchor reads the child selected and the position copied above it.
void TPlacesItemsObject::Select(int32_t i) {
    mIndex = i;
    for (size_t k = 0; k < mChildren.size(); ++k) mChildren[k]->SetVisible(static_cast<int64_t>(k) == i);
    if (const TObject* child = SelectedChild()) {
        mX = child->mX;
        mY = child->mY;
        mWidth = child->mWidth;
        mHeight = child->mHeight;
    }
    if (i == mCorrectIndex) SetPlace();
}

void TPlacesItemsObject::SetImageAnchor(float& x, float& y, bool& centred) const {
    const TObject* child = SelectedChild();
    const StaticImage* piece = child ? child->GetImage() : mImage;
    x = piece ? piece->GetX() : mX;
    y = piece ? piece->GetY() : mY;
    // Follows the draw type that the handle's OnFirstShow may have switched to centred, so the set
    // picture is anchored the same way as the piece.
    centred = mDrawType == kDrawCentred;
}

void TPlacesItemsObject::OnShow() {
    TObject::OnShow();
    Select(mIndex);
}

bool TPlacesItemsObject::MarkToolUsed(int32_t index, std::vector<ToolUseRecord>& records) {
    // A place whose index names no child has no piece to hand over.
    if (!SelectedChild()) {
        GetLog()->Write("placesitems %s: index %d of %d children shows no piece, nothing to take", GetName().c_str(),
                        mIndex, static_cast<int>(mChildren.size()));
        return false;
    }
    return TPlaceBase::MarkToolUsed(index, records);
}

bool TPlacesItemsObject::OnMouseDown(const SceneMouseEvent& event) {
    if (mLocked || !mVisible) return false;
    if (IsPieceDrop(*this, event)) {
        auto* source = dynamic_cast<TPlacesItemsObject*>(event.mTool->mSourceObject);
        if (source && source != this) {
            PlaySoundThroughSpace(mSoundTool);
            // Kept aside because the next call overwrites the source's index. If this place shows
            // 2 and the source 0, the source selects 2 and this place then selects 0. Nothing
            // slides here, so the handle is checked straight away, once both have changed.
            const int32_t theirs = source->mIndex;
            source->Select(mIndex);
            Select(theirs);
            if (mHandle) mHandle->CheckAndFire();
        }
    }
    return TObject::OnMouseDown(event);
}

void TPlacesItemsObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteBool(mSet != 0);
    buffer.WriteInt(mIndex);
}

void TPlacesItemsObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    const bool set = buffer.ReadBool();
    const int32_t index = buffer.ReadInt();
    if (buffer.ReadFailed()) return;
    // Restored before Select: if the index is the correct one, Select calls SetPlace, which
    // returns at once for a place already set. ShowRestoredSet follows Select because its anchor
    // comes from the selected child.
    mSet = set ? 1 : 0;
    Select(index);
    if (mSet && mLockAfterSet) ShowRestoredSet();
}

// --- Handles ----------------------------------------------------------------------------

void TPlacesHandleBase::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mMovingTime = GetXmlFloat(e, "moving_time", kDefaultMovingTime);
    mAlignToCenter = GetXmlBool(e, "align_to_center", false) ? 1 : 0;
}

std::vector<TPlaceBase*> TPlacesHandleBase::Places() const {
    // Built anew on each call, in child order; children that are not places are left out, though
    // they still receive mouse events and locks.
    std::vector<TPlaceBase*> places;
    for (TObject* child : mChildren) {
        if (auto* place = dynamic_cast<TPlaceBase*>(child)) places.push_back(place);
    }
    return places;
}

bool TPlacesHandleBase::CheckPlaces() {
    bool all = true;
    // The loop does not stop at a miss: with the first place wrong and the second right, the
    // second is still set, and locked if it asks for that. A handle without places yields true.
    for (TPlaceBase* place : Places()) {
        if (place->PieceMatches() || place->mActivated)
            place->SetPlace();
        else
            all = false;
    }
    return all;
}

void TPlacesHandleBase::CheckAndFire() {
    // The check stands first so that matching places are set even while the handle is locked; the
    // lock holds back only the step list. No earlier run is remembered, so each passing check on
    // an unlocked handle runs the list again.
    if (CheckPlaces() && !mLocked) RunEventStepLists(0);
}

void TPlacesHandleBase::OnShow() {
    TObject::OnShow();
    // Comes before the check so that the places can reach the handle's moving time and report
    // their later exchanges.
    for (TPlaceBase* place : Places()) place->mHandle = this;
    CheckAndFire();
}

bool TPlacesHandleBase::OnMouseDown(const SceneMouseEvent& event) {
    if (mLocked) return false;
    // Asks the children first to last, and the first to take the event ends the search. The
    // handle's own base handler is not called.
    for (TObject* child : mChildren) {
        if (child->OnMouseDown(event)) return true;
    }
    return false;
}

bool TPlacesHandleBase::OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) {
    if (mLocked) return false;
    for (TObject* child : mChildren) {
        if (child->OnMouseMove(event, hoveredAlready)) return true;
    }
    return false;
}

bool TPlacesHandleBase::OnMouseUp(const SceneMouseEvent& event) {
    if (mLocked) return false;
    for (TObject* child : mChildren) {
        if (child->OnMouseUp(event)) return true;
    }
    return false;
}

void TPlacesHandleBase::Lock() {
    TObject::Lock();
    for (TObject* child : mChildren) child->Lock();
}

void TPlacesHandleBase::Unlock() {
    TObject::Unlock();
    for (TObject* child : mChildren) child->Unlock();
}

void TPlacesHandleObject::DrawTree() {
    TObject::DrawTree();
    if (!mVisible) return;
    // A sliding piece crosses places drawn after its own, which would cover it; this second pass
    // puts it on top.
    for (TPlaceBase* place : Places()) {
        auto* image = dynamic_cast<TPlacesObject*>(place);
        if (image && image->mSlide.IsRunning()) image->DrawTree();
    }
}

void TPlacesItemsHandleObject::OnFirstShow() {
    TObject::OnFirstShow();
    if (!mAlignToCenter) return;
    for (TPlaceBase* place : Places()) {
        // SetImageAnchor of the item places reads mDrawType, so the set picture is centred along
        // with the place.
        place->mDrawType = kDrawCentred;
        place->SetPosition(Truncated(place->mX), Truncated(place->mY), true);
    }
}
