// Places puzzles: a handle holds places, each showing one piece. The player takes a piece
// from a place as a tool and uses it on another place; the two exchange their pieces. A
// place is set once it shows its required piece (or was activated); when every place of
// the handle is set, the handle runs its completion step. In the image variant a piece is
// the place's own picture, which slides home after an exchange; in the item variant it is
// one of the place's children, chosen by an index.
#pragma once

#include <string>
#include <vector>

#include "core/ValueAnimators.h"
#include "graphics/StaticImage.h"
#include "scene/SimpleObjects.h"

class TPlacesHandleBase;

// What both kinds of place share: the taken, activated and set flags, the set picture and
// the take sound.
class TPlaceBase : public TObject {
public:
    ~TPlaceBase() override = default;

    void LoadTextures() override;
    void UnloadTextures() override;
    // Replaces the common activation: an activated place counts as set.
    void Activate(int32_t step, int32_t x, int32_t y) override { mActivated = 1; }
    // A set place that locks after set stays locked.
    void Unlock() override;
    void DrawTree() override;
    bool MarkToolUsed(int32_t index, std::vector<ToolUseRecord>& records) override;
    bool IsMovable() const override { return true; }
    // A refused piece makes no sound and shows no message.
    std::string GetWrongToolReaction(TTool* tool) override { return std::string(); }

    // The picture name of the piece on show; empty when there is none.
    virtual std::string PieceImageName() const = 0;
    virtual bool PieceMatches() const = 0;
    // Marks the place set (once); with lock after set it locks and shows its set picture.
    void SetPlace();
    // Locks the place and shows its set picture where setting it would (a restored state).
    void ShowRestoredSet();

    uint8_t mTaken = 0;
    TPlacesHandleBase* mHandle = nullptr;  // not owned; told by the handle on show
    uint8_t mActivated = 0;
    uint8_t mSet = 0;
    uint8_t mLockAfterSet = 0;
    StaticImage mSetImage;
    std::string mTakeSound;

protected:
    // The set picture from the place's own element, hidden.
    void LoadSetImage(const TiXmlElement* element, const std::string& folder);
    // Where the set picture goes, and whether it is centred there.
    virtual void SetImageAnchor(float& x, float& y, bool& centred) const = 0;
};

class TPlacesObject : public TPlaceBase {
public:
    ~TPlacesObject() override = default;

    bool Update(float dt) override;
    int32_t GetType() const override { return 33; }
    bool OnMouseDown(const SceneMouseEvent& event) override;
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;

    std::string PieceImageName() const override { return mImageName; }
    bool PieceMatches() const override { return mImageName == mRequiredImage; }
    // Seconds per pixel of the slide: the handle's, or 0.001 without a handle.
    float MovingTime() const;

    std::string mRequiredImage;
    IncPoint mSlide;

protected:
    void SetImageAnchor(float& x, float& y, bool& centred) const override;
};

class TPlacesItemsObject : public TPlaceBase {
public:
    ~TPlacesItemsObject() override = default;

    int32_t GetType() const override { return 33; }
    bool OnMouseDown(const SceneMouseEvent& event) override;
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void OnShow() override;
    bool MarkToolUsed(int32_t index, std::vector<ToolUseRecord>& records) override;

    std::string PieceImageName() const override;
    bool PieceMatches() const override { return mIndex == mCorrectIndex; }
    // Shows the child at index i alone and takes its rectangle; the correct index sets the place.
    void Select(int32_t i);
    // The child on show, null when the index lies outside the children.
    TObject* SelectedChild() const;

    int32_t mIndex = 0;
    int32_t mCorrectIndex = 0;

protected:
    void SetImageAnchor(float& x, float& y, bool& centred) const override;
};

// What both handles share: forwarding to the places in child order, the check and the
// lock of every place.
class TPlacesHandleBase : public TTransparentObject {
public:
    ~TPlacesHandleBase() override = default;

    int32_t GetType() const override { return 32; }
    bool OnMouseDown(const SceneMouseEvent& event) override;
    bool OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) override;
    bool OnMouseUp(const SceneMouseEvent& event) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void OnShow() override;
    void Unlock() override;
    void Lock() override;

    // Sets every matching (or activated) place; true when all are set.
    bool CheckPlaces();
    // The check, and the completion step when it passes and the handle is unlocked.
    void CheckAndFire();
    std::vector<TPlaceBase*> Places() const;

    float mMovingTime = 0.001f;  // seconds per pixel
    uint8_t mAlignToCenter = 0;
};

class TPlacesHandleObject : public TPlacesHandleBase {
public:
    ~TPlacesHandleObject() override = default;
    // Draws the places whose piece is sliding once more, over the others.
    void DrawTree() override;
};

class TPlacesItemsHandleObject : public TPlacesHandleBase {
public:
    ~TPlacesItemsHandleObject() override = default;
    // With align to centre, every place is drawn about its centre from the first show on.
    void OnFirstShow() override;
};
