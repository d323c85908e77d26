/*
 * Scrolls framed pictures on a click, compares a group of them with a required combination and
 * repeats one elsewhere. The state is a pair of indexes: mCurrent moves to the target as soon as a
 * scroll starts, while mOutgoing holds the leaving picture until the scroll ends and it returns to
 * -1. ShownIndex hides that early move, so the sequence and the echo, which both poll it, see the
 * new picture only at rest. The sequence gathers its spinners in OnLoaded before Update can
 * compare them, and the echo finds its spinner in OnShow before it can draw.
 */
#include "scene_objects/puzzles/Spinners.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>

#include "core/BufferBin.h"
#include "core/Log.h"
#include "core/ValueTypes.h"
#include "core/Xml.h"
#include "graphics/StaticImageXml.h"
#include "scene/GameSpace.h"
#include "scene/Pocket.h"
#include "scene/Room.h"

// --- TSpinnerObject ---------------------------------------------------------------------

void TSpinnerObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mScrollDy = GetXmlInt(e, "dy", 0);
    mScrollTime = GetXmlFloat(e, "time", 0.2f);
    // With fewer than four numbers in "rect" the window stays all zeros. The same window is given
    // to each picture.
    RectI clip{0, 0, 0, 0};
    std::vector<std::string> rect;
    GetXmlList(e, "rect", ',', rect);
    if (rect.size() >= 4) {
        clip.x = std::atoi(rect[0].c_str());
        clip.y = std::atoi(rect[1].c_str());
        clip.w = std::atoi(rect[2].c_str());
        clip.h = std::atoi(rect[3].c_str());
    }
    mPictures.clear();
    for (const TiXmlElement* img = e ? e->FirstChildElement("img") : nullptr; img;
         img = img->NextSiblingElement("img")) {
        mPictures.emplace_back(new TClippingImage(clip));
        LoadStaticImageFromXml(*mPictures.back(), img, folder);
        // Pictures start hidden; the chosen one is turned on below, and later ones when a scroll
        // brings them in.
        mPictures.back()->SetVisible(false);
    }
    mOutgoing = -1;
    mCurrent = -1;
    if (mPictures.empty()) {
        GetLog()->Write("spinner %s: no pictures", GetName().c_str());
        return;
    }
    int32_t current = GetXmlInt(e, "cur", 0);
    if (current < 0 || static_cast<size_t>(current) >= mPictures.size()) {
        GetLog()->Write("spinner %s: picture %d of %d does not exist, the first is shown", GetName().c_str(), current,
                        static_cast<int>(mPictures.size()));
        current = 0;
    }
    mCurrent = current;
    mPictures[static_cast<size_t>(mCurrent)]->SetVisible(true);
}

// With picture 2 leaving and picture 1 coming in this still gives 2, so a sequence is not solved
// before the right picture has come to rest.
int32_t TSpinnerObject::ShownIndex() const { return mOutgoing >= 0 ? mOutgoing : mCurrent; }

bool TSpinnerObject::OnMouseDown(const SceneMouseEvent& event) {
    if (!TObject::OnMouseDown(event)) return false;
    if (!IsScrolling()) StartScroll();
    return true;
}

void TSpinnerObject::StartScroll() {
    if (mCurrent < 0) return;
    mOutgoing = mCurrent;
    // Steps one picture back and wraps at the start: with four pictures 2 goes to 1, and 0 goes to
    // 3.
    mCurrent = mCurrent == 0 ? static_cast<int32_t>(mPictures.size()) - 1 : mCurrent - 1;
    TClippingImage& out = *mPictures[static_cast<size_t>(mOutgoing)];
    TClippingImage& in = *mPictures[static_cast<size_t>(mCurrent)];
    // The resting place is taken from the outgoing picture, cut to whole pixels. With y 100 and dy
    // 50 the new picture starts at 50 and slides to 100.
    const int32_t x = TruncToInt32(out.mImageX), y = TruncToInt32(out.mImageY);
    in.SetVisible(true);
    in.SetPosition(static_cast<float>(x), static_cast<float>(y - mScrollDy), false);
    mScroll.Start(static_cast<float>(y - mScrollDy), static_cast<float>(y), std::fabs(mScrollTime));
}

