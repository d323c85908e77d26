// The layer every room and pocket shares on top of the game space: the room's item lists
// and the current one, a queue of transient effects drawn above the objects, the room's
// own update of its objects (ghost and infrared objects only under the catcher's lens),
// the layer-0 drawing, scene events from the objects' raised flags, and the room-level
// show and hide. TRoom derives from it and TPocket from TRoom; nothing makes a bare one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/RefPtr.h"
#include "graphics/ObjectsManager.h"
#include "graphics/Texture.h"
#include "scene/Executers.h"
#include "scene/GameSpace.h"
#include "scene/ItemsList.h"
#include "scene/SpecialEffectors.h"

class StaticImage;

// What the room needs of the ghost and infrared object classes: a mask set from the lens
// picture (offset of the object from the lens's top-left corner) and cleared again.
class TLensMaskedObject {
public:
    virtual ~TLensMaskedObject() = default;
    virtual void SetLensMask(int32_t offsetX, int32_t offsetY, const RefPtr<TTexture>& lens) = 0;
    virtual void ClearLensMask() = 0;
    // An infrared object also keeps the part of itself the lens uncovers.
    virtual void SetRevealRect(int32_t x, int32_t y, int32_t w, int32_t h) {}
    uint8_t mMasked = 0;
};

// The lens rectangle of an image anchored at a point: the image's set size (else its
// texture's), placed with the tool's hand point at the anchor, or centred when that is (0, 0).
struct LensRect {
    float left = 0.0f, top = 0.0f, width = 0.0f, height = 0.0f;
    bool Overlaps(float x, float y, float w, float h) const {
        return x < left + width && y < top + height && left < x + w && top < y + h;
    }
};
LensRect MakeLensRect(const StaticImage* image, float anchorX, float anchorY, int32_t handX, int32_t handY);

class TBaseRoom : public TGameSpace,
                  public TItemsListListener,
                  public ObjectsManagerListener,
                  public TShowPocketEffectorListener,
                  public TExecuterRoom {
public:
    TBaseRoom();
    ~TBaseRoom() override;

    int32_t GetKind() const override { return kSpaceRoom; }
    void Reset(bool deep) override;
    void LoadObjectsState(TBaseBuffer& buffer) override;
    void SaveObjectsState(TBaseBuffer& buffer) override;
    void Show() override;
    void Hide() override;
    void DrawLayer0() override;
    bool OnMouseDrag(const SceneMouseEvent& event) override;
    void ShowDebugRects(bool show) override;
    void ReservedL() override;
    void MoveObjectsBy(int32_t dx, int32_t dy) override;
    bool Update(float dt) override;

    // The objects' reports the base room answers.
    bool OnStepMessage(std::string text, TObject* object) override { return false; }
    bool OnToolApplied(TObject* object, TTool* tool, bool applied) override { return false; }
    bool OnObjectClicked(TObject* object) override { return false; }
    bool OnFlagRaised(const FlagRecord& flag, TObject* object) override;
    bool OnPostEvent(const std::string& name, int32_t delayMs, TObject* owner) override;
    bool OnFlagsChanged() override { return false; }
    void OnSignal() override;
    void OnObjectEnter(TObject* object, const SceneMouseEvent& event) override;
    void OnObjectLeave(TObject* object, const SceneMouseEvent& event) override;
    void OnObjectHovered(TObject* object, const SceneMouseEvent& event) override;
    void OnObjectMouseDown(TObject* object, const SceneMouseEvent& event) override;

    // The list at the current index (null for -1 or an index past the lists); also kept.
    ItemsList* GetCurrentItemList() override;
    SpaceListener* GetSpaceListener() override { return mSpaceListener; }
    // Deletes the hint markers aimed at the object.
    void DropHintOn(TObject* object) override;

    // The first and second transient effects are hint markers; what each points at.
    TObject* mHintTargets[3] = {nullptr, nullptr, nullptr};

    ItemsList* mCurrentItemList = nullptr;
    int32_t mCurrentItemListIndex = 0;  // -1: no current list
    std::vector<ItemsList*> mItemLists;  // owned
    std::string mCloseFlag, mToolText, mSubToolText;  // kept only
    std::string mHintOnShow;
    ObjectsManager mEffectQueue{true, nullptr};

protected:
    // Masks a ghost or infrared object with the catcher's lens and steps it while the lens
    // covers it; out of the lens it is unmasked and not stepped.
    void UpdateLensMask(TObject* object, float dt, bool infrared);
    // Deletes the transient effect and forgets its hint target.
    void DropTransientEffect(int index);
};
