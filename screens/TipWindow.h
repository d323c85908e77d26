// One-time tip bubbles: a small window with a localised text, an "ok" button and an arrow
// that points at what the tip explains. The profile remembers, per tip id, that a tip was
// shown and closed, so each tip comes once per player. The map keeps a bubble of its own
// (window id 312) for the hints of its reward places: a hover tip, built from a layout
// without a button (nothing in it is meant to be reached for) that fades out when the
// pointer leaves the reward and, while it still shows, takes the clicks made on it.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/StaticImage.h"
#include "graphics/Texture.h"
#include "ui/ClassicWindow.h"

constexpr int kTipWindowId = 1024;

class TipWindow : public TClassicWindow {
public:
    // Built from the layout ("ui/tip.xml" for the tips with an "ok" button, "ui/hovertip.xml"
    // for the map's hover tip); the text shows the term of the key.
    explicit TipWindow(const std::string& termKey, const char* layout = kTipLayout);

    static constexpr const char* kTipLayout = "ui/tip.xml";
    static constexpr const char* kHoverTipLayout = "ui/hovertip.xml";

    // Any button but -1 marks the tip as seen and closes the bubble.
    void OnButtonClick(int parentId, TMyWindow* parent, int buttonId, TMyButton* button) override;
    // Finished once a closing fade has run out.
    bool Update(float dt) override;
    // Shown afresh: no longer closing.
    void OnShow() override;
    // The arrow first, then the bubble over it.
    void DrawSelf() override;
    bool ContainsPoint(int x, int y) const override;

    // Places the bubble next to (x, y) with its arrow pointing at the point, on the side of
    // the point that faces the canvas centre; without the arrow it is centred on the point.
    void PlaceNear(int x, int y);
    void SetText(const std::string& termKey);
    // Fades the tip out; it stays on the stack, drawn and taking the clicks made on it,
    // until the fade has run out and its update reports it finished. Keep stops that and
    // fades it back in.
    void StartClosing();
    void Keep();
    bool IsClosing() const { return mClosing; }

    int32_t mTipId = 0;
    int32_t mArrowX = 0;
    int32_t mArrowY = 0;
    bool mWithArrow = true;
    int32_t mMargin = 20;
    float mTipShownTime = 0.0f;
    bool mPlaySound = true;
    Matrix3 mArrowTransform;
    bool mHitEnabled = true;
    TMyWindow* mText = nullptr;
    TMyWindow* mOk = nullptr;
    StaticImage mArrow;
    bool mFlipX = false;
    bool mFlipY = false;
    bool mClosing = false;
};

// The term key of a tip id; ids without a text of their own give the empty key.
std::string TipTermName(int tipId);
// Opens the bubble of the tip at the point unless the player has seen it (force shows it
// anyway) or a tip bubble is open already; the request is dropped, not queued.
void ShowTip(int tipId, int x, int y, bool force, bool withArrow);
// Takes the open tip bubble away and marks its tip as seen; with onlyAfterFiveSeconds a
// bubble shown for 5 seconds or less stays.
void CloseTipWindow(bool onlyAfterFiveSeconds);
