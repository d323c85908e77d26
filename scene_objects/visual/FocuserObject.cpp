/*
 * Drives an object's alpha from a timed value: Activate starts a fade, Update copies its value to
 * the alpha, and the end of the fade flips mNextFadeShows for the next activation.
 */
#include "scene_objects/visual/FocuserObject.h"

#include <algorithm>
#include <cmath>

#include "core/BufferBin.h"
#include "core/Xml.h"

void TFocuserObject::Load(const TiXmlElement* e, const std::string& folder) {
    TObject::Load(e, folder);
    // Must be kept before the alpha is set to 0, as later fades aim at it.
    mFullAlpha = mAlpha;
    SetAlpha(0.0f);
    mFadeTime = std::fabs(GetXmlFloat(e, "time", 1.0f));
    if (!std::isfinite(mFadeTime)) mFadeTime = 1.0f;
}

void TFocuserObject::Activate(int32_t step, int32_t x, int32_t y) {
    TObject::Activate(step, x, y);
    // Starts from the value reached. The flag flips only at the end, so activating in mid-fade
    // keeps the direction.
    mFade.Start(mFade.GetValue(), mNextFadeShows ? mFullAlpha : 0.0f, mFadeTime);
}

bool TFocuserObject::Update(float dt) {
    if (mFade.IsRunning()) {
        const bool finished = mFade.Update(dt);
        SetAlpha(mFade.GetValue());
        if (finished) mNextFadeShows = mNextFadeShows ? 0 : 1;
    }
    return TObject::Update(dt);
}

void TFocuserObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteFixed(mFade.GetValue());
    buffer.WriteBool(mNextFadeShows != 0);
    buffer.WriteBool(mFade.IsRunning());
}

// A fade that was running when saved runs on from the saved value.
void TFocuserObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    const float value = buffer.ReadFixed();
    // Restored before Activate, which picks its target by it.
    mNextFadeShows = buffer.ReadBool() ? 1 : 0;
    const bool running = buffer.ReadBool();
    mFade.Set(std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f);
    if (running) Activate(0, 0, 0);
}
