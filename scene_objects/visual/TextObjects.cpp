/*
 * Puts text into a scene in three ways: a drawn label, a stored information string, and that
 * string together with two switchable pictures. Load prepares the label or the picture names, and
 * the drawing, moving and texture methods then work on what it left. The label exists only after
 * Load, which is why the methods using it test for it first.
 */
#include "scene_objects/visual/TextObjects.h"

#include <tinyxml.h>

#include "core/Log.h"
#include "core/Xml.h"
#include "graphics/Texture.h"
#include "ui/SimpleTextImage.h"
#include "ui/UIBaseBox.h"
#include "ui/UIInfoHolder.h"

// --- TTextObject ------------------------------------------------------------------------

TTextObject::TTextObject() : mHolder(new TUIInfoHolder()) {}

// Defined here because the header only declares the label and holder classes, and deleting them
// through unique_ptr needs their full definitions.
TTextObject::~TTextObject() = default;

void TTextObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mHolder.reset(new TUIInfoHolder());
    mHolder->Load(e);
    mLabel.reset(new TSimpleTextImage());
    // The cast gives null both when no description is named "text" and when the one found is of
    // another type; either way the label stays empty and a line is logged.
    const TUIText* info = dynamic_cast<const TUIText*>(mHolder->FindInfo("text"));
    if (info)
        mLabel->ApplyInfo(info);
    else
        GetLog()->Write("text_obj %s: no text description, an empty label at 0,0", GetName().c_str());
    // Replaces the position TObject::Load left. The fields are set directly, as the label already
    // stands there.
    mX = static_cast<float>(mLabel->GetX());
    mY = static_cast<float>(mLabel->GetY());
}

void TTextObject::SetPosition(float x, float y, bool moveChildren) {
    TObject::SetPosition(x, y, moveChildren);
    if (mLabel) mLabel->SetPosition(TruncToInt32(x), TruncToInt32(y));
}

void TTextObject::DrawTree() {
    TObject::DrawTree();
    // Comes after the base has drawn its tree, so the label lies on top.
    if (mVisible && mLabel) mLabel->DrawSelf();
}

void TTextObject::SetText(const std::string& text) {
    if (mLabel) mLabel->SetText(text);
}

// --- TTextInfoObject --------------------------------------------------------------------

void TTextInfoObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    mInfoText = GetXmlString(e, "text");
}

// --- TTextInfoSwitchImageObject ---------------------------------------------------------

void TTextInfoSwitchImageObject::Load(const TiXmlElement* e, const std::string& folder) {
    TTextInfoObject::Load(e, folder);
    mSwitcher.Load(e ? e->FirstChildElement("image_switcher") : nullptr, folder);
    const std::string preview = GetXmlString(e, "preview");
    // With the folder "room/" the name "a.png" becomes "room/a.png", and with no folder
    // "textures/a.png". An empty name stays empty instead of turning into a bare folder.
    mPreview.mTextureName = preview.empty() ? std::string() : (folder.empty() ? "textures/" : folder) + preview;
    mPreview.SetPosition(static_cast<float>(GetXmlInt(e, "previewx", 0)),
                         static_cast<float>(GetXmlInt(e, "previewy", 0)), false);
}

void TTextInfoSwitchImageObject::LoadTextures() {
    TTextInfoObject::LoadTextures();
    BuildAlphaMaps = mCheckOnlyBounds == 0;
    for (int i = 0; i < 2; ++i) mSwitcher.Image(i).Load(mSwitcher.Image(i).GetTextureName());
    // Set back before the preview loads, so mCheckOnlyBounds affects the two switcher pictures
    // alone.
    BuildAlphaMaps = true;
    mPreview.Load(mPreview.GetTextureName());
}

void TTextInfoSwitchImageObject::UnloadTextures() {
    mPreview.UnloadTexture();
    TTextInfoObject::UnloadTextures();
    for (int i = 0; i < 2; ++i) mSwitcher.Image(i).UnloadTexture();
}

bool TTextInfoSwitchImageObject::PointInside(int32_t x, int32_t y) { return mSwitcher.Current().HitTest(x, y); }

void TTextInfoSwitchImageObject::DrawTree() {
    TTextInfoObject::DrawTree();
    if (mVisible && mSwitcher.IsShown()) mSwitcher.Current().Draw(1.0f);
}

void TTextInfoSwitchImageObject::SaveState(TBaseBuffer& buffer) {
    TTextInfoObject::SaveState(buffer);
    mSwitcher.SaveState(buffer);
}

void TTextInfoSwitchImageObject::LoadState(TBaseBuffer& buffer) {
    TTextInfoObject::LoadState(buffer);
    mSwitcher.LoadState(buffer);
}
