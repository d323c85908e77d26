/*
 * Pictures are addressed by index, with -1 for nothing on show: CheckedIndex filters indexes read
 * from data, and PictureAt turns an index into a pointer or null that callers test. A click
 * switches mCurrent at once and fades the new picture in over the old one. An activation only
 * starts the fade-out of the current picture, and Update makes the switch when that fade ends. The
 * parent object polls mCurrent of its watched children in its own Update, so it needs no notice
 * from them.
 */
#include "scene_objects/puzzles/ChangeOnClickObjects.h"

#include <tinyxml.h>

#include <cstdlib>

#include "core/BufferBin.h"
#include "core/Log.h"
#include "core/Xml.h"
#include "graphics/StaticImageXml.h"
#include "graphics/Texture.h"

namespace {

// The order of the img elements sets the picture indexes. A null element leaves the list empty.
void ReadPictures(const TiXmlElement* e, const std::string& folder, PictureList& out) {
    out.clear();
    for (const TiXmlElement* img = e ? e->FirstChildElement("img") : nullptr; img;
         img = img->NextSiblingElement("img")) {
        out.emplace_back(new AlphaStaticImage());
        LoadStaticImageFromXml(*out.back(), img, folder);
    }
}

// The index when the list has it; otherwise -1 (nothing on show) and a log line.
int32_t CheckedIndex(const TObject& owner, int32_t index, const PictureList& pictures, const char* what) {
    if (index >= 0 && static_cast<size_t>(index) < pictures.size()) return index;
    GetLog()->Write("%s %s: picture %d of %d does not exist, nothing shown", what, owner.GetName().c_str(), index,
                    static_cast<int>(pictures.size()));
    return -1;
}

// The list keeps ownership, so the pointer must not be kept beyond a reload of the list.
AlphaStaticImage* PictureAt(const PictureList& pictures, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= pictures.size()) return nullptr;
    return pictures[static_cast<size_t>(index)].get();
}

void LoadPictureTextures(PictureList& pictures, bool keepAlphaMaps) {
    // BuildAlphaMaps is shared by all texture loading, so it is set for this batch only and then
    // put to true, whatever it held before.
    BuildAlphaMaps = keepAlphaMaps;
    for (auto& p : pictures) p->Load(p->GetTextureName());
    BuildAlphaMaps = true;
}

void UnloadPictureTextures(PictureList& pictures) {
    for (auto& p : pictures) p->UnloadTexture();
}

bool IsFading(const AlphaStaticImage* picture) { return picture && picture->mFade.IsRunning(); }

}  // namespace

// --- TChangeOnClickObject ---------------------------------------------------------------

void TChangeOnClickObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    ReadPictures(e, folder, mPictures);
    mCorrectIndex = GetXmlInt(e, "correct_idx", 0);
    mFadeTime = GetXmlFloat(e, "morphing_time", 0.2f);
    mCurrent = CheckedIndex(*this, GetXmlInt(e, "cur_idx", 0), mPictures, "change_on_click");
    mPrevious = mPictures.empty() ? -1 : 0;
}

AlphaStaticImage* TChangeOnClickObject::CurrentPicture() const { return PictureAt(mPictures, mCurrent); }

bool TChangeOnClickObject::OnMouseDown(const SceneMouseEvent& event) {
    if (!TObject::OnMouseDown(event)) return false;
    if (!mPictures.empty()) {
        mPrevious = mCurrent;
        // Steps on and wraps: three pictures go 0, 1, 2, 0. From -1 it also goes to 0. The list is
        // not empty here, so the picture fetched next cannot be null.
        mCurrent = mCurrent < 0 || mCurrent + 1 >= static_cast<int32_t>(mPictures.size()) ? 0 : mCurrent + 1;
        CurrentPicture()->StartFade(0.0f, 1.0f, mFadeTime);
    }
    return true;
}

bool TChangeOnClickObject::Update(float dt) {
    TObject::Update(dt);
    if (AlphaStaticImage* current = CurrentPicture()) current->Update(dt);
    return false;
}

void TChangeOnClickObject::DrawTree() {
    TObject::DrawTree();
    if (!mVisible) return;
    AlphaStaticImage* current = CurrentPicture();
    if (IsFading(current)) {
        // The former picture goes underneath, so the new one fades in over it and not over the
        // bare background. Once the fade has ended it is no longer drawn.
        if (AlphaStaticImage* previous = PictureAt(mPictures, mPrevious)) previous->Draw(1.0f);
    }
    if (current) current->Draw(1.0f);
}

bool TChangeOnClickObject::PointInside(int32_t x, int32_t y) {
    if (AlphaStaticImage* current = CurrentPicture()) {
        if (current->HitTest(x, y)) return true;
    }
    return TObject::PointInside(x, y);
}

void TChangeOnClickObject::LoadTextures() {
    TObject::LoadTextures();
    // Objects that test only their bounds need no alpha maps, so their pictures load without them.
    LoadPictureTextures(mPictures, mCheckOnlyBounds == 0);
}

