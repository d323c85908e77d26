// Objects that step through a list of pictures: the change-on-click object cross-fades to
// its next picture on every accepted click, the change-on-activate object fades its picture
// out and the next one in on every activation, and the change-on-activate parent runs its
// solved step once every watched child shows its target picture. Picture indexes from the
// room file or a saved state are checked: a bad one shows nothing and is logged.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/StaticImage.h"
#include "scene/Object.h"

// The "img" children of an object element, as pictures loaded by name later.
using PictureList = std::vector<std::unique_ptr<AlphaStaticImage>>;

class TChangeOnClickObject : public TObject {
public:
    ~TChangeOnClickObject() override = default;

    bool Update(float dt) override;
    int32_t GetType() const override { return 70; }
    bool OnMouseDown(const SceneMouseEvent& event) override;
    void LoadTextures() override;
    void UnloadTextures() override;
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    bool PointInside(int32_t x, int32_t y) override;
    void DrawTree() override;

    // The picture on show, null when the index is bad.
    AlphaStaticImage* CurrentPicture() const;

    int32_t mCorrectIndex = 0;  // read by the change-on-click parent
    float mFadeTime = 0.2f;
    PictureList mPictures;
    int32_t mCurrent = 0;  // -1: nothing on show
    int32_t mPrevious = 0;
};

class TChangeOnActivateObject : public TObject {
public:
    ~TChangeOnActivateObject() override = default;

    bool Update(float dt) override;
    int32_t GetType() const override { return 76; }
    void LoadTextures() override;
    void UnloadTextures() override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void Activate(int32_t step, int32_t x, int32_t y) override;
    // The picture is drawn whatever the visible flag says.
    void DrawTree() override;

    AlphaStaticImage* CurrentPicture() const;

    float mFadeTime = 0.1f;
    PictureList mPictures;
    int32_t mCurrent = 0;  // -1: nothing on show
};

class TChangeOnActivateParentObject : public TObject {
public:
    ~TChangeOnActivateParentObject() override = default;

    bool Update(float dt) override;
    int32_t GetType() const override { return 77; }
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // Watches the change-on-activate objects among its direct children.
    void OnLoaded() override;

    bool AllOnTarget() const;

    std::vector<int32_t> mTargets;  // "idxs", one per watched child
    std::vector<TChangeOnActivateObject*> mWatched;  // not owned
};
