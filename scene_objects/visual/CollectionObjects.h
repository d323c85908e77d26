// Collectable items and the notes that show a collection's state. A click on a collection
// item collects it (points, a catch sound, a flying picture towards the collection) and
// hides it; a note shows a collection's or an item's picture, full once collected and
// faint before, and an item's note fades in a caption with its points while the pointer is
// over a collected item. All three look their data up in one registry, which the embedding
// game fills; without it an item is a plain object and a note stays unseen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ValueAnimators.h"
#include "scene/Object.h"
#include "ui/MessageManager.h"

class TSimpleTextImage;

struct CollectionItem {
    std::string mId;
    std::string mImageName;
    int32_t mPoints = 0;
    uint8_t mCollected = 0;
};

struct Collection {
    std::string mName;
    std::string mImageName;
    std::vector<CollectionItem> mItems;

    bool HasCollectedItem() const;
};

class CollectionRegistry {
public:
    // The first item of that exact id, collections and their items taken in order.
    CollectionItem* FindItem(const std::string& id);
    Collection* FindCollection(const std::string& name);

    std::vector<Collection> mCollections;
};

// Not owned; null (as in this game) until an embedding game installs its collections.
extern CollectionRegistry* gCollectionRegistry;

class TCollectionItemObject : public TObject, public TMyMessageListener {
public:
    ~TCollectionItemObject() override = default;
    int32_t GetType() const override { return 64; }
    bool OnMouseDown(const SceneMouseEvent& event) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // The flying picture has arrived: the current space hears of it.
    void OnMessage(SharedPtr<TMyMessage> message) override;

    std::string MessageName() const { return "CollectionEffectDone" + mItemId; }

    std::string mItemId;
};

class TNoteCollectionObject : public TObject {
public:
    ~TNoteCollectionObject() override = default;
    int32_t GetType() const override { return 65; }
    void LoadTextures() override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // The alpha asked for, scaled by the note's factor; a result outside 0..1 changes nothing.
    void SetAlpha(float alpha) override;

    float mAlphaFactor = 0.0f;
};

class TNoteCollectionItemObject : public TObject {
public:
    TNoteCollectionItemObject();
    ~TNoteCollectionItemObject() override;
    bool Update(float dt) override;
    int32_t GetType() const override { return 66; }
    void LoadTextures() override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // Both replace the base (no sounds): the caption fades in over a collected item and out
    // again, each fade taking its share of the full fade time.
    void OnMouseEnter(int32_t x, int32_t y) override;
    void OnMouseLeave(int32_t x, int32_t y) override;
    void DrawTree() override;
    void SetAlpha(float alpha) override;

    float mAlphaFactor = 0.0f;
    std::unique_ptr<TSimpleTextImage> mCaption;
    IncValue mCaptionFade;
    float mCaptionFadeTime = 0.2f;
    CollectionItem* mItem = nullptr;  // in the registry; null when not found
};