bool TSpinnerObject::Update(float dt) {
    TObject::Update(dt);
    if (!IsScrolling()) return false;
    TClippingImage& out = *mPictures[static_cast<size_t>(mOutgoing)];
    if (mScroll.IsRunning()) {
        mScroll.Update(dt);
        TClippingImage& in = *mPictures[static_cast<size_t>(mCurrent)];
        in.SetPosition(in.mImageX, mScroll.GetValue(), false);
        // Adding dy keeps the pictures exactly dy apart: while the incoming one goes from 50 to
        // 100, this one goes from 100 to 150.
        out.SetPosition(out.mImageX, static_cast<float>(mScrollDy) + mScroll.GetValue(), false);
    }
    if (mScroll.IsFinished()) {
        out.SetVisible(false);
        // Back to -1, which lets the next press start a scroll and makes ShownIndex report the new
        // picture.
        mOutgoing = -1;
    }
    return false;
}

void TSpinnerObject::DrawTree() {
    TObject::DrawTree();
    if (mCurrent >= 0) mPictures[static_cast<size_t>(mCurrent)]->DrawClipped();
    if (mOutgoing >= 0) mPictures[static_cast<size_t>(mOutgoing)]->DrawClipped();
}

bool TSpinnerObject::PointInside(int32_t x, int32_t y) {
    if (TObject::PointInside(x, y)) return true;
    // The hit area follows mCurrent, so during a scroll the incoming picture is the one tested.
    return mCurrent >= 0 && mPictures[static_cast<size_t>(mCurrent)]->HitTest(x, y);
}

void TSpinnerObject::LoadTextures() {
    TObject::LoadTextures();
    // Hidden pictures are loaded too, so the next one has its texture when a scroll brings it in.
    for (auto& p : mPictures) p->Load(p->GetTextureName());
}

void TSpinnerObject::UnloadTextures() {
    TObject::UnloadTextures();
    for (auto& p : mPictures) p->UnloadTexture();
}

void TSpinnerObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    // During a scroll this is already the target, so a restored game shows the picture the scroll
    // was heading for.
    buffer.WriteInt(mCurrent);
}

void TSpinnerObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    // Read before any check, so the buffer has moved past this value even when it is then ignored.
    const int32_t index = buffer.ReadInt();
    if (buffer.ReadFailed() || mCurrent < 0) return;
    if (index < 0 || static_cast<size_t>(index) >= mPictures.size()) {
        GetLog()->Write("spinner %s: saved picture %d of %d does not exist, kept %d", GetName().c_str(), index,
                        static_cast<int>(mPictures.size()), mCurrent);
        return;
    }
    // A scroll in progress is not saved: it ends here, and the chosen picture takes the
    // place of the picture at rest (the scroll's target while one runs).
    TClippingImage& current = *mPictures[static_cast<size_t>(mCurrent)];
    const float x = current.mImageX;
    // Has to come before mOutgoing is cleared, because IsScrolling depends on it. In mid-scroll
    // the picture's own y is only a point on the way, so the end value is used.
    const float y = IsScrolling() ? mScroll.mTo : current.mImageY;
    if (IsScrolling()) mPictures[static_cast<size_t>(mOutgoing)]->SetVisible(false);
    mOutgoing = -1;
    mScroll.Set(y);
    // Hiding comes before showing: when the saved index equals the current one, the picture still
    // ends up visible.
    current.SetVisible(false);
    mCurrent = index;
    TClippingImage& chosen = *mPictures[static_cast<size_t>(mCurrent)];
    chosen.SetPosition(x, y, false);
    chosen.SetVisible(true);
}

// --- TSpinnerSequenceObject -------------------------------------------------------------

void TSpinnerSequenceObject::Load(const TiXmlElement* e, const std::string& folder) {
    TTransparentObject::Load(e, folder);
    std::vector<std::string> pieces;
    GetXmlList(e, "correct", ',', pieces);
    mRequired.clear();
    // atoi turns text that is not a number into 0, so such an entry asks for the first picture.
    for (const std::string& piece : pieces) mRequired.push_back(static_cast<int32_t>(std::atoi(piece.c_str())));
}

