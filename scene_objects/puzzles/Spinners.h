// Spinners: a wheel of pictures seen one at a time through a clip window, each click
// scrolling the previous picture in from above; the spinner sequence, a combination lock
// of spinners that runs its completion step and locks itself and its spinners once every
// spinner shows its required picture; and the echo, which repeats without scrolling the
// picture index a named spinner elsewhere shows. Indexes from the room file and from a
// saved state are checked: a bad one is logged and changes nothing, a missing required
// index counts as unsolved and a missing echo picture draws nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ValueAnimators.h"
#include "graphics/ClippingImage.h"
#include "scene/SimpleObjects.h"

class TSpinnerObject : public TObject {
public:
    ~TSpinnerObject() override = default;

    bool Update(float dt) override;
    int32_t GetType() const override { return 72; }
    // A press the common handling takes starts a scroll unless one runs (it is taken then too).
    bool OnMouseDown(const SceneMouseEvent& event) override;
    void LoadTextures() override;
    void UnloadTextures() override;
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    bool PointInside(int32_t x, int32_t y) override;
    // The pictures carry their own visibility: the spinner's flag hides only its own image.
    void DrawTree() override;

    // The outgoing picture while a scroll runs, else the current one; -1 without pictures.
    int32_t ShownIndex() const;
    bool IsScrolling() const { return mOutgoing >= 0; }

    int32_t mScrollDy = 0;
    float mScrollTime = 0.2f;
    IncValue mScroll;  // the incoming picture's y
    std::vector<std::unique_ptr<TClippingImage>> mPictures;
    int32_t mCurrent = -1;
    int32_t mOutgoing = -1;  // -1 at rest

private:
    void StartScroll();
};

class TSpinnerSequenceObject : public TTransparentObject {
public:
    ~TSpinnerSequenceObject() override = default;

    bool Update(float dt) override;
    int32_t GetType() const override { return 73; }
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // The spinners are the direct children of that class, in child order.
    void OnLoaded() override;

    bool IsSolved() const;

    std::vector<int32_t> mRequired;          // "correct", one per spinner
    std::vector<TSpinnerObject*> mSpinners;  // not owned
};

class TSpinnerEchoObject : public TObject {
public:
    ~TSpinnerEchoObject() override = default;

    int32_t GetType() const override { return 74; }
    void LoadTextures() override;
    void UnloadTextures() override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // Finds the echoed spinner the first time: "name" in the room, or "pocket.name",
    // "pocket.inner.name" through the room's pockets.
    void OnShow() override;
    void DrawTree() override;

    std::string mSpinnerName;  // "objname"
    std::vector<std::unique_ptr<StaticImage>> mPictures;
    TSpinnerObject* mSpinner = nullptr;  // not owned
};
