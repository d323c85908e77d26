/*
 * Marks registry items as collected on a click and shows that state on notes. All of it meets in
 * gCollectionRegistry: a click sets mCollected there, and a note finds its entry by its own object
 * name. Notes turn the state into mAlphaFactor in Load, so the registry must be filled before they
 * load, and a later click changes the strength of their picture only at the next Load. The end of
 * the flying effect comes back as a message whose name carries the item id.
 */
#include "scene_objects/visual/CollectionObjects.h"

#include <cmath>

#include "core/BaseUserInfo.h"
#include "core/Termins.h"
#include "core/TextUtils.h"
#include "core/Xml.h"
#include "core/sound/SoundManager.h"
#include "graphics/StaticImage.h"
#include "scene/GameSpace.h"
#include "scene/HopaProfile.h"
#include "ui/SimpleTextImage.h"

CollectionRegistry* gCollectionRegistry = nullptr;

bool Collection::HasCollectedItem() const {
    for (const CollectionItem& item : mItems)
        if (item.mCollected) return true;
    return false;
}

// The result points into the vectors, so adding or removing entries can leave it dangling. An item
// note keeps such a pointer from Load onwards.
CollectionItem* CollectionRegistry::FindItem(const std::string& id) {
    for (Collection& collection : mCollections)
        for (CollectionItem& item : collection.mItems)
            if (item.mId == id) return &item;
    return nullptr;
}

Collection* CollectionRegistry::FindCollection(const std::string& name) {
    for (Collection& collection : mCollections)
        if (collection.mName == name) return &collection;
    return nullptr;
}

namespace {
CollectionItem* FindRegisteredItem(const std::string& id) {
    return gCollectionRegistry ? gCollectionRegistry->FindItem(id) : nullptr;
}

// The space the collection effect belongs to: the registry's current one. No registry of
// spaces exists in this game, so there is none.
TGameSpace* CurrentSpace() { return gSpaceList ? gSpaceList->mCurrent : nullptr; }

// alpha x factor when that lies in 0..1; otherwise the object keeps its alpha.
void ApplyFactoredAlpha(TObject& object, float factor, float alpha) {
    // A note with factor 0.3 that is asked for alpha 0.5 gets 0.15.
    const float x = factor * alpha;
    // Written as a negated range test so that NaN is refused too, since its comparisons are false.
    if (!(x >= 0.0f && x <= 1.0f)) return;
    object.mAlpha = x;
    if (StaticImage* image = object.GetImage()) image->SetAlpha(x);
}
}  // namespace

// --- collection item ---

void TCollectionItemObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mItemId = GetXmlString(e, "iid");
    // MessageName is built from mItemId, so the id has to be read first.
    GetMessageManager()->Subscribe(this, MessageName());
    mCursor = "active";
}

bool TCollectionItemObject::OnMouseDown(const SceneMouseEvent& event) {
    // A press with a tool is refused, but only after the common handling has run.
    if (!TObject::OnMouseDown(event) || event.mTool) return false;
    CollectionItem* item = FindRegisteredItem(mItemId);
    if (!item) return false;
    item->mCollected = 1;
    if (TBaseUserInfo* profile = GetProfile()) profile->AddCounter(item->mPoints);
    GetSoundManager()->PlaySound("collection_item_catch");
    // The flying picture needs a space to fly in; without one the item is still collected.
    if (TGameSpace* space = CurrentSpace()) {
        // The effect starts at the object's centre. Halves are whole numbers, so a width of 51
        // adds 25.
        space->StartCollectionEffect(TruncToInt32(GetX()) + GetWidth() / 2, TruncToInt32(GetY()) + GetHeight() / 2,
                                     mImageName, 0.5f, MessageName(), item->mPoints, mItemId);
    }
    SetVisible(false);
    return true;
}

void TCollectionItemObject::OnMessage(SharedPtr<TMyMessage> message) {
    if (!message || message->GetName() != MessageName()) return;
    if (TGameSpace* space = CurrentSpace()) space->OnCollectionEffectDone(mItemId);
}

