// The horizontal slider of the option screens: a track image with a thumb drawn over it at
// the current position, dragged with the mouse. The owner hears of moves and the release
// through a TBaseSliderListener and maps the position to its own range.
#pragma once

#include <cstdint>

#include "graphics/StaticImage.h"
#include "ui/Window.h"

class TBaseSlider;
class TUIBaseSlider;

// Both operations are empty by default. The id is the slider's window id, the value the
// slider's GetValue.
class TBaseSliderListener {
public:
    virtual void OnSliderChanging(int id, float value, TBaseSlider* slider) {}
    virtual void OnSliderReleased(int id, float value, TBaseSlider* slider) {}

protected:
    ~TBaseSliderListener() = default;
};

class TBaseSlider : public TMyWindow {
public:
    // A given parent takes the slider as its child.
    explicit TBaseSlider(TMyWindow* parent = nullptr);
    ~TBaseSlider() override;

    static TBaseSlider* CreateFromInfo(const TUIBaseSlider* info, TMyWindow* parent);
    // The position is taken as given (not clamped); the size is the track image's. Null
    // does nothing.
    void ApplyInfo(const TUIBaseSlider* info);

    void DrawSelf() override;
    void OnMouseDown(const MouseInfo& info) override;
    void OnMouseMove(const MouseInfo& info) override;
    void OnMouseUp(const MouseInfo& info) override;
    void OnMouseDrag(const MouseInfo& info) override;
    void OnMouseLeave() override;
    // Stores the position clamped to 0..1; the listener is not told.
    virtual void SetValue(float position);

    // The position itself while minimum equals maximum, else mapped onto minimum..maximum.
    float GetValue() const;
    float GetPosition() const { return mPosition; }
    // The thumb's room: the width less the margin at both ends.
    int GetTravel() const;
    // The thumb centre's distance from the margin, in whole pixels.
    int GetThumbStep() const;
    // Whether a widget-local x lies on the thumb: a press there drags it in place.
    bool IsOnThumb(int x) const;
    void SetSliderListener(TBaseSliderListener* listener) { mSliderListener = listener; }
    TBaseSliderListener* GetSliderListener() const { return mSliderListener; }

    TBaseSliderListener* mSliderListener = nullptr;
    float mPosition = 0.0f;
    int32_t mTrackOffsetY = 0;
    int32_t mMargin = 0;
    int32_t mThumbOffsetY = 0;
    StaticImage mTrack;
    StaticImage mThumb;
    uint8_t mDragging = 0;
    // The owner's range; equal values report the bare position.
    float mMinimum = 0.0f;
    float mMaximum = 0.0f;
    int32_t mThumbWidth = 0;
    int32_t mThumbHeight = 0;

private:
    // The position under a widget-local x, not yet clamped.
    float PositionAt(int x) const;
    void Report(bool released);
};
