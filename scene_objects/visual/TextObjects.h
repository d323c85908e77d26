// Scene objects that carry text: a label laid out by a UI description inside the object's
// own element (the same styles as the screens), an information text, and an information
// text with a preview picture and a switchable picture that is drawn and hit-tested.
#pragma once

#include <memory>
#include <string>

#include "graphics/StaticImage.h"
#include "scene/Object.h"
#include "scene_objects/puzzles/ImageSwitcher.h"

class TSimpleTextImage;
class TUIInfoHolder;

class TTextObject : public TObject {
public:
    TTextObject();
    ~TTextObject() override;

    // Also places the label, in whole pixels.
    void SetPosition(float x, float y, bool moveChildren) override;
    int32_t GetType() const override { return 68; }
    // The element's "style" and "object" children; the description named "text" makes the
    // label, and the object takes the label's place.
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void DrawTree() override;

    // Shows the bytes as they are, without looking them up as a term.
    virtual void SetText(const std::string& text);

    TSimpleTextImage* GetLabel() const { return mLabel.get(); }

private:
    std::unique_ptr<TSimpleTextImage> mLabel;
    std::unique_ptr<TUIInfoHolder> mHolder;
};

class TTextInfoObject : public TObject {
public:
    ~TTextInfoObject() override = default;
    int32_t GetType() const override { return 49; }
    void Load(const TiXmlElement* element, const std::string& folder) override;

    std::string mInfoText;
};

class TTextInfoSwitchImageObject : public TTextInfoObject {
public:
    TTextInfoSwitchImageObject() { mSwitcher.SetShown(true); }
    ~TTextInfoSwitchImageObject() override = default;

    int32_t GetType() const override { return 50; }
    void LoadTextures() override;
    void UnloadTextures() override;
    void LoadState(TBaseBuffer& buffer) override;
    void Load(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // The switcher's current picture only.
    bool PointInside(int32_t x, int32_t y) override;
    void DrawTree() override;

    StaticImage mPreview;  // loaded and placed, never drawn here
    TImageSwitcher mSwitcher;
};