// --- note of a collection ---

void TNoteCollectionObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    Collection* collection = gCollectionRegistry ? gCollectionRegistry->FindCollection(GetName()) : nullptr;
    // On a first load the factor then stays 0, and a finite alpha asked for comes out as 0.
    if (!collection) return;
    mImageName = collection->mImageName;
    mAlphaFactor = collection->HasCollectedItem() ? 1.0f : 0.3f;
}

void TNoteCollectionObject::SetAlpha(float alpha) { ApplyFactoredAlpha(*this, mAlphaFactor, alpha); }

void TNoteCollectionObject::LoadTextures() {
    TObject::LoadTextures();
    ApplyFactoredAlpha(*this, mAlphaFactor, mAlpha);
}

// --- note of an item ---

TNoteCollectionItemObject::TNoteCollectionItemObject() : mCaption(new TSimpleTextImage()) {
    mCaption->SetFont("default");
    mCaption->mAlignment = 0;
    mCaption->mColor = ColorF{0.0f, 0.0f, 0.0f, 1.0f};
    mCaption->SetRect(0, 0, 100, 20);
    mCaption->SetAlpha(0.0f);
}

// Defined here because the header only declares TSimpleTextImage, and unique_ptr needs the full
// type to delete it.
TNoteCollectionItemObject::~TNoteCollectionItemObject() = default;

void TNoteCollectionItemObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mCaptionFadeTime = GetXmlFloat(e, "text_alpha_time", 0.2f);
    mCaption->SetPosition(GetXmlInt(e, "tx", 0), GetXmlInt(e, "ty", 0));
    mItem = FindRegisteredItem(GetName());
    if (!mItem) return;
    mImageName = mItem->mImageName;
    mAlphaFactor = mItem->mCollected ? 1.0f : 0.3f;
    const TTermins* terms = GetTermins();
    // An item worth 25 reads "25 points", with the word taken from the terms table when there is
    // one.
    mCaption->mText = Utf8ToWide(std::to_string(mItem->mPoints) + " ") +
                      (terms ? terms->GetTermW("points") : Utf8ToWide("points"));
    mCheckOnlyBounds = 1;
}

void TNoteCollectionItemObject::SetAlpha(float alpha) { ApplyFactoredAlpha(*this, mAlphaFactor, alpha); }

void TNoteCollectionItemObject::LoadTextures() {
    TObject::LoadTextures();
    ApplyFactoredAlpha(*this, mAlphaFactor, mAlpha);
}

void TNoteCollectionItemObject::OnMouseEnter(int32_t, int32_t) {
    // mCollected is read at the moment of entering, so an item collected after Load gets its
    // caption although mAlphaFactor is unchanged.
    if (!mItem || !mItem->mCollected) return;
    const float a = mCaption->mAlpha;
    // From alpha 0.25 with a full time of 0.2 the fade lasts 0.75 * 0.2 = 0.15 seconds, which
    // keeps the speed the same from any start.
    mCaptionFade.Start(a, 1.0f, (1.0f - a) * mCaptionFadeTime);
}

void TNoteCollectionItemObject::OnMouseLeave(int32_t, int32_t) {
    const float a = mCaption->mAlpha;
    // The way out from 0.25 takes 0.05 seconds.
    mCaptionFade.Start(a, 0.0f, a * mCaptionFadeTime);
}

bool TNoteCollectionItemObject::Update(float dt) {
    const bool result = TObject::Update(dt);
    mCaptionFade.Update(dt);
    // The fade's value goes back into the caption each frame, and enter and leave start from it,
    // so turning round midway causes no jump.
    mCaption->SetAlpha(mCaptionFade.GetValue());
    return result;
}

void TNoteCollectionItemObject::DrawTree() {
    TObject::DrawTree();
    mCaption->DrawSelf();
}
