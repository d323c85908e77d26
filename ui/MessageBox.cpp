#include "ui/MessageBox.h"

#include <algorithm>

#include "core/Log.h"
#include "render/Display.h"
#include "ui/SimpleTextImage.h"

namespace {

// How many more rows the label's text needs than the label has, by the font's own line
// measure: the lines of a wrapped text from the top of the first to the descent of the
// last, and the room the block's centring leaves above it (one row). A one-line text that
// fits across needs no more.
int RowsShort(TSimpleTextImage& label) {
    if (!label.mWrapped) return 0;
    return std::max(0, label.MeasureWrappedHeight(label.GetWidth(), label.mText) + 2 - label.GetHeight());
}

}  // namespace

TMessageBoxWindow::TMessageBoxWindow(TFlyWindowListener* listener, const std::string& path,
                                     const std::string& captionKey, const std::string& messageKey, int windowId)
    : TFlyWindow(listener, true, path) {
    mId = windowId;
    // A child of another kind under one of these names is no label to write to.
    mCaption = dynamic_cast<TSimpleTextImage*>(FindChildByName("caption"));
    mMessage = dynamic_cast<TSimpleTextImage*>(FindChildByName("mess"));
    RememberBaseLayout();
    SetTexts(captionKey, messageKey);
}

void TMessageBoxWindow::RememberBaseLayout() {
    mBaseHeight = GetHeight();
    for (TMyWindow* child : mChildren) {
        auto* label = dynamic_cast<TSimpleTextImage*>(child);
        mBase.push_back(BasePlace{child, child->GetX(), child->GetY(), child->GetWidth(), child->GetHeight(),
                                  label && label->mWrapped});
    }
}

void TMessageBoxWindow::SetTexts(const std::string& captionKey, const std::string& messageKey) {
    if (mCaption) mCaption->SetTerm(captionKey);
    if (mMessage) mMessage->SetTerm(messageKey);
    FitToTexts();
}

std::vector<std::u16string> TMessageBoxWindow::CurrentTexts() const {
    std::vector<std::u16string> texts;
    for (const BasePlace& place : mBase)
        if (auto* label = dynamic_cast<TSimpleTextImage*>(place.child)) texts.push_back(label->mText);
    return texts;
}

void TMessageBoxWindow::FitIfChanged() {
    if (!mFitted || CurrentTexts() != mFittedTexts) FitToTexts();
}

void TMessageBoxWindow::FitToTexts() {
    // From the description's layout each time, so a shorter text gives the room back.
    for (const BasePlace& place : mBase) {
        place.child->MoveBy(place.x - place.child->GetX(), place.y - place.child->GetY());
        place.child->SetWidth(place.w);
        place.child->SetHeight(place.h);
        if (auto* label = dynamic_cast<TSimpleTextImage*>(place.child)) label->mWrapped = place.wrapped ? 1 : 0;
    }
    mStretches.clear();
    const int room = std::max(0, gVirtualHeight - 2 * kScreenMargin - mBaseHeight);
    int grown = 0;
    for (const BasePlace& place : mBase) {
        auto* label = dynamic_cast<TSimpleTextImage*>(place.child);
        if (!label || !label->mVisible || label->mText.empty()) continue;
        // A line wider than the label goes on over more lines.
        if (!label->mWrapped && label->GetTextWidth() > label->GetWidth()) label->mWrapped = 1;
        const int extra = std::min(RowsShort(*label), room - grown);
        if (extra > 0) {
            label->SetHeight(place.h + extra);
            mStretches.push_back(Stretch{place.y, place.y + place.h, extra});
            grown += extra;
        }
        if (RowsShort(*label) > 0)
            GetLog()->Write("message box %s: the text of \"%s\" is taller than the screen", GetDescriptionPath().c_str(),
                            label->mName.c_str());
    }
    // What lies under a grown label moves down by the label's growth.
    for (const BasePlace& place : mBase) {
        int shift = 0;
        for (const Stretch& s : mStretches)
            if (s.bottom <= place.y) shift += s.extra;
        place.child->MoveBy(0, shift);
    }
    mH = mBaseHeight + grown;
    if (GetFlyInfo()) PlaceOnTween();
    mFittedTexts = CurrentTexts();
    mFitted = true;
}

bool TMessageBoxWindow::Update(float dt) {
    FitIfChanged();
    return TFlyWindow::Update(dt);
}

void TMessageBoxWindow::DrawSelf() {
    FitIfChanged();
    RefPtr<TTexture> picture = mBackground.GetTexture();
    if (mStretches.empty() || !picture.IsValid() || picture->GetHeight() != mBaseHeight) {
        TFlyWindow::DrawSelf();
        return;
    }
    // The picture in bands of rows: those of a grown label stretched over its new height,
    // the rows between at their own height, so the rim, the corners and the rule under the
    // title stay as drawn.
    const float alpha = mBackground.GetAlpha() * mFade.GetValue();
    const float left = static_cast<float>(mX + mDrawOffsetX + gCanvasOffsetX);
    float y = static_cast<float>(mY + mDrawOffsetY + gCanvasOffsetY);
    int row = 0;
    auto band = [&](int from, int to, int height) {
        if (to <= from || height <= 0) return;
        DrawParams params;
        params.Init(PointF{left, y}, alpha, 1.0f, 0);
        params.transform.Scale(1.0f, static_cast<float>(height) / static_cast<float>(to - from));
        params.transform.SetTranslation(left, y);
        params.SetSourceRect(0.0f, static_cast<float>(from), static_cast<float>(picture->GetWidth()),
                             static_cast<float>(to - from));
        picture->Draw(params);
        y += static_cast<float>(height);
    };
    std::vector<Stretch> stretches = mStretches;
    std::sort(stretches.begin(), stretches.end(), [](const Stretch& a, const Stretch& b) { return a.top < b.top; });
    for (const Stretch& s : stretches) {
        const int top = std::clamp(s.top, row, mBaseHeight), bottom = std::clamp(s.bottom, top, mBaseHeight);
        band(row, top, top - row);
        band(top, bottom, bottom - top + s.extra);
        row = bottom;
    }
    band(row, mBaseHeight, mBaseHeight - row);
}

void TMessageBoxWindow::OnButtonClick(int, TMyWindow*, int buttonId, TMyButton*) {
    mResult = buttonId;
    StartFlyOut();
}

TMessageBoxOkWindow::TMessageBoxOkWindow(TFlyWindowListener* listener, const std::string& captionKey,
                                         const std::string& messageKey, int windowId)
    : TMessageBoxWindow(listener, "ui/mbok.xml", captionKey, messageKey, windowId) {}

TMessageBoxOkCancelWindow::TMessageBoxOkCancelWindow(TFlyWindowListener* listener, const std::string& captionKey,
                                                     const std::string& messageKey, int windowId)
    : TMessageBoxWindow(listener, "ui/mbokcancel.xml", captionKey, messageKey, windowId) {}
