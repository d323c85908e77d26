// A place on a map of rooms: it stands for the room named by its own id, shows whether that
// room is unavailable, current or has open tasks, and travels there when clicked. While
// the pointer is over an available spot its hover picture and a preview card with the
// room's name fade in, the card rising by a few pixels into place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/ValueAnimators.h"
#include "graphics/StaticImage.h"
#include "scene/Object.h"

class TRoom;
class TSimpleTextImage;

class TMapObject : public TObject {
public:
    TMapObject();
    ~TMapObject() override;
    bool Update(float dt) override;
    int32_t GetType() const override { return 53; }
    bool OnMouseDown(const SceneMouseEvent& event) override;
    void LoadTextures() override;
    void UnloadTextures() override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    // The room's state is read again on every show.
    void OnShow() override;
    void OnHide() override;
    void OnMouseEnter(int32_t x, int32_t y) override;
    void OnMouseLeave(int32_t x, int32_t y) override;
    void DrawTree() override;
    void DrawOverlay() override;
    void SetAlpha(float alpha) override;

    uint8_t mCurrent = 0;
    uint8_t mHasTasks = 0;
    uint8_t mUnavailable = 1;
    uint8_t mHidden = 0;
    StaticImage mCurrentMarker;
    StaticImage mTaskMarker;
    StaticImage mUnavailablePicture;
    AlphaStaticImage mHoverPicture;
    AlphaStaticImage mPreviewPicture;
    int32_t mCaptionOffsetX = 15;
    int32_t mCaptionOffsetY = 115;
    float mHoverFadeTime = 0.3f;
    float mPreviewFadeTime = 0.3f;
    int32_t mPreviewOffset = 10;
    int32_t mPreviewX = 0;
    int32_t mPreviewY = 0;
    IncPoint mPreviewMover;
    std::unique_ptr<TSimpleTextImage> mCaption;
    TRoom* mRoom = nullptr;  // found on show; not owned

private:
    void PlaceCaption(int32_t x, int32_t y);
};
