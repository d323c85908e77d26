/*
 * Builds a window and its widgets from a description and runs its fade. LoadDescription fills a
 * holder from the file, loads the background, makes the children and only then settles the size,
 * which may depend on the background. OnShow and OnHide start mFade, and Update copies it into
 * mAlpha. Close only sets a flag, which the next Update returns to its caller.
 */
#include "ui/ClassicWindow.h"

#include <cmath>

#include "core/Xml.h"
#include "render/Display.h"
#include "graphics/GameCursors.h"
#include "graphics/Texture.h"
#include "ui/Button.h"
#include "ui/ImageWidget.h"
#include "ui/SimpleTextImage.h"
#include "ui/UIBaseBox.h"
#include "ui/UIInfoHolder.h"

namespace {

// The "window" object only counts when it is a window description; an object of another
// type under that name is treated as missing rather than read as something it is not.
TUIClassicWindow* AsWindowInfo(TUIBaseBox* info) { return dynamic_cast<TUIClassicWindow*>(info); }

}  // namespace

TClassicWindow::TClassicWindow(const std::string& path, bool loadNow) {
    mFade.Set(1.0f);
    mAutoDelete = true;
    // Virtual calls made during this constructor reach this class's versions. A derived class with
    // its own LoadDescription, CreateInfoHolder or CreateChild must pass loadNow false and load
    // from its own constructor.
    if (loadNow) LoadDescription(path, true);
}

TClassicWindow::TClassicWindow(const std::string& objectName) {
    mFade.Set(1.0f);
    mId = 4;
    // This description belongs to the global holder. mInfoHolder stays null, so the destructor
    // does not delete it.
    mWindowInfo = AsWindowInfo(gUIInfoHolder.FindInfo(objectName));
    ApplyWindowInfo(mWindowInfo);
    mShownTime = 0.0f;
    mResult = -1;
    FitToInfo(mWindowInfo);
}

TClassicWindow::~TClassicWindow() {
    // The widgets copied what they needed; the descriptions can go first.
    delete mInfoHolder;
    mInfoHolder = nullptr;
    mWindowInfo = nullptr;
    mBackground.UnloadTexture();
}

void TClassicWindow::LoadDescription(const std::string& path, bool) {
    mDescriptionPath = path;
    mInfoHolder = CreateInfoHolder();
    // If the file cannot be read the holder stays empty: the window gets no children and takes the
    // canvas size at (0, 0).
    if (TiXmlElement* root = LoadXml(path)) mInfoHolder->Load(root);
    ReleaseSharedXml();
    mFade.Set(1.0f);
    mAlpha = 1.0f;
    mWindowInfo = AsWindowInfo(mInfoHolder->FindInfo("window"));
    ApplyWindowInfo(mWindowInfo);
    // By index: the list belongs to the holder and is not changed by making widgets.
    const std::vector<TUIBaseBox*>& infos = mInfoHolder->GetInfos();
    for (size_t i = 0; i < infos.size(); ++i) CreateChild(infos[i]);
    // Runs after ApplyWindowInfo because an unset side is measured from the background. The
    // children are made before this, so a CreateChild override cannot rely on mW and mH.
    FitToInfo(mWindowInfo);
}

TMyWindow* TClassicWindow::CreateChild(TUIBaseBox* info) {
    if (!info || !info->mCreate) return nullptr;
    // The kind picks the case and the cast then checks the real class, so a description whose kind
    // and class disagree makes no widget.
    switch (info->mKind) {
        case kUIButton: {
            auto* buttonInfo = dynamic_cast<TUIMyButton*>(info);
            if (!buttonInfo) return nullptr;
            TMyButton* button = TMyButton::CreateFromInfo(buttonInfo, this);
            button->SetButtonListener(this);
            return button;
        }
        case kUIImageText: {
            auto* textInfo = dynamic_cast<TUIImageText*>(info);
            return textInfo ? TSimpleTextImage::CreateFromInfo(textInfo, this) : nullptr;
        }
        case kUISlider: {
            auto* sliderInfo = dynamic_cast<TUIBaseSlider*>(info);
            if (!sliderInfo) return nullptr;
            TBaseSlider* slider = TBaseSlider::CreateFromInfo(sliderInfo, this);
            slider->SetSliderListener(this);
            return slider;
        }
        case kUIEdit: {
            auto* editInfo = dynamic_cast<TUIEdit*>(info);
            if (!editInfo) return nullptr;
            TMyEditWindow* edit = TMyEditWindow::CreateFromInfo(editInfo, this);
            edit->SetEditListener(this);
            return edit;
        }
        case kUIImage: {
            auto* imageInfo = dynamic_cast<TUIMyImage*>(info);
            return imageInfo ? TMyImage::CreateFromInfo(imageInfo, this) : nullptr;
        }
        default: return nullptr;
    }
}