void TSpinnerSequenceObject::OnLoaded() {
    TTransparentObject::OnLoaded();
    mSpinners.clear();
    for (TObject* child : mChildren) {
        if (auto* spinner = dynamic_cast<TSpinnerObject*>(child)) mSpinners.push_back(spinner);
    }
    // More required pictures than spinners are accepted, as IsSolved does not look at the extra
    // ones.
    if (mRequired.size() < mSpinners.size())
        GetLog()->Write("spinner_seq %s: %d required pictures for %d spinners, it cannot be solved",
                        GetName().c_str(), static_cast<int>(mRequired.size()), static_cast<int>(mSpinners.size()));
}

// Entry i belongs to spinner i: "2,0" needs picture 2 on the first spinner and 0 on the second.
// With no spinners the result is true.
bool TSpinnerSequenceObject::IsSolved() const {
    for (size_t i = 0; i < mSpinners.size(); ++i) {
        // A spinner without a required picture never counts as set.
        if (i >= mRequired.size() || mSpinners[i]->ShownIndex() != mRequired[i]) return false;
    }
    return true;
}

bool TSpinnerSequenceObject::Update(float dt) {
    TTransparentObject::Update(dt);
    if (!mLocked && IsSolved()) {
        // The step list runs once, because the object locks itself right after and the mLocked
        // test then skips the comparison.
        RunEventStepLists(0);
        Lock();
        for (TSpinnerObject* spinner : mSpinners) spinner->Lock();
    }
    return false;
}

// --- TSpinnerEchoObject -----------------------------------------------------------------

void TSpinnerEchoObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mSpinnerName = GetXmlString(e, "objname");
    mPictures.clear();
    for (const TiXmlElement* img = e ? e->FirstChildElement("img") : nullptr; img;
         img = img->NextSiblingElement("img")) {
        mPictures.emplace_back(new StaticImage());
        LoadStaticImageFromXml(*mPictures.back(), img, folder);
    }
}

void TSpinnerEchoObject::OnShow() {
    TObject::OnShow();
    // A spinner once found is kept; until then each show searches again.
    if (mSpinner) return;
    TGameSpace* root = GetRootSpace();
    if (!root) return;
    std::vector<std::string> parts;
    size_t start = 0;
    // Splits the name at its dots: "a.b.c" gives a, b and c, and a name without a dot gives itself
    // as the one part.
    for (size_t dot = mSpinnerName.find('.'); dot != std::string::npos; dot = mSpinnerName.find('.', start)) {
        parts.push_back(mSpinnerName.substr(start, dot - start));
        start = dot + 1;
    }
    parts.push_back(mSpinnerName.substr(start));
    TGameSpace* space = root;
    // All parts but the last are pockets, entered one inside the other from the root. A root that
    // is not a room, or a pocket that is not found, leaves room null, which ends the walk and
    // counts as no spinner.
    if (parts.size() > 1) {
        auto* room = dynamic_cast<TRoom*>(root);
        for (size_t i = 0; room && i + 1 < parts.size(); ++i) room = room->FindPocket(parts[i]);
        space = room;
    }
    TObject* found = space ? space->FindObjectByName(parts.back()) : nullptr;
    mSpinner = dynamic_cast<TSpinnerObject*>(found);
    if (!mSpinner) GetLog()->Write("spinner_echo %s: no spinner %s", GetName().c_str(), mSpinnerName.c_str());
}

void TSpinnerEchoObject::DrawTree() {
    TObject::DrawTree();
    if (!mSpinner) return;
    const int32_t index = mSpinner->ShownIndex();
    // The -1 of a spinner without pictures must be caught before the cast to size_t would turn it
    // into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= mPictures.size()) return;
    mPictures[static_cast<size_t>(index)]->Draw(1.0f);
}

void TSpinnerEchoObject::LoadTextures() {
    TObject::LoadTextures();
    for (auto& p : mPictures) p->Load(p->GetTextureName());
}

void TSpinnerEchoObject::UnloadTextures() {
    TObject::UnloadTextures();
    for (auto& p : mPictures) p->UnloadTexture();
}
