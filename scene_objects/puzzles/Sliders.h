// Sliders: a thumb picture moved along a straight track picture, with a value 0..1 that
// follows the thumb's place on the track. The plain slider picks the thumb up with one
// press and puts it down with the next; the drag slider follows only while the button is
// held; the springed slider also springs back to its default value when let go. Other
// objects read the value (the magnet balance reads its magnets and drives its displays
// through it); the sliders report nothing of their own beyond the common click handling.
#pragma once

#include <string>

#include "core/ValueAnimators.h"
#include "graphics/StaticImage.h"
#include "scene/Object.h"

class TSliderObject : public TObject {
public:
    ~TSliderObject() override = default;

    // Back to the default value unless the thumb is being dragged.
    void Init() override;
    int32_t GetType() const override { return 35; }
    bool OnMouseDown(const SceneMouseEvent& event) override;
    bool OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) override;
    void LoadTextures() override;
    void UnloadTextures() override;
    void LoadState(TBaseBuffer& buffer) override;
    // A "length" below 1 cannot map a thumb place to a value: it is refused with a log line
    // and the slider then stays at 0.
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    bool HitTest(int32_t x, int32_t y, bool respectLock) override;
    void DrawTree() override;
    bool IsMovable() const override { return true; }

    // Values outside 0..1 are ignored; otherwise the thumb's centre moves to its place.
    void SetValue(float value);
    float GetValue() const { return mValue; }
    bool IsDragging() const { return mDragging != 0; }

    std::string mSlideSound;
    int32_t mGrabOffset = 0;  // pointer minus thumb along the axis at the grab
    int32_t mLength = 0;      // track length in pixels; 0 when the description gave none usable
    float mValue = 0.0f;
    float mDefaultValue = 0.0f;
    uint8_t mDragging = 0;
    uint8_t mHorizontal = 1;
    StaticImage mTrack;
    StaticImage mThumb;

protected:
    // Moves the thumb after the pointer (pointer less the grab offset along the axis).
    void FollowPointer(const SceneMouseEvent& event);
};

class TDragSliderObject : public TSliderObject {
public:
    ~TDragSliderObject() override = default;

    int32_t GetType() const override { return 36; }
    // Plain hover handling: the thumb follows drags only.
    bool OnMouseMove(const SceneMouseEvent& event, bool& hoveredAlready) override;
    // Letting go ends the drag through the press handling.
    bool OnMouseUp(const SceneMouseEvent& event) override;
    bool OnMouseDrag(const SceneMouseEvent& event) override;
};

class TSpringedObject : public TDragSliderObject {
public:
    ~TSpringedObject() override = default;

    bool Update(float dt) override;
    int32_t GetType() const override { return 37; }
    // Every release starts the spring back to the default value.
    bool OnMouseUp(const SceneMouseEvent& event) override;
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;

    IncValue mSpring;
    float mSpringTime = 0.1f;
};