TUIInfoHolder* TClassicWindow::CreateInfoHolder() {
    TUIInfoHolder* old = mInfoHolder;
    // Both pointers are cleared before the delete, since mWindowInfo points into the old holder.
    // The caller must store the returned holder in mInfoHolder, or nothing will free it.
    mInfoHolder = nullptr;
    mWindowInfo = nullptr;
    delete old;
    return new TUIInfoHolder();
}

void TClassicWindow::ApplyWindowInfo(TUIClassicWindow*) {
    if (!mWindowInfo) return;
    // The background is never hit-tested, so it needs no alpha map. Like every picture its
    // pixels are decoded when it is first drawn: a screen whose room covers it never draws it.
    BuildAlphaMaps = false;
    mBackground.Load(mWindowInfo->mImage);
    // Back on before any widget is made: a button with a minimum alpha tests the pixels of its
    // image.
    BuildAlphaMaps = true;
    mBackground.SetPosition(0.0f, 0.0f, false);
    if (mWindowInfo->mAlphaTime == 0.0f) mFade.Set(1.0f);
    mAlpha = mFade.GetValue();
}

void TClassicWindow::SetButtonsListener(TMyButtonListener* listener) {
    for (TMyWindow* child : mChildren)
        if (child->GetKind() == kWindowButton) static_cast<TMyButton*>(child)->SetButtonListener(listener);
}

void TClassicWindow::Close(int result) {
    // Nothing is deleted here, so a listener can call this from inside OnButtonClick while the
    // button is still in use.
    mResult = result;
    mFinished = true;
}

void TClassicWindow::FitToInfo(const TUIClassicWindow* info) {
    const bool keepW = info && info->mW > 0;
    const bool keepH = info && info->mH > 0;
    FitToBackground(keepW ? info->mW : gVirtualWidth, keepH ? info->mH : gVirtualHeight, keepW, keepH);
}

void TClassicWindow::FitToBackground(int w, int h, bool keepW, bool keepH) {
    if (!keepW) {
        const int bw = static_cast<int>(mBackground.GetWidth());
        if (bw > 0) w = bw;
    }
    mW = w;
    if (!keepH) {
        const int bh = static_cast<int>(mBackground.GetHeight());
        if (bh > 0) h = bh;
    }
    mH = h;
    if (mWindowInfo) {
        // The description's point is the window's centre: x 400 with a width of 300 gives a left
        // edge of 250.
        mX = mWindowInfo->mX - mW / 2;
        mY = mWindowInfo->mY - mH / 2;
    } else {
        mX = 0;
        mY = 0;
    }
}

void TClassicWindow::OnShow() {
    TMyWindow::OnShow();
    const float time = mWindowInfo ? mWindowInfo->mAlphaTime : 0.0f;
    if (time > 0.0f)
        mFade.Start(0.0f, 1.0f, std::fabs(time));
    else
        mFade.Set(1.0f);
    mAlpha = mFade.GetValue();
    GetGameCursors()->SetDefault();
}

void TClassicWindow::OnHide() {
    TMyWindow::OnHide();
    // The fade starts at the current alpha and its time shrinks with it, which keeps the speed the
    // same: with a time of 0.5 s, a window hidden at alpha 0.4 fades out in 0.2 s.
    const float time = mWindowInfo ? mWindowInfo->mAlphaTime : 0.0f;
    if (time > 0.0f)
        mFade.Start(mAlpha, 0.0f, std::fabs(time * mAlpha));
    else
        mFade.Set(0.0f);
    mAlpha = mFade.GetValue();
}

bool TClassicWindow::Update(float dt) {
    TMyWindow::Update(dt);
    mFade.Update(dt);
    // mAlpha is overwritten at each update, so a lasting change has to go through mFade.
    mAlpha = mFade.GetValue();
    return mFinished;
}

void TClassicWindow::DrawSelf() { mBackground.Draw(mFade.GetValue()); }

void TClassicWindow::PlaceAt(int x, int y) {
    // Uses the size already settled, so the window must be loaded first: 300 x 200 placed at (400,
    // 300) gets its corner at (250, 200).
    SetRect(x - mW / 2, y - mH / 2, mW, mH);
    mBackground.SetPosition(static_cast<float>(x), static_cast<float>(y), true);
}