void TChangeOnClickObject::UnloadTextures() {
    TObject::UnloadTextures();
    UnloadPictureTextures(mPictures);
}

void TChangeOnClickObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    // Just the index is stored; a running fade and the previous picture are not.
    buffer.WriteInt(mCurrent);
}

void TChangeOnClickObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    const int32_t index = buffer.ReadInt();
    // The saved index may not fit the present list, so it is checked like one from the room file.
    // A failed read leaves the current picture as it was.
    if (!buffer.ReadFailed()) mCurrent = CheckedIndex(*this, index, mPictures, "change_on_click");
}

// --- TChangeOnActivateObject ------------------------------------------------------------

void TChangeOnActivateObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mFadeTime = GetXmlFloat(e, "alpha_time", 0.1f);
    ReadPictures(e, folder, mPictures);
    const int32_t index = GetXmlInt(e, "cur_idx", -1);
    // -1 stands for a missing attribute and means the first picture, so it is replaced before the
    // check and does not count as a bad index.
    mCurrent = CheckedIndex(*this, index == -1 ? 0 : index, mPictures, "change_on_activate");
}

AlphaStaticImage* TChangeOnActivateObject::CurrentPicture() const { return PictureAt(mPictures, mCurrent); }

void TChangeOnActivateObject::Activate(int32_t step, int32_t x, int32_t y) {
    TObject::Activate(step, x, y);
    AlphaStaticImage* current = CurrentPicture();
    if (current) {
        // An activation during a running fade is dropped, so quick repeats do not skip pictures or
        // restart the fade.
        if (!IsFading(current)) current->StartFade(current->GetAlpha(), 0.0f, mFadeTime);
    } else if (!mPictures.empty()) {
        // From nothing on show (a bad index) the first picture fades in.
        mCurrent = 0;
        CurrentPicture()->StartFade(0.0f, 1.0f, mFadeTime);
    }
}

bool TChangeOnActivateObject::Update(float dt) {
    TObject::Update(dt);
    AlphaStaticImage* current = CurrentPicture();
    // Update moves the fade on and reports its end. Both fades end here, and the alpha tells them
    // apart: 0 means the fade-out is over and the next picture is due, while a finished fade-in
    // stands at 1 and needs nothing.
    if (IsFading(current) && current->Update(dt) && current->GetAlpha() == 0.0f) {
        // With a single picture the index wraps to 0 and the same picture fades back in.
        mCurrent = mCurrent + 1 >= static_cast<int32_t>(mPictures.size()) ? 0 : mCurrent + 1;
        CurrentPicture()->StartFade(0.0f, 1.0f, mFadeTime);
    }
    return false;
}

void TChangeOnActivateObject::DrawTree() {
    TObject::DrawTree();
    if (AlphaStaticImage* current = CurrentPicture()) current->Draw(1.0f);
}

void TChangeOnActivateObject::LoadTextures() {
    TObject::LoadTextures();
    LoadPictureTextures(mPictures, mCheckOnlyBounds == 0);
}

void TChangeOnActivateObject::UnloadTextures() {
    TObject::UnloadTextures();
    UnloadPictureTextures(mPictures);
}

// --- TChangeOnActivateParentObject ------------------------------------------------------

void TChangeOnActivateParentObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    std::vector<std::string> pieces;
    GetXmlList(e, "idxs", ',', pieces);
    mTargets.clear();
    for (const std::string& piece : pieces) mTargets.push_back(static_cast<int32_t>(std::atoi(piece.c_str())));
}

void TChangeOnActivateParentObject::OnLoaded() {
    TObject::OnLoaded();
    mWatched.clear();
    for (TObject* child : mChildren) {
        // Targets are matched by position in this list, so children of other types take up no
        // target.
        if (auto* watched = dynamic_cast<TChangeOnActivateObject*>(child)) mWatched.push_back(watched);
    }
    if (mTargets.size() < mWatched.size())
        GetLog()->Write("change_on_activatep %s: %d targets for %d children, it cannot be solved", GetName().c_str(),
                        static_cast<int>(mTargets.size()), static_cast<int>(mWatched.size()));
}

bool TChangeOnActivateParentObject::AllOnTarget() const {
    // A child without a target never counts as on target.
    if (mWatched.empty() || mTargets.size() < mWatched.size()) return false;
    for (size_t i = 0; i < mWatched.size(); ++i) {
        // The child's index moves when its fade-out ends, so a new picture counts from the start
        // of its fade-in.
        if (mWatched[i]->mCurrent != mTargets[i]) return false;
    }
    return true;
}

bool TChangeOnActivateParentObject::Update(float dt) {
    TObject::Update(dt);
    if (!mLocked && AllOnTarget()) {
        RunEventStepLists(0);
        // The lock keeps the next Update from running list 0 again. Unlocking the object while the
        // children still match makes it run once more.
        Lock();
    }
    return false;
}
